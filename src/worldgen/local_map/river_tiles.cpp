// River tile kinds: the nearest border point of the tile picks which edges'
// flows decide the direction, corners preferring their own two edges.

#include "worldgen/local_map/river_tiles.h"

#include <cstdlib>

#include "world/tiletype.h"

namespace {

struct flow_directionst {
  int32_t v = 0, h = 0;  // -1 north / west, +1 south / east
};

flow_directionst river_flow_direction(int32_t x, int32_t y, const river_edge_flowsst &f)
{
  // The nearest of the eight border points (24 i, 24 j) without the centre;
  // ties go to the smaller i, then the smaller j.
  int32_t best_i = 0, best_j = 0, best = -1;
  for (int32_t i = 0; i <= 2; ++i)
    for (int32_t j = 0; j <= 2; ++j) {
      if (i == 1 && j == 1) continue;
      const int32_t d = std::abs(x - 24 * i) + std::abs(y - 24 * j);
      if (best < 0 || d < best) best = d, best_i = i, best_j = j;
    }
  flow_directionst dir;
  if (best_i != 1 && best_j != 1) {
    // A corner: its own vertical and horizontal edges first.
    const int32_t own_v = best_j == 0 ? f.north : f.south, other_v = best_j == 0 ? f.south : f.north;
    const int32_t own_h = best_i == 0 ? f.west : f.east, other_h = best_i == 0 ? f.east : f.west;
    if (own_v != 0 && own_h != 0) dir.v = own_v, dir.h = own_h;
    else if (own_v != 0) dir.v = own_v;
    else if (own_h != 0) dir.h = own_h;
    else if (other_v != 0) dir.v = other_v;
    else if (other_h != 0) dir.h = other_h;
  } else if (best_i == 1) {
    // The north or south midpoint: its edge, then the two side edges.
    const int32_t own = best_j == 0 ? f.north : f.south, opposite = best_j == 0 ? f.south : f.north;
    if (own != 0) dir.v = own;
    else if (f.west != 0) dir.h = f.west;
    else if (f.east != 0) dir.h = f.east;
    else if (opposite != 0) dir.v = opposite;
  } else {
    const int32_t own = best_i == 0 ? f.west : f.east, opposite = best_i == 0 ? f.east : f.west;
    if (own != 0) dir.h = own;
    else if (f.north != 0) dir.v = f.north;
    else if (f.south != 0) dir.v = f.south;
    else if (opposite != 0) dir.h = opposite;
  }
  return dir;
}

// Offset of the direction in each group of eight, or -1 for none.
int32_t direction_offset(const flow_directionst &d)
{
  const int32_t v = d.v < 0 ? -1 : (d.v > 0 ? 1 : 0), h = d.h < 0 ? -1 : (d.h > 0 ? 1 : 0);
  if (v == -1) return h == 0 ? 0 : (h < 0 ? 4 : 5);
  if (v == 1) return h == 0 ? 1 : (h < 0 ? 6 : 7);
  if (h == 1) return 2;
  if (h == -1) return 3;
  return -1;
}

}  // namespace

int16_t river_bed_tiletype(int32_t x, int32_t y, const river_edge_flowsst &flows, bool brook)
{
  const int32_t offset = direction_offset(river_flow_direction(x, y, flows));
  if (offset < 0) return TILETYPE_MURKY_POOL;
  return int16_t((brook ? TILETYPE_BROOK_BED_FIRST : TILETYPE_RIVER_BED_FIRST) + offset);
}

int16_t river_slope_tiletype(int32_t x, int32_t y, const river_edge_flowsst &flows)
{
  const int32_t offset = direction_offset(river_flow_direction(x, y, flows));
  if (offset < 0) return TILETYPE_MURKY_POOL_SLOPE;
  return int16_t(TILETYPE_RIVER_SLOPE_FIRST + offset);
}
