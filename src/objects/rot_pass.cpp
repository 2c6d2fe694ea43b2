/*
 * Ages perishable items, clears away those that are used up and feeds miasma into the map's flows.
 * update_rotting_items walks the perishables list backwards; for each item it finds the tile and
 * the holding building, resets the rot timer if something keeps the item, advances the timer, and
 * may then call add_miasma_at. Items that are to go are only collected during the walk and are
 * detached after it, so that the list is not altered while it is being read.
 */
#include "objects/rot_pass.h"

#include <algorithm>
#include <vector>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "objects/building.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "objects/item_cleanup_marks.h"
#include "objects/item_world_lists.h"
#include "world/environment.h"
#include "world/flows.h"
#include "world/map_block.h"
#include "world/material_reference.h"
#include "world/passability.h"
#include "world/world.h"

namespace {

constexpr uint32_t DESIGNATION_STORED_COOL = 1u << 3;
constexpr uint32_t DESIGNATION_OPEN_AIR = 1u << 15;
constexpr uint32_t ROT_SAFE_FLAGS = ITEM_FLAG_CLAIMED | ITEM_FLAG_PRESERVED | ITEM_FLAG_IN_CONTAINER;
constexpr uint32_t NO_MIASMA_FLAGS = ITEM_FLAG_IN_CONTAINER | ITEM_FLAG_REMOVED | ITEM_FLAG_IN_CONSTRUCTION |
                                     ITEM_FLAG_ENCASED;
constexpr uint32_t DRAW_RANGE = 2147483647u;
constexpr int32_t ROTTED_AWAY_AFTER = 199;
constexpr uint32_t OCCUPANCY_BUILDING_MASK = 0x7;

buildingst *holding_building(const itemst &item)
{
    for (general_refst *ref : item.general_refs)
        if (ref->get_type() == GENERAL_REF_BUILDING_HOLDER) return ref->get_building();
    return nullptr;
}

// Farm plots, depots, nests, nest boxes and hives keep what they hold fresh.
bool held_fresh(const buildingst *b)
{
    if (!b) return false;
    switch (b->get_type()) {
    case BUILDING_TYPE_FARMPLOT:
    case BUILDING_TYPE_TRADEDEPOT:
    case BUILDING_TYPE_NEST:
    case BUILDING_TYPE_NEST_BOX:
    case BUILDING_TYPE_HIVE: return true;
    default: return false;
    }
}

// The first container ref settles it: one with no item behind it counts as not stored, and later
// refs are not looked at.
bool stored_by_container(const itemst &item)
{
    for (general_refst *ref : item.general_refs)
        if (ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM) {
            const itemst *container = ref->get_item();
            return container && container->is_food_storage();
        }
    return false;
}

bool gives_miasma(const itemst &item, const buildingst *holder)
{
    if ((item.flags & NO_MIASMA_FLAGS) || !(item.flags & ITEM_FLAG_ROTTEN)) return false;
    if (holder && holder->get_type() == BUILDING_TYPE_COFFIN) return false;
    const materialst *m = decode_material(world, item.get_actual_mat_type(), item.get_actual_mat_index());
    if (!m || !m->flags.is_set(MATERIAL_FLAG_GENERATES_MIASMA)) return false;
    const int16_t type = item.get_type();
    if (type == ITEM_TYPE_CORPSE || type == ITEM_TYPE_CORPSEPIECE)
        if (world.raws.creatures.caste_has_flag(item.get_race(), item.get_caste(), CASTE_RAW_FLAG_VERMIN_MICRO))
            return false;
    return true;
}

// What its owner keeps in its own furniture does not rot, rotten or not.
bool kept_by_its_owner(const itemst &item)
{
    const auto *actual = dynamic_cast<const item_actualst *>(&item);
    if (!actual) return false;
    for (general_refst *ref : item.general_refs)
        if (ref->get_type() == GENERAL_REF_UNIT_ITEMOWNER) {
            unitst *owner = ref->get_unit();
            return owner && actual->get_room_claim(*owner) == 2;
        }
    return false;
}

uint32_t next_draw() { return random_draw() % DRAW_RANGE; }

}  // namespace

