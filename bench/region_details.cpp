// Region details of a 17 x 17 world: a cached lookup through the map, the
// generation of one square with both flags, and a random monotone path of 91
// cells.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/random.h"
#include "worldgen/local_map/course_routines.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"

namespace {

void make_world(world_datast &data)
{
  data.allocate(17, 17);
  for (int32_t x = 0; x < 17; ++x)
    for (int32_t y = 0; y < 17; ++y) {
      int16_t *v = data.square(x, y).values;
      // Elevations run from 90 to 169; square (8, 3) gets 90 + 71 = 161, and (8, 8) gets 90 + 96 %
      // 80 = 106.
      v[WORLD_SQUARE_ELEVATION] = int16_t(90 + (x * 7 + y * 5) % 80);
      v[WORLD_SQUARE_RAINFALL] = 50;
      v[WORLD_SQUARE_TEMPERATURE] = 40;
    }
  data.build_regions();
  push_random_seed(1);
  data.edge_seeds.make(17, 17);
  pop_random_generator();
  data.rebuild_square_index(false);
}

void cached_lookup(benchmark::State &state)
{
  world_datast data;
  make_world(data);
  // Makes the details of the whole row first, so the timed lookup of square 8 has 16 others beside
  // it.
  for (int32_t x = 0; x < 17; ++x) get_region_details(data, x, 3, true, true);
  get_region_details(data, 8, 3, true, true);
  for (auto _ : state) benchmark::DoNotOptimize(get_region_details(data, 8, 3, true, true));
}
BENCHMARK(cached_lookup);

void generate_square(benchmark::State &state)
{
  world_datast data;
  make_world(data);
  for (auto _ : state) {
    region_detailsst *r = get_region_details(data, 8, 8, true, true);
    benchmark::DoNotOptimize(r);
    // Emptying the list makes the next pass generate the square again instead of finding it. The
    // pointer in r is still held for the deletion, and both steps count in the measured time.
    data.region_details.clear();
    delete_region_details(&data, r);
  }
}
BENCHMARK(generate_square);

void monotone_path(benchmark::State &state)
{
  std::vector<int16_t> xs, ys;
  // Room for 128 covers the 91 cells, so refilling the cleared vectors needs no allocation.
  xs.reserve(128), ys.reserve(128);
  push_random_seed(2);
  for (auto _ : state) {
    xs.clear(), ys.clear();
    // From 1 to 46 and from 46 to 1 is 45 steps each way: 90 steps, 91 cells with the start.
    random_monotone_path(nullptr, xs, ys, 1, 46, 46, 1);
    benchmark::DoNotOptimize(xs.data());
  }
  pop_random_generator();
}
BENCHMARK(monotone_path);

}  // namespace
