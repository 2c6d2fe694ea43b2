// Building embark tiles of a 17 x 17 world: the owner and surface grids of
// one tile (counting heap allocations), a band build of one missing level and
// a full build of a land tile.
#include <benchmark/benchmark.h>

#include "count_allocations.h"
#include "core/random.h"
#include "world/map_access.h"
#include "world/world.h"
#include "world/map_event_lists.h"
#include "worldgen/local_map/deep_features.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/local_map/embark_tile.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"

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
  embark_buildst build{world, w.data, request, 12, {}, {}, {}, {}};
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

// A full build with a deep special tube and a deep surface portal carved
// through the tile's lower levels.
void full_build_with_deep_features(benchmark::State &state)
{
  bench_worldst w;
  const region_detailsst *own = find_region_details(w.data, 7, 7);
  deep_feature_sitest site;
  site.x0 = 4 * 48, site.y0 = 4 * 48, site.z_origin = world.region_z;
  site.box = {site.x0, site.x0 + 47, site.y0, site.y0 + 47, 0, 149};
  site.local_feature = 0;
  tube_layersst tube;
  tube.upper = 1, tube.lower = 3;
  tube.z_top[1] = 80, tube.z_bottom[1] = 70, tube.z_top[3] = 40;
  const portal_layersst portal{90, 80, 79, 60};
  for (auto _ : state) {
    generate_embark_tile(world, *own, 4, 4, true, -1);
    push_random_seed(11);
    carve_deep_special_tube(world, site, tube);
    carve_deep_surface_portal(world, site, portal);
    pop_random_generator();
  }
  destroy_map_event_lists(world);
}
BENCHMARK(full_build_with_deep_features)->Unit(benchmark::kMillisecond);

}  // namespace