void add_miasma_at(int16_t x, int16_t y, int16_t z, int32_t amount)
{
    map_blockst *block = world.get_map_block(x, y, z);
    if (!block || !is_tiletype_class_at(world, x, y, z)) return;
    const uint32_t building = world.get_occupancy(x, y, z) & OCCUPANCY_BUILDING_MASK;
    // Occupancy 7 stops the miasma only while get_blocking_door_at finds a door there; 6 stops it
    // regardless.
    if (building == 6 || (building == 7 && get_blocking_door_at(world, x, y, z))) return;
    // A miasma flow already on the tile is thickened instead of a second being added: density 80
    // plus 51 is held at 100. Marked flows are passed over, so a tile whose only miasma is marked
    // gets a new flow.
    for (size_t i = block->flows.size(); i-- > 0;) {
        flowst *flow = block->flows[i];
        if (flow->x != x || flow->y != y || flow->z != z || (flow->flags & FLOW_MARKED)) continue;
        if (flow->type == FLOW_OCEAN_WAVE) return;
        if (flow->type == FLOW_MIASMA) {
            flow->density = (int16_t)std::min<int32_t>(100, flow->density + amount);
            return;
        }
    }
    auto *flow = new flowst();
    flow->type = FLOW_MIASMA;
    flow->density = (int16_t)std::min<int32_t>(100, amount);
    flow->x = x;
    flow->y = y;
    flow->z = z;
    // The same flow goes into both lists, the world's and the block's; the search above reads only
    // the block's.
    world.flows.push_back(flow);
    block->flows.push_back(flow);
}

void update_rotting_items()
{
    std::vector<itemst *> *list = world.items.list(WORLD_ITEM_LIST_PERISHABLES);
    if (!list) return;
    std::vector<itemst *> gone;
    for (size_t i = list->size(); i-- > 0;) {
        itemst *item = (*list)[i];
        if ((item->flags & ITEM_FLAG_REMOVED) || !item->can_rot()) continue;
        int16_t x = item->pos.x, y = item->pos.y, z = item->pos.z;
        if (item->flags & ITEM_FLAG_IN_CONTAINER) item->get_map_position(x, y, z);
        const buildingst *holder = holding_building(*item);
        // Once rotten, an item is no longer reset by storage, flags or building; only the owner's
        // claim below still does that.
        if (!(item->flags & ITEM_FLAG_ROTTEN)) {
            const bool cool = stored_by_container(*item) && (get_tile_designation(world, x, y, z) & DESIGNATION_STORED_COOL);
            if (cool || (item->flags & ROT_SAFE_FLAGS) || held_fresh(holder)) item->set_rot_timer(0);
        }
        if (kept_by_its_owner(*item)) item->set_rot_timer(0);
        // The timer advances after any reset, so a kept item stands at 1 here and fails the test
        // for more than 1 below, giving no miasma.
        item->inc_rot_timer();
        if (get_tile_designation(world, x, y, z) & DESIGNATION_OPEN_AIR) {
            // Drawn before the other tests, so an item on such a tile uses up a random number
            // whether or not it smells. About one draw in twenty passes, and its quotient is then
            // 0, 1 or 2, making the amount 50 to 52.
            const uint32_t draw = next_draw();
            if (draw < 107374183u && item->get_rot_timer() > 1 && gives_miasma(*item, holder))
                add_miasma_at(x, y, z, 50 + (int32_t)(draw / 42949673u));
        }
        const bool vanishes = item->vanishes_when_rotting();
        // A timer of 199 stays and one of 200 goes; artifacts stay either way.
        if ((vanishes || item->get_rot_timer() > ROTTED_AWAY_AFTER) && !(item->flags & ITEM_FLAG_ARTIFACT)) {
            // The quotient runs from 0 to 9, so the amount passed is 10 to 19.
            if (vanishes) add_smoke_at(world, x, y, z, (int16_t)(10 + next_draw() / 214748365u));
            gone.push_back(item);
        }
    }
    for (itemst *item : gone) {
        item->remove_all_refs(1);
        item->remove_from_world_lists();
        mark_item_for_cleanup(*item);
    }
}
