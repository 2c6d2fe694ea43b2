/*
 * Answers questions about one tile by turning its position into either a cell of its map block or
 * a region square. Geology, biome, daylight and weather go through get_region_square_of_tile and
 * then the world data, while sight and map features start from the block's designation, tiletype
 * and occupancy. Most queries give a neutral answer (-1, 0, null, false) when the block or world
 * data is absent. seal_murky_pools is the one that writes to the map, and it also draws random
 * numbers.
 */
#include "world/tile_environment.h"

#include "core/random.h"
#include "defs/material.h"
#include "objects/building_handler.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/material_reference.h"
#include "world/passability.h"
#include "world/tile_flags.h"
#include "world/tile_material.h"
#include "world/tiletype.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// An unset limit passes any temperature. The test is strict: with a limit of 10000, 9999 passes
// and 10000 does not.
bool below(uint16_t limit, uint16_t t) { return limit == TEMPERATURE_NONE || t < limit; }

}  // namespace

int32_t pick_stone_inorganic_at(worldst &world, int16_t x, int16_t y, int16_t z)
{
  int16_t sx, sy;
  get_region_square_of_tile(world, sx, sy, x, y, z);
  // Layers are tried in stored order and the first that is not soil wins. Both a missing geology
  // record and one made only of soil drop through to the fallback.
  if (const world_geo_biomest *geo = world_get_geo_biome_at(world.world_data, sx, sy))
    for (const world_geo_layerst *layer : geo->layers)
      if (!inorganic_is_soil(world, layer->material)) return layer->material;
  return layer_material_fallback(world, x, y, z);
}

int32_t get_biome_type_at(worldst &world, int16_t x, int16_t y, int16_t z)
{
  if (!world.world_data) return -1;
  int16_t sx, sy;
  get_region_square_of_tile(world, sx, sy, x, y, z);
  return world.world_data->in_map(sx, sy) ? world.world_data->get_biome_type(sx, sy) : -1;
}

int32_t get_daylight_at(worldst &world, int16_t x, int16_t y, int16_t z)
{
  if (!world.world_data) return 0;
  int16_t sx, sy;
  get_region_square_of_tile(world, sx, sy, x, y, z);
  if (!world.world_data->in_map(sx, sy)) return 0;
  // x / 48 counts 48-tile steps from the map's edge, region_x shifts that into world terms, and 16
  // steps make one column. With region_x 40, x = 100 gives (2 + 40) / 16 = 2, and x = 400 gives (8
  // + 40) / 16 = 3.
  const int32_t column = (x / 48 + world.region_x) / 16;
  return world.world_data->get_daylight_level(column, 0, sx, sy);
}

int32_t get_visibility_light_at(worldst &world, int16_t x, int16_t y, int16_t z)
{
  if (!world.world_data) return 0;
  int16_t sx, sy;
  get_region_square_of_tile(world, sx, sy, x, y, z);
  if (!world.world_data->in_map(sx, sy)) return 0;
  return world.world_data->get_weather_visibility(sx, sy);
}

world_regionst *get_world_region_at(worldst &world, int16_t x, int16_t y, int16_t z)
{
  int16_t sx, sy;
  get_region_square_of_tile(world, sx, sy, x, y, z);
  return world_get_region_at(world.world_data, sx, sy);
}

bool material_is_stable_at(worldst &world, int16_t mat_type, int32_t mat_index, uint16_t temperature)
{
  const materialst *m = decode_material(world, mat_type, mat_index);
  // A material that cannot be decoded has no limits to break, so it counts as stable.
  if (!m) return true;
  return below(m->temp_melting_point, temperature) && below(m->temp_boiling_point, temperature) &&
         below(m->temp_heatdam_point, temperature) && below(m->temp_ignite_point, temperature) &&
         (m->temp_colddam_point == TEMPERATURE_NONE || temperature > m->temp_colddam_point);
}

