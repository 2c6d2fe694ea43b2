#pragma once
// The one A* machinery of the local map and the searches built on it. Every
// search runs backward: the goal is seeded first and the search ends when the
// start comes off the open list, so each tile reached records the step a
// traveller takes from it toward the goal, and the route is read forward from
// the start. No per-search clearing is done: the route costs sit above the
// cost generation (the world's `tile_stamp_generation`, shared with the map
// floods) and the visit stamps above the visit generation
// (`path_search_generation`); both only grow between their rare full clears.
//
// The searches offered: the unit path search (`find_unit_path`, with
// climbing and leaping), and the two track-route searches for vehicles. The
// line construction route (world/construction_route.h) runs the same core.

#include <cstdint>
#include <vector>

#include "world/map_pos.h"

struct worldst;

// ---- The core, for the searches of the path finder ----

// Checks common to every search: 1 start equals goal, 2 no map block at the
// start, 3 none at the goal, else 0.
int32_t path_search_check_ends(const worldst &world, const map_posst &start, const map_posst &goal);
// Advances both generations (clearing the marks when one ran past its
// limit), empties the open list, records start and goal and seeds the goal.
void path_search_begin(worldst &world, const map_posst &start, const map_posst &goal);
// Takes the least entry off the open list and closes its tile, passing over
// the older entries of tiles closed already; false when the list is empty.
bool path_search_take(worldst &world, map_posst &out);
// Whether the tile was closed in the running search.
bool path_tile_closed(const worldst &world, const map_posst &p);
// Three signs drawn from the random source in the order x, y, z; the
// neighbours are visited at +s, 0, -s on each axis so that equal-cost routes
// vary from search to search.
void path_random_signs(int32_t signs[3]);
// Reads the route from the start to the goal of the search just run into the
// point buffer and then the vectors (emptied first). With `include_start` the
// vectors begin with the start. With `diagnose` the reading logs tiles the
// search did not close. False, with the vectors untouched, when the chain of
// steps leaves the search's tiles.
bool path_read_route(worldst &world, std::vector<int16_t> &xs, std::vector<int16_t> &ys,
                     std::vector<int16_t> &zs, bool include_start, bool diagnose);

// ---- Searches ----

// The route a creature with the movement flags takes from `start` to `goal`.
// Result 1 same tile, 2 no block at the start, 3 none at the goal, else 0:
// the vectors then hold the route from the first step to the goal, or stay
// empty when none was found (no route, node limit exceeded, a goal the
// creature cannot stand on). `avoid_marked` skips tiles a standing creature
// occupies (the start excepted); `node_limit` above 0 bounds the tiles taken
// off the open list. Pass-through creatures get the straight line.
int32_t find_unit_path(worldst &world, const map_posst &start, const map_posst &goal, std::vector<int16_t> &xs,
                       std::vector<int16_t> &ys, std::vector<int16_t> &zs, uint32_t flags, bool avoid_marked,
                       int32_t node_limit, bool leap, bool climb);

// Departure directions of a track search: any, or the first step's heading.
inline constexpr int32_t TRACK_DEPART_ANY = -1;
inline constexpr int32_t TRACK_DEPART_NORTH = 0;
inline constexpr int32_t TRACK_DEPART_SOUTH = 1;
inline constexpr int32_t TRACK_DEPART_EAST = 2;
inline constexpr int32_t TRACK_DEPART_WEST = 3;

// Whether a track vehicle travels along track from start to goal: 0 yes, 1
// same tile, 2 no block at the start, 3 no block at the goal or no route.
// A departure direction outside -1..3 admits no first step.
int32_t track_route_exists(worldst &world, const map_posst &start, const map_posst &goal, int32_t departure);
// The same route itself: on success the vectors hold the start, every tile
// between and the goal; 0 with empty vectors means no route.
int32_t find_track_route(worldst &world, std::vector<int16_t> &xs, std::vector<int16_t> &ys,
                         std::vector<int16_t> &zs, const map_posst &start, const map_posst &goal,
                         int32_t departure);
// A route for carving a new track from start to goal: any step a track
// walker can make on the way, whatever track lies there now. Fewer than two
// tiles in the vectors means no route (the same tile, or an end in no block).
int32_t find_track_path(worldst &world, std::vector<int16_t> &xs, std::vector<int16_t> &ys, std::vector<int16_t> &zs,
                        const map_posst &start, const map_posst &goal);

// The track direction sets of the tile: the directions the piece connects
// to, and the directions a vehicle may pass through it (TRACK_N... bits). A
// finished bridge over the tile opens both to all four.
void track_direction_sets(const worldst &world, const map_posst &p, uint32_t &connects, uint32_t &passes);
