/*
 * Turns a corpse, corpse piece or vermin into the items cut from it. For a body, each remaining
 * part is cut whole or layer by layer, and layers of one material gather in one product, a corpse
 * piece or a stack. Only when all parts are cut is it known which products are worth keeping; the
 * rest are destroyed, and the kept ones take over marks from the body, enter the world lists and
 * are delivered. Vermin skip the cutting and get a ready list of items. The source body itself is
 * not destroyed here, and a separate function picks the bodies out of a job's items.
 */
#include "objects/products/butchery.h"

#include <algorithm>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/caste_records.h"
#include "defs/creature/tissue.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/tissue_material_vocab.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "keepstead/plotinfo.h"
#include "objects/building.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_cleanup_marks.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// The two bits belong to different arrays: the first to part_status, the second to layer_status.
constexpr int32_t BUTCHER_PART_GONE = 1 << 1;
constexpr int32_t BUTCHER_LAYER_GONE = 1 << 0;
// Item flags a body passes on to what is cut from it: out of play,
// construction, encased, forbidden; the vermin's products also the citizen
// and rotten marks.
constexpr uint32_t BODY_PASSED_FLAGS = ITEM_FLAG_REMOVED | ITEM_FLAG_IN_CONSTRUCTION | ITEM_FLAG_ENCASED |
                                       ITEM_FLAG_FORBID;
// A creature material of 19 to 218 moves up by 200 when it belongs to a historical figure, giving
// 219 to 418; normalise_tally_material undoes the same shift.
constexpr int16_t FIRST_CREATURE_MAT = 19, LAST_CREATURE_MAT = 218, FIGURE_MAT_OFFSET = 200;
constexpr int32_t INORGANIC_FLAG_STONE_SOURCE = 2, INORGANIC_FLAG_EXCLUDED = 16;

// The material pair is the key under which later layers find the product again; whole parts and
// extra objects carry -1 for both. A product whose keep is still false after the last part is
// destroyed.
struct butcher_productst {
    itemst *item = nullptr;
    int16_t mat_type = -1;
    int32_t mat_index = -1;
    bool keep = false;
};

// An x of -30000 means that there is no ground tile to drop on.
struct drop_placest {
    buildingst *building = nullptr;
    std::vector<itemst *> *output = nullptr;
    int16_t x = -30000, y = -30000, z = -30000;
};

// The output list goes before the building, and the building before the ground. With none of the
// three the item is left where it is, without a place.
void deliver_product(itemst &item, const drop_placest &place)
{
    if (place.output) {
        place.output->push_back(&item);
        return;
    }
    if (place.building) {
        place.building->add_contained_item(&item);
        return;
    }
    if (place.x != -30000) item.move_to_ground(place.x, place.y, place.z);
}

// A new corpse piece of the body with every part and layer gone; the caller
// brings back what it holds.
item_body_componentst *new_empty_piece(const item_body_componentst &body)
{
    auto *piece = dynamic_cast<item_body_componentst *>(
        item_handlerst_create_item(ITEM_TYPE_CORPSEPIECE, -1, body.race, body.caste, -1, false));
    if (!piece) return nullptr;
    piece->copy_body_from(body);
    // The gone bits are set after the copy, so that the copied status cannot overwrite them. Other
    // status bits from the body stay.
    for (int32_t &status : piece->part_status) status |= BUTCHER_PART_GONE;
    for (int32_t &status : piece->layer_status) status |= BUTCHER_LAYER_GONE;
    return piece;
}

// What wounds and earlier processing took out of the layer.
int64_t layer_damage(const item_body_componentst &body, int32_t global_layer)
{
    int64_t damage = 0;
    for (const unit_woundst *wound : body.wounds)
        for (const unit_wound_partst *part : wound->parts)
            if (part->global_layer_id == global_layer && part->amount_taken > 0) damage += part->amount_taken;
    return damage;
}

// A hard stone any map may hold: the random material of extra objects that
// take "any stone".
int32_t pick_random_hard_stone()
{
    // The result is an index into the inorganic raws, not into the found list, and -1 when no
    // stone qualifies.
    std::vector<int32_t> found;
    const auto &list = world.raws.inorganics.inorganics;
    for (size_t i = 0; i < list.size(); ++i) {
        const inorganic_rawst &inorganic = *list[i];
        if (!inorganic.flags.is_set(INORGANIC_FLAG_STONE_SOURCE) || inorganic.flags.is_set(INORGANIC_FLAG_EXCLUDED))
            continue;
        if (!inorganic.material.flags.is_set(MATERIAL_FLAG_ITEMS_HARD) ||
            !inorganic.material.flags.is_set(MATERIAL_FLAG_IS_STONE))
            continue;
        found.push_back((int32_t)i);
    }
    if (found.empty()) return -1;
    return found[random_below((uint32_t)found.size())];
}

