// Moving the load window when it has not moved: the keepstead's periodic
// update over a 3 x 3 area of mid-level tiles whose blocks are all built,
// which must stay cheap since it runs every 2000 ticks.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/random.h"
#include "world/loaded_area.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/support_columns.h"
#include "world/world.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

void make_loaded_world()
{
  static bool made = false;
  if (made) return;
  made = true;
  auto *data = new world_datast();
  world.world_data = data;
  data->allocate(4, 4);
  for (int32_t x = 0; x < 4; ++x)
    for (int32_t y = 0; y < 4; ++y) {
      int16_t *v = data->square(x, y).values;
      v[WORLD_SQUARE_ELEVATION] = 110;
      v[WORLD_SQUARE_RAINFALL] = 50;
      v[WORLD_SQUARE_TEMPERATURE] = 40;
    }
  data->build_regions();
  push_random_seed(11);
  data->edge_seeds.make(4, 4);
  pop_random_generator();
  data->loaded_region_x = data->loaded_region_y = 2;
  data->loaded_region_mid_x = data->loaded_region_mid_y = 5;
  world.region_x = world.region_y = world.region_z = -1;
  // Plain open blocks stand in for the generated ground: the benchmark
  // measures the window's bookkeeping, not the generator.
  loaded_area_services().materialize_mid_tile = [](worldst &w, region_detailsst &details, int32_t mx, int32_t my) {
    const int32_t x0 = (details.pos_x * 16 + mx - w.region_x) * 48, y0 = (details.pos_y * 16 + my - w.region_y) * 48;
    for (int32_t bx = x0; bx < x0 + 48; bx += 16)
      for (int32_t by = y0; by < y0 + 48; by += 16) {
        auto *column = new map_block_columnst();
        column->map_pos_x = int16_t(bx);
        column->map_pos_y = int16_t(by);
        w.column_index[(size_t)(bx / 16) * w.block_count_y + by / 16] = column;
        w.block_columns.push_back(column);
        for (int32_t z = 0; z < w.map_size_z; ++z) ensure_map_block(w, int16_t(bx), int16_t(by), int16_t(z));
      }
  };
  update_loaded_area(world, nullptr, false);
}

void BM_LoadedAreaUnchanged(benchmark::State &state)
{
  make_loaded_world();
  for (auto _ : state) update_loaded_area(world, nullptr, false);
  state.counters["blocks"] = double(world.map_blocks.size());
}
BENCHMARK(BM_LoadedAreaUnchanged)->Unit(benchmark::kMillisecond);

}  // namespace
