/*
 * Goes over the map's blocks and flags them for later passes, after rebuilding the walk groups
 * where the contents changed.
 */
#include "world/map_derived_state.h"

#include "world/map_block.h"
#include "world/walk_groups.h"
#include "world/world.h"

void refresh_derived_map_state(worldst &world)
{
  // Wagons, goods and settlers changed what stands where.
  world.walk_groups_dirty = true;
  rebuild_walk_groups(world);
  for (map_blockst *block : world.map_blocks) {
    if (!block) continue;
    block->flags |= BLOCK_JOB_SCAN;
    block->mark_temperatures_pending();
  }
}

void refresh_map_liquids(worldst &world)
{
  for (map_blockst *block : world.map_blocks) {
    if (!block) continue;
    bool wet = false;
    for (const auto &column : block->designation)
      for (uint32_t d : column) wet = wet || (d & DESIG_LIQUID_DEPTH) != 0;
    // One tile with a nonzero depth is enough, and both pending bits are set together.
    if (wet) block->flags |= BLOCK_LIQUID_PENDING;
  }
}
