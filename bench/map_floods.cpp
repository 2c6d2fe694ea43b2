// The map floods on a 4 x 4 embark (192 x 192 tiles, 150 levels): the wagon
// flood from the map edge and the reveal from the surface, each with the
// heap allocations its calls make counted.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "count_allocations.h"
#include "embark.h"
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
