#include "world/reclaim_map.h"

#include "world/map_block.h"
#include "world/unit_pair_cache.h"
#include "world/world.h"

void prepare_reclaim_map(worldst &world)
{
  constexpr uint32_t ORDERS = DESIG_DIG | DESIG_WORK_MARKS;
  for (map_blockst *block : world.map_blocks) {
    if (!block) continue;
    for (auto &column : block->designation)
      for (uint32_t &d : column) d &= ~ORDERS;
  }
  world.walk_groups_dirty = true;
  world.unit_pair_cache.reset();
}