void seal_murky_pools(worldst &world, int16_t x, int16_t y, int16_t z, int16_t x1, int16_t x2, int16_t y1,
                      int16_t y2, int16_t z1, int16_t z2)
{
  // Kept apart from the x and y tests because the last step checks z + 1 by itself: with z = z1 -
  // 1 the loop changes nothing, yet the tile above the centre can still be marked.
  const bool z_inside = z >= z1 && z <= z2;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      const int16_t tx = (int16_t)(x + dx), ty = (int16_t)(y + dy);
      if (tx < x1 || tx > x2 || ty < y1 || ty > y2 || !z_inside) continue;
      map_blockst *b = world.get_map_block(tx, ty, z);
      if (!b) continue;
      // The mark goes on before the pool test, so neighbours that are not pools get it too.
      set_designation_flags(world, tx, ty, z, DESIG_AQUIFER);
      const uint16_t t = b->tiletype[tx & 15][ty & 15];
      if (t != TILETYPE_MURKY_POOL && t != TILETYPE_MURKY_POOL_SLOPE) continue;
      const bool soil = inorganic_is_soil(world, b->get_layer_material(tx & 15, ty & 15));
      b->tiletype[tx & 15][ty & 15] = (uint16_t)(soil ? TILETYPE_SOIL_WALL : TILETYPE_LAYER_ROUGH_WALL);
      // The shift keeps the top two bits of a 32-bit draw, 0 to 3, choosing one of four
      // consecutive floor types. One draw is made per pool tile, so changing the loop order or the
      // tests above shifts the game's random sequence.
      map_set_tiletype(world, tx, ty, (int16_t)(z + 1), (uint16_t)(TILETYPE_SOIL_FLOOR_1 + (mt_genrand() >> 30)));
      // The tile is a wall now, so its liquid depth and the marks that go with it must be dropped.
      b->designation[tx & 15][ty & 15] &= ~(DESIG_LIQUID_DEPTH | DESIG_MAGMA | DESIG_DEEP_LIQUID);
    }
  }
  if (x >= x1 && x <= x2 && y >= y1 && y <= y2 && z + 1 >= z1 && z + 1 <= z2)
    set_designation_flags(world, x, y, (int16_t)(z + 1), DESIG_AQUIFER);
}

bool tile_allows_sight(worldst &world, int16_t x, int16_t y, int16_t z, uint32_t options)
{
  if (options & 2) return false;
  map_blockst *b = world.get_map_block(x, y, z);
  if (!b) return false;
  const int lx = x & 15, ly = y & 15;
  if (!tiletype_is_class_a(b->tiletype[lx][ly])) return false;
  const uint32_t d = b->designation[lx][ly];
  // Only magma at the full depth of 7 blocks; at depth 6 it does not, nor does water at 7.
  if ((options & 1) && (d & DESIG_MAGMA) && (d & DESIG_LIQUID_DEPTH) == 7) return false;
  // Building value 6 passes sight only if a window stands there, 7 only if no blocking door does;
  // other values, including 0, do not block.
  switch (b->occupancy[lx][ly] & OCC_BUILDING) {
    case 6: return world.building_handler.window_at(x, y, z);
    case 7: return get_blocking_door_at(world, x, y, z) == nullptr;
    default: return true;
  }
}

void get_feature_ids_at(worldst &world, int16_t x, int16_t y, int16_t z, int32_t &local_feature,
                        int32_t &global_feature, int32_t &layer, int16_t &square_x, int16_t &square_y)
{
  // Outputs are reset first so that a tile outside the map still leaves them defined. Both
  // branches below share square_x and square_y, so a tile with both marks ends up with the biome's
  // square.
  local_feature = global_feature = layer = -1;
  square_x = square_y = -1;
  map_blockst *b = world.get_map_block(x, y, z);
  if (!b) return;
  const uint32_t d = b->designation[x & 15][y & 15];
  if (d & DESIG_LOCAL_FEATURE) {
    local_feature = b->local_feature;
    plain_region_square(world, square_x, square_y, x, y);
  }
  if (d & DESIG_GLOBAL_FEATURE) {
    global_feature = b->global_feature;
    layer = b->global_feature_layer;
    b->get_biome_region_coords(square_x, square_y, x & 15, y & 15);
  }
}

feature_initst *find_feature_at(worldst &world, int16_t x, int16_t y, int16_t z)
{
  if (x < 0 || y < 0 || z < 0 || !world.world_data) return nullptr;
  map_blockst *b = world.get_map_block(x, y, z);
  if (!b) return nullptr;
  const uint32_t d = b->designation[x & 15][y & 15];
  // A local mark whose block holds no feature id (-1) does not end the search; the global feature
  // is still tried.
  if ((d & DESIG_LOCAL_FEATURE) && b->local_feature != -1) {
    int16_t sx, sy;
    plain_region_square(world, sx, sy, x, y);
    return world.world_data->find_square_feature(sx, sy, b->local_feature);
  }
  if ((d & DESIG_GLOBAL_FEATURE) && b->global_feature != -1) return world.world_data->find_layer_feature(b->global_feature);
  return nullptr;
}
