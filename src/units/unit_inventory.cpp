// What a unit holds, kept consistent with its body: taking an entry out of the
// inventory with the effects of medical and walking aids, letting go of what
// the body can no longer hold, the hauled item, the best armour, the items
// that can block or parry, getting up, and trampling grass.
#include <algorithm>
#include <string>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/d_init.h"
#include "defs/item_types.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "keepstead/announcement.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/standing_orders.h"
#include "world/world.h"

namespace {

constexpr uint32_t BODY_PART_SPLINTED = 1u << 12;
constexpr uint32_t BODY_PART_BANDAGED = 1u << 13;
constexpr uint32_t BODY_PART_IN_CAST = 1u << 14;
constexpr uint32_t UNIT_FLAGS2_WORN_CACHES = (1u << 21) | (1u << 24);
constexpr int16_t ANNOUNCEMENT_LOSE_HOLD_OF_ITEM = 118;

// Jobs a unit goes on with even when it can hold nothing.
bool job_survives_losing_grasp(int16_t type)
{
    switch (type) {
    case 17:   // Eat
    case 19:   // Drink
    case 20:
    case 23:   // Sleep
    case 27:   // Hunt for small creature
    case 50:   // Rest
    case 206:  // Clean self
        return true;
    default:
        return false;
    }
}

void sorted_insert_unique(std::vector<int32_t> &list, int32_t id)
{
    auto at = std::lower_bound(list.begin(), list.end(), id);
    if (at == list.end() || *at != id) list.insert(at, id);
}

void sorted_erase(std::vector<int32_t> &list, int32_t id)
{
    auto at = std::lower_bound(list.begin(), list.end(), id);
    if (at != list.end() && *at == id) list.erase(at);
}

bool sorted_contains(const std::vector<int32_t> &list, int32_t id)
{
    return std::binary_search(list.begin(), list.end(), id);
}

// Some record of the keepstead's invasions, searched from the last, with an
// entity, both of its first two flags set and an entity that lacks flag 2 (or
// is gone).
bool siege_under_way()
{
    const auto &list = plotinfo.invasions.list;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const invasionst *inv = *it;
        if (inv->civ_id == -1 || (inv->flags & 3) != 3) continue;
        const historical_entityst *entity = find_entity_by_id(world.entities, inv->civ_id);
        if (!entity || !(entity->flags & (1u << 2))) return true;
    }
    return false;
}

bool forbid_order_applies(uint8_t order)
{
    return order == 1 || (order == 2 && siege_under_way());
}

void collect_rolls(unitst &u, std::vector<int32_t> &rolls, std::vector<itemst *> &items,
                   const std::vector<int32_t> &excluded, bool parry)
{
    if (u.counters_over_limits() || u.undead_info) return;
    for (unit_inventory_itemst *entry : u.inventory) {
        if (entry->mode != INVENTORY_WEAPON || !entry->item) continue;
        itemst *item = entry->item;
        const int32_t value = parry ? item->get_parry_value() : item->get_block_value();
        if (value <= 0 || sorted_contains(excluded, item->id)) continue;
        rolls.push_back(u.compute_skill_roll(parry ? 8 : 7, parry ? value : value + 1, 15, 20, 0, item, nullptr, 3, -1, -1));
        items.push_back(item);
        item->add_use_count();
        auto at = std::lower_bound(u.item_use_tally.begin(), u.item_use_tally.end(), item->id,
                                   [](const unit_item_use_tallyst *t, int32_t id) { return t->item_id < id; });
        if (at == u.item_use_tally.end() || (*at)->item_id != item->id) {
            auto *t = new unit_item_use_tallyst();
            t->item_id = item->id;
            at = u.item_use_tally.insert(at, t);
        }
        ++(*at)->count;
    }
}

// Whether another unit than `self` holds the item (a unit-holder reference
// naming it).
bool item_held_by_other(const unitst &self, const itemst &item)
{
    for (general_refst *ref : item.general_refs)
        if (ref->get_type() == GENERAL_REF_UNIT_HOLDER && ref->get_id() != self.id) return true;
    return false;
}

} // namespace

