// The situation scan of 1000 units spread through a 53 x 53 box: each unit
// weighs every other one in its sight box. Serial, and the adventure pass's
// parallel phases.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "defs/d_init.h"
#include "embark.h"
#include "units/actions/adventure_pass.h"
#include "units/actions/unit_situation.h"
#include "units/unit.h"

namespace {

constexpr int32_t SCAN_UNITS = 1000;

void make_crowd()
{
  static bool made = false;
  if (made) return;
  made = true;
  make_embark();
  fill_geometry_tables(world.geometry_tables);
  uint64_t seed = 88172645463325252ull;
  for (int32_t i = 0; i < SCAN_UNITS; ++i) {
    auto *u = new unitst();
    u->id = i;
    u->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    u->caste_flags.set_flag(CASTE_RAW_FLAG_EXTRAVISION);
    u->stealth = 300;
    const uint64_t r = xorshift(seed);
    u->pos = {(int16_t)(40 + r % 53), (int16_t)(40 + (r >> 8) % 53), 0};
    u->facing_x = 10;
    world.units_active.push_back(u);
    world.units_all.push_back(u);
  }
  unitst::batch_active_units(world);
}

void BM_ScanSituationPerUnit(benchmark::State &state)
{
  make_crowd();
  gamemode = GAMEMODE_ADVENTURE;
  size_t i = 0;
  for (auto _ : state) {
    unit_situationst s;
    world.units_active[i++ % world.units_active.size()]->scan_situation(s);
    benchmark::DoNotOptimize(s.seen_count);
  }
}
BENCHMARK(BM_ScanSituationPerUnit);

// A whole adventure pass over the crowd, serial and with the scans on the
// helper threads; the decisions are the same small work in both.
void BM_AdventurePass(benchmark::State &state)
{
  make_crowd();
  gamemode = GAMEMODE_ADVENTURE;
  if (state.range(0))
    d_init.play_flags.set_flag(D_INIT_PLAY_MULTITHREADING);
  else
    d_init.play_flags.clear_flag(D_INIT_PLAY_MULTITHREADING);
  for (auto _ : state) advance_adventure_units(world);
  state.SetItemsProcessed(state.iterations() * SCAN_UNITS);
}
BENCHMARK(BM_AdventurePass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
