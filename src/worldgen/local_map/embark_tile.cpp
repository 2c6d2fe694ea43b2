// The embark tile request, the entry point and the builder's fixed order of
// passes. The passes share the build's frame (embark_buildst); a pass that
// is not built yet is a named step that leaves the blocks as they are, so the
// order, the generators pushed around it and their draws stay fixed while the
// passes land one by one.
#include "worldgen/local_map/embark_tile.h"

#include <iterator>

#include "core/random.h"
#include "world/map_block.h"
#include "world/midmap_tile_record.h"
#include "world/world.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"

namespace {

// Purposes of the generators the builder pushes.
constexpr int32_t SEED_TYPE_TILE = 10;
// Pushed on top of the tile's generator for a band build only, so the middle passes of a band draw
// from a seed that depends on its level.
constexpr int32_t SEED_TYPE_BAND = 11;
// Not pushed in this builder; it reaches the passes through build.column_seed_type.
constexpr int32_t SEED_TYPE_COLUMNS = 12;

// One status shared by every build; embark_generation_status hands out a reference to it, so
// callers see changes as they happen.
embark_generation_statust generation_status;

// Bits, so that one entry can belong to both kinds of build.
enum : uint8_t { PASS_BAND = 1, PASS_FULL = 2, PASS_BOTH = 3 };

struct passst {
  uint8_t modes;
  void (*run)(embark_buildst &);
};

// Steps 1 to 21 of the build, before the generators are popped; the site
// content and the closing update follow the pops.
const passst early_passes[] = {
    {PASS_BOTH, survey_neighbourhood},
    {PASS_BOTH, set_map_change_markers},
    {PASS_BOTH, build_owner_and_surface_grids},
};

// These run while the generators are pushed. A pass that draws from the current generator shifts
// what later passes get, so moving an entry changes the tiles made from the same seed.
const passst middle_passes[] = {
    {PASS_BOTH, find_vertical_range},
    {PASS_BOTH, allocate_blocks_and_columns},
    {PASS_BOTH, find_constructions_and_sites},
    {PASS_BOTH, run_layer_and_surface_pass},
    {PASS_FULL, build_coastline},
    {PASS_BOTH, place_minerals},
    {PASS_FULL, place_murky_pools},
    {PASS_FULL, run_river_pass},
    {PASS_BOTH, append_loaded_feature_row},
    {PASS_FULL, run_feature_layer_loops},
    {PASS_FULL, run_local_features},
    {PASS_FULL, plant_vegetation},
    {PASS_BOTH, finish_columns},
    {PASS_BOTH, mark_game_mode_tiles},
    {PASS_BAND, mark_hidden_band},
    {PASS_BOTH, update_block_columns},
};

// Both generators are popped by now, so a draw made here without pushing a new one would come from
// whatever generator the caller had.
const passst late_passes[] = {
    {PASS_FULL, run_population_pass},
    {PASS_BOTH, refresh_tile_area},
};

// The build's mode is a single bit: a band build (1) skips entries marked 2 and runs those marked
// 1 or 3.
void run(const passst *passes, size_t count, embark_buildst &build)
{
  const uint8_t mode = build.request.full ? PASS_FULL : PASS_BAND;
  for (size_t i = 0; i < count; ++i)
    if (passes[i].modes & mode) passes[i].run(build);
}

// Accepts mx and my from 0 to 16, where 16 means tile 0 of the next square. That square's details
// may not be found, in which case the byte is 0.
uint8_t tile_byte(const world_datast &data, const region_detailsst &details, int32_t mx, int32_t my,
                  uint8_t (region_detailsst::*field)[16][16])
{
  int32_t sx = details.pos_x, sy = details.pos_y;
  if (mx == 16) sx += 1, mx = 0;
  if (my == 16) sy += 1, my = 0;
  const region_detailsst *source = (sx == details.pos_x && sy == details.pos_y) ? &details
                                                                               : find_region_details(data, sx, sy);
  return source ? (source->*field)[mx][my] : 0;
}

}  // namespace

embark_generation_statust &embark_generation_status() { return generation_status; }

// Unsigned arithmetic makes a large product wrap around instead of overflowing, which is undefined
// for signed values. Level 0 with seed 5 gives 2 * 12345678 + 5 = 24691361.
int32_t embark_band_seed(int32_t z, int32_t seed)
{
  return int32_t((uint32_t(z) + 2u) * 12345678u + uint32_t(seed));
}

// The other multiplier keeps this seed apart from the band seed of the same level; they would only
// coincide at z -2.
int32_t embark_extra_seed(int32_t z, int32_t seed) { return int32_t((uint32_t(z) + 2u) * 8884883u + uint32_t(seed)); }