// Cuts one body, collecting items in products, which the caller must then deliver or destroy. It
// holds references to the body and its raws, so these must outlive it.
class body_butchert {
public:
    body_butchert(item_body_componentst &body, const creature_rawst &creature, const caste_rawst &caste,
                  const history_figurest *figure)
        : body_(body), creature_(creature), caste_(caste), figure_(figure)
    {
    }

    std::vector<butcher_productst> products;

    // A totemable part comes off as one piece and gets no extra objects. For other parts, extra
    // objects come once per part, and only if at least one layer was there to cut.
    void cut_part(int32_t part_index)
    {
        const caste_body_partst &part = *caste_.body_info.body_parts[(size_t)part_index];
        if (part.flags.is_set(BODY_PART_FLAG_TOTEMABLE)) {
            cut_whole_part(part_index, part);
            return;
        }
        bool any_layer = false;
        // The |= does not stop at the first success, so every layer is cut; a logical or would
        // skip the rest.
        for (size_t l = part.layers.size(); l-- > 0;) any_layer |= cut_layer(part_index, part, (int32_t)l);
        if (any_layer && part.flags.is_set(BODY_PART_FLAG_EXTRA_BUTCHER_OBJECT)) add_extra_objects(part_index);
    }

private:
    bool part_gone(int32_t part) const
    {
        return (size_t)part < body_.part_status.size() && (body_.part_status[(size_t)part] & BUTCHER_PART_GONE);
    }
    bool layer_gone(int32_t global) const
    {
        // An index outside the status list counts as a layer still present.
        return global >= 0 && (size_t)global < body_.layer_status.size() &&
               (body_.layer_status[(size_t)global] & BUTCHER_LAYER_GONE);
    }

    void cut_whole_part(int32_t part_index, const caste_body_partst &part)
    {
        item_body_componentst *piece = new_empty_piece(body_);
        if (!piece) return;
        if ((size_t)part_index < piece->part_status.size())
            piece->part_status[(size_t)part_index] &= ~BUTCHER_PART_GONE;
        // Layers the body had already lost stay gone on the new piece; the others are brought
        // back. The piece is kept whatever its size.
        for (const caste_tissue_layerst *layer : part.layers) {
            const int32_t g = layer->global_index;
            if (g >= 0 && (size_t)g < piece->layer_status.size() && !layer_gone(g))
                piece->layer_status[(size_t)g] &= ~BUTCHER_LAYER_GONE;
        }
        products.push_back({piece, -1, -1, true});
    }

    // The material a product of the tissue is filed under: a figure's body
    // gives the figure's own creature material.
    void key_material(int16_t &type, int32_t &index) const
    {
        // With a figure of id 57, creature material 30 is filed as 230 with index 57, replacing
        // the race as the index.
        if (figure_ && type >= FIRST_CREATURE_MAT && type <= LAST_CREATURE_MAT) {
            type = (int16_t)(type + FIGURE_MAT_OFFSET);
            index = figure_->global_id;
        }
    }

    static int64_t part_thickness(const caste_body_partst &part)
    {
        // This is the divisor when a part's volume is shared among its layers. Without a stored
        // total the layers' thicknesses are summed, negative ones counting as 0.
        if (part.thickness_total > 0) return part.thickness_total;
        int64_t sum = 0;
        for (const caste_tissue_layerst *layer : part.layers) sum += std::max(0, layer->relative_thickness);
        return sum;
    }

    butcher_productst *find_product(int16_t type, int32_t index)
    {
        for (butcher_productst &p : products)
            if (p.item && p.mat_type == type && p.mat_index == index) return &p;
        return nullptr;
    }

