// The keepstead's unit update on the 3 x 3 embark: one tick of 2,000 idle
// citizens in the serial and the staged form, and one behaviour choice of an
// idle citizen, with the heap allocations of each loop counted (the update's
// lists keep their capacity, so a tick allocates nothing once they have
// grown).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/game_mode.h"
#include "count_allocations.h"
#include "defs/creature_flags.h"
#include "embark.h"
#include "keepstead/plotinfo.h"
#include "units/actions/unit_situation.h"
#include "units/unit.h"
#include "units/pet_owner_index.h"
#include "units/unit_behaviour.h"
#include "units/unit_soul.h"
#include "world/map_block.h"

namespace {

constexpr int16_t FLOOR_Z = 20;
constexpr int16_t FLOOR_X0 = 20, FLOOR_Y0 = 20;
constexpr int32_t FLOOR_W = 100, FLOOR_H = 20;  // one citizen a tile: 2,000
constexpr int32_t PLAYER_CIV = 1;

std::vector<std::unique_ptr<unitst>> &citizens()
{
  static std::vector<std::unique_ptr<unitst>> list;
  return list;
}

// A floor of 100 x 20 tiles on level 20 with one idle citizen on each tile.
void make_citizens()
{
  make_embark();
  fill_geometry_tables(world.geometry_tables);
  gamemode = GAMEMODE_KEEPSTEAD;
  plotinfo.civ_id = PLAYER_CIV;
  if (!citizens().empty()) return;
  for (int16_t x = FLOOR_X0; x < FLOOR_X0 + FLOOR_W; ++x)
    for (int16_t y = FLOOR_Y0; y < FLOOR_Y0 + FLOOR_H; ++y) map_set_tiletype(world, x, y, FLOOR_Z, TILETYPE_LAYER_FLOOR_1);
  world.walk_groups_dirty = true;
  int32_t id = 1;
  for (int16_t x = FLOOR_X0; x < FLOOR_X0 + FLOOR_W; ++x)
    for (int16_t y = FLOOR_Y0; y < FLOOR_Y0 + FLOOR_H; ++y) {
      auto u = std::make_unique<unitst>();
      u->id = id++;
      u->civ_id = PLAYER_CIV;
      u->pos = {x, y, FLOOR_Z};
      u->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
      u->flags2 |= UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
      u->create_soul();
      citizens().push_back(std::move(u));
    }
}

void list_citizens()
{
  world.units_active.clear();
  for (auto &u : citizens()) world.units_active.push_back(u.get());
}

void report_allocations(benchmark::State &state, int64_t before)
{
  state.counters["allocations_per_iteration"] =
      benchmark::Counter((double)(allocations.load() - before) / (double)state.iterations());
}

void update_tick(benchmark::State &state, bool staged)
{
  make_citizens();
  list_citizens();
  // The first ticks grow the update and scan-slot lists.
  for (int i = 0; i < 3; ++i) update_units(staged);
  const int64_t before = allocations.load();
  for (auto _ : state) update_units(staged);
  report_allocations(state, before);
  state.counters["units"] = (double)world.units_active.size();
  world.units_active.clear();
}

void BM_UpdateUnitsSerial(benchmark::State &state) { update_tick(state, false); }
BENCHMARK(BM_UpdateUnitsSerial)->Unit(benchmark::kMillisecond);

void BM_UpdateUnitsStaged(benchmark::State &state) { update_tick(state, true); }
BENCHMARK(BM_UpdateUnitsStaged)->Unit(benchmark::kMillisecond);

void BM_ChooseBehaviourIdleCitizen(benchmark::State &state)
{
  make_citizens();
  list_citizens();
  unitst &u = *citizens().front();
  unit_situationst situation;
  // A choice is made within a unit update, which holds the owned-units index.
  const pet_owner_holdst owned_units;
  const int64_t before = allocations.load();
  for (auto _ : state) {
    unit_behaviour_choicest choice;
    u.choose_behaviour(choice, situation);
    benchmark::DoNotOptimize(choice.kind);
  }
  report_allocations(state, before);
  world.units_active.clear();
}
BENCHMARK(BM_ChooseBehaviourIdleCitizen);

}  // namespace
