// The unit store and the tile questions on the 3 x 3 embark: id lookups among
// 20,000 units, the plain standing test, a take from the unit store (with the
// heap allocations it makes counted), the size of a unit with its soul, and
// the material of a tile.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/world_raws.h"
#include "count_allocations.h"
#include "embark.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_soul.h"
#include "units/unit_store.h"
#include "world/next_ids.h"
#include "world/standing.h"
#include "world/tile_material.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

constexpr int32_t UNIT_COUNT = 20000;

// 20,000 units from the store, listed by id with gaps between the ids.
void make_units()
{
  static bool made = false;
  if (made) return;
  made = true;
  unit_pool_reserve(UNIT_COUNT + 250);
  for (int32_t i = 0; i < UNIT_COUNT; ++i) {
    unitst *u = unitst::create();
    next_unit_global_id += 2;
    (void)u;
  }
}

// Layer stone for every tile: a geology of soil over two stones.
void make_geology()
{
  static bool made = false;
  if (made) return;
  made = true;
  for (int i = 0; i < 3; ++i) world.raws.inorganics.inorganics.push_back(new inorganic_rawst());
  world.raws.inorganics.inorganics[0]->flags.set_flag(INORGANIC_SOIL);
  world.world_data = new world_datast();
  world.world_data->allocate(1, 1);
  auto *geo = new world_geo_biomest();
  for (int32_t material : {0, 1, 2}) {
    auto *layer = new world_geo_layerst();
    layer->material = material;
    geo->layers.push_back(layer);
  }
  world.world_data->geo_biomes.push_back(geo);
}

void BM_FindUnitById(benchmark::State &state)
{
  make_units();
  uint64_t seed = 88172645463325252ull;
  int64_t found = 0;
  for (auto _ : state) {
    const int32_t id = (int32_t)(xorshift(seed) % (uint64_t)(3 * UNIT_COUNT));
    found += find_unit_by_id(world.units_all, id) != nullptr;
  }
  benchmark::DoNotOptimize(found);
  state.counters["units"] = (double)world.units_all.size();
}
BENCHMARK(BM_FindUnitById);

void BM_FindUnitByIdWithHint(benchmark::State &state)
{
  make_units();
  uint64_t seed = 88172645463325252ull;
  int32_t hint = -1;
  int64_t found = 0;
  for (auto _ : state) {
    const int32_t id = (int32_t)(xorshift(seed) % (uint64_t)(3 * UNIT_COUNT));
    found += find_unit_by_id_hint(world.units_all, id, hint) != nullptr;
  }
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_FindUnitByIdWithHint);

void BM_CanStandAtWithoutMover(benchmark::State &state)
{
  make_embark();
  uint64_t seed = 88172645463325252ull;
  int64_t standable = 0;
  for (auto _ : state) {
    const uint64_t r = xorshift(seed);
    const int16_t x = (int16_t)(r % 144), y = (int16_t)((r >> 8) % 144), z = (int16_t)((r >> 16) % 40);
    standable += can_stand_at(world, x, y, z, false, 0);
  }
  benchmark::DoNotOptimize(standable);
}
BENCHMARK(BM_CanStandAtWithoutMover);

// A take that reuses a released slot: the old unit is destroyed and a new one
// built in its place.
void BM_UnitStoreTake(benchmark::State &state)
{
  make_units();
  unitst *u = unitst::create();
  int64_t allocations_in_takes = 0;
  for (auto _ : state) {
    const uint64_t slot = u->pool_slot;
    u->leave_world_lists();
    unit_pool_release_slot(slot);
    const int64_t before = allocations.load(std::memory_order_relaxed);
    u = unit_pool_take_slot();
    allocations_in_takes += allocations.load(std::memory_order_relaxed) - before;
    benchmark::DoNotOptimize(u);
  }
  state.counters["allocations_per_take"] =
      benchmark::Counter((double)allocations_in_takes / (double)state.iterations());
  state.counters["unit_and_soul_bytes"] = (double)(sizeof(unitst) + sizeof(unit_soulst));
}
BENCHMARK(BM_UnitStoreTake);

void BM_GetTileMaterial(benchmark::State &state)
{
  make_embark();
  make_geology();
  uint64_t seed = 88172645463325252ull;
  int64_t sum = 0;
  for (auto _ : state) {
    const uint64_t r = xorshift(seed);
    const int16_t x = (int16_t)(r % 144), y = (int16_t)((r >> 8) % 144), z = (int16_t)((r >> 16) % 40);
    int16_t item_type, item_subtype, mat_type, mat_state;
    int32_t mat_index;
    get_tile_material(world, x, y, z, item_type, item_subtype, mat_type, mat_index, mat_state);
    sum += mat_index;
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_GetTileMaterial);

}  // namespace
