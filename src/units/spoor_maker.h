#pragma once
// The track a unit leaves on a tile: a flag word (bit 0 present, the other
// bits the direction and kind marks of the maker), a kind byte and three
// values describing the maker, copied into the tile's spoor entry.

#include <cstdint>

struct spoor_makerst {
  uint16_t flags = 0;
  uint8_t kind = 0;
  int32_t values[3] = {-1, -1, -1};
};
