// Containers for creatures and goods: what cages and traps, bags, barrels and
// storage tools hold (creatures to milk, pet or extract from, sand, lye,
// cheese milk, cookable food), which container an item is packed in, and
// whether a container lets out the units inside it.

#include <algorithm>

#include "defs/caste_body.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/tool_instrument_vocab.h"
#include "defs/world_raws.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

constexpr int16_t MAT_LYE = 11;

bool forbidden(const itemst &item) { return (item.flags & ITEM_FLAG_FORBID) != 0; }

bool creature_holder(int16_t type) { return type == ITEM_TYPE_CAGE || type == ITEM_TYPE_ANIMALTRAP; }

// Whether some item inside answers `test` (only while the container has
// contents), in reference order or last first.
template <class Test>
bool any_content(const itemst &container, Test test, bool last_first = false)
{
    // The flag is tested first, so a container without it answers false and its references are not
    // read.
    if (!(container.flags & ITEM_FLAG_HAS_CONTENTS)) return false;
    const auto &refs = container.general_refs;
    for (size_t n = 0; n < refs.size(); ++n) {
        // With three references, last first visits 2, 1 and 0. The direction changes how soon a
        // match is found, not whether there is one.
        general_refst *ref = refs[last_first ? refs.size() - 1 - n : n];
        if (ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
        // A reference that resolves to no item is skipped.
        if (const itemst *content = ref->get_item())
            if (test(*content)) return true;
    }
    return false;
}

const caste_rawst *caste_of(const itemst &item)
{
    return world.raws.creatures.get_caste(item.get_race(), item.get_caste());
}

bool caste_flag(const caste_rawst *c, int32_t flag) { return c && c->caste_flags.is_set(flag); }

bool is_vermin(const itemst &item) { return item.get_type() == ITEM_TYPE_VERMIN; }

// The kinds has_cheese_milk asks about inside a container. The list is wider than its name, with
// vermin and cheese in it.
bool liquid_or_powder_kind(int16_t type)
{
    return type == ITEM_TYPE_VERMIN || type == ITEM_TYPE_DRINK || type == ITEM_TYPE_POWDER_MISC ||
           type == ITEM_TYPE_CHEESE || type == ITEM_TYPE_LIQUID_MISC || type == ITEM_TYPE_GLOB;
}

// The containers that has_cheese_milk and is_cookable look into. Bins and boxes are not among
// them.
bool holds_goods(int16_t type)
{
    switch (type) {
    case ITEM_TYPE_FLASK: case ITEM_TYPE_CAGE: case ITEM_TYPE_BARREL: case ITEM_TYPE_BUCKET:
    case ITEM_TYPE_ANIMALTRAP: case ITEM_TYPE_BAG: case ITEM_TYPE_TOOL: return true;
    default: return false;
    }
}

bool material_has_flag(int16_t type, int32_t index, int32_t flag)
{
    const materialst *m = decode_material(world, type, index);
    return m && m->flags.is_set(flag);
}

}  // namespace

// For a cage or trap, one pettable vermin inside is enough. The test demands vermin before it
// calls back, so the search goes one level deep and does not enter a cage inside a cage.
bool itemst::is_pettable() const
{
    if (is_vermin(*this)) {
        const caste_rawst *c = caste_of(*this);
        return caste_flag(c, CASTE_RAW_FLAG_PET) || caste_flag(c, CASTE_RAW_FLAG_PET_EXOTIC);
    }
    if (creature_holder(get_type())) return any_content(*this, [](const itemst &i) { return is_vermin(i) && i.is_pettable(); });
    return false;
}

bool itemst::is_milkable(bool require, bool check_kitchen) const
{
    if (forbidden(*this)) return false;
    if (is_vermin(*this)) {
        const auto *critter = dynamic_cast<const item_critterst *>(this);
        // Milk is ready when the timer has reached 0, and the caste must be milkable.
        return critter && critter->milk_timer == 0 && caste_flag(caste_of(*this), CASTE_RAW_FLAG_MILKABLE);
    }
    // A cage or trap counts through its contents just when require is set; without it, just loose
    // vermin can qualify. The forbid test is repeated for each creature inside.
    if (creature_holder(get_type()) && require)
        return any_content(*this, [&](const itemst &i) { return is_vermin(i) && i.is_milkable(require, check_kitchen); });
    return false;
}

