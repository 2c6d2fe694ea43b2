// The first pass of an embark tile build: the biome, climate, elevation,
// water levels and geological layer columns of the nine mid-level tiles
// around the tile, as the world squares that govern them give them.
#include <algorithm>

#include "defs/converters/biome_predicates.h"
#include "defs/geology_vocab.h"
#include "objects/building_handler.h"
#include "world/world.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// Fills the build's survey with what the world squares say about the nine mid-level tiles around
// the requested one. survey_neighbourhood starts from a blank survey and takes each neighbour's
// climate, region and elevation; survey_layer_column then turns the geological stack into z
// levels, which needs the elevation to be set first. Later loops widen the vertical range and find
// the water levels. The lookups give null for a square off the map or an index out of range, and
// their callers test for it. set_map_change_markers stands apart and only raises flags on the
// world.
const world_regionst *region_at(const world_datast &data, int32_t x, int32_t y)
{
  if (!data.in_map(x, y)) return nullptr;
  const int32_t index = data.square(x, y).region_index;
  if (index < 0 || size_t(index) >= data.regions.size()) return nullptr;
  return data.regions[size_t(index)];
}

// Null is a valid answer for the callers: survey_layer_column treats it as a stack without layers.
const world_geo_biomest *stack_at(const world_datast &data, int32_t x, int32_t y)
{
  if (!data.in_map(x, y)) return nullptr;
  const int32_t index = data.square(x, y).geo_biome_index;
  if (index < 0 || size_t(index) >= data.geo_biomes.size()) return nullptr;
  return data.geo_biomes[size_t(index)];
}

bool is_soil_layer(int16_t type) { return type == 0 || type == 6; }

// The water level a water-biome square with a region stands at: 99 for the
// sea, the surface for a lake.
bool water_level_of(const world_datast &data, int32_t x, int32_t y, int32_t &level)
{
  if (!biome_is_water(data.get_biome_type(x, y))) return false;
  const world_regionst *region = region_at(data, x, y);
  if (!region) return false;
  level = region->type == REGION_TYPE_LAKE ? region->surface_level : 99;
  return true;
}

}  // namespace

// Offsets outside 0 to 15 roll over into the adjoining square, so square 4 with mid 17 is read as
// square 5, mid 1. Callers can therefore pass the tile's own square with an offset added to mid.
int16_t get_mid_tile_elevation(const world_datast &data, int32_t square_x, int32_t square_y, int32_t mid_x,
                               int32_t mid_y)
{
  auto step = [](int32_t &square, int32_t &mid, int32_t count) {
    while (mid < 0) mid += 16, --square;
    while (mid > 15) mid -= 16, ++square;
    // Beyond the map edge the nearest edge tile is used: square 0 with mid -1 first becomes square
    // -1, mid 15, and then square 0, mid 0.
    if (square < 0) square = 0, mid = 0;
    if (square >= count) square = count - 1, mid = 15;
  };
  step(square_x, mid_x, data.width);
  step(square_y, mid_y, data.height);
  const region_detailsst *details = find_region_details(data, square_x, square_y);
  // A square whose details cannot be found counts as level ground at 100.
  return details ? details->elevation[mid_x][mid_y] : int16_t(100);
}

// Walks from the deepest layer up to layer 0, so the deepest soil uses the budget, counted in
// levels, first and upper soil is dropped. With elevation 100, budget 3, soil 0 to -1, soil -2 to
// -4 and stone -5 to -20, the stone bottom is first 79 and the lower soil's 95; dropping the two
// levels of upper soil raises them to 81 and 97, and stone_top becomes 96.
void survey_layer_column(embark_neighbourst &n, const world_geo_biomest *stack, int32_t z_count, int32_t budget)
{
  const int32_t count = stack ? std::min<int32_t>(int32_t(stack->layers.size()), EMBARK_MAX_LAYERS) : 0;
  n.layer_count = int16_t(count);
  n.top_soil_layer = n.top_stone_layer = int16_t(count - 1);
  std::fill(std::begin(n.layer_bottom), std::end(n.layer_bottom), LAYER_ABSENT);
  bool soil_kept = false;
  for (int32_t l = count - 1; l >= 0; --l) {
    const world_geo_layerst &layer = *stack->layers[size_t(l)];
    if (!is_soil_layer(layer.type)) {
      n.top_stone_layer = int16_t(l);
      n.layer_bottom[l] = int16_t(n.elevation + layer.bottom - 1);
    } else if (budget >= 1) {
      n.top_soil_layer = int16_t(l);
      soil_kept = true;
      // Counts the levels kept beyond the layer's first one. A soil layer three levels thick with
      // a budget of 2 keeps two; the level cut off falls to the layer below, as only bottoms are
      // stored.
      const int32_t used = std::min(layer.top - layer.bottom, budget - 1);
      n.layer_bottom[l] = int16_t(n.elevation + layer.top - used - 1);
      budget -= used + 1;
    } else {
      if (!soil_kept) n.top_soil_layer = int16_t(l);
      n.layer_bottom[l] = LAYER_ABSENT;
      const int32_t removed = layer.top - layer.bottom + 1;
      // The layers beneath move up by the thickness of the dropped one, so the column still
      // reaches the surface. Absent layers keep their marker.
      for (int32_t deeper = l + 1; deeper < count; ++deeper)
        if (n.layer_bottom[deeper] != LAYER_ABSENT) n.layer_bottom[deeper] = int16_t(n.layer_bottom[deeper] + removed);
    }
  }
  // With stone in layer 0 or no layers at all, nothing lies above the stone, so it may reach the
  // map's top level.
  n.stone_top = n.top_stone_layer > 0 ? int16_t(n.layer_bottom[n.top_stone_layer - 1] - 1) : int16_t(z_count - 1);
}

