#pragma once
// map_posst: a tile of the local map (x, y, z); -30000 in x means none.

#include <cstdint>

struct map_posst {
  int16_t x = -30000, y = -30000, z = -30000;
  bool operator==(const map_posst &o) const = default;
};
