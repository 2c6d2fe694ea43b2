/*
 * Answers whether a growth shows on a tile by combining separate tests: the tile type gives a host
 * bit, the calendar gives a time of year shifted per tile, and the growth's window and trunk share
 * are checked against time and level. Picked growths are looked up in the area's record. Nothing
 * here changes the world; the date comes from the global `season_count` and `year`.
 */
#include "world/plant_growths.h"

#include "defs/plant_raw.h"
#include "world/calendar.h"
#include "world/map_access.h"
#include "world/midmap_tile_record.h"
#include "world/plant.h"
#include "world/world.h"
#include "worldgen/world_data.h"

int32_t tile_time_offset(const worldst &world, int32_t gx, int32_t gy, int32_t gz)
{
  (void)world;
  // Packs the place into one number, so (12, 34, 5) becomes 500340012. The generator state is
  // local, so the same tile gets the same offset, 0 to 1999, on every call.
  uint64_t state = (uint64_t)((int64_t)gx + 10000LL * gy + 100000000LL * gz);
  const uint64_t stepped = splitmix64_next(state);
  return (int32_t)((uint32_t)(stepped >> 32) % 2000u);
}

int32_t growth_time_at(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  const int32_t gx = x + 48 * world.region_x, gy = y + 48 * world.region_y, gz = z + world.region_z;
  return (season_count + tile_time_offset(world, gx, gy, gz)) % TICKS_PER_YEAR;
}

uint32_t growth_host_bit(uint16_t t)
{
  if ((t >= 7 && t <= 18) || (t >= 20 && t <= 23) || (t >= 117 && t <= 130)) return GROWTH_HOST_CAP;
  if (t >= 91 && t <= 92) return GROWTH_HOST_ROOTS;
  if ((t >= 93 && t <= 106) || (t >= 185 && t <= 191) || (t >= 201 && t <= 204) || (t >= 209 && t <= 212))
    return GROWTH_HOST_TRUNK;
  if (t == 107 || t == 108 || (t >= 111 && t <= 114) || t == 149 || (t >= 175 && t <= 179) || (t >= 218 && t <= 221))
    return GROWTH_HOST_HEAVY_BRANCHES;
  if (t == 109 || t == 115) return GROWTH_HOST_LIGHT_BRANCHES;
  if (t == 116) return GROWTH_HOST_TWIGS;
  if (t == 227) return GROWTH_HOST_SAPLING;
  return 0;
}

bool growth_in_season(const plant_growthst &growth, int32_t t)
{
  if (growth.timing_start == -1) return true;
  // A window from 300 to 50 wraps: t = 20 passes by the second test and t = 200 fails both.
  return growth.timing_start <= growth.timing_end ? t >= growth.timing_start && t <= growth.timing_end
                                                  : t >= growth.timing_start || t <= growth.timing_end;
}

bool growth_at_trunk_height(const plant_growthst &growth, const plantst &tree, int16_t z)
{
  if (growth.trunk_height_perc_min == -1 && growth.trunk_height_perc_max == -1) return true;
  const int32_t height = tree.tree ? tree.tree->trunk_top : 0;
  if (height <= 0) return true;
  const int32_t dz = z - tree.pos.z;
  // Percentages round toward zero: 50 of a trunk_top of 7 gives level 3. An end left at -1 is
  // open.
  const int32_t lo = growth.trunk_height_perc_min == -1 ? -10000 : growth.trunk_height_perc_min * height / 100;
  const int32_t hi = growth.trunk_height_perc_max == -1 ? 10000 : growth.trunk_height_perc_max * height / 100;
  return dz >= lo && dz <= hi;
}

midmap_tile_recordst *growth_record_at(const worldst &world, int16_t x, int16_t y)
{
  if (!world.world_data || world.world_data->width <= 0) return nullptr;
  const int32_t gx = x + 48 * world.region_x, gy = y + 48 * world.region_y;
  // Areas are numbered row by row, 16 to a world square: with width 33, area (2, 1) is 528 + 2 =
  // 530.
  return find_midmap_tile_record(*world.world_data, (gy / 48) * world.world_data->width * 16 + gx / 48);
}

bool growth_picked_this_year(const midmap_tile_recordst *record, const worldst &world, int16_t x, int16_t y,
                             int16_t z, int32_t j, const plant_growthst &growth)
{
  if (!record) return false;
  const int32_t gz = z + world.region_z;
  // The gathered lists are parallel, holding x and y within the area but z in whole-world levels.
  for (size_t k = 0; k < record->gathered_growth_x.size(); ++k)
    if (record->gathered_growth_x[k] == x % 48 && record->gathered_growth_y[k] == y % 48 &&
        record->gathered_growth_z[k] == gz && record->gathered_growth_index[k] == j &&
        record->gathered_growth_amount[k] >= growth.density && record->gathered_growth_year[k] == year)
      return true;
  return false;
}
