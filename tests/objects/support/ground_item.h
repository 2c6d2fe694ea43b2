#pragma once
// A plain item lying on the ground at a tile, entered last in the world's
// id-sorted list of all items (the test picks an id above the others).

#include <cstdint>

#include "objects/item.h"
#include "world/support/local_map.h"
#include "world/world.h"

inline itemst_for_test *ground_item(int32_t id, int16_t x, int16_t y, int16_t z)
{
  auto *item = new itemst_for_test();
  item->id = id;
  item->flags |= ITEM_FLAG_ON_GROUND;
  item->pos.x = x;
  item->pos.y = y;
  item->pos.z = z;
  world.items.all_items.push_back(item);
  return item;
}
