// A random tile of a burrow for a unit: the defend-burrows order and the
// units that keep to their burrows send units there.

#include <algorithm>

#include "core/random.h"
#include "keepstead/plotinfo_records.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "world/world.h"

bool burrowst::pick_random_tile(unitst &unit, int16_t &x, int16_t &y, int16_t &z) const
{
  const size_t blocks = std::min(block_x.size(), std::min(block_y.size(), block_z.size()));
  if (blocks == 0) return false;
  for (int attempt = 0; attempt < 10; ++attempt) {
    const size_t b = random_below((uint32_t)blocks);
    // The blocks are kept in world block numbers; three to an embark tile.
    const int16_t tx = (int16_t)((block_x[b] - 3 * world.region_x) * 16 + (int32_t)((mt_genrand() & 0x7FFFFFFF) >> 27));
    const int16_t ty = (int16_t)((block_y[b] - 3 * world.region_y) * 16 + (int32_t)((mt_genrand() & 0x7FFFFFFF) >> 27));
    const int16_t tz = (int16_t)(block_z[b] - world.region_z);
    const map_blockst *block = world.get_map_block(tx, ty, tz);
    if (!block || !block->tile_in_burrow(id, tx & 15, ty & 15)) continue;
    if (!unit.can_reach_tile(tx, ty, tz, true) || !unit.can_step_to(tx, ty, tz, false)) continue;
    x = tx;
    y = ty;
    z = tz;
    return true;
  }
  return false;
}