// Together with is_extract_vermin this splits the vermin that have extracts by the fish flag: for
// the same creature at most one of the two is true.
bool itemst::is_extract_fish() const
{
    if (forbidden(*this)) return false;
    if (is_vermin(*this)) {
        const caste_rawst *c = caste_of(*this);
        return c && c->caste_flags.is_set(CASTE_RAW_FLAG_FISHITEM) && !c->extract_mat_type.empty();
    }
    if (creature_holder(get_type())) return any_content(*this, [](const itemst &i) { return is_vermin(i) && i.is_extract_fish(); });
    return false;
}

bool itemst::is_extract_vermin() const
{
    if (forbidden(*this)) return false;
    if (is_vermin(*this)) {
        const caste_rawst *c = caste_of(*this);
        return c && !c->caste_flags.is_set(CASTE_RAW_FLAG_FISHITEM) && !c->extract_mat_type.empty();
    }
    if (creature_holder(get_type()))
        return any_content(*this, [](const itemst &i) { return is_vermin(i) && i.is_extract_vermin(); });
    return false;
}

bool itemst::has_sand() const
{
    return get_type() == ITEM_TYPE_BAG && any_content(*this, [](const itemst &i) { return i.is_sand(); }, true);
}

// Looks for lye in barrels and tools alone; a bucket or flask of lye answers false.
bool itemst::has_lye() const
{
    const int16_t type = get_type();
    if (type != ITEM_TYPE_BARREL && type != ITEM_TYPE_TOOL) return false;
    return any_content(*this, [](const itemst &i) {
        return i.get_type() == ITEM_TYPE_LIQUID_MISC && i.get_mat_type() == MAT_LYE;
    });
}

bool item_barrelst::is_food_storage() const { return true; }

bool item_toolst::is_food_storage() const
{
    const auto *def = dynamic_cast<const itemdef_toolst *>(subtype_def);
    // The binary search relies on tool_use being sorted in ascending order. A tool with an
    // absorption of 1 or more is refused even if it has the use.
    return def && std::binary_search(def->tool_use.begin(), def->tool_use.end(), (int16_t)TOOL_USE_FOOD_STORAGE) &&
           get_absorption() < 1;
}

// Climbs from this item through the containers around it. The units can get out if the climb
// reaches an item that is in no container, and not if it meets a cage, a removed item or a unit
// holding the item.
bool itemst::releases_contained_units() const
{
    const itemst *current = this;
    // The limit ends the climb if container references form a loop; after 64 levels the answer is
    // false.
    for (int depth = 0; depth < 64; ++depth) {
        // Tested before the container flag, so that a cage standing free still keeps its units in.
        if (current->get_type() == ITEM_TYPE_CAGE) return false;
        if (current->flags & ITEM_FLAG_REMOVED) return false;
        if (!(current->flags & ITEM_FLAG_IN_CONTAINER)) return true;
        const itemst *next = nullptr;
        for (general_refst *ref : current->general_refs) {
            if (ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM) {
                // The first container that resolves ends the scan, so a unit holder listed after
                // it is not seen, while one listed before it returns false.
                if ((next = ref->get_item())) break;
            } else if (ref->get_type() == GENERAL_REF_UNIT_HOLDER && ref->get_unit()) {
                return false;
            }
        }
        // Flagged as contained, but no container was found: treated like an item lying free.
        if (!next) return true;
        current = next;
    }
    return false;
}

// Gives the container type and its matching category as a fixed pair: flask 7, barrel 8, bag 9,
// cage 10. A kind that needs no container leaves with -1 and 0.
void itemst::get_container_kind(int16_t &container_type, int32_t &material_category) const
{
    container_type = -1;
    material_category = 0;
    switch (get_type()) {
    case ITEM_TYPE_SEEDS: case ITEM_TYPE_PLANT_GROWTH: case ITEM_TYPE_POWDER_MISC:
        container_type = ITEM_TYPE_BAG;
        material_category = 9;
        break;
    case ITEM_TYPE_VERMIN: case ITEM_TYPE_PET:
        container_type = ITEM_TYPE_CAGE;
        material_category = 10;
        break;
    case ITEM_TYPE_MEAT: case ITEM_TYPE_FISH: case ITEM_TYPE_FISH_RAW: case ITEM_TYPE_PLANT: case ITEM_TYPE_DRINK:
    case ITEM_TYPE_CHEESE: case ITEM_TYPE_FOOD: case ITEM_TYPE_GLOB: case ITEM_TYPE_EGG:
        container_type = ITEM_TYPE_BARREL;
        material_category = 8;
        break;
    case ITEM_TYPE_LIQUID_MISC: {
        const materialst *m = decode_material(world, get_mat_type(), get_mat_index());
        // The material names its storage item. A missing material means a flask, and a wish other
        // than flask or bag ends up as a barrel.
        const int16_t wanted = m ? m->extract_storage_item : (int16_t)ITEM_TYPE_FLASK;
        if (wanted == ITEM_TYPE_FLASK) {
            container_type = ITEM_TYPE_FLASK;
            material_category = 7;
        } else if (wanted == ITEM_TYPE_BAG) {
            container_type = ITEM_TYPE_BAG;
            material_category = 9;
        } else {
            container_type = ITEM_TYPE_BARREL;
            material_category = 8;
        }
        break;
    }
    default: break;
    }
}

