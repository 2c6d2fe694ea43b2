#pragma once
// Routes for large vehicles such as battering rams, which fill the 3 x 3
// tiles around their centre: they move along the four horizontal directions
// and change level only by ramps, every position must leave room for the
// whole footprint, and buildings and constructed walls in the way are priced
// as obstacles the escort would clear rather than refused, as are the tiles
// where members of the travelling group died.

#include <cstdint>
#include <functional>
#include <vector>

#include "world/map_pos.h"

struct worldst;

// What the travelling group makes of obstacles and deaths: the deconstruction
// aversion and the death aversions for one to ten or more deaths (the
// keepstead's difficulty settings, each 1 to 1000), and how many of the group
// died on a tile (none when unset).
struct wagon_route_costsst {
  int32_t deconstruct_aversion = 1;
  int32_t death_aversion[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  std::function<uint8_t(const map_posst &)> deaths_at;
};

// Whether the vehicle cannot stand at `centre` coming from `previous`. With
// `count_obstacles` the obstacles in its way are added to `obstacles`
// instead of blocking at once.
bool wagon_blocked_at(worldst &world, const map_posst &centre, const map_posst &previous, int32_t &obstacles,
                      bool count_obstacles);

// Whether a wagon standing on `source` may move onto the neighbouring
// `target` (the same tile asks whether it may stay): its whole footprint must
// take it there, a change of level goes over a ramp, and the tiles it newly
// covers must hold no unit.
bool wagon_can_step(worldst &world, const map_posst &target, const map_posst &source);

// Whether the tile has a floor a vehicle rolls on.
bool tile_has_vehicle_floor(worldst &world, const map_posst &p);

// False when start equals goal or either has no map block; otherwise true,
// with the vectors (start first, goal last) filled only when a route exists.
bool find_wagon_route(worldst &world, const map_posst &start, const map_posst &goal, std::vector<int16_t> &xs,
                      std::vector<int16_t> &ys, std::vector<int16_t> &zs, const wagon_route_costsst &costs);

// Marks every tile a battering ram could reach from the map's border: the
// seeds are the ground-level border tiles (of walk group `group`, or any
// with -1) whose whole footprint has floor, and the flood crosses what the
// footprint test lets through, counting obstacles rather than stopping at
// them. A reached tile's flood stamp (`map_get_tile_stamp`) is at or above
// the answered generation until the next search or flood moves it.
int32_t evaluate_battering_ram_access(worldst &world, int32_t group);
// A short straight route for a ram at `pos`, its position first: inward
// from the border (5 steps from a corner, 10 from an edge), else 10 steps in
// a random axis direction; each step on the same level if the footprint
// allows, else one up, else one down; it ends where all three are blocked.
void plan_battering_ram_entry(worldst &world, const map_posst &pos, std::vector<int16_t> &xs,
                              std::vector<int16_t> &ys, std::vector<int16_t> &zs);