    // Returns whether there was a layer to handle, not whether it gave anything worth keeping.
    // Even a layer too thin to keep, or one whose item could not be made, returns true and so
    // allows the part's extra objects.
    bool cut_layer(int32_t part_index, const caste_body_partst &part, int32_t layer_index)
    {
        const caste_tissue_layerst &layer = *part.layers[(size_t)layer_index];
        if (layer_gone(layer.global_index)) return false;
        if (layer.tissue < 0 || (size_t)layer.tissue >= creature_.tissue.size()) return false;
        const tissuest &tissue = *creature_.tissue[(size_t)layer.tissue];
        const materialst *material = decode_material(world, tissue.mat_type, tissue.mat_index);
        if (!material) return false;

        const int32_t strength = std::max(0, body_.attribute_value[0] - body_.attribute_loss[0]);
        const int32_t thickness = world.raws.creatures.get_layer_thickness(
            body_.race, body_.caste, layer.relative_thickness, strength, body_.stored_energy,
            tissue.flags.is_set(TISSUE_FLAG_THICKENS_ON_STRENGTH),
            tissue.flags.is_set(TISSUE_FLAG_THICKENS_ON_ENERGY_STORAGE));
        const int64_t relsize =
            (size_t)part_index < body_.part_size.size() ? body_.part_size[(size_t)part_index] : 0;
        // The modifier stays -1, meaning no scaling, unless the tissue is not solid and its layer
        // has a slot in the body's list.
        int32_t modifier = -1;
        if (tissue.mat_state != MATERIAL_STATE_SOLID && layer.nonsolid_slot != -1 &&
            (size_t)layer.nonsolid_slot < body_.modifier_percent.size())
            modifier = body_.modifier_percent[(size_t)layer.nonsolid_slot];
        butcher_layer_amountst amount;
        // A zero divisor shares nothing out; the layer is still handled.
        const bool measured = butcher_layer_amount(thickness, relsize, body_.size_info[1],
                                                   caste_.body_info.total_relsize, part_thickness(part), modifier,
                                                   amount);
        butcher_yieldst yield;
        if (measured)
            yield = butcher_layer_yield(amount, layer.flags.is_set(CASTE_TISSUE_LAYER_FLAG_CONNECTS),
                                        layer_damage(body_, layer.global_index));

        int16_t key_type = tissue.mat_type;
        int32_t key_index = tissue.mat_index;
        key_material(key_type, key_index);

        // A material without an item type of its own becomes a corpse piece. One piece serves the
        // whole body: each further layer of that material, from whatever part, is switched back on
        // in it.
        if (material->butcher_special_type == -1) {
            butcher_productst *p = find_product(key_type, key_index);
            if (!p) {
                item_body_componentst *piece = new_empty_piece(body_);
                if (!piece) return true;
                products.push_back({piece, key_type, key_index, false});
                p = &products.back();
            }
            // One layer worth keeping is enough to keep the whole product, including the thin
            // layers gathered in it before or after.
            p->keep |= yield.keep;
            // The cast relies on products found under such a material having been made by
            // new_empty_piece.
            auto *piece = static_cast<item_body_componentst *>(p->item);
            if ((size_t)part_index < piece->part_status.size())
                piece->part_status[(size_t)part_index] &= ~BUTCHER_PART_GONE;
            const int32_t g = layer.global_index;
            if (g >= 0 && (size_t)g < piece->layer_status.size()) piece->layer_status[(size_t)g] &= ~BUTCHER_LAYER_GONE;
            return true;
        }
        // A layer not worth keeping adds nothing to the stack. Its item is still made, with a
        // stack of 0, so that a later layer can fill it: a first layer not kept and a second
        // giving 3 end as one kept stack of 3.
        const int32_t count = yield.keep ? yield.count : 0;
        if (butcher_productst *p = find_product(key_type, key_index)) {
            if (count > 0) p->item->add_stack_size(count);
            p->keep |= yield.keep;
            return true;
        }
        itemst *item = item_handlerst_create_item(material->butcher_special_type,
                                                  material->butcher_special_subtype, key_type, key_index,
                                                  plotinfo.group_id, false);
        if (!item) return true;
        item->set_stack_size(count);
        products.push_back({item, key_type, key_index, yield.keep});
        return true;
    }

    void add_extra_objects(int32_t part_index)
    {
        for (const caste_extra_butcher_objectst *extra : caste_.body_info.extra_butcher_objects) {
            if (extra->body_part != part_index) continue;
            int16_t mat_type = extra->mat_type;
            int32_t mat_index = extra->mat_index;
            // This flag overrides the material in the raws with a random hard stone, drawn anew
            // for each object.
            if (extra->flags & 1u) {
                mat_type = 0;
                mat_index = pick_random_hard_stone();
            }
            itemst *item = item_handlerst_create_item(extra->item_type, extra->item_subtype, mat_type, mat_index,
                                                      -1, false);
            if (!item) continue;
            if (extra->shape != -1) item->set_shape(extra->shape);
            products.push_back({item, -1, -1, true});
        }
    }

