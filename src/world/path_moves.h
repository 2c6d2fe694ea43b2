#pragma once
// The path finder's local rules that every search of the local map shares:
// the step codes a search records on each tile it reaches, whether a creature
// with a movement capability word may pass from one tile to a neighbouring
// one, what a step costs, and the relaxation that prices a neighbour and puts
// it on the open list. The search state (open list, the two points, the
// generations) is the world's `path_state`; the per-tile marks live in the
// map blocks: the cost stamp (`map_get_tile_stamp`) and the visit stamp
// (`tile_search_mark`).

#include <cstdint>

#include "world/map_pos.h"

struct worldst;

// A step code names the step a traveller takes from the tile that carries it
// towards the search's goal: codes 0 to 25 the 26 neighbours, 26 to 41 the
// two-tile leaps on one level.
inline constexpr int32_t PATH_STEP_CODE_COUNT = 42;
// A visit stamp at or above generation + PATH_CLOSED marks a closed tile.
inline constexpr int32_t PATH_CLOSED = 48;

struct path_stepst {
  int8_t dx = 0, dy = 0, dz = 0;
};

// The offset of a code; no move for a code outside 0..41.
path_stepst path_step_offset(int32_t code);
// The code of an offset, or -1 for an offset no code names.
int32_t path_step_code(int32_t dx, int32_t dy, int32_t dz);

// Movement capability bits beyond those of the standing test (world/standing.h,
// whose names the rules use for the bits both read): traffic counting, and
// the masks of the abilities that change level without stairs or ramps
// (hovering, swimming in magma, swimming in water, flying) and of the
// open-air ones (hovering, flying).
inline constexpr uint32_t MOVE_COUNTS_TRAFFIC = 0x100;
inline constexpr uint32_t MOVE_LEVEL_CHANGING = 0x20012800;
inline constexpr uint32_t MOVE_OPEN_AIR = 0x20000800;

// Whether a creature with `flags` may step from `from` to the neighbouring
// `to`. The caller passes what it has read of `from` already: its tile type,
// its magma bit (designation bit 21 or 0) and its liquid depth. Horizontal
// neighbourhood is not checked; levels more than one apart never connect.
bool can_move_between_tiles(worldst &world, const map_posst &from, const map_posst &to, uint32_t flags,
                            bool check_from_standable, bool check_to_standable, uint16_t from_type,
                            uint32_t from_magma, int32_t from_depth);

// The standing test (`can_stand_at` with the open-space check) of the move
// rules, asked of the running unit search's marks when it runs with these
// flags, so that each tile is judged once per search.
bool path_can_stand(worldst &world, const map_posst &p, uint32_t flags);

// Whether two positions are stepping neighbours, without movement abilities:
// at most one tile apart horizontally (the tile itself included), and a
// change of level only through an open floor.
bool is_step_possible(worldst &world, const map_posst &from, const map_posst &to);

// Whether a climber standing at `at` can take hold of `hold`: a tile on its
// own level or one up, never below and never two away on any axis.
bool can_hold_tile(const worldst &world, const map_posst &at, const map_posst &hold);

// The cost of a step between two tiles: 256 straight (x or y unchanged), 362
// diagonal, 768 a leap, doubled for a double level change, and multiplied by
// the traffic cost of `to` when the flags count traffic.
int32_t get_path_step_cost(const worldst &world, const map_posst &from, const map_posst &to, uint32_t flags,
                           bool leap, bool double_level);
// The least factor the traffic costs put on a step (the cheapest of the four
// kinds' costs); a route with traffic counted costs at least that many times
// its plain price.
int32_t least_traffic_cost();

// The search's estimate between two tiles: the least any route costs over open
// ground, 256 x the largest axis difference m plus 106 x (dx + dy - m) where
// that is positive (a step along one of x and y that also changes level
// costs 256).
int32_t path_estimate(const map_posst &a, const map_posst &b);

// Prices `neighbour` reached from the expanded `current`. When that is
// cheaper than any route it had in this search, its cost stamp takes the new
// cost, an open-list entry keyed by cost plus the estimate to the search's
// start is pushed (an older entry of the tile is passed over when it comes
// off), its visit stamp records the step code from it to `current` (an open
// tile), and the answer is true; otherwise nothing changes and the answer is
// false. A cost stamp below the cost generation
// is left from an earlier search and counts as no route.
bool relax_path_step(worldst &world, const map_posst &neighbour, const map_posst &current, uint32_t flags,
                     bool leap, bool double_level);
// The same with a step cost the caller priced itself.
bool relax_path_step_cost(worldst &world, const map_posst &neighbour, const map_posst &current, int32_t step_cost);