embark_tile_requestst make_embark_tile_request(const world_datast &data, const region_detailsst &details,
                                               int32_t mid_x, int32_t mid_y, bool full, int32_t z)
{
  embark_tile_requestst request;
  request.square_x = details.pos_x;
  request.square_y = details.pos_y;
  request.mid_x = int16_t(mid_x);
  request.mid_y = int16_t(mid_y);
  request.z = int16_t(z);
  for (int32_t i = -1; i <= 1; ++i)
    for (int32_t j = -1; j <= 1; ++j) {
      // The x offset is the slow index, so entry 4 is the tile itself and entry 6 the one to the
      // northeast. The survey reads the arrays in this order.
      const int32_t index = (i + 1) * 3 + (j + 1);
      get_biome_square_of_mid_tile(data, request.neighbour_square_x[index], request.neighbour_square_y[index],
                                   details.pos_x, details.pos_y, mid_x + i, mid_y + j);
    }
  // The corners come from one grid, the north and south edges from a second, the west and east
  // edges from a third. Reading the far sides at mid + 1 makes neighbouring tiles agree on their
  // border: this tile's east edge is the same byte as the west edge of the next. The centre entry
  // is not set here.
  uint8_t *owner = request.owner_codes;
  owner[0 * 3 + 0] = tile_byte(data, details, mid_x, mid_y, &region_detailsst::tile_random_a);
  owner[2 * 3 + 0] = tile_byte(data, details, mid_x + 1, mid_y, &region_detailsst::tile_random_a);
  owner[0 * 3 + 2] = tile_byte(data, details, mid_x, mid_y + 1, &region_detailsst::tile_random_a);
  owner[2 * 3 + 2] = tile_byte(data, details, mid_x + 1, mid_y + 1, &region_detailsst::tile_random_a);
  owner[1 * 3 + 0] = tile_byte(data, details, mid_x, mid_y, &region_detailsst::tile_random_b);
  owner[1 * 3 + 2] = tile_byte(data, details, mid_x, mid_y + 1, &region_detailsst::tile_random_b);
  owner[0 * 3 + 1] = tile_byte(data, details, mid_x, mid_y, &region_detailsst::tile_random_c);
  owner[2 * 3 + 1] = tile_byte(data, details, mid_x + 1, mid_y, &region_detailsst::tile_random_c);
  request.seed = details.tile_seed[mid_x][mid_y];
  request.band_seed = full ? request.seed : embark_band_seed(z, request.seed);
  request.extra_seed = embark_extra_seed(z, request.seed);
  request.full = full ? 1 : 0;
  // Borders are shared in the same way, but index 16 is read from these details themselves,
  // without going to the next square.
  for (int32_t k = 0; k < 2; ++k) {
    request.north_split[k] = details.edge_split_y[mid_x][mid_y][k];
    request.south_split[k] = details.edge_split_y[mid_x][mid_y + 1][k];
    request.west_split[k] = details.edge_split_x[mid_x][mid_y][k];
    request.east_split[k] = details.edge_split_x[mid_x + 1][mid_y][k];
  }
  // A band build carries no tile key; -1 stands for none.
  request.tile_index = full ? midmap_tile_key(data, details.pos_x * 16 + mid_x, details.pos_y * 16 + mid_y) : -1;
  return request;
}

void generate_embark_tile(worldst &world, const region_detailsst &details, int32_t mid_x, int32_t mid_y, bool full,
                          int32_t z)
{
  if (!world.world_data) return;
  // A band needs its level on the loaded map, counted from region_z. A full build is not tied to
  // one level and skips the test.
  if (!full && (z - world.region_z < 0 || z - world.region_z >= world.map_size_z)) return;
  generation_status.under_way = 1;
  const embark_tile_requestst request = make_embark_tile_request(*world.world_data, details, mid_x, mid_y, full, z);
  build_embark_tile_blocks(world, request);
  generation_status.under_way = 0;
}

// Expects world_data to be present, as it is dereferenced at once; generate_embark_tile checks
// this before calling.
void build_embark_tile_blocks(worldst &world, const embark_tile_requestst &request)
{
  ++generation_status.depth;
  embark_buildst build{world, *world.world_data, request, 0, {}, {}, {}, {}, {}};
  push_typed_random_seed(uint32_t(request.seed), SEED_TYPE_TILE);
  run(early_passes, std::size(early_passes), build);
  // The early passes have already run on the tile's own generator, which stays underneath and is
  // current again after the pop.
  if (!request.full) push_typed_random_seed(uint32_t(request.band_seed), SEED_TYPE_BAND);
  build.column_seed_type = SEED_TYPE_COLUMNS;
  run(middle_passes, std::size(middle_passes), build);
  // The pops must mirror the pushes: two for a band, one for a full build. Otherwise the caller's
  // generator would not be current again.
  if (!request.full) pop_random_generator();
  pop_random_generator();
  run(late_passes, std::size(late_passes), build);
  --generation_status.depth;
}

// Finds the run of levels without a block around z. With blocks at 3 and 9, z 6 gives 4 to 8.
// Where no block exists on one side, that bound stays at z instead of reaching the map's edge.
// Level z itself is not tested.
void find_missing_block_band(const worldst &world, int16_t x, int16_t y, int16_t z, int16_t &z_from, int16_t &z_to)
{
  z_from = z_to = z;
  int32_t below = z - 1;
  while (below >= 0 && !world.get_map_block(x, y, int16_t(below))) --below;
  if (below >= 0) z_from = int16_t(below + 1);
  int32_t above = z + 1;
  while (above < world.map_size_z && !world.get_map_block(x, y, int16_t(above))) ++above;
  if (above < world.map_size_z) z_to = int16_t(above - 1);
}
