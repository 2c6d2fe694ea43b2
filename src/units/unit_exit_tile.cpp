/*
 * Picks a tile at the map's rim for a unit to leave by, working in a scratch triple so the caller
 * gets a whole answer or -30000 throughout.
 */
#include "units/unit_exit_tile.h"

#include "units/unit.h"
#include "world/walk_groups.h"
#include "world/world.h"

bool find_exit_tile(const unitst &unit, int16_t &x, int16_t &y, int16_t &z)
{
    x = y = z = -30000;
    if (get_walk_group(world, unit.pos.x, unit.pos.y, unit.pos.z) == 0) return false;
    const int16_t last_x = int16_t(world.map_size_x - 1), last_y = int16_t(world.map_size_y - 1);
    const bool west = unit.pos.x < world.map_size_x / 2, north = unit.pos.y < world.map_size_y / 2;
    const int32_t to_column = west ? unit.pos.x : last_x - unit.pos.x;
    const int32_t to_row = north ? unit.pos.y : last_y - unit.pos.y;
    int16_t fx = -30000, fy = -30000, fz = -30000;
    // A tie goes to the column. On a map 100 by 100, a unit at (30, 80) is 30 from the west and 19
    // from the south, so row 99 is tried from x 18 to 42.
    if (to_column <= to_row) {
        const int16_t column = west ? int16_t(0) : last_x;
        unit.pick_reachable_tile_in_rect(fx, fy, fz, column, column, int16_t(unit.pos.y - 12),
                                         int16_t(unit.pos.y + 12));
    } else {
        const int16_t row = north ? int16_t(0) : last_y;
        unit.pick_reachable_tile_in_rect(fx, fy, fz, int16_t(unit.pos.x - 12), int16_t(unit.pos.x + 12), row, row);
    }
    if (fx == -30000) unit.pick_reachable_edge_tile_in_rect(fx, fy, fz, 0, last_x, 0, last_y);
    if (fx == -30000) return false;
    x = fx, y = fy, z = fz;
    return true;
}