void unitst::remove_inventory_item(int32_t index)
{
    if (index < 0 || index >= (int32_t)inventory.size() || world.items.all_items.empty()) return;
    unit_inventory_itemst *entry = inventory[(size_t)index];
    itemst *item = entry->item;
    if (item && !item_held_by_other(*this, *item)) item->flags &= ~ITEM_FLAG_IN_CONTAINER;
    if (entry->mode == INVENTORY_WORN || entry->mode == INVENTORY_WRAPPED) flags2 &= ~UNIT_FLAGS2_WORN_CACHES;
    if (entry->mode == INVENTORY_STUCK_IN) flags3 &= ~UNIT_FLAGS3_WORN_CHANGED;
    flags3 &= ~UNIT_FLAGS3_INVENTORY_CHANGED;
    flags4 |= UNIT_FLAGS4_REBUILD_TEXTURE | UNIT_FLAGS4_APPEARANCE_CHANGED;
    if (item) item->remove_general_ref(GENERAL_REF_UNIT_HOLDER, id);

    // A medical or walking aid leaves its mark only when it was the last one
    // of its kind on the part.
    const int16_t type = item ? item->get_type() : (int16_t)ITEM_TYPE_NONE;
    auto another_of_kind = [&](int16_t mode, bool same_part) {
        for (size_t i = 0; i < inventory.size(); ++i) {
            const unit_inventory_itemst *other = inventory[i];
            if ((int32_t)i == index || other->mode != mode || !other->item) continue;
            if (other->item->get_type() != type) continue;
            if (same_part && other->body_part_id != entry->body_part_id) continue;
            return true;
        }
        return false;
    };
    const int16_t part = entry->body_part_id;
    if (part >= 0 && (size_t)part < body_part_status.size() && !another_of_kind(entry->mode, true)) {
        if (type == ITEM_TYPE_SPLINT && entry->mode == INVENTORY_WORN) body_part_status[(size_t)part] &= ~BODY_PART_SPLINTED;
        if (type == ITEM_TYPE_CLOTH && entry->mode == INVENTORY_WRAPPED) body_part_status[(size_t)part] &= ~BODY_PART_BANDAGED;
        if (type == ITEM_TYPE_ORTHOPEDIC_CAST && entry->mode == INVENTORY_WRAPPED)
            body_part_status[(size_t)part] &= ~BODY_PART_IN_CAST;
    }
    if (part >= 0 && type == ITEM_TYPE_CRUTCH && entry->mode == INVENTORY_WEAPON &&
        !another_of_kind(INVENTORY_WEAPON, false)) {
        flags3 &= ~UNIT_FLAGS3_CRUTCH;
        flags3 |= UNIT_FLAGS3_BODY_CACHES_STALE;
    }

    const int16_t mode = entry->mode;
    delete entry;
    inventory.erase(inventory.begin() + index);

    if (item && mode != INVENTORY_HAULED && mode != INVENTORY_STUCK_IN && mode != INVENTORY_SEWN_INTO) {
        bool still_carried = false;
        for (const unit_inventory_itemst *other : inventory)
            if (other->item == item && other->mode != INVENTORY_HAULED && other->mode != INVENTORY_STUCK_IN &&
                other->mode != INVENTORY_SEWN_INTO)
                still_carried = true;
        if (!still_carried) {
            const std::vector<int32_t> &set = item_sets[item_set_index & 3];
            if (sorted_contains(set, item->id)) sorted_insert_unique(missing_set_items, item->id);
            else sorted_erase(extra_item_ids, item->id);
        }
    }
    flags3 &= ~UNIT_FLAGS3_INVENTORY_CHANGED;
}

void unitst::move_inventory_item(itemst *item)
{
    for (int32_t i = (int32_t)inventory.size() - 1; i >= 0; --i)
        if (inventory[(size_t)i]->item == item) remove_inventory_item(i);
    // Ammunition nocked in a weapon that is let go stays in the hand.
    if (item->get_type() == ITEM_TYPE_WEAPON)
        for (unit_inventory_itemst *entry : inventory)
            if (entry->mode == INVENTORY_NOCKED && entry->wound_id == item->id) {
                entry->mode = INVENTORY_WEAPON;
                flags4 |= UNIT_FLAGS4_REBUILD_TEXTURE | UNIT_FLAGS4_APPEARANCE_CHANGED;
            }
    // Put down where the unit stands.
    item->flags &= ~ITEM_FLAG_IN_CONTAINER;
    item->flags |= ITEM_FLAG_ON_GROUND;
    item->pos.x = pos.x;
    item->pos.y = pos.y;
    item->pos.z = pos.z;
}

int16_t unitst::choose_body_part_for_item(itemst *item) const
{
    (void)item;
    if (!body) return -1;
    for (size_t i = 0; i < body->body_parts.size(); ++i) {
        if (!body->body_parts[i]->flags.is_set(BODY_PART_FLAG_GRASP)) continue;
        if (i >= body_part_usable.size() || !body_part_usable[i]) continue;
        bool in_use = false;
        for (const unit_inventory_itemst *entry : inventory)
            if (entry->mode == INVENTORY_WEAPON && entry->body_part_id == (int16_t)i) in_use = true;
        if (!in_use) return (int16_t)i;
    }
    return -1;
}