    item_body_componentst &body_;
    const creature_rawst &creature_;
    const caste_rawst &caste_;
    const history_figurest *figure_;
};

drop_placest drop_place_of(const itemst &body, buildingst *building, std::vector<itemst *> *output)
{
    drop_placest place;
    place.building = building;
    place.output = output;
    // The tile is looked up only when it could be needed: an output list takes the products
    // anyway, and a removed body gives no position.
    if (output || (body.flags & ITEM_FLAG_REMOVED)) return place;
    body.get_map_position(place.x, place.y, place.z);
    return place;
}

void butcher_vermin(itemst &vermin, const drop_placest &place)
{
    std::vector<itemst *> made;
    world.raws.creatures.make_vermin_butcher_items(vermin.get_race(), vermin.get_caste(), made);
    const uint32_t passed = vermin.flags & (BODY_PASSED_FLAGS | ITEM_FLAG_CITIZEN_REMAINS | ITEM_FLAG_ROTTEN |
                                           ITEM_FLAG_PENDING_DELETION);
    for (itemst *item : made) {
        // The flags go on before the cleanup call, so that a deletion mark passed on from the
        // vermin is already on the item.
        item->flags |= passed;
        list_item_if_marked_for_cleanup(*item);
        item->set_temperature(vermin.get_temperature(), false, false);
        item->add_to_world_lists(true);
        deliver_product(*item, place);
    }
}

// The unit whose list takes the ids of the body's kept products.
unitst *body_items_owner(unitst *unit)
{
    // A unit may name another unit to take the ids. When that unit cannot be found, the ids go to
    // the unit itself.
    if (!unit) return nullptr;
    if (unit->body_items_unit_id != -1)
        if (unitst *other = get_from_global_id_vector(unit->body_items_unit_id, world.units_all)) return other;
    return unit;
}

}  // namespace

// Shares the body's size out to a part by relative size, then to a layer by thickness. With a
// relative size of 500 out of 10000 and a body size of 7000 the part gets 350; a layer 20 thick
// out of 100 gets 70, and a modifier of 50 percent leaves 35. Multiplying before dividing keeps
// small shares from rounding away early.
bool butcher_layer_amount(int64_t thickness, int64_t part_relsize, int64_t body_size, int64_t total_relsize,
                          int64_t part_thickness, int32_t modifier_percent, butcher_layer_amountst &out)
{
    out = {};
    if (total_relsize <= 0 || part_thickness <= 0) return false;
    int64_t j = part_relsize * body_size / total_relsize;
    // A part that rounds down to nothing still counts as 1, provided that both the part and the
    // body have a size.
    if (j <= 0 && part_relsize > 0 && body_size > 0) j = 1;
    int64_t k = thickness * j / part_thickness;
    if (modifier_percent >= 0) k = k * modifier_percent / 100;
    out.part_volume = j;
    out.amount = k;
    return true;
}

// The amount must exceed 25 to be kept, unless the layer connects and its whole part exceeds 25.
// The count is one per 2500 and at least 1, less the damage: 8000 gives 3, and damage of 1 leaves
// 2. Damage is taken off after the minimum, so it can bring the count to 0.
butcher_yieldst butcher_layer_yield(const butcher_layer_amountst &amount, bool layer_connects, int64_t damage)
{
    butcher_yieldst yield;
    yield.keep = amount.amount > 25 || (amount.part_volume > 25 && layer_connects);
    int64_t count = std::max<int64_t>(1, amount.amount / 2500);
    if (damage > 0) count = std::max<int64_t>(0, count - damage);
    yield.count = (int32_t)std::min<int64_t>(count, INT32_MAX);
    return yield;
}

