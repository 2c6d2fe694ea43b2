// The adventurer's site plan: block records found by their world block.
#include "adventure/site_plan.h"

#include "world/world.h"

bool site_plan_areast::covers(int32_t tx, int32_t ty) const
{
  const int32_t cx = tx - x, cy = ty - y;
  if (cx < 0 || cy < 0 || cx >= width || cy >= height) return false;
  const size_t at = size_t(cy) * size_t(width) + size_t(cx);
  return at < cells.size() && cells[at] != 0;
}

namespace {
namespace site_plan {

std::tuple<int32_t, int32_t, int32_t> block_key(int32_t x, int32_t y, int32_t z)
{
  // Local tiles are never negative where a plan is looked up; the floor
  // division keeps a stray negative one out of block 0.
  const auto block = [](int32_t v) { return v >= 0 ? v / 16 : (v - 15) / 16; };
  return {world.region_x * 3 + block(x), world.region_y * 3 + block(y), z + world.region_z};
}

}  // namespace site_plan
}  // namespace

const site_block_planst *site_planst::block_at(int32_t x, int32_t y, int32_t z) const
{
  auto it = blocks.find(site_plan::block_key(x, y, z));
  return it == blocks.end() ? nullptr : it->second.get();
}

site_block_planst &site_planst::ensure_block_at(int32_t x, int32_t y, int32_t z)
{
  const auto key = site_plan::block_key(x, y, z);
  std::unique_ptr<site_block_planst> &slot = blocks[key];
  if (!slot) {
    // The record names its block, as the site's own plan records do.
    slot = std::make_unique<site_block_planst>();
    slot->block_x = std::get<0>(key);
    slot->block_y = std::get<1>(key);
    slot->block_z = std::get<2>(key);
  }
  return *slot;
}

uint8_t site_planst::zone_cell(int32_t x, int32_t y) const
{
  const int32_t gx = x - x1, gy = y - y1;
  if (gx < 0 || gy < 0 || gx >= ZONE_GRID_SIZE || gy >= ZONE_GRID_SIZE) return 0;
  const size_t at = size_t(gx) * ZONE_GRID_SIZE + size_t(gy);
  return at < zone_grid.size() ? zone_grid[at] : 0;
}