void unitst::drop_unholdable_items()
{
    if (flags3 & UNIT_FLAGS3_GHOST) return;
    update_body_capability_flags();
    const int16_t grasps = usable_grasp_count;
    const bool cancel = current_job && !job_survives_losing_grasp(current_job->job_type) && grasps == 0;

    for (int32_t i = (int32_t)inventory.size() - 1; i >= 0; --i) {
        unit_inventory_itemst *entry = inventory[(size_t)i];
        const int16_t part = entry->body_part_id;
        auto part_missing = [&](int16_t p) {
            return p >= 0 && (size_t)p < body_part_status.size() && (body_part_status[(size_t)p] & BODY_PART_STATUS_MISSING);
        };
        bool let_go = false, forbid_orders = false;
        switch (entry->mode) {
        case INVENTORY_HAULED:
            let_go = grasps == 0 && !has_caste_flag(CASTE_RAW_FLAG_PACK_ANIMAL) &&
                     !has_caste_flag(CASTE_RAW_FLAG_CURIOUS_BEAST) &&
                     !has_caste_flag(CASTE_RAW_FLAG_RETURNS_VERMIN_KILLS_TO_OWNER);
            break;
        case INVENTORY_WORN:
        case INVENTORY_PIERCING:
        case INVENTORY_FLASK:
        case INVENTORY_WRAPPED:
        case INVENTORY_STUCK_IN:
        case INVENTORY_SEWN_INTO:
        case INVENTORY_STRAPPED: {
            let_go = part_missing(part);
            if (!let_go && entry->mode == INVENTORY_FLASK) {
                bool under = false;
                for (const unit_inventory_itemst *other : inventory)
                    if ((other->mode == INVENTORY_WORN || other->mode == INVENTORY_WRAPPED) &&
                        other->body_part_id == part)
                        under = true;
                let_go = !under;
            }
            forbid_orders = true;
            break;
        }
        case INVENTORY_WEAPON: {
            const bool usable = part >= 0 && (size_t)part < body_part_usable.size() && body_part_usable[(size_t)part];
            if (usable) break;
            const int16_t other = choose_body_part_for_item(entry->item);
            if (other >= 0) {
                entry->body_part_id = other;
                break;
            }
            let_go = true;
            forbid_orders = true;
            break;
        }
        default:
            break;
        }
        if (!let_go) continue;
        itemst *item = entry->item;
        if (item && entry->mode != INVENTORY_STUCK_IN && entry->mode != INVENTORY_SEWN_INTO &&
            is_announcement_shown(d_init.announcement_flags, ANNOUNCEMENT_LOSE_HOLD_OF_ITEM)) {
            std::string text, item_name;
            get_name_for_text(text);
            text += (gamemode == GAMEMODE_ADVENTURE && world.adventurer == this) ? " lose" : " loses";
            text += " hold of the ";
            item->get_full_name(item_name, 0, -1);
            text += item_name;
            text += ".";
            announcement_requestst request;
            request.type = ANNOUNCEMENT_LOSE_HOLD_OF_ITEM;
            request.color = 6;
            request.pos = {pos.x, pos.y, pos.z};
            request.display_time = 2000;
            request.unit_a = this;
            add_announcement(world.reports, text, request);
        }
        if (item && gamemode == GAMEMODE_KEEPSTEAD && forbid_orders) {
            const uint8_t order = is_player_civ_member() ? standingorder_autoforbid_your_items
                                                         : standingorder_autoforbid_other_items;
            if (forbid_order_applies(order)) item->forbid();
        }
        if (item) {
            move_inventory_item(item);
            sorted_erase(missing_set_items, item->id);
            sorted_erase(pending_item_ids, item->id);
            for (auto &set : item_sets) sorted_erase(set, item->id);
        } else {
            delete entry;
            inventory.erase(inventory.begin() + i);
        }
        item_list_flags |= 1;
        i = std::min(i, (int32_t)inventory.size());
    }
    if (cancel) {
        unit_job_cancel_reasonst reason;
        reason.kind = JOB_CANCEL_TOO_INJURED;
        cancel_job(false, 0, true, &reason);
    }
}

itemst *unitst::get_hauled_item() const
{
    for (const unit_inventory_itemst *entry : inventory)
        if (entry->mode == INVENTORY_HAULED) return entry->item;
    return nullptr;
}

int16_t unitst::get_best_armor_level() const
{
    int16_t best = 0;
    for (const unit_inventory_itemst *entry : inventory)
        if ((entry->mode == INVENTORY_WORN || entry->mode == INVENTORY_WRAPPED) && entry->item)
            best = std::max(best, entry->item->get_armor_level());
    return best;
}

void unitst::collect_block_rolls(std::vector<int32_t> &rolls, std::vector<itemst *> &items,
                                 const std::vector<int32_t> &excluded)
{
    collect_rolls(*this, rolls, items, excluded, false);
}

void unitst::collect_parry_rolls(std::vector<int32_t> &rolls, std::vector<itemst *> &items,
                                 const std::vector<int32_t> &excluded)
{
    collect_rolls(*this, rolls, items, excluded, true);
}

bool unitst::can_stand_up()
{
    if (profession == PROFESSION_BABY || counters_over_limits()) return false;
    if (flags3 & UNIT_FLAGS3_GHOST) return true;
    update_body_capability_flags();
    const int32_t a = stance_part_count;
    int32_t b = usable_stance_count;
    if (a == 0) return true;
    if ((flags3 & UNIT_FLAGS3_CRUTCH) && a >= 2) ++b;
    return b > a / 2;
}

int16_t unitst::get_grass_trample() const
{
    if ((current_job && current_job->job_type == JOB_GATHER_PLANTS) || (flags1 & UNIT_FLAGS1_HIDDEN)) return 0;
    const caste_rawst *raw = world.raws.creatures.get_caste(race, caste);
    return raw ? raw->grasstrample : 0;
}
