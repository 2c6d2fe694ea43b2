#pragma once
// tile_chooserst: picks, among the tiles offered to it, the one a unit should
// go to: the highest priority, then the nearest, the first offered on a tie;
// a tile the unit cannot reach is refused.

#include <cstdint>

struct unitst;

struct tile_chooserst {
  const unitst *unit = nullptr;
  bool use_burrows = false;  // passed on to the reachability test
  int32_t best_distance = -1;
  int32_t best_priority = -1;
  int16_t x = -30000, y = -30000, z = -30000;

  // Takes the tile when it beats the chosen one and the unit can reach it;
  // answers whether it was taken.
  bool offer(int16_t tx, int16_t ty, int16_t tz, int32_t priority);
};
