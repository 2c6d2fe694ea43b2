// The building blocks of putting units on a newly built embark tile.
#include "worldgen/local_map/embark_units.h"

#include "core/random.h"
#include "objects/building.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "world/standing.h"
#include "world/tile_flags.h"
#include "world/wall_shapes.h"
#include "world/world.h"

namespace {
constexpr int32_t OPEN_SEARCH_DRAWS = 1000;
constexpr uint32_t UNIT_FLAG1_PRONE = 0x8000;
}  // namespace

map_posst zone_interior_point(const buildingst &zone)
{
  const int32_t x = zone.x1 + 1 + int32_t(random_below(uint32_t(zone.x2 - zone.x1 - 1 < 0 ? 0 : zone.x2 - zone.x1 - 1)));
  const int32_t y = zone.y1 + 1 + int32_t(random_below(uint32_t(zone.y2 - zone.y1 - 1 < 0 ? 0 : zone.y2 - zone.y1 - 1)));
  return {int16_t(x), int16_t(y), int16_t(zone.z)};
}

map_posst zone_rectangle_point(const worldst &world, const buildingst &zone)
{
  const int32_t x = zone.x1 + int32_t(random_below(uint32_t(zone.x2 - zone.x1 + 1 < 0 ? 0 : zone.x2 - zone.x1 + 1)));
  const int32_t y = zone.y1 + int32_t(random_below(uint32_t(zone.y2 - zone.y1 + 1 < 0 ? 0 : zone.y2 - zone.y1 + 1)));
  return {int16_t(x), int16_t(y), get_ground_level(world, int16_t(x), int16_t(y))};
}

int32_t least_used_zone(const std::vector<int32_t> &use_counts)
{
  int32_t best = -1;
  for (size_t i = 0; i < use_counts.size(); ++i)
    if (best == -1 || use_counts[i] < use_counts[size_t(best)]) best = int32_t(i);
  return best;
}

bool unit_can_stand(worldst &world, const map_posst &pos, bool strict)
{
  if (!can_stand_at(world, pos.x, pos.y, pos.z, false, 0)) return false;
  return !strict || !(world.get_occupancy(pos.x, pos.y, pos.z) & OCC_UNIT);
}

bool find_open_tile_in_embark_tile(worldst &world, int32_t x0, int32_t y0, bool strict, map_posst &out)
{
  // Bounded: a tile without standing room would otherwise hold the build
  // forever.
  for (int32_t n = 0; n < OPEN_SEARCH_DRAWS; ++n) {
    const int16_t x = int16_t(x0 + int32_t(random_below(48)));
    const int16_t y = int16_t(y0 + int32_t(random_below(48)));
    out = {x, y, get_ground_level(world, x, y)};
    if (unit_can_stand(world, out, strict)) return true;
  }
  for (int32_t y = y0; y < y0 + 48; ++y)
    for (int32_t x = x0; x < x0 + 48; ++x) {
      out = {int16_t(x), int16_t(y), get_ground_level(world, int16_t(x), int16_t(y))};
      if (unit_can_stand(world, out, strict)) return true;
    }
  return false;
}

void settle_unit(worldst &world, unitst &unit, const map_posst &pos)
{
  unit.pos.x = pos.x, unit.pos.y = pos.y, unit.pos.z = pos.z;
  unit.set_target_position(pos.x, pos.y, pos.z, 3, -1);
  if (world.get_occupancy(pos.x, pos.y, pos.z) & OCC_UNIT) {
    unit.flags1 |= UNIT_FLAG1_PRONE;
    set_occupancy_flags(world, pos.x, pos.y, pos.z, OCC_UNIT_PRONE);
  } else {
    set_occupancy_flags(world, pos.x, pos.y, pos.z, OCC_UNIT);
  }
}