bool itemst::has_cheese_milk() const
{
    if (forbidden(*this)) return false;
    const int16_t type = get_type();
    if (holds_goods(type))
        return any_content(*this, [](const itemst &i) { return liquid_or_powder_kind(i.get_type()) && i.has_cheese_milk(); });
    if (type != ITEM_TYPE_LIQUID_MISC) return false;
    const materialst *m = decode_material(world, get_mat_type(), get_mat_index());
    if (!m) return false;
    // Searches from the back, so the last CHEESE_MAT entry decides, even if its product is -1 and
    // an earlier one would have passed. The two lists run in parallel, hence the size check before
    // the read.
    for (size_t p = m->reaction_product_class.size(); p-- > 0;)
        if (m->reaction_product_class[p] == "CHEESE_MAT")
            return p < m->reaction_product_mat_type.size() && m->reaction_product_mat_type[p] != -1;
    return false;
}

// A container answers for its contents, other items for themselves. check_kitchen is just handed
// down to the contents and changes nothing here.
bool itemst::is_cookable(bool count_contents, bool check_kitchen, bool no_liquids) const
{
    if (forbidden(*this)) return false;
    const int16_t type = get_type();
    const bool spoiled = (flags & (ITEM_FLAG_CITIZEN_REMAINS | ITEM_FLAG_ROTTEN)) != 0;
    if (holds_goods(type)) {
        if (!count_contents) return false;
        return any_content(*this, [&](const itemst &i) {
            // Just these kinds count inside a container: a barrel holding nothing but meat or
            // cheese answers false, although the meat itself may be cookable.
            const int16_t t = i.get_type();
            return (t == ITEM_TYPE_VERMIN || t == ITEM_TYPE_PLANT_GROWTH || t == ITEM_TYPE_DRINK ||
                    t == ITEM_TYPE_POWDER_MISC || t == ITEM_TYPE_LIQUID_MISC || t == ITEM_TYPE_GLOB) &&
                   i.is_cookable(count_contents, check_kitchen, no_liquids);
        });
    }
    switch (type) {
    case ITEM_TYPE_FISH: return !spoiled;
    case ITEM_TYPE_FISH_RAW:
    // Raw fish and vermin depend on their caste's flag alone; the spoiled state is not asked.
    case ITEM_TYPE_VERMIN: return caste_flag(caste_of(*this), CASTE_RAW_FLAG_COOKABLE_LIVE);
    case ITEM_TYPE_DRINK:
    case ITEM_TYPE_LIQUID_MISC:
        // Liquids drop out here on request; otherwise they fall through to the same material test
        // as solid food.
        if (no_liquids) return false;
        [[fallthrough]];
    case ITEM_TYPE_MEAT: case ITEM_TYPE_SEEDS: case ITEM_TYPE_PLANT: case ITEM_TYPE_PLANT_GROWTH:
    case ITEM_TYPE_POWDER_MISC: case ITEM_TYPE_CHEESE: case ITEM_TYPE_GLOB:
        return !spoiled && material_has_flag(get_actual_mat_type(), get_actual_mat_index(), MATERIAL_FLAG_EDIBLE_COOKED);
    case ITEM_TYPE_EGG:
        if (spoiled) return false;
        // One edible material is enough for the whole egg. The loop stops at the shorter of the
        // two lists, and an egg without materials is not cookable.
        if (const auto *egg = dynamic_cast<const item_eggst *>(this))
            for (size_t i = 0; i < egg->egg_mat_types.size() && i < egg->egg_mat_indices.size(); ++i)
                if (material_has_flag(egg->egg_mat_types[i], egg->egg_mat_indices[i], MATERIAL_FLAG_EDIBLE_COOKED)) return true;
        return false;
    default: return false;
    }
}
