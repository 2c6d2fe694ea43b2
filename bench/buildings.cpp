// Buildings in bulk: finding one by id among 10,000 buildings made for play.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "world/world.h"

namespace {

constexpr int32_t BUILDING_COUNT = 10000;

void BM_FindBuilding(benchmark::State &state)
{
  for (int32_t i = 0; i < BUILDING_COUNT; ++i) building_handlerst_create_building((int16_t)(i % BUILDING_TYPE_COUNT));
  const int32_t first = world.building_handler.all.front()->id;
  int32_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(find_building(first + (n * 7919) % BUILDING_COUNT));
    ++n;
  }
  world.building_handler.clear();
}
BENCHMARK(BM_FindBuilding);

}  // namespace
