/*
 * Decides where creatures may appear on the local map and creates vermin there. The tile test
 * weighs footing, liquid and buildings against what a race or caste can bear. The edge shift moves
 * a position one step along the map's border, and the biome test reads the world square under a
 * column. Releasing vermin takes the number from a population when one is given, then adds records
 * to the world's list; it does not test the tile, so a caller has to choose a fitting one first.
 */
#include "world/creature_placement.h"

#include <algorithm>
#include <vector>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "objects/building.h"
#include "objects/building_kinds.h"
#include "objects/job_lookups.h"
#include "history/site_population.h"
#include "world/environment.h"
#include "world/map_event_lists.h"
#include "world/population_key.h"
#include "world/map_block.h"
#include "world/standing.h"
#include "world/tile_environment.h"
#include "world/tiletype.h"
#include "world/wall_shapes.h"
#include "world/world.h"

namespace {

// The low three bits hold one number from 0 to 7, not separate flags, so they are compared as a
// whole.
constexpr uint32_t OCCUPANCY_BUILDING_MASK = 0x7;
constexpr uint32_t OCCUPANCY_BUILDING_FILLS = 6, OCCUPANCY_BUILDING_DOOR = 7;

constexpr uint32_t VERMIN_FLAG_COMPANION = 1u << 3;  // one of a release, after the first

bool open_space(uint16_t t) { return t == 1 || t == 32 || t == 35 || t == 42; }

bool door_bars(int16_t x, int16_t y, int16_t z)
{
    // A door bars only when this tile is its centre and it is closed.
    const buildingst *b = find_building_at(x, y, z);
    return b && b->get_type() == BUILDING_TYPE_DOOR && b->centerx == x && b->centery == y && building_is_closed(*b);
}

}  // namespace

bool tile_suits_creature(worldst &world, int32_t race, int32_t caste, int16_t x, int16_t y, int16_t z)
{
    if (!world.get_map_block(x, y, z)) return false;
    const bool standable = can_stand_at(world, x, y, z, false, 0);
    // Open space that can still be stood in is not a hole, so creatures that cannot fly are not
    // refused for it.
    const bool hole = open_space(world.get_tiletype(x, y, z)) && !standable;
    const int32_t water = world.get_water_level(x, y, z);
    const bool magma = world.get_magma_level(x, y, z) > 0;
    const creature_handlerst &creatures = world.raws.creatures;
    // Without a caste the race-wide flags decide, and one caste that could not live here rules out
    // the whole race. An unknown race skips these tests and is judged by the building and tile
    // checks alone.
    if (caste == -1) {
        if (creatures.get_creature(race)) {
            if (hole && creatures.creature_has_flag(race, CREATURE_RAW_FLAG_HAS_ANY_NOT_FLIER)) return false;
            // Depth 2 is the dividing line: at 0 or 1 only breathing air matters, from 2 up only
            // breathing water.
            if (water > 1 && creatures.creature_has_flag(race, CREATURE_RAW_FLAG_HAS_ANY_CANNOT_BREATHE_WATER))
                return false;
            if (magma && creatures.creature_has_flag(race, CREATURE_RAW_FLAG_HAS_ANY_NOT_FIREIMMUNE)) return false;
            if (water < 2 && creatures.creature_has_flag(race, CREATURE_RAW_FLAG_HAS_ANY_CANNOT_BREATHE_AIR))
                return false;
        }
    } else {
        if (hole && !creatures.caste_has_flag(race, caste, CASTE_RAW_FLAG_FLIER)) return false;
        if (water > 1 && !creatures.caste_has_flag(race, caste, CASTE_RAW_FLAG_CAN_BREATHE_WATER)) return false;
        if (magma && !creatures.caste_has_flag(race, caste, CASTE_RAW_FLAG_FIREIMMUNE)) return false;
        // No caste keeps a share that may breathe air for a while: one
        // that cannot breathe air never passes on land.
        if (water < 2 && creatures.caste_has_flag(race, caste, CASTE_RAW_FLAG_CANNOT_BREATHE_AIR)) return false;
    }
    const uint32_t building = world.get_occupancy(x, y, z) & OCCUPANCY_BUILDING_MASK;
    if (building == OCCUPANCY_BUILDING_FILLS) return false;
    if (building == OCCUPANCY_BUILDING_DOOR && door_bars(x, y, z)) return false;
    return is_tiletype_class_at(world, x, y, z);
}