void butcher_body_item(itemst &body, buildingst *building, std::vector<itemst *> *output)
{
    const drop_placest place = drop_place_of(body, building, output);
    const int16_t type = body.get_type();
    if (type == ITEM_TYPE_VERMIN) {
        butcher_vermin(body, place);
        return;
    }
    // Other item types are left untouched, and the cast below depends on this check.
    if (type != ITEM_TYPE_CORPSE && type != ITEM_TYPE_CORPSEPIECE) return;
    auto &whole = static_cast<item_body_componentst &>(body);
    int16_t race = -1, caste_index = -1;
    history_figurest *figure = nullptr;
    unitst *unit = nullptr;
    whole.get_creature_identity(race, caste_index, figure, unit);
    const creature_rawst *creature = world.raws.creatures.get_creature(race);
    const caste_rawst *caste = world.raws.creatures.get_caste(race, caste_index);
    if (!creature || !caste) return;

    body_butchert cutter(whole, *creature, *caste, figure);
    const auto &parts = caste->body_info.body_parts;
    // Parts are cut from the last to the first, and the products are then walked backwards too, so
    // the product made last is delivered first.
    for (size_t o = parts.size(); o-- > 0;) {
        if (o < whole.part_status.size() && (whole.part_status[o] & BUTCHER_PART_GONE)) continue;
        cutter.cut_part((int32_t)o);
    }

    unitst *list_owner = body_items_owner(unit);
    const uint32_t passed = body.flags & (BODY_PASSED_FLAGS | ITEM_FLAG_PENDING_DELETION);
    std::vector<butcher_productst> &products = cutter.products;
    for (size_t i = products.size(); i-- > 0;) {
        itemst *item = products[i].item;
        // Destruction waits until here because any later layer could still have set keep. These
        // items have not been through add_to_world_lists below.
        if (!products[i].keep) {
            item_list_remove_and_destroy(item, false);
            continue;
        }
        item->flags |= body.flags & ITEM_FLAG_CITIZEN_REMAINS;
        if (list_owner) list_owner->body_item_ids.push_back(item->id);
        item->flags |= passed;
        list_item_if_marked_for_cleanup(*item);
        // A product that can rot takes over the body's rot timer, so cutting up an old corpse does
        // not yield fresh goods.
        if (item->can_rot()) {
            item->flags |= body.flags & ITEM_FLAG_ROTTEN;
            item->set_rot_timer(body.get_rot_timer());
        }
        // A piece works out what its layers hold and weigh.
        item->update_composition();
        item->add_to_world_lists(true);
        deliver_product(*item, place);
    }

    // Only a whole corpse with a known unit gives up what the unit carried; a corpse piece leaves
    // the inventory alone.
    if (type != ITEM_TYPE_CORPSE || !unit) return;
    // The walk runs backwards because dropping an item's references may shorten the inventory.
    for (size_t i = unit->inventory.size(); i-- > 0;) {
        itemst *held = unit->inventory[i]->item;
        if (!held) continue;
        // Taking the item off the lists before adding it again keeps it from being listed twice.
        held->remove_from_world_lists();
        held->add_to_world_lists(true);
        held->flags |= passed;
        held->remove_all_refs(2);
        deliver_product(*held, place);
    }
}

// Appends to the caller's list. A cage or trap must itself pass the butcherable test before its
// contents are looked at, and the search goes only one level deep.
void collect_butcher_bodies(jobst &job, std::vector<itemst *> &bodies)
{
    auto take = [&bodies](itemst *item) {
        // The duplicate check comes first, so a body reached twice, directly and through its cage,
        // is listed once.
        if (std::find(bodies.begin(), bodies.end(), item) != bodies.end()) return;
        item->remove_all_refs(2);
        bodies.push_back(item);
    };
    for (size_t i = job.items.size(); i-- > 0;) {
        itemst *item = job.items[i]->item;
        if (!item || !item->is_butcherable(true, true)) continue;
        const int16_t type = item->get_type();
        if (type == ITEM_TYPE_CAGE || type == ITEM_TYPE_ANIMALTRAP) {
            // The contents are copied out first, since take drops references and could change the
            // container's list while it is being walked.
            std::vector<itemst *> inside;
            for (general_refst *ref : item->general_refs)
                if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
                    if (itemst *content = ref->get_item()) inside.push_back(content);
            for (itemst *content : inside) {
                const int16_t t = content->get_type();
                if ((t == ITEM_TYPE_CORPSE || t == ITEM_TYPE_CORPSEPIECE || t == ITEM_TYPE_VERMIN) &&
                    content->is_butcherable(true, true))
                    take(content);
            }
        } else if (type == ITEM_TYPE_CORPSE || type == ITEM_TYPE_CORPSEPIECE || type == ITEM_TYPE_VERMIN) {
            take(item);
        }
    }
}
