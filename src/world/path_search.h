#pragma once
// The path search of the local map as the units call it: a request record
// handed to the unit path search of the path finder (world/path_astar.h).
// Tests and benchmarks of the callers may put a search of their own in its
// place.

#include <cstdint>
#include <vector>

struct worldst;

// Results of a path search.
enum path_search_result : int32_t {
  PATH_FOUND = 0,          // the three step vectors are filled
  PATH_SAME_SQUARE = 1,
  PATH_INVALID_START = 2,
  PATH_INVALID_GOAL = 3,
};

struct path_requestst {
  int16_t from_x = -30000, from_y = -30000, from_z = -30000;
  int16_t to_x = -30000, to_y = -30000, to_z = -30000;
  uint32_t movement_flags = 0;
  bool allow_leaps = false;
  bool allow_climbing = false;
  bool avoid_marked = false;  // skip tiles held by standing creatures
  int32_t node_limit = 0;     // above 0: most tiles a search expands
};

using find_path_fn = int32_t (*)(worldst &world, const path_requestst &request, std::vector<int16_t> &path_x,
                                 std::vector<int16_t> &path_y, std::vector<int16_t> &path_z);
// A search put in place of the path finder's; null for the path finder.
extern find_path_fn find_path_hook;

// Runs the search in place, else the path finder's unit path search. The
// step vectors are emptied first.
int32_t find_path(worldst &world, const path_requestst &request, std::vector<int16_t> &path_x,
                  std::vector<int16_t> &path_y, std::vector<int16_t> &path_z);

// The repair of a stored path that is blocked ahead: the entry a short
// search aims at (counting the next tile as entry 0): entry 5 of a longer
// path, else the last; -1 for a path of one entry, which is never repaired.
int32_t path_repair_target(size_t path_size);
// Searches from `from` to the repair target with at most 400 tiles taken off
// the open list, without leaping or climbing, avoiding tiles held by standing
// creatures unless `lying`. On a route the first k entries of the path are
// replaced by it. Answers the search's result (-1 when nothing was tried).
int32_t repair_path_ahead(worldst &world, int16_t from_x, int16_t from_y, int16_t from_z, uint32_t movement_flags,
                          bool lying, std::vector<int16_t> &path_x, std::vector<int16_t> &path_y,
                          std::vector<int16_t> &path_z);
