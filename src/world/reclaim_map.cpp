/*
 * Readies a loaded map for keepstead play and marks its derived data stale.
 */
#include "world/reclaim_map.h"

#include "history/site_keepstead_takeover.h"
#include "world/unit_pair_cache.h"
#include "world/world.h"

void prepare_reclaim_map(worldst &world)
{
  prepare_map_for_keepstead(world);
  world.walk_groups_dirty = true;
  world.unit_pair_cache.reset();
}
