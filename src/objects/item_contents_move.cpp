// What a container holds: counting items of a kind inside (looking into
// carried backpacks and quivers), and emptying a container onto a tile or
// into a building, creatures included.

#include <algorithm>

#include "core/game_mode.h"
#include "defs/item_types.h"
#include "objects/building.h"
#include "objects/general_ref.h"
#include "objects/item_actual.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// The kinds that release_owned_food strips of their owner. Other owned goods, such as clothes,
// stay owned when taken out.
bool edible_kind(int16_t type)
{
    switch (type) {
    case ITEM_TYPE_MEAT: case ITEM_TYPE_FISH: case ITEM_TYPE_PLANT: case ITEM_TYPE_DRINK: case ITEM_TYPE_CHEESE:
    case ITEM_TYPE_FOOD: case ITEM_TYPE_LIQUID_MISC: return true;
    default: return false;
    }
}

// The kinds that spill_contents leaves in their container.
bool liquid_or_powder(const itemst &item)
{
    const int16_t type = item.get_type();
    return type == ITEM_TYPE_DRINK || type == ITEM_TYPE_LIQUID_MISC || type == ITEM_TYPE_POWDER_MISC;
}

// Food taken out of a container in the keepstead is nobody's any more.
void release_owned_food(itemst &item)
{
    if (gamemode != GAMEMODE_KEEPSTEAD || !(item.flags & ITEM_FLAG_OWNED) || !edible_kind(item.get_type())) return;
    // The owner's id list, the item's ref and the owned flag are changed together so that they
    // agree. If no owner is found, the flag stays set.
    if (unitst *owner = item.get_ref_unit(GENERAL_REF_UNIT_ITEMOWNER)) {
        auto &owned = owner->owned_item_ids;
        owned.erase(std::remove(owned.begin(), owned.end(), item.id), owned.end());
        item.remove_general_refs_of_kind(GENERAL_REF_UNIT_ITEMOWNER);
        item.flags &= ~ITEM_FLAG_OWNED;
    }
}

// A creature in the container comes out onto the tile.
void release_unit(itemst &container, unitst &unit, int16_t x, int16_t y, int16_t z)
{
    // The link is held on both sides, so the container's ref and the unit's matching ref must both
    // go before the unit is moved. Refs to any other container are left alone.
    container.remove_general_ref(GENERAL_REF_CONTAINS_UNIT, unit.id);
    for (size_t i = unit.general_refs.size(); i-- > 0;)
        if (unit.general_refs[i]->get_type() == GENERAL_REF_CONTAINED_IN_ITEM &&
            unit.general_refs[i]->get_item() == &container) {
            delete unit.general_refs[i];
            unit.general_refs.erase(unit.general_refs.begin() + (std::ptrdiff_t)i);
        }
    unit.flags1 &= ~UNIT_FLAGS1_CAGED;
    unit.move_to_tile(x, y, z, false);
}

// Takes each content out, empties it if asked, then places it, so nested goods end up beside their
// container instead of in it. Creatures go to the tile even when a building is given.
void move_out(itemst &container, int16_t x, int16_t y, int16_t z, bool recursive, buildingst *building, bool spill)
{
    for (size_t i = container.general_refs.size(); i-- > 0;) {
        // The calls below can shorten this list, so the index is checked again each round.
        if (i >= container.general_refs.size()) continue;
        general_refst *ref = container.general_refs[i];
        if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM) {
            itemst *content = ref->get_item();
            if (!content || (spill && liquid_or_powder(*content))) continue;
            content->remove_from_container();
            release_owned_food(*content);
            // A plain move without recursive leaves an inner container full. A spill always
            // descends and passes no building, so everything it moves lands on the ground.
            if (recursive || spill) move_out(*content, x, y, z, true, spill ? nullptr : building, spill);
            if (building && building->is_actual()) building->add_contained_item(content);
            else content->move_to_ground(x, y, z);
        } else if (ref->get_type() == GENERAL_REF_CONTAINS_UNIT) {
            if (unitst *unit = ref->get_unit()) release_unit(container, *unit, x, y, z);
        }
    }
    // A spill may leave liquids or powder behind, so the flag is cleared only after checking that
    // no item or creature ref remains. The searches that skip items without the flag depend on
    // this.
    bool holds = false;
    for (general_refst *ref : container.general_refs)
        holds |= ref->get_type() == GENERAL_REF_CONTAINS_ITEM || ref->get_type() == GENERAL_REF_CONTAINS_UNIT;
    if (!holds) container.flags &= ~ITEM_FLAG_HAS_CONTENTS;
}

}  // namespace

// Adds up stack sizes, not items: a stack of 5 plus a stack of 3 in a backpack inside gives 8. A
// mat_type of -1 accepts any material.
int32_t itemst::count_contents_of_type(int16_t type, int16_t mat_type) const
{
    if (!(flags & ITEM_FLAG_HAS_CONTENTS)) return 0;
    int32_t total = 0;
    for (general_refst *ref : general_refs) {
        if (ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
        const itemst *content = ref->get_item();
        if (!content) continue;
        if (content->get_type() == type && (mat_type == -1 || content->get_mat_type() == mat_type))
            total += content->get_stack_size();
        const int16_t t = content->get_type();
        // Only these two kinds are opened; what lies in any other inner container is not counted.
        // A backpack also counts itself when backpacks are what is asked for.
        if (t == ITEM_TYPE_BACKPACK || t == ITEM_TYPE_QUIVER) total += content->count_contents_of_type(type, mat_type);
    }
    return total;
}

// Unlike spill_contents, this moves liquids and powders too.
void itemst::move_contents_to(int16_t x, int16_t y, int16_t z, bool recursive, buildingst *building)
{
    move_out(*this, x, y, z, recursive, building, false);
}

void itemst::spill_contents(int16_t x, int16_t y, int16_t z) { move_out(*this, x, y, z, true, nullptr, true); }
