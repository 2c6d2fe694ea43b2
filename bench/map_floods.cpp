// The map floods on a 4 x 4 embark (192 x 192 tiles, 150 levels): the wagon
// flood from the map edge, the short-path flood and the reveal from the
// surface, each with the heap allocations its calls make counted.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>

#include "count_allocations.h"
#include "embark.h"
#include "world/environment.h"
#include "world/map_floods.h"

namespace {

constexpr int32_t FLOOD_EMBARK_BLOCKS = 12;

void BM_WagonEdgeAccess(benchmark::State &state)
{
  make_embark(FLOOD_EMBARK_BLOCKS);
  evaluate_wagon_edge_access(world);  // the flood queue and walk groups settle first
  const int64_t before = allocations.load();
  for (auto _ : state) evaluate_wagon_edge_access(world);
  state.counters["allocations_per_call"] =
      benchmark::Counter(double(allocations.load() - before) / double(state.iterations()));
}
BENCHMARK(BM_WagonEdgeAccess)->Unit(benchmark::kMillisecond);

// A short-path field around a new origin each time (a recent origin is not
// flooded again); the origin list is full before the count starts.
void BM_ShortPathingFlood(benchmark::State &state)
{
  make_embark(FLOOD_EMBARK_BLOCKS);
  uint64_t seed = 99;
  auto origin = [&] {
    return std::pair<int16_t, int16_t>{int16_t(xorshift(seed) % 192), int16_t(xorshift(seed) % 192)};
  };
  for (int32_t i = 0; i < 1100; ++i) {
    auto [x, y] = origin();
    short_pathing_flood(world, x, y, 30);
  }
  const int64_t before = allocations.load();
  for (auto _ : state) {
    auto [x, y] = origin();
    short_pathing_flood(world, x, y, 30);
  }
  state.counters["allocations_per_call"] =
      benchmark::Counter(double(allocations.load() - before) / double(state.iterations()));
}
BENCHMARK(BM_ShortPathingFlood)->Unit(benchmark::kMillisecond);

// The whole map's hidden marks worked out again, and the flood from the
// border of what is seen.
void BM_RevealFromSurface(benchmark::State &state)
{
  make_embark(FLOOD_EMBARK_BLOCKS);
  reveal_from_surface(world);
  const int64_t before = allocations.load();
  for (auto _ : state) reveal_from_surface(world);
  state.counters["allocations_per_call"] =
      benchmark::Counter(double(allocations.load() - before) / double(state.iterations()));
}
BENCHMARK(BM_RevealFromSurface)->Unit(benchmark::kMillisecond);

}  // namespace
