/*
 * Answers what a tile and the ring around it offer, by reading tile types, materials, water and
 * standability. The sand and clay searches share one scan, which turns each tile into a checked
 * inorganic index and passes that index to the test for the wanted kind. The pit and water
 * searches walk the eight neighbours themselves, and the temperature conversion stands apart.
 */
#include "objects/zone_tile_tests.h"

#include <string>

#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "objects/job_water.h"
#include "world/map_block.h"
#include "world/standing.h"
#include "world/tile_material.h"
#include "world/world.h"

namespace {

bool soil_like_type(int32_t t) { return t == 257 || t == 261 || (t >= 348 && t <= 355); }

bool open_tile_type(int32_t t) { return t == 1 || t == 32 || t == 35 || t == 42; }

// The inorganic index of a soil tile's material, -1 for anything else.
int32_t soil_inorganic(int16_t x, int16_t y, int16_t z)
{
    if (!soil_like_type(world.get_tiletype(x, y, z))) return -1;
    int16_t type = -1;
    int32_t index = -1;
    get_tile_material(world, x, y, z, type, index);
    const auto &list = world.raws.inorganics.inorganics;
    // Both tests index the inorganics list without checks, so a wrong material type, an index out
    // of range or a null entry must be turned into -1 here.
    if (type != 0 || index < 0 || index >= (int32_t)list.size() || !list[size_t(index)]) return -1;
    return index;
}

bool is_sand(int32_t index)
{
    return world.raws.inorganics.inorganics[size_t(index)]->flags.is_set(INORGANIC_SOIL_SAND);
}

bool is_clay(int32_t index)
{
    for (const std::string &c : world.raws.inorganics.inorganics[size_t(index)]->material.reaction_class)
        if (c == "FIRED_MAT") return true;
    return false;
}

template <class Test>
int32_t offered_near(int16_t x, int16_t y, int16_t z, Test test)
{
    // dx and dy are read in pairs, and their order is the priority: the tile itself wins, then the
    // straight neighbours, then the diagonals.
    static const int dx[9] = {0, -1, 1, 0, 0, -1, 1, 1, -1};
    static const int dy[9] = {0, 0, 0, -1, 1, -1, 1, -1, 1};
    for (int i = 0; i < 9; ++i) {
        const int32_t index = soil_inorganic(int16_t(x + dx[i]), int16_t(y + dy[i]), z);
        if (index != -1 && test(index)) return index;
    }
    return -1;
}

} // namespace

int32_t find_sand_near(int16_t x, int16_t y, int16_t z) { return offered_near(x, y, z, is_sand); }

int32_t find_clay_near(int16_t x, int16_t y, int16_t z) { return offered_near(x, y, z, is_clay); }

bool is_pit_tile(int16_t x, int16_t y, int16_t z)
{
    if (!open_tile_type(world.get_tiletype(x, y, z))) return false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if ((dx || dy) && can_stand_at(world, int16_t(x + dx), int16_t(y + dy), z, false, 0)) return true;
    return false;
}

void find_water_draw_tile(int16_t &out_x, int16_t &out_y, int16_t &out_z, int16_t x, int16_t y, int16_t z,
                          int32_t limit)
{
    // Set before the search, so a caller sees -30000 in all three when no neighbour qualifies.
    out_x = out_y = out_z = -30000;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if (!dx && !dy) continue;
            const int16_t nx = int16_t(x + dx), ny = int16_t(y + dy);
            if (world.get_water_level(nx, ny, z) < 2 || tile_water_quality(world, nx, ny, z) > limit) continue;
            out_x = nx;
            out_y = ny;
            out_z = z;
            return;
        }
}

int32_t to_game_temperature(int32_t t)
{
    const int32_t scaled = t * 3 / 4;
    // The lower bound is tested before the offset is added, so the result is never negative: 100
    // scales to 75 and gives 10075, while -20000 scales to -15000 and gives 0.
    return scaled < -10000 ? 0 : scaled + 10000;
}
