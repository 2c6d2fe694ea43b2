// Building embark tiles of a 17 x 17 world: the owner and surface grids of
// one tile (counting heap allocations), a band build of one missing level, a
// full build of a land tile, one cavern layer's interior, one cave with its
// mouth mound, and full builds with deep features and with a river, three
// cavern layers and a cave.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "count_allocations.h"
#include "core/random.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/world.h"
#include "world/map_event_lists.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/local_map/embark_tile.h"
#include "worldgen/local_map/deep_features.h"
#include "worldgen/local_map/local_features.h"
#include "worldgen/local_map/underground_layers.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

namespace {

// Each benchmark makes one of these before its timed loop. It owns a 17 x 17 world, points the
// global world at it, and prepares the map index and region details that the tile builds read, so
// none of that is timed. Only one may exist at a time, because they would all share the same
// global world.
struct bench_worldst {
  world_datast data;
  bench_worldst()
  {
    data.allocate(17, 17);
    for (int32_t x = 0; x < 17; ++x)
      for (int32_t y = 0; y < 17; ++y) {
        int16_t *v = data.square(x, y).values;
        // Elevation comes from a formula, so it is the same on every run and stays within 110 to
        // 139. Square (7, 7), whose tiles are built below, gets 110 + 35 % 30 = 115.
        v[WORLD_SQUARE_ELEVATION] = int16_t(110 + (x * 3 + y * 2) % 30);
        v[WORLD_SQUARE_RAINFALL] = 50;
        v[WORLD_SQUARE_TEMPERATURE] = 40;
      }
    data.build_regions();
    // The generator seeded with 3 is in force only while the edge seeds are made. The push needs
    // its matching pop, or later draws would come from this stream.
    push_random_seed(3);
    data.edge_seeds.make(17, 17);
    pop_random_generator();
    world.world_data = &data;
    world.region_x = 7 * 16, world.region_y = 7 * 16, world.region_z = 20;
    // The index spans 9 x 9 blocks of 16 tiles, 144 tiles a side, and 150 levels.
    allocate_map_index(world, 9, 9, 150);
    // Squares 6 to 9 both ways surround square (7, 7) on every side, so its details and those of
    // its eight neighbours exist before timing starts. find_region_details then has an entry to
    // return.
    for (int32_t x = 6; x <= 9; ++x)
      for (int32_t y = 6; y <= 9; ++y) get_region_details(data, x, y, true, true);
  }
  ~bench_worldst()
  {
    // The data member is destroyed only after this body has run. The local map is freed while the
    // world data still exists, and the global pointer is then cleared so it does not dangle.
    free_local_map(world);
    world.world_data = nullptr;
  }
};

void owner_and_surface_grids(benchmark::State &state)
{
  bench_worldst w;
  const region_detailsst *own = find_region_details(w.data, 7, 7);
  const embark_tile_requestst request = make_embark_tile_request(w.data, *own, 4, 4, true, -1);
  embark_buildst build{world, w.data, request, 12, {}, {}, {}, {}, {}};
  // The survey fills in the build once, ahead of the timed loop, so only the two grids are
  // measured.
  survey_neighbourhood(build);
  // The seed is pushed once and not per iteration, so any draws in later iterations carry on down
  // the same stream.
  push_random_seed(uint32_t(request.seed));
  const int64_t before = allocations.load();
  for (auto _ : state) build_owner_and_surface_grids(build);
  // This is the total over all iterations, not a figure per build as in layer_interior, so a
  // nonzero value grows with the iteration count.
  state.counters["allocations"] = double(allocations.load() - before);
  pop_random_generator();
}
BENCHMARK(owner_and_surface_grids);

void band_build(benchmark::State &state)
{
  bench_worldst w;
  const region_detailsst *own = find_region_details(w.data, 7, 7);
  // False with level 100 asks for the band build, where full_build passes true with -1. The world
  // outlives the loop, so from the second iteration on the build meets whatever the previous one
  // left behind.
  for (auto _ : state) generate_embark_tile(world, *own, 4, 4, false, 100);
}
BENCHMARK(band_build);

void full_build(benchmark::State &state)
{
  bench_worldst w;
  const region_detailsst *own = find_region_details(w.data, 7, 7);
  for (auto _ : state) generate_embark_tile(world, *own, 4, 4, true, -1);
}
BENCHMARK(full_build)->Unit(benchmark::kMillisecond);

// A full build of a tile whose feature list holds two cavern layers and a
// deep special tube and a deep surface portal between them.
void full_build_with_deep_features(benchmark::State &state)
{
  bench_worldst w;
  region_detailsst *own = find_region_details(w.data, 7, 7);
  std::vector<feature_layer_entryst *> &entries = own->feature_layers[4][4];
  // The depths 1 and 3 must agree with the top_layer_depth and bottom_layer_depth set on the two
  // deep features further down, which run between these layers.
  for (auto [depth, bottom, top] : {std::tuple{1, 70, 80}, std::tuple{3, 40, 50}}) {
    auto *region = new world_underground_regionst();
    // The id is taken from the list size before the push, so it equals the region's index. The
    // tile's entry refers to the region by this number.
    region->id = int32_t(w.data.underground_regions.size());
    region->depth = int16_t(depth);
    region->feature_init = make_feature_init(FEATURE_SUBTERRANEAN_FROM_LAYER);
    w.data.underground_regions.push_back(region);
    auto *entry = new feature_layer_entryst();
    entry->global_feature = region->id;
    entry->z_bottom = int16_t(bottom), entry->z_top = int16_t(top);
    entries.push_back(entry);
  }
  // Chunks group 16 x 16 squares, so 17 squares a side need two chunks each way. Square (7, 7)
  // falls in chunk [0][0], the only one filled; the others stay null.
  w.data.chunk_index.assign(2, std::vector<chunk_index_entryst *>(2, nullptr));
  auto *chunk = new chunk_index_entryst();
  chunk->block = std::make_unique<feature_blockst>();
  w.data.chunk_index[0][0] = chunk;
  for (int16_t kind : {int16_t(FEATURE_DEEP_SPECIAL_TUBE), int16_t(FEATURE_DEEP_SURFACE_PORTAL)}) {
    auto &list = chunk->block->squares[7][7];
    list.push_back(make_feature_init(kind));
    list.back()->top_layer_depth = 1, list.back()->bottom_layer_depth = 3;
    auto *entry = new feature_layer_entryst();
    // The index is read after the push, so the first feature gets 0 and the second gets 1, each
    // matching its place in the square's list.
    entry->local_feature = int16_t(list.size() - 1);
    entry->seed = 11 + kind;
    entries.push_back(entry);
  }
  for (auto _ : state) generate_embark_tile(world, *own, 4, 4, true, -1);
  // This runs before the destructor of w, so the event lists are gone by the time the local map is
  // freed.
  destroy_map_event_lists(world);
}
BENCHMARK(full_build_with_deep_features)->Unit(benchmark::kMillisecond);


// The growth fill, pillars and ceiling raise of one cavern layer from a ring
// outline with uneven heights (no heap allocation: the growth lists live in
// the shared point buffer).
void layer_interior(benchmark::State &state)
{
  bench_worldst w;
  auto outline = std::make_unique<embark_layer_gridsst>();
  // Each grid layer is 48 x 48 cells. All of layer 0 starts at -30000, and only the ring below
  // gets real heights, which leaves the interior for the fill to work out.
  std::fill(&outline->layer_floor_grid[0][0][0], &outline->layer_floor_grid[0][0][0] + 48 * 48, int16_t(-30000));
  std::fill(&outline->layer_ceiling_grid[0][0][0], &outline->layer_ceiling_grid[0][0][0] + 48 * 48, int16_t(-30000));
  for (int32_t i = 2; i <= 45; ++i)
    for (auto [x, y] : {std::pair{i, 2}, std::pair{i, 45}, std::pair{2, i}, std::pair{45, i}}) {
      // Floors lie in 60 to 62 and ceilings in 66 to 68, so the gap is never under 4 levels: cell
      // (2, 45) has floor 62 and ceiling 66. Corners are visited more than once but get the same
      // values, as these depend only on x and y.
      outline->layer_floor_grid[0][x][y] = int16_t(60 + (x + y) % 3);
      outline->layer_ceiling_grid[0][x][y] = int16_t(66 + (x * y) % 3);
    }
  auto grids = std::make_unique<embark_layer_gridsst>();
  feature_layer_entryst entry;
  entry.range_a = 40, entry.range_b = 30;
  push_random_seed(8);
  const int64_t before = allocations.load();
  for (auto _ : state) {
    // The fill and the raise change the grids in place, so every iteration starts again from the
    // untouched outline. Both copies are part of the measured time.
    std::copy(&outline->layer_floor_grid[0][0][0], &outline->layer_floor_grid[0][0][0] + 48 * 48,
              &grids->layer_floor_grid[0][0][0]);
    std::copy(&outline->layer_ceiling_grid[0][0][0], &outline->layer_ceiling_grid[0][0][0] + 48 * 48,
              &grids->layer_ceiling_grid[0][0][0]);
    fill_layer_interior(world, *grids, 0, entry);
    raise_layer_ceilings(*grids, 0);
  }
  state.counters["allocations"] = double(allocations.load() - before) / double(state.iterations());
  pop_random_generator();
}
BENCHMARK(layer_interior)->Unit(benchmark::kMicrosecond);

// One cave from a cavern layer up to the surface, ending under its mouth
// mound, on the tile's stone.
void cave_with_mouth_mound(benchmark::State &state)
{
  bench_worldst w;
  // Blocks 3 to 5 both ways cover tiles 48 to 95, the same area as the site's box. Tiles below
  // level 100 get one type and those from 100 up another.
  for (int16_t z = 0; z < 150; ++z)
    for (int16_t bx = 3; bx < 6; ++bx)
      for (int16_t by = 3; by < 6; ++by)
        if (map_blockst *b = ensure_map_block(world, int16_t(bx * 16), int16_t(by * 16), z))
          for (auto &column : b->tiletype) std::fill(std::begin(column), std::end(column), uint16_t(z < 100 ? 215 : 32));
  auto grids = std::make_unique<embark_layer_gridsst>();
  for (int32_t n = 0; n < 5; ++n) {
    std::fill(&grids->layer_floor_grid[n][0][0], &grids->layer_floor_grid[n][0][0] + 48 * 48, int16_t(-30000));
    std::fill(&grids->layer_ceiling_grid[n][0][0], &grids->layer_ceiling_grid[n][0][0] + 48 * 48, int16_t(-30000));
  }
  // Layer 1 is the only one with heights: a flat cavern with floor 60 and ceiling 63 across the
  // whole tile. Its z range of 59 to 64 reaches one level past each.
  std::fill(&grids->layer_floor_grid[1][0][0], &grids->layer_floor_grid[1][0][0] + 48 * 48, int16_t(60));
  std::fill(&grids->layer_ceiling_grid[1][0][0], &grids->layer_ceiling_grid[1][0][0] + 48 * 48, int16_t(63));
  grids->layer_z_bottom[1] = 59, grids->layer_z_top[1] = 64, grids->layer_z_top[0] = 100;
  int16_t surface[49][49];
  for (auto &row : surface) std::fill(std::begin(row), std::end(row), int16_t(119));
  deep_feature_sitest site;
  site.x0 = 48, site.y0 = 48, site.z_origin = 20;
  site.box = {48, 95, 48, 95, 0, 149};
  uint32_t seed = 1;
  for (auto _ : state) {
    // Each iteration carves with the next seed, counting from 1, so the caves differ but the
    // sequence repeats from run to run. The map is not restored in between, so later caves pass
    // through tiles that earlier ones changed.
    push_random_seed(seed++);
    carve_cave_passage(world, site, *grids, surface, -1, 1);
    pop_random_generator();
  }
}
BENCHMARK(cave_with_mouth_mound)->Unit(benchmark::kMicrosecond);

// A full build of a land tile with a river running north to south, three
// cavern layers that go on into the neighbouring tiles, and a cave.
void full_build_with_river_and_caverns(benchmark::State &state)
{
  bench_worldst w;
  region_detailsst *own = find_region_details(w.data, 7, 7);
  // Tile [4][5] gets a river stretch as well, at the same level of 118, so the river goes on past
  // the edge of the tile being built.
  own->river_y_start[4][4] = 18, own->river_y_end[4][4] = 24, own->river_y_dir[4][4] = 1;
  own->river_y_start[4][5] = 20, own->river_y_end[4][5] = 26, own->river_y_dir[4][5] = 1;
  own->river_y_level[4][4] = own->river_y_level[4][5] = 118;
  for (auto [depth, bottom, top] : {std::tuple{0, 90, 100}, std::tuple{1, 65, 75}, std::tuple{2, 40, 50}}) {
    auto *region = new world_underground_regionst();
    region->id = int32_t(w.data.underground_regions.size());
    region->depth = int16_t(depth);
    region->variation = 50;
    region->feature_init = make_feature_init(FEATURE_SUBTERRANEAN_FROM_LAYER);
    w.data.underground_regions.push_back(region);
    // Every layer is entered in the built tile and its four direct neighbours with the same
    // openings, 14 to 30 on all sides, so the passages of adjoining tiles line up.
    for (auto [mx, my] : {std::pair{4, 4}, std::pair{5, 4}, std::pair{4, 5}, std::pair{3, 4}, std::pair{4, 3}}) {
      auto *entry = new feature_layer_entryst();
      entry->global_feature = region->id;
      entry->z_bottom = int16_t(bottom), entry->z_top = int16_t(top);
      entry->open_n_from = entry->open_s_from = entry->open_w_from = entry->open_e_from = 14;
      entry->open_n_to = entry->open_s_to = entry->open_w_to = entry->open_e_to = 30;
      entry->range_a = 60, entry->range_b = 40;
      // The seed depends on mx + my, so some tiles share one: at depth 1, tile (4, 4) gets 108
      // while (5, 4) and (4, 5) both get 109.
      entry->seed = 100 * depth + mx + my;
      own->feature_layers[mx][my].push_back(entry);
    }
  }
  w.data.chunk_index.assign(2, std::vector<chunk_index_entryst *>(2, nullptr));
  auto *chunk = new chunk_index_entryst();
  chunk->block = std::make_unique<feature_blockst>();
  w.data.chunk_index[0][0] = chunk;
  auto &list = chunk->block->squares[7][7];
  list.push_back(make_feature_init(FEATURE_CAVE));
  // The cave runs from the surface, given as -1, down to the cavern layer of depth 0.
  list.back()->top_layer_depth = -1, list.back()->bottom_layer_depth = 0;
  auto *cave = new feature_layer_entryst();
  // The cave is the first feature in its square's list, hence index 0.
  cave->local_feature = 0;
  cave->seed = 31;
  own->feature_layers[4][4].push_back(cave);
  for (auto _ : state) generate_embark_tile(world, *own, 4, 4, true, -1);
  destroy_map_event_lists(world);
}
BENCHMARK(full_build_with_river_and_caverns)->Unit(benchmark::kMillisecond);

}  // namespace