void survey_neighbourhood(embark_buildst &build)
{
  const world_datast &data = build.data;
  const embark_tile_requestst &q = build.request;
  embark_surveyst &s = build.survey;
  s = embark_surveyst{};
  s.own_details = find_region_details(data, q.square_x, q.square_y);
  // Tile position on the loaded map: square 2, mid 3 is mid-level tile 35, and with region_x 34
  // the origin is 48.
  s.origin_x = ((q.square_x * 16 + q.mid_x) - build.world.region_x) * 48;
  s.origin_y = ((q.square_y * 16 + q.mid_y) - build.world.region_y) * 48;
  s.end_x = s.origin_x + 48;
  s.end_y = s.origin_y + 48;
  s.centre_stack = stack_at(data, q.neighbour_square_x[4], q.neighbour_square_y[4]);

  for (int32_t x = 0; x < 3; ++x)
    for (int32_t y = 0; y < 3; ++y) {
      // The two grids are ordered differently: for x 2, y 0 the survey uses entry 2 and the
      // request entry 6. Only the centre, and the other tiles with x equal to y, have the same
      // index in both.
      embark_neighbourst &n = s.neighbours[x + 3 * y];
      const int32_t bx = q.neighbour_square_x[x * 3 + y], by = q.neighbour_square_y[x * 3 + y];
      // The square that contains the neighbour tile, which can differ from the square (bx, by)
      // that gives it its biome. Details of both are kept.
      int32_t hx = q.square_x, hy = q.square_y;
      if (q.mid_x == 0 && x == 0) --hx;
      if (q.mid_x == 15 && x == 2) ++hx;
      if (q.mid_y == 0 && y == 0) --hy;
      if (q.mid_y == 15 && y == 2) ++hy;
      n.square_details = data.in_map(hx, hy) ? find_region_details(data, hx, hy) : nullptr;
      // For a biome square off the map these fields keep the values of the blank survey, and the
      // steps after the block still run on them.
      if (data.in_map(bx, by)) {
        const int16_t *v = data.square(bx, by).values;
        n.biome = data.get_biome_type(bx, by);
        n.vegetation = v[WORLD_SQUARE_VEGETATION];
        n.drainage = v[WORLD_SQUARE_DRAINAGE];
        n.base_temperature = v[WORLD_SQUARE_TEMPERATURE];
        const int32_t rain = v[WORLD_SQUARE_RAINFALL];
        // In the cold only a twelfth of the rain counts, and none on well-drained ground: at -10
        // degrees rain 60 gives 5 with drainage 40 and 0 with drainage 80.
        n.rain_effect = int16_t(n.base_temperature >= -4 ? rain : n.drainage < 75 ? rain / 12 : 0);
        n.vegetation_cover =
            int16_t(n.base_temperature >= -4 && rain > 0 && n.vegetation > 0 ? n.vegetation : 0);
        n.seasonal_temperature = int16_t(data.get_seasonal_temperature(bx, by, 0));
        n.seasonal_rain = int16_t(data.get_seasonal_rainfall(bx, by));
        n.region = region_at(data, bx, by);
        n.biome_details = find_region_details(data, bx, by);
        n.layer_stack = stack_at(data, bx, by);
      }
      n.elevation = get_mid_tile_elevation(data, q.square_x, q.square_y, q.mid_x + x - 1, q.mid_y + y - 1);
      // Keeps the ocean floor at least one level under the sea level of 99 at this height.
      if (n.elevation == 99 && biome_is_ocean(n.biome)) n.elevation = 98;
      n.low_elevation = int16_t(n.elevation - 3);
      s.lowest_elevation = std::min<int32_t>(s.lowest_elevation, n.elevation);
      s.z_low = std::min<int32_t>(s.z_low, n.elevation);
      s.z_high = std::max<int32_t>(s.z_high, n.elevation);
      if (n.region && n.region->type == REGION_TYPE_OCEAN) s.column_sea_value = std::max(s.column_sea_value, 99);
      if (n.region && n.region->type == REGION_TYPE_LAKE) {
        const int32_t surface = n.region->surface_level;
        s.z_high = std::max(s.z_high, surface);
        s.highest_lake_level = std::max(s.highest_lake_level, surface);
        s.column_sea_value = std::max(s.column_sea_value, surface);
      }
      // Higher ground gets less soil: elevation 104 allows 10 levels, and from 150 up the lower
      // bound of 1 holds. Mountains get none, so all their soil layers are dropped.
      int32_t budget = n.biome == BIOME_TYPE_MOUNTAIN ? 0 : std::max(1, (154 - n.elevation) / 5);
      if (biome_is_ocean(n.biome) && n.layer_stack && (n.layer_stack->kind == 4 || n.layer_stack->kind == 5) &&
          n.biome_details && n.biome_details->ocean_share[0] < 500)
        budget = 0;
      survey_layer_column(n, n.layer_stack, build.world.map_size_z, budget);
      // Rain counts once in full and once more up to a limit set by drainage. Rain 50 with
      // drainage 60 gives 10 + 8 = 18; with drainage 20 the limit of 16 is above 10, so the result
      // is 20.
      int32_t a = 20 - n.drainage / 5;
      if (n.rain_effect / 5 < a) a = n.rain_effect / 5;
      n.moisture = int16_t(n.rain_effect / 5 + a);
      if (n.base_temperature < -4 || n.biome == BIOME_TYPE_MOUNTAIN || n.biome == BIOME_TYPE_GLACIER ||
          biome_is_ocean(n.biome) || biome_is_lake(n.biome))
        n.moisture = 0;
      // Moist ground needs the level below its surface inside the vertical range too.
      if (n.moisture >= 1) s.z_low = std::min<int32_t>(s.z_low, n.elevation - 1);
      // Encodes the direction of the biome square as 0 to 8 with 4 for the tile's own square; one
      // to the west and south gives 4 - 1 + 3 = 6.
      n.biome_offset = uint8_t(4 + (bx < q.square_x ? -1 : bx > q.square_x ? 1 : 0) +
                               (by < q.square_y ? -3 : by > q.square_y ? 3 : 0));
    }

  // The tiles two steps out to the west and north only widen the vertical range; lowest_elevation
  // stays that of the nine neighbours.
  static const int32_t further[7][2] = {{-2, -2}, {-2, -1}, {-2, 0}, {-2, 1}, {-1, -2}, {0, -2}, {1, -2}};
  for (const auto &o : further) {
    const int32_t e = get_mid_tile_elevation(data, q.square_x, q.square_y, q.mid_x + o[0], q.mid_y + o[1]);
    s.z_low = std::min(s.z_low, e);
    s.z_high = std::max(s.z_high, e);
  }

  for (int32_t x = 0; x < 3; ++x)
    for (int32_t y = 0; y < 3; ++y) {
      embark_neighbourst &n = s.neighbours[x + 3 * y];
      // -30000 marks the absence of water and loses against any real level in the maximum below.
      n.own_water_level = n.shore_water_level = -30000;
      if (biome_is_water(n.biome)) {
        if (n.region)
          n.own_water_level =
              int16_t(n.region->type == REGION_TYPE_LAKE ? n.region->surface_level - 1 : 99);
        continue;
      }
      // A land tile takes the highest water among the eight tiles around it. A lake with surface
      // 120 counts as 120 here, while its own tiles stand at 119.
      for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy) {
          if (dx == 0 && dy == 0) continue;
          int16_t sx = 0, sy = 0;
          get_biome_square_of_mid_tile(data, sx, sy, q.square_x, q.square_y, q.mid_x + x - 1 + dx,
                                       q.mid_y + y - 1 + dy);
          int32_t level = 0;
          if (water_level_of(data, sx, sy, level))
            n.shore_water_level = int16_t(std::max<int32_t>(n.shore_water_level, level));
        }
    }
  // Has to wait until all nine elevations are known: a tile at 110 starts with 107, but with a
  // lowest elevation of 102 it goes down to 101.
  for (embark_neighbourst &n : s.neighbours)
    n.low_elevation = int16_t(std::min<int32_t>(n.low_elevation, s.lowest_elevation - 1));
}

// The flags are only set here, never cleared, so building several tiles in a row leaves the same
// single request for each rebuild.
void set_map_change_markers(embark_buildst &build)
{
  // New ground: the floods' and path searches' stamps and the room marks
  // start over, as after a map load, the walk groups are rebuilt, and the
  // bridges and machines are looked at again; a full build changes the
  // map's derived data.
  worldst &world = build.world;
  world.tile_stamp_reset_pending = true;
  world.path_search_reset_pending = true;
  world.room_sharing_reset = true;
  world.walk_groups_dirty = true;
  world.building_handler.check_bridges = true;
  world.building_handler.check_machines = true;
  if (build.request.full) world.map_changed = true;
}
