#pragma once
// One embark tile of the world's local map (3 x 3 blocks) filled with one
// tile type on every level, for the carving tests, and its removal with the
// records the carvers leave.

#include <cstdint>
#include <vector>

#include "objects/item.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/support_columns.h"
#include "world/world.h"

// With `ground` (an absolute level) every column's ground level is set too.
inline void make_stone_tile_map(int32_t levels, uint16_t tile, int32_t ground = -1)
{
  allocate_map_index(world, 3, 3, levels);
  for (int16_t z = 0; z < levels; ++z)
    for (int16_t bx = 0; bx < 3; ++bx)
      for (int16_t by = 0; by < 3; ++by)
        if (map_blockst *block = ensure_map_block(world, int16_t(bx * 16), int16_t(by * 16), z))
          for (auto &column : block->tiletype)
            for (uint16_t &t : column) t = tile;
  if (ground >= 0)
    for (map_block_columnst *column : world.column_index)
      if (column)
        for (auto &row : column->ground_level)
          for (uint16_t &g : row) g = uint16_t(ground);
}

// Frees every item a test made and empties every item list, so that no
// later test of the process meets a freed item in one of them.
inline void free_all_items()
{
  while (!world.items.all_items.empty()) delete world.items.all_items.back();
  world_item_listsst &lists = world.items;
  for (std::vector<itemst *> *list : {&lists.play_items, &lists.encased_items, &lists.critters, &lists.job_watched_items})
    list->clear();
  for (std::vector<itemst *> &list : lists.numbered) list.clear();
}

inline void free_stone_tile_map()
{
  destroy_map_event_lists(world);
  free_local_map(world);
}
