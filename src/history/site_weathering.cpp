/*
 * Ages the map of a site by random sampling instead of visiting each tile. The two clocks are cut
 * into whole years and centuries, which set how many tiles are drawn over the area and the full
 * height of the map; a drawn tile changes only if its type suits and it lies open to the sky. Moss
 * is grown before erosion is run. Engravings are handled by a separate call, which tests the tiles
 * as they stand then, so it has to follow the erosion to catch what that took away.
 */
#include "history/site_weathering.h"

#include <algorithm>
#include <cstdint>

#include "core/random.h"
#include "persist/site_files.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/tiletype.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace site_weathering_parts {

constexpr uint32_t OCC_MOSS = 1u << 7;
constexpr int32_t MOSS_YEARS_LIMIT = 1000, EROSION_CENTURIES_LIMIT = 100;
constexpr int32_t MOSS_MOISTURE = 32;
// Below this a square is frozen; there only a well-drained square stays dry.
constexpr int32_t THAW_TEMPERATURE = -5;
constexpr int32_t FROZEN_DRY_DRAINAGE = 75;

// The broken shapes an eroded tile takes, by its stone family: walls become
// one of three rough columns, floors one of four rough floors.
struct erosion_rowst {
  // Tells whether a tiletype belongs to this row; the first row that accepts the tile decides its
  // new shape.
  bool (*family)(int32_t);
  uint16_t wall[3];
  uint16_t floor[4];
};
constexpr erosion_rowst EROSION_ROWS[] = {
    {is_tiletype_family_a, {172, 173, 174}, {332, 333, 334, 335}},
    {is_tiletype_family_b, {324, 325, 326}, {336, 337, 338, 339}},
    {is_tiletype_family_c, {328, 329, 330}, {340, 341, 342, 343}},
    {is_tiletype_family_d, {433, 434, 435}, {437, 438, 439, 440}},
};

struct sample_tilest {
  int16_t x, y, z;
  uint16_t tiletype;
  map_blockst *block;
};

// The area's corners are inclusive and must not be reversed, and the map needs at least one level;
// weather_site_area_in checks this before sampling.
sample_tilest draw_sample(const worldst &world, const site_local_areast &area)
{
  const int32_t w = area.x2 - area.x1 + 1, h = area.y2 - area.y1 + 1;
  sample_tilest s;
  s.x = int16_t(area.x1 + random_below_int(w));
  s.y = int16_t(area.y1 + random_below_int(h));
  s.z = int16_t(random_below_int(world.map_size_z));
  // Where there is no block the sample carries tiletype 0, and open_to_sky refuses it, so the
  // samplers never write through a null block.
  s.block = world.tile_in_map(s.x, s.y, s.z) ? world.get_map_block(s.x, s.y, s.z) : nullptr;
  s.tiletype = s.block ? s.block->tiletype[s.x & 15][s.y & 15] : 0;
  return s;
}

bool open_to_sky(const sample_tilest &s) { return s.block && (s.block->designation[s.x & 15][s.y & 15] & DESIG_OUTSIDE); }

// How wet the tile's world square keeps its surfaces; -1 when frozen and
// drained dry.
int32_t square_moisture(const worldst &world, const sample_tilest &s)
{
  int16_t sx = 0, sy = 0;
  get_region_square_of_tile(world, sx, sy, s.x, s.y, s.z);
  const int16_t *values = world_get_tile_environment(world.world_data, sx, sy);
  if (!values) return -1;
  const int32_t rainfall = values[WORLD_SQUARE_RAINFALL];
  if (values[WORLD_SQUARE_TEMPERATURE] > THAW_TEMPERATURE) return rainfall;
  // A frozen square counts a twelfth of its rainfall: 400 gives 33, just over the 32 moss needs,
  // while 390 gives 32 and stays bare.
  if (values[WORLD_SQUARE_DRAINAGE] < FROZEN_DRY_DRAINAGE) return rainfall / 12;
  return -1;
}

// An area of 48 x 48 is 2304 tiles, so moss at 200 tiles a sample takes 2304 / 200 + 1 = 12
// samples a year. The added one gives even a tiny area a sample for each period.
int32_t samples_for(int32_t periods, int32_t limit, int32_t area_tiles, int32_t tiles_per_sample)
{
  return std::min(periods, limit) * (area_tiles / tiles_per_sample + 1);
}

