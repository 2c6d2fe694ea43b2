#pragma once
// A building of one tile for the map tests, centred on the tile and entered in
// the world's building lists; complete unless asked otherwise.

#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "world/world.h"

template <class T>
T *place_building(building_list list, int16_t x, int16_t y, int16_t z, bool complete = true)
{
  static int32_t next_id = 1;
  auto *b = new T();
  b->id = next_id++;
  b->x1 = b->x2 = b->centerx = x;
  b->y1 = b->y2 = b->centery = y;
  b->z = z;
  b->construction_stage = complete ? b->get_stage_count() : 0;
  world.building_handler.add(b, list);
  return b;
}
