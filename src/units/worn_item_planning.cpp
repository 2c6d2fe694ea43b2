/*
 * Decides whether one more piece of clothing or armour fits among what is already planned for a
 * body, and on which part. get_wear_parts gives the parts a type may go on, plan_worn_item scores
 * each of them against the plan and books the piece on the best one, and the layer figures come
 * from the world's item definitions. A booked piece changes the scores of later ones, so the order
 * in which items are offered matters.
 */
#include "units/worn_item_planning.h"

#include <algorithm>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/itemdef_flags.h"
#include "defs/world_raws.h"
#include "objects/item.h"
#include "units/unit.h"
#include "world/world.h"

const armor_properties *worn_item_layering(int16_t type, int16_t subtype)
{
    const itemdef_handlerst &defs = world.raws.itemdefs;
    // A subtype out of range gives null, which dynamic_cast passes on as null. A result that is
    // found points into the world's definitions and is not the caller's to free.
    auto pick = [subtype](const std::vector<itemdefst *> &list) -> const itemdefst * {
        return subtype >= 0 && (size_t)subtype < list.size() ? list[(size_t)subtype] : nullptr;
    };
    switch (type) {
    case ITEM_TYPE_ARMOR:
        if (auto *d = dynamic_cast<const itemdef_armorst *>(pick(defs.armor))) return &d->props;
        return nullptr;
    case ITEM_TYPE_PANTS:
        if (auto *d = dynamic_cast<const itemdef_pantsst *>(pick(defs.pants))) return &d->props;
        return nullptr;
    case ITEM_TYPE_SHOES:
        if (auto *d = dynamic_cast<const itemdef_handwearst *>(pick(defs.shoes))) return &d->props;
        return nullptr;
    case ITEM_TYPE_GLOVES:
        if (auto *d = dynamic_cast<const itemdef_handwearst *>(pick(defs.gloves))) return &d->props;
        return nullptr;
    case ITEM_TYPE_HELM:
        if (auto *d = dynamic_cast<const itemdef_helmst *>(pick(defs.helms))) return &d->props;
        return nullptr;
    default: return nullptr;
    }
}

item_wear_datast get_item_wear_data(int16_t type, int16_t subtype)
{
    constexpr int32_t LAYER_COVER = 3;
    item_wear_datast data;
    switch (type) {
    case ITEM_TYPE_ARMOR: case ITEM_TYPE_SHOES: case ITEM_TYPE_HELM: case ITEM_TYPE_GLOVES: case ITEM_TYPE_PANTS:
        if (const armor_properties *p = worn_item_layering(type, subtype)) {
            data.layer = p->layer;
            data.size = p->layer_size;
            data.permit = p->layer_permit;
            data.shaped = p->flags.is_set(ARMOR_PROPERTY_FLAG_SHAPED);
        }
        return data;
    case ITEM_TYPE_AMULET: case ITEM_TYPE_CROWN: case ITEM_TYPE_BACKPACK: case ITEM_TYPE_QUIVER: case ITEM_TYPE_SPLINT:
        // Size 0 and a permit of 10000 mean that these take no room and go over almost anything
        // beneath.
        return {LAYER_COVER, 0, 10000, false};
    case ITEM_TYPE_RING: case ITEM_TYPE_EARRING: case ITEM_TYPE_BRACELET: case ITEM_TYPE_ORTHOPEDIC_CAST:
        return {0, 0, 10000, false};
    default: return data;
    }
}

namespace {

const armor_properties *layering_of(int16_t type, int16_t subtype) { return worn_item_layering(type, subtype); }

bool is_shaped(const armor_properties *p) { return p && p->flags.is_set(ARMOR_PROPERTY_FLAG_SHAPED); }

// 100 less one per piece of the same layer on the part; 0 when the item does
// not fit there.
int32_t part_score(const armor_properties &item, int16_t part, const wear_planst &plan)
{
    // Reads the part's entries as going from inner to outer layers: after the first higher layer
    // the rest count as lying above. Say size 10 lies below and the piece above permits 50: the
    // room is 40, so an item of size 20 fits if its own permit is at least 10, and one of size 45
    // does not.
    int32_t score = 100;
    int16_t running = 0, least_room = 10000, below = 0;
    bool above_met = false;
    for (const wear_planst::entryst &e : plan.entries) {
        if (e.body_part != part) continue;
        const armor_properties *other = layering_of(e.item_type, e.item_subtype);
        // Two shaped pieces cannot share a part, whatever their layers.
        if (is_shaped(&item) && is_shaped(other)) return 0;
        if (e.layer == item.layer) --score;
        const int16_t size = other ? other->layer_size : 0;
        if (!above_met && e.layer <= item.layer) {
            running = (int16_t)(running + size);
            below = running;
        } else {
            above_met = true;
            const int16_t room = (int16_t)((other ? other->layer_permit : 0) - running);
            least_room = std::min(least_room, room);
            running = (int16_t)(running + size);
        }
    }
    if (item.layer_size > least_room || item.layer_permit < below) return 0;
    return score;
}

}  // namespace

bool plan_worn_item(const itemst *item, const std::vector<int16_t> &wear_parts, wear_planst &plan)
{
    if (!item || wear_parts.empty()) return false;
    const armor_properties *layering = layering_of(item->get_type(), item->get_subtype());
    if (!layering) return false;
    int32_t best_score = 0;
    int16_t best_part = -1;
    // Strictly greater below, so a score of 0 is not taken and on a tie the part nearest the end
    // of the list wins. With bare parts {3, 7} and two like pieces, the first goes on 7; the
    // second scores at most 99 there and 100 on 3, so it goes on 3.
    for (size_t i = wear_parts.size(); i-- > 0;) {
        const int32_t score = part_score(*layering, wear_parts[i], plan);
        if (score > best_score) {
            best_score = score;
            best_part = wear_parts[i];
        }
    }
    if (best_part == -1) return false;
    plan.add(best_part, item->get_type(), item->get_subtype(), layering->layer);
    return true;
}

void get_wear_parts(const unitst &unit, int16_t type, std::vector<int16_t> &parts)
{
    // Cleared first, so a unit without a body or a type with no flag here leaves an empty list,
    // which plan_worn_item refuses.
    parts.clear();
    if (!unit.body) return;
    int16_t flag = BODY_PART_FLAG_NONE;
    switch (type) {
    case ITEM_TYPE_ARMOR: flag = BODY_PART_FLAG_UPPERBODY; break;
    case ITEM_TYPE_PANTS: flag = BODY_PART_FLAG_LOWERBODY; break;
    case ITEM_TYPE_SHOES: flag = BODY_PART_FLAG_STANCE; break;
    case ITEM_TYPE_HELM: flag = BODY_PART_FLAG_HEAD; break;
    case ITEM_TYPE_GLOVES: case ITEM_TYPE_RING: case ITEM_TYPE_BRACELET: flag = BODY_PART_FLAG_GRASP; break;
    case ITEM_TYPE_AMULET: flag = BODY_PART_FLAG_THROAT; break;
    case ITEM_TYPE_EARRING: flag = BODY_PART_FLAG_HEAR; break;
    default: return;
    }
    const auto &all = unit.body->body_parts;
    for (size_t p = 0; p < all.size(); ++p) {
        if (!all[p]->flags.is_set(flag)) continue;
        // The status list may be shorter than the body's part list; a part beyond its end counts
        // as present.
        if (p < unit.body_part_status.size() && (unit.body_part_status[p] & BODY_PART_STATUS_MISSING)) continue;
        parts.push_back(int16_t(p));
    }
}
