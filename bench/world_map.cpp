// The local map's hot paths on a 3 x 3 embark (144 x 144 tiles) of 150
// levels: random bounds-checked tile lookups, waking a 144 x 144 x 20 lake
// (one flood over 414,720 water tiles), and the temperature pass over a map
// whose blocks have all settled.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "defs/d_init.h"
#include "world/environment.h"
#include "world/flood.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/tiletype.h"
#include "world/world.h"
#include "embark.h"

namespace {

void BM_RandomTileLookups(benchmark::State &state)
{
  make_embark();
  uint64_t seed = 88172645463325252ull;
  uint64_t sum = 0;
  for (auto _ : state) {
    uint64_t r = xorshift(seed);
    // Coordinates a little past every edge, so the bounds tests do work.
    int16_t x = (int16_t)((int32_t)(r & 255) - 56);
    int16_t y = (int16_t)((int32_t)((r >> 8) & 255) - 56);
    int16_t z = (int16_t)((int32_t)((r >> 16) & 255) - 53);
    sum += world.get_tiletype(x, y, z);
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomTileLookups);

void BM_WakeLake(benchmark::State &state)
{
  make_embark();
  map_blockst *corner = world.get_map_block(0, 0, EMBARK_LAKE_DEPTH - 1);
  for (auto _ : state) {
    int32_t half = corner->wake_liquid_body(0, 0);
    benchmark::DoNotOptimize(half);
  }
  state.SetItemsProcessed(state.iterations() * EMBARK_BLOCKS * 16 * EMBARK_BLOCKS * 16 * EMBARK_LAKE_DEPTH);
}
BENCHMARK(BM_WakeLake)->Unit(benchmark::kMillisecond);

void BM_TemperaturePassOnASettledMap(benchmark::State &state)
{
  make_embark();
  d_init.play_flags.resize(24);
  d_init.play_flags.set_flag(D_INIT_PLAY_TEMPERATURE);
  for (auto _ : state) run_temperature_step(world);
  state.SetItemsProcessed(state.iterations() * (int64_t)world.map_blocks.size());
}
BENCHMARK(BM_TemperaturePassOnASettledMap)->Unit(benchmark::kMicrosecond);

// One block's step once nothing changes any more (the step that lets it go).
void BM_SettledBlockStep(benchmark::State &state)
{
  make_embark();
  map_blockst *b = world.get_map_block(64, 64, 100);
  for (auto _ : state) {
    b->flags |= BLOCK_TEMPERATURES_PENDING;
    b->update_temperatures();
  }
}
BENCHMARK(BM_SettledBlockStep)->Unit(benchmark::kMicrosecond);

}  // namespace
