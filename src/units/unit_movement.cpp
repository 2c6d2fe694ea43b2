// A unit stepping onto a tile: its place and the occupancy marks that tell
// the map where units stand and lie, the movement word its standing tests and
// searches are asked with, and where its chain lets it go.

#include <cstdlib>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/actions/situation_scan.h"
#include "units/unit.h"
#include "units/unit_facing.h"
#include "units/unit_move_upkeep.h"
#include "units/unit_lookup.h"
#include "units/unit_trail.h"
#include "world/map_block.h"
#include "world/passability.h"
#include "world/path_moves.h"
#include "world/standing.h"
#include "world/tiletype.h"
#include "world/walk_groups.h"
#include "world/environment.h"
#include "world/world.h"

namespace {

constexpr uint32_t UNIT_FLAGS3_CLIMBING_DOWN = 1u << 15;
constexpr uint32_t UNIT_FLAGS3_RIDING_ITEM = (1u << 19) | (1u << 20);
constexpr uint32_t UNIT_FLAGS3_LARGE_FOOTPRINT = 1u << 10;  // lies over the tiles around it too

uint32_t occupancy_mark(const unitst &unit) { return (unit.flags1 & UNIT_FLAGS1_PRONE) ? OCC_UNIT_PRONE : OCC_UNIT; }

constexpr int16_t STATUS_AIR_BREATHING = 26;
// Movement bits the standing test leaves to the path rules: a unit in need
// or in a frenzy, and one that cannot open doors.
constexpr uint32_t MOVE_DESPERATE = 0x1;
constexpr uint32_t MOVE_CANNOT_OPEN_DOORS = 0x40;
constexpr int32_t RELATION_FOLLOWED = 5;
constexpr int32_t RELATION_CARRIER = 8;

const caste_rawst *caste_for_movement(const unitst &u) { return world.raws.creatures.get_caste(u.race, u.caste); }

bool caste_has(const caste_rawst *c, int32_t flag) { return c && c->caste_flags.is_set(flag); }

// Occupancy values of a building that closes its tile to standing.
bool building_blocks_tile(uint32_t occupancy)
{
    const uint32_t b = occupancy & OCC_BUILDING;
    return b == 3 || b == 4 || b == 6;
}

// Where the unit that U follows stands; a caged unit is where its cage is.
bool followed_unit_position(const unitst &leader, int16_t &x, int16_t &y, int16_t &z)
{
    x = leader.pos.x;
    y = leader.pos.y;
    z = leader.pos.z;
    if (!(leader.flags1 & UNIT_FLAGS1_CAGED)) return true;
    for (general_refst *ref : leader.general_refs) {
        if (!ref || ref->get_type() != GENERAL_REF_CONTAINED_IN_ITEM) continue;
        if (itemst *item = ref->get_item()) {
            x = item->pos.x;
            y = item->pos.y;
            z = item->pos.z;
            return true;
        }
    }
    return true;
}

}  // namespace

void unitst::move_to_tile(int16_t x, int16_t y, int16_t z, bool leave_old_tile)
{
    if ((flags3 & UNIT_FLAGS3_CLIMBING_DOWN) && z >= pos.z) flags3 &= ~UNIT_FLAGS3_CLIMBING_DOWN;
    update_body_capability_flags();
    shift_trail_for_step(*this, x, y, z);
    if (leave_old_tile && !(flags1 & UNIT_FLAGS1_PROJECTILE)) remove_occupancy();
    const int16_t old_x = pos.x, old_y = pos.y;
    pos.x = x;
    pos.y = y;
    pos.z = z;
    note_unit_moved(*this);
    // The unit turns toward its goal, or the way it stepped without one.
    if (path_goal.x != -30000) turn_facing_toward(*this, old_x, old_y, path_goal.x, path_goal.y);
    else turn_facing_toward(*this, old_x, old_y, x, y);
    // Doors passed on the way, chains, holds and the pulled unit join
    // with the movement and wrestling of units.
    if (!(flags1 & (UNIT_FLAGS1_RIDING | UNIT_FLAGS1_PROJECTILE)) && !(flags3 & UNIT_FLAGS3_RIDING_ITEM))
        if (map_blockst *b = world.get_map_block(x, y, z)) b->occupancy[x & 15][y & 15] |= occupancy_mark(*this);
    after_move_to_tile(*this);
}

// Units that leave no mark of their own: riding, flung, inside an item or
// held by an item link.
static bool leaves_no_mark(const unitst &u)
{
    return (u.flags1 & (UNIT_FLAGS1_RIDING | UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_CAGED)) ||
           (u.flags3 & UNIT_FLAGS3_RIDING_ITEM);
}

