#include "world/walk_groups.h"

#include <vector>

#include "world/map_block.h"
#include "world/tiletype.h"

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

namespace {

struct tile_refst {
  int16_t x, y, z;
};

bool walkable(worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *b = world.get_map_block(x, y, z);
  return b && b->tile_is_walkable(x & 15, y & 15);
}

uint32_t &group_of(worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *b = world.get_map_block(x, y, z);
  return b->walk_group[x & 15][y & 15];
}

bool leads_up(uint16_t t) { return tiletype_is_up_stair(t) || tiletype_is_up_down_stair(t); }
bool leads_down(uint16_t t) { return tiletype_is_down_stair(t) || tiletype_is_up_down_stair(t); }

}  // namespace

void rebuild_walk_groups(worldst &world)
{
  world.walk_groups_dirty = false;
  for (map_blockst *b : world.map_blocks)
    for (auto &row : b->walk_group)
      for (uint32_t &g : row) g = 0;
  uint32_t next_group = 1;
  std::vector<tile_refst> queue;
  auto visit = [&](int16_t x, int16_t y, int16_t z, uint32_t group) {
    if (!walkable(world, x, y, z)) return;
    uint32_t &g = group_of(world, x, y, z);
    if (g) return;
    g = group;
    queue.push_back({x, y, z});
  };
  for (map_blockst *b : world.map_blocks) {
    for (int lx = 0; lx < 16; ++lx) {
      for (int ly = 0; ly < 16; ++ly) {
        if (b->walk_group[lx][ly] || !b->tile_is_walkable((int16_t)lx, (int16_t)ly)) continue;
        const uint32_t group = next_group++;
        visit((int16_t)(b->map_pos.x + lx), (int16_t)(b->map_pos.y + ly), b->map_pos.z, group);
        while (!queue.empty()) {
          const tile_refst t = queue.back();
          queue.pop_back();
          const uint16_t type = world.get_tiletype(t.x, t.y, t.z);
          for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
              if (dx || dy) visit((int16_t)(t.x + dx), (int16_t)(t.y + dy), t.z, group);
              // A ramp leads to the tiles around it a level up, and is reached from them.
              if ((dx || dy) && is_tiletype_family_e(type)) visit((int16_t)(t.x + dx), (int16_t)(t.y + dy), (int16_t)(t.z + 1), group);
              if ((dx || dy) && is_tiletype_family_e(world.get_tiletype((int16_t)(t.x + dx), (int16_t)(t.y + dy), (int16_t)(t.z - 1))))
                visit((int16_t)(t.x + dx), (int16_t)(t.y + dy), (int16_t)(t.z - 1), group);
            }
          if (leads_up(type) && leads_down(world.get_tiletype(t.x, t.y, (int16_t)(t.z + 1))))
            visit(t.x, t.y, (int16_t)(t.z + 1), group);
          if (leads_down(type) && leads_up(world.get_tiletype(t.x, t.y, (int16_t)(t.z - 1))))
            visit(t.x, t.y, (int16_t)(t.z - 1), group);
        }
      }
    }
  }
}

uint32_t get_walk_group(worldst &world, int16_t x, int16_t y, int16_t z)
{
  if (world.walk_groups_dirty) rebuild_walk_groups(world);
  map_blockst *b = world.get_map_block(x, y, z);
  return b ? b->walk_group[x & 15][y & 15] : 0;
}
