#pragma once
// Area buildings for the building tests: a building of the type made for
// play over x1..x2, y1..y2 on level z, its mask covering the rectangle with
// `fill` on every tile.

#include <algorithm>
#include <cstdint>

#include "objects/building.h"
#include "objects/building_handler.h"

template <class T>
T *make_area_building(int16_t type, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t z = 0, uint8_t fill = 1)
{
  auto *b = static_cast<T *>(building_handlerst_create_building(type));
  b->x1 = b->room.x = x1;
  b->y1 = b->room.y = y1;
  b->x2 = x2;
  b->y2 = y2;
  b->z = z;
  b->room.width = x2 - x1 + 1;
  b->room.height = y2 - y1 + 1;
  const int32_t size = b->room.width * b->room.height;
  b->room.extents = new uint8_t[(size_t)size];
  std::fill(b->room.extents, b->room.extents + size, fill);
  return b;
}