void grow_moss(worldst &world, const site_local_areast &area, int32_t years)
{
  const int32_t tiles = (area.x2 - area.x1 + 1) * (area.y2 - area.y1 + 1);
  const int32_t samples = samples_for(years, MOSS_YEARS_LIMIT, tiles, 200);
  for (int32_t n = 0; n < samples; ++n) {
    const sample_tilest s = draw_sample(world, area);
    if (!weathering_surface_set(s.tiletype) || tiletype_is_ice(s.tiletype) || !open_to_sky(s)) continue;
    // Setting the bit again changes nothing, so a tile drawn twice is simply mossy.
    if (square_moisture(world, s) > MOSS_MOISTURE) s.block->occupancy[s.x & 15][s.y & 15] |= OCC_MOSS;
  }
}

// Narrower than the surface set: of the floors that carry moss only 43 to 46 erode.
bool erodes(uint16_t t) { return weathering_wall_set(t) || (t >= 43 && t <= 46); }

// Each sample reads the map as earlier samples left it. An eligible tile that belongs to none of
// the families keeps its shape.
void erode(worldst &world, const site_local_areast &area, int32_t centuries)
{
  const int32_t tiles = (area.x2 - area.x1 + 1) * (area.y2 - area.y1 + 1);
  const int32_t samples = samples_for(centuries, EROSION_CENTURIES_LIMIT, tiles, 20);
  for (int32_t n = 0; n < samples; ++n) {
    const sample_tilest s = draw_sample(world, area);
    if (!erodes(s.tiletype) || tiletype_is_ice(s.tiletype) || !open_to_sky(s)) continue;
    for (const erosion_rowst &row : EROSION_ROWS) {
      if (!row.family(s.tiletype)) continue;
      // The draw is made only for a tile of a family, as the shape needs it.
      s.block->tiletype[s.x & 15][s.y & 15] = weathering_wall_set(s.tiletype)
                                                  ? row.wall[random_draw() / 715827883u]
                                                  : row.floor[random_draw() >> 29];
      break;
    }
  }
}


bool weathering_wall_set_in(int32_t t)
{
  if (tiletype_is_wall(t)) return true;
  switch (t) {
    case 79: case 80: case 81: case 82: case 83: case 491:          // pillars
    case 65: case 322: case 323: case 356: case 432: case 490:      // fortifications
      return true;
    default:
      return false;
  }
}

bool weathering_surface_set_in(int32_t t)
{
  return weathering_wall_set(t) || (t >= 43 && t <= 47) || (t >= 473 && t <= 476) || t == 489;
}

// The clocks are reduced even when there is no area to work on, and years beyond the sampling
// limit are spent as well. A clock of 100000 gives 2 years and keeps 19360.
void weather_site_area_in(worldst &world, const site_local_areast &area, int32_t &ageing_clock, int32_t &erosion_clock)
{
  const bool has_area = area.x2 >= area.x1 && area.y2 >= area.y1 && world.map_size_z > 0;
  const int32_t years = ageing_clock / SITE_TIME_YEAR;
  ageing_clock %= SITE_TIME_YEAR;
  if (years > 0 && has_area) grow_moss(world, area, years);
  const int32_t centuries = erosion_clock / SITE_TIME_CENTURY;
  erosion_clock %= SITE_TIME_CENTURY;
  if (centuries > 0 && has_area) erode(world, area, centuries);
}

void remove_lost_engravings_in(worldst &world)
{
  // Runs from the last index down because deleting by index moves the later engravings, which have
  // been checked by then.
  for (int32_t i = int32_t(world.engravings.size()) - 1; i >= 0; --i) {
    const engravingst *e = world.engravings[size_t(i)];
    const uint16_t t = world.tile_in_map(e->x, e->y, e->z) ? world.get_tiletype(e->x, e->y, e->z) : 0;
    if (!weathering_surface_set(t)) delete_engraving_at_index(world, i);
  }
}

}  // namespace site_weathering_parts

bool weathering_wall_set(int32_t t) { return site_weathering_parts::weathering_wall_set_in(t); }

bool weathering_surface_set(int32_t t) { return site_weathering_parts::weathering_surface_set_in(t); }

void weather_site_area(worldst &world, const site_local_areast &area, int32_t &ageing_clock, int32_t &erosion_clock)
{
  site_weathering_parts::weather_site_area_in(world, area, ageing_clock, erosion_clock);
}

void remove_lost_engravings(worldst &world) { site_weathering_parts::remove_lost_engravings_in(world); }