void unitst::remove_occupancy()
{
    if (leaves_no_mark(*this)) return;
    map_blockst *b = world.get_map_block(pos.x, pos.y, pos.z);
    if (!b) return;
    if (!(flags1 & UNIT_FLAGS1_PRONE)) {
        // Standing units share no tile, so the standing mark is this unit's.
        b->occupancy[pos.x & 15][pos.y & 15] &= ~OCC_UNIT;
        return;
    }
    for (const unitst *other : world.units_active) {
        if (other == this || leaves_no_mark(*other) || !(other->flags1 & UNIT_FLAGS1_PRONE)) continue;
        if (other->flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_GONE)) continue;
        if (other->pos.z != pos.z) continue;
        const int32_t reach = (other->flags3 & UNIT_FLAGS3_LARGE_FOOTPRINT) ? 1 : 0;
        if (std::abs(other->pos.x - pos.x) <= reach && std::abs(other->pos.y - pos.y) <= reach) return;
    }
    b->occupancy[pos.x & 15][pos.y & 15] &= ~OCC_UNIT_PRONE;
}

void unitst::add_occupancy()
{
    if (map_blockst *b = world.get_map_block(pos.x, pos.y, pos.z))
        b->occupancy[pos.x & 15][pos.y & 15] |= occupancy_mark(*this);
}

void unitst::release_climb_hold()
{
    if (climb_hold.item_id != -1)
        if (itemst *item = find_item_by_id(world.items.all_items, climb_hold.item_id))
            item->remove_general_ref(GENERAL_REF_UNIT_CLIMBER, id);
    climb_hold.pos.x = climb_hold.pos.y = climb_hold.pos.z = -30000;
    climb_hold.item_id = -1;
}

void unitst::knock_down()
{
    // Whatever holds or carries the unit keeps it as it is.
    if (leaves_no_mark(*this)) return;
    release_climb_hold();
    if (!(flags1 & UNIT_FLAGS1_PRONE)) climb_counter = 0;
    flags1 |= UNIT_FLAGS1_PRONE;
    add_occupancy();
}

int32_t unitst::get_fire_immunity_level() const
{
    const caste_rawst *c = caste_for_movement(*this);
    if (!c) return 2;
    if (c->caste_flags.is_set(CASTE_RAW_FLAG_FIREIMMUNE_SUPER)) return 2;
    if (c->caste_flags.is_set(CASTE_RAW_FLAG_FIREIMMUNE)) return 1;
    return c->fixed_temp != TEMPERATURE_NONE ? 2 : 0;
}

