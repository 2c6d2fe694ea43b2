// Marking and reading an invasion's danger map.

#include "keepstead/invasion_danger.h"

#include <algorithm>

#include "keepstead/plotinfo_records.h"
#include "world/world.h"

namespace {

// This caps a single call, not the total: a tile marked by several calls still climbs to
// DANGER_MARK_MAX.
constexpr int32_t DANGER_MARK_STEP_LIMIT = 10;
constexpr int32_t DANGER_MARK_MAX = 100;

// Tiles lie in a block x first, then y: x 17, y 3 gives 1 * 16 + 3 = 19. A negative coordinate
// would give a negative remainder, so both callers reject those beforehand.
size_t danger_tile_index(int32_t x, int32_t y) { return size_t(x % 16) * 16 + size_t(y % 16); }

} // namespace

int32_t &invasion_danger_points(invasionst &invasion) { return invasion.value19; }

void invasion_add_danger(invasionst &invasion, int32_t x1, int32_t x2, int32_t y1, int32_t y2, int32_t z,
                         int32_t amount)
{
  tile_mask_gridst &map = invasion.grid;
  if (!map.has_array) map.allocate(world.block_count_x, world.block_count_y, world.block_count_z);
  const int32_t width = map.sizes[0] * 16, height = map.sizes[1] * 16;
  bool touched = false;
  for (int32_t x = x1; x <= x2; ++x) {
    for (int32_t y = y1; y <= y2; ++y) {
      if (x < 0 || y < 0 || x >= width || y >= height || z < 0 || z >= map.sizes[2]) continue;
      tile_mask_gridst::blockst *&block = map.cell(x / 16, y / 16, z);
      if (!block) {
        block = new tile_mask_gridst::blockst();
        block->fill(0);
        map.blocks.push_back(block);
      }
      if (amount > 0) {
        uint8_t &danger = (*block)[danger_tile_index(x, y)];
        // The sum is made in 32 bits and capped before it goes back into the byte, so it cannot
        // wrap: 95 with an amount of 25 makes min(105, 100) = 100.
        danger = uint8_t(std::min(int32_t(danger) + std::min(amount, DANGER_MARK_STEP_LIMIT), DANGER_MARK_MAX));
      }
      touched = true;
    }
  }
  if (!touched || amount <= 0) return;
  // Single steps keep a large amount from jumping over a multiple of 10: from 8, an amount of 5
  // ends at 13 but sets the request on passing 10. The whole amount counts here, not the part
  // capped for a tile.
  for (int32_t i = 0; i < amount; ++i) {
    int32_t &points = invasion_danger_points(invasion);
    if (points == INT32_MAX) break;
    ++points;
    if (points % 10 == 0) invasion.flags |= INVASION_REPLAN_REQUEST;
  }
}

uint8_t danger_map_get(const tile_mask_gridst &map, int32_t x, int32_t y, int32_t z)
{
  if (!map.has_array || x < 0 || y < 0 || z < 0 || x >= map.sizes[0] * 16 || y >= map.sizes[1] * 16 ||
      z >= map.sizes[2])
    return 0;
  // z runs fastest: with sizes 3, 4, 5 the tile 20, 35, 2 is in cell (1 * 4 + 2) * 5 + 2 = 32.
  const size_t at = (size_t(x / 16) * size_t(map.sizes[1]) + size_t(y / 16)) * size_t(map.sizes[2]) + size_t(z);
  const tile_mask_gridst::blockst *block = at < map.cells.size() ? map.cells[at] : nullptr;
  return block ? (*block)[danger_tile_index(x, y)] : 0;
}
