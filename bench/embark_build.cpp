// Building embark tiles of a 17 x 17 world: the owner and surface grids of
// one tile (counting heap allocations), a band build of one missing level and
// a full build of a land tile.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <tuple>
#include <vector>

#include "count_allocations.h"
#include "core/random.h"
#include "world/map_access.h"
#include "world/world.h"
#include "world/map_event_lists.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/local_map/embark_tile.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

namespace {

struct bench_worldst {
  world_datast data;
  bench_worldst()
  {
    data.allocate(17, 17);
    for (int32_t x = 0; x < 17; ++x)
      for (int32_t y = 0; y < 17; ++y) {
        int16_t *v = data.square(x, y).values;
        v[WORLD_SQUARE_ELEVATION] = int16_t(110 + (x * 3 + y * 2) % 30);
        v[WORLD_SQUARE_RAINFALL] = 50;
        v[WORLD_SQUARE_TEMPERATURE] = 40;
      }
    data.build_regions();
    push_random_seed(3);
    data.edge_seeds.make(17, 17);
    pop_random_generator();
    world.world_data = &data;
    world.region_x = 7 * 16, world.region_y = 7 * 16, world.region_z = 20;
    allocate_map_index(world, 9, 9, 150);
    for (int32_t x = 6; x <= 9; ++x)
      for (int32_t y = 6; y <= 9; ++y) get_region_details(data, x, y, true, true);
  }
  ~bench_worldst()
  {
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
  survey_neighbourhood(build);
  push_random_seed(uint32_t(request.seed));
  const int64_t before = allocations.load();
  for (auto _ : state) build_owner_and_surface_grids(build);
  state.counters["allocations"] = double(allocations.load() - before);
  pop_random_generator();
}
BENCHMARK(owner_and_surface_grids);

void band_build(benchmark::State &state)
{
  bench_worldst w;
  const region_detailsst *own = find_region_details(w.data, 7, 7);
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
  for (auto [depth, bottom, top] : {std::tuple{1, 70, 80}, std::tuple{3, 40, 50}}) {
    auto *region = new world_underground_regionst();
    region->id = int32_t(w.data.underground_regions.size());
    region->depth = int16_t(depth);
    region->feature_init = make_feature_init(FEATURE_SUBTERRANEAN_FROM_LAYER);
    w.data.underground_regions.push_back(region);
    auto *entry = new feature_layer_entryst();
    entry->global_feature = region->id;
    entry->z_bottom = int16_t(bottom), entry->z_top = int16_t(top);
    entries.push_back(entry);
  }
  w.data.chunk_index.assign(2, std::vector<chunk_index_entryst *>(2, nullptr));
  auto *chunk = new chunk_index_entryst();
  chunk->feature_cells = std::make_unique<std::array<std::array<chunk_index_entryst::feature_listst, 16>, 16>>();
  w.data.chunk_index[0][0] = chunk;
  for (int16_t kind : {int16_t(FEATURE_DEEP_SPECIAL_TUBE), int16_t(FEATURE_DEEP_SURFACE_PORTAL)}) {
    auto &list = (*chunk->feature_cells)[7][7];
    list.push_back(make_feature_init(kind));
    list.back()->top_layer_depth = 1, list.back()->bottom_layer_depth = 3;
    auto *entry = new feature_layer_entryst();
    entry->local_feature = int16_t(list.size() - 1);
    entry->seed = 11 + kind;
    entries.push_back(entry);
  }
  for (auto _ : state) generate_embark_tile(world, *own, 4, 4, true, -1);
  destroy_map_event_lists(world);
}
BENCHMARK(full_build_with_deep_features)->Unit(benchmark::kMillisecond);

}  // namespace