uint32_t unitst::get_movement_flags(bool move, bool forced)
{
    if (flags3 & UNIT_FLAGS3_GHOST) return inventory.empty() ? MOVE_ANYWHERE : 0x93f833u;
    const caste_rawst *c = caste_for_movement(*this);
    if (caste_has(c, CASTE_RAW_FLAG_IMMOBILE)) return 0;

    const bool keepstead = gamemode == GAMEMODE_KEEPSTEAD;
    const bool member = is_player_civ_member();
    uint32_t f = MOVE_IN_WATER | MOVE_OUT_OF_DEEP_LIQUID_A;
    if (keepstead && (thirst_timer >= 50000 || hunger_timer >= 75000)) f |= MOVE_DESPERATE;
    if (!member) f |= MOVE_SKIP_WALK_GROUP | MOVE_ON_HIDDEN;
    const uint32_t occupancy = world.get_occupancy(pos.x, pos.y, pos.z);
    if (building_blocks_tile(occupancy)) f |= MOVE_IGNORE_BLOCKING;
    if (mood == 5 || mood == 6 || mood == 8 || mood == 9 || soldier_mood == 4 || forced) {
        f |= MOVE_DESPERATE | MOVE_SKIP_LIQUID_TESTS;
        if (!building_blocks_tile(occupancy) || (flags3 & ((1u << 19) | (1u << 20)))) f |= MOVE_ON_OPEN_SPACE_A;
    }

    const bool adventure = gamemode == GAMEMODE_ADVENTURE;
    bool swims = get_swim_level() > 0;
    if (adventure) {
        if (const unitst *leader = find_unit_by_id(world.units_all, relationship_ids[RELATION_FOLLOWED])) {
            int16_t lx, ly, lz;
            if (followed_unit_position(*leader, lx, ly, lz) && !can_reach_tile(lx, ly, lz, true)) {
                swims = true;
                forced = true;
            }
        }
    }

    const int32_t fire = get_fire_immunity_level();
    const bool breathes = needs_to_breathe();
    const bool water_breather = caste_flags.is_set(CASTE_RAW_FLAG_CAN_BREATHE_WATER);
    if (breathes && caste_flags.is_set(CASTE_RAW_FLAG_CANNOT_BREATHE_AIR) && !get_status_counter(STATUS_AIR_BREATHING))
        f &= ~MOVE_OUT_OF_DEEP_LIQUID_A;
    if (fire > 0) {
        f |= get_swim_level() > 0 ? (MOVE_IN_MAGMA | MOVE_IN_DEEP_MAGMA) : MOVE_IN_MAGMA;
        if (!breathes) f |= MOVE_IN_COVERED_MAGMA;
    }
    const bool adventurer = adventure && !world.units_active.empty() && world.adventurer == this;
    if (swims) f |= MOVE_IN_DEEP_WATER;
    if (!breathes || water_breather || (adventurer && swims)) f |= MOVE_IN_COVERED_WATER;

    const uint32_t liquid = get_liquid_state(world, pos.x, pos.y, pos.z);
    if (!(liquid & (LIQUID_STATE_DEEP_WATER | LIQUID_STATE_DEEP_MAGMA)) && !caste_has(c, CASTE_RAW_FLAG_IMMOBILE_LAND))
        f |= MOVE_OUT_OF_DEEP_LIQUID_B;
    if (keepstead && member && get_walk_group(world, pos.x, pos.y, pos.z) == 0) f |= MOVE_FLOOR_SKIPS_WALK_GROUP;
    if (liquid & LIQUID_STATE_DEEP_WATER) f |= MOVE_FLOOR_SKIPS_DEEP_WATER;
    if (liquid & LIQUID_STATE_DEEP_MAGMA) f |= MOVE_FLOOR_SKIPS_DEEP_MAGMA;
    // A swimmer or a water-breather on dry ground plans as a walker: only the
    // water it is in lets it use those abilities.
    if (!forced && !(adventurer && swims) && !water_breather) {
        if (!(liquid & LIQUID_STATE_DEEP_WATER)) f &= ~MOVE_IN_DEEP_WATER;
        if (!(liquid & LIQUID_STATE_COVERED_WATER)) f &= ~MOVE_IN_COVERED_WATER;
    }

    if (caste_flags.is_set(CASTE_RAW_FLAG_FLIER) && can_fly_now()) f |= MOVE_ON_OPEN_SPACE_B;
    if (move) {
        if (unitst *carrier = find_unit_by_id(world.units_all, relationship_ids[RELATION_CARRIER]))
            if (carrier->can_fly_now()) f |= MOVE_ON_OPEN_SPACE_B;
    } else if (!caste_has(c, CASTE_RAW_FLAG_CANOPENDOORS)) {
        f |= MOVE_CANNOT_OPEN_DOORS;
    }
    // Door passing of strangers comes with the caste's door rules; until
    // then no caste passes doors by that route.
    if (caste_has(c, CASTE_RAW_FLAG_LOCKPICKER)) f |= MOVE_THROUGH_QUIET_DOORS;
    if (member && caste_flags.is_set(CASTE_RAW_FLAG_INTELLIGENT_LEARNS)) f |= MOVE_COUNTS_TRAFFIC;
    return f | extra_movement_flags;
}

uint32_t unitst::get_tile_hazards(int16_t x, int16_t y, int16_t z) const
{
    constexpr uint32_t HAZARD_CLOSED = 0x1, HAZARD_HEAT = 0x10, HAZARD_NO_DEEP_LIQUID = 0x80,
                       HAZARD_OFF_WALKABLE_MAP = 0x100;
    constexpr uint16_t BURNING_HEAT = 10200;
    const uint32_t liquid = get_liquid_state(world, x, y, z);
    uint32_t h = (liquid & (LIQUID_STATE_DEEP_WATER | LIQUID_STATE_DEEP_MAGMA)) ? 0 : HAZARD_NO_DEEP_LIQUID;
    if (gamemode == GAMEMODE_KEEPSTEAD && get_walk_group(world, x, y, z) == 0 && is_player_civ_member())
        h |= HAZARD_OFF_WALKABLE_MAP;
    if (world.get_tile_temperature(x, y, z) >= BURNING_HEAT) h |= HAZARD_HEAT;
    if (can_stand_at(world, x, y, z, false, 0)) return h;
    h |= liquid;
    if (x < 0 || y < 0 || z < 0 || x >= world.map_size_x || y >= world.map_size_y || z >= world.map_size_z ||
        !is_tiletype_class_at(world, x, y, z) || tiletype_is_fortification(world.get_tiletype(x, y, z)))
        return h | HAZARD_CLOSED;
    const uint32_t building = world.get_occupancy(x, y, z) & OCC_BUILDING;
    if (building_blocks_tile(building)) return h | HAZARD_CLOSED;
    if (building == 7 && (get_blocking_wall_grate_at(world, x, y, z) || get_blocking_vertical_bars_at(world, x, y, z) ||
                          get_blocking_door_at(world, x, y, z)))
        return h | HAZARD_CLOSED;
    return h;
}