void shift_along_map_edge(worldst &world, int16_t &x, int16_t &y, int16_t z)
{
    struct spot {
        int16_t x, y;
    };
    std::vector<spot> candidates;
    // Only a position on the border yields candidates. The corner (0, 0) proposes four, of which
    // (0, -1) and (-1, 0) fall off the map, leaving (0, 1) and (1, 0).
    if (x == 0 || x == world.map_size_x - 1) {
        candidates.push_back({x, int16_t(y - 1)});
        candidates.push_back({x, int16_t(y + 1)});
    }
    if (y == 0 || y == world.map_size_y - 1) {
        candidates.push_back({int16_t(x - 1), y});
        candidates.push_back({int16_t(x + 1), y});
    }
    std::vector<spot> usable;
    for (const spot &c : candidates) {
        if (c.x < 0 || c.y < 0 || c.x >= world.map_size_x || c.y >= world.map_size_y) continue;
        if (!world.get_map_block(c.x, c.y, z) || !can_stand_at(world, c.x, c.y, z, false, 0)) continue;
        usable.push_back(c);
    }
    // With no usable neighbour the position stays as it was and no random number is drawn.
    if (usable.empty()) return;
    const spot &chosen = usable[(size_t)random_below_int((int32_t)usable.size())];
    x = chosen.x;
    y = chosen.y;
}

bool is_surface_biome_cold_or_water(worldst &world, int16_t x, int16_t y)
{
    const int16_t ground = get_ground_level(world, x, y);
    // The biome is taken at ground level, and for biomes 27 to 29 that same level plus region_z
    // must lie below 99.
    const int32_t biome = get_biome_type_at(world, x, y, ground);
    if (biome == 1 || biome == 2 || (biome >= 36 && biome <= 41)) return true;
    if (biome >= 27 && biome <= 29) return ground + world.region_z < 99;
    return false;
}

void release_vermin(worldst &world, int32_t race, int16_t x, int16_t y, int16_t z, int16_t kind,
                    const population_keyst &key, local_populationst *population)
{
    const creature_handlerst &creatures = world.raws.creatures;
    const creature_rawst *creature = creatures.get_creature(race);
    if (!creature) return;
    int32_t amount = creatures.roll_group_size((int16_t)race);
    // The roll is capped by what the population has left: a roll of 8 with 5 left releases 5 and
    // brings a limited count to 0. An unlimited count is not reduced.
    if (population) amount = std::min(amount, population->count);
    if (amount <= 0) return;
    if (population && population->count != POPULATION_UNLIMITED) population->count -= amount;

    std::vector<int16_t> castes;
    if (population) {
        // Castes are gathered from last to first, so the order decides which caste a given draw
        // picks. Inactive castes are left out, and those flagged as not roaming are taken only for
        // kind 2.
        for (size_t c = creature->caste.size(); c-- > 0;) {
            const caste_rawst *caste = creature->caste[c];
            if (!caste || caste_is_inactive_now(*caste, key.square_x)) continue;
            if (kind != 2 && caste->caste_flags.is_set(CASTE_RAW_FLAG_VERMIN_NOROAM)) continue;
            castes.push_back((int16_t)c);
        }
    }
    const bool micro = creatures.creature_has_flag(race, CREATURE_RAW_FLAG_HAS_ANY_VERMIN_MICRO);
    // Micro vermin share one record that carries the whole amount. An amount of 5 gives one record
    // with count 5, or else five records with count 1, the last four flagged as companions.
    const int32_t records = micro ? 1 : amount;
    for (int32_t i = 0; i < records; ++i) {
        auto *v = new verminst();
        v->race = (int16_t)race;
        // The fallback draws from all castes, both when no population was given and when the
        // filter left none.
        if (!castes.empty()) v->caste = castes[(size_t)random_below_int((int32_t)castes.size())];
        else v->caste = (int16_t)random_below_int((int32_t)creature->caste.size());
        v->x = x;
        v->y = y;
        v->z = z;
        v->active = 1;
        // A longer move period means fewer steps: at 100 the countdown is 200 for kind 7 and 90
        // otherwise. Race and caste are filled in before the period is asked for.
        v->countdown = (int16_t)((kind == 7 ? 20000 : 9000) / v->get_move_period());
        v->count = micro ? amount : 1;
        v->population = key;
        v->origin = kind;
        if (i > 0) v->flags |= VERMIN_FLAG_COMPANION;
        world.vermin.push_back(v);
    }
}
