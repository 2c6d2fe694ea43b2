// The unit life-event questions with a cost bound: the movement capability
// flags every step asks for, and the scan for the witnesses of a death among
// 500 units on the embark floor.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "embark.h"
#include "units/unit.h"
#include "units/unit_death_witnesses.h"

namespace {

constexpr int32_t CROWD = 500;

std::vector<std::unique_ptr<unitst>> &crowd()
{
  static std::vector<std::unique_ptr<unitst>> units = [] {
    make_embark();
    gamemode = GAMEMODE_KEEPSTEAD;
    std::vector<std::unique_ptr<unitst>> made;
    for (int32_t i = 0; i < CROWD; ++i) {
      auto u = std::make_unique<unitst>();
      u->id = i;
      u->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
      u->caste_flags.set_flag(CASTE_RAW_FLAG_EXTRAVISION);
      u->pos = {(int16_t)(8 + (i * 7) % 128), (int16_t)(8 + (i * 13) % 128), 0};
      world.units_active.push_back(u.get());
      made.push_back(std::move(u));
    }
    return made;
  }();
  return units;
}

void BM_GetMovementFlags(benchmark::State &state)
{
  unitst &u = *crowd()[17];
  uint32_t sum = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&u);
    sum += u.get_movement_flags(true, false);
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_GetMovementFlags);

void BM_DeathWitnessScan500Units(benchmark::State &state)
{
  unitst &victim = *crowd()[0];
  size_t seen = 0;
  for (auto _ : state) seen += find_death_witnesses(victim, victim.pos.x, victim.pos.y, victim.pos.z).size();
  benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_DeathWitnessScan500Units)->Unit(benchmark::kMicrosecond);

}  // namespace
