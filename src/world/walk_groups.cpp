#include "world/walk_groups.h"

#include "world/map_block.h"

void walk_groups_on_tile_blocked(worldst &world, int16_t x, int16_t y, int16_t z)
{
  if (world.walk_groups_dirty || !world.get_map_block(x, y, z)) return;
  world.walk_groups_dirty = true;
}

void walk_groups_on_tile_opened(worldst &world, int16_t x, int16_t y, int16_t z)
{
  if (world.walk_groups_dirty) return;
  map_blockst *block = world.get_map_block(x, y, z);
  if (!block || !block->tile_is_walkable(x & 15, y & 15)) return;
  world.walk_groups_dirty = true;
}

void walk_groups_on_walkability_change(worldst &world, int16_t x, int16_t y, int16_t z, bool was_walkable)
{
  map_blockst *block = world.get_map_block(x, y, z);
  if (!block) return;
  bool walkable = block->tile_is_walkable(x & 15, y & 15);
  if (was_walkable && !walkable) walk_groups_on_tile_blocked(world, x, y, z);
  else if (!was_walkable && walkable) walk_groups_on_tile_opened(world, x, y, z);
}
