#pragma once
// The path search of the local map as the units call it. The search itself
// belongs to the path finder, which plugs itself in at start-up; until it
// has, every search answers that the goal cannot be reached.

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
};

using find_path_fn = int32_t (*)(worldst &world, const path_requestst &request, std::vector<int16_t> &path_x,
                                 std::vector<int16_t> &path_y, std::vector<int16_t> &path_z);
// The search in use; null until the path finder registers one.
extern find_path_fn find_path_hook;

// Runs the registered search, or answers PATH_INVALID_GOAL without one. The
// step vectors are emptied first.
int32_t find_path(worldst &world, const path_requestst &request, std::vector<int16_t> &path_x,
                  std::vector<int16_t> &path_y, std::vector<int16_t> &path_z);
