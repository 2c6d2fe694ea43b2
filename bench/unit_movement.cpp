// The unit questions asked every tick: the membership test of the parallel
// scan, reachability by walk group, the move delay of a step, and the path
// upkeep of 500 units whose goals cannot be reached, with the heap
// allocations each makes counted.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/game_mode.h"
#include "count_allocations.h"
#include "defs/caste_body.h"
#include "defs/creature/caste_gait.h"
#include "defs/creature_flags.h"
#include "embark.h"
#include "keepstead/plotinfo.h"
#include "units/unit.h"
#include "world/path_search.h"
#include "world/walk_groups.h"

namespace {

constexpr int32_t PATH_UNITS = 500;

unitst &citizen()
{
  static unitst *u = [] {
    auto *unit = new unitst();
    gamemode = GAMEMODE_KEEPSTEAD;
    plotinfo.civ_id = 4;
    unit->civ_id = 4;
    unit->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    unit->pos = {70, 70, 0};
    return unit;
  }();
  return *u;
}

void report_allocations(benchmark::State &state, int64_t before)
{
  state.counters["allocations_per_call"] =
      benchmark::Counter((double)(allocations.load() - before) / (double)state.iterations());
}

void BM_IsPlayerCivMember(benchmark::State &state)
{
  unitst &u = citizen();
  const int64_t before = allocations.load();
  int64_t members = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&u);
    members += u.is_player_civ_member();
  }
  benchmark::DoNotOptimize(members);
  report_allocations(state, before);
}
BENCHMARK(BM_IsPlayerCivMember);

void BM_IsHiddenFromPlayer(benchmark::State &state)
{
  make_embark();
  unitst &u = citizen();
  u.civ_id = 9;  // a stranger: the test goes down to the tile
  const int64_t before = allocations.load();
  int64_t hidden = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&u);
    hidden += u.is_hidden_from_player();
  }
  u.civ_id = 4;
  benchmark::DoNotOptimize(hidden);
  report_allocations(state, before);
}
BENCHMARK(BM_IsHiddenFromPlayer);

void BM_CanReachTile(benchmark::State &state)
{
  make_embark();
  unitst &u = citizen();
  (void)get_walk_group(world, 0, 0, 0);  // labelled once, before the loop
  uint64_t seed = 88172645463325252ull;
  const int64_t before = allocations.load();
  int64_t reachable = 0;
  for (auto _ : state) {
    const uint64_t r = xorshift(seed);
    reachable += u.can_reach_tile((int16_t)(r % 144), (int16_t)((r >> 8) % 144), 0, true);
  }
  benchmark::DoNotOptimize(reachable);
  report_allocations(state, before);
}
BENCHMARK(BM_CanReachTile);

void BM_GetMoveDelay(benchmark::State &state)
{
  static caste_body_infost body;
  static caste_gaitst walk;
  if (body.gaits[CASTE_GAIT_WALK].empty()) {
    walk.speed = 900;
    walk.flags = CASTE_GAIT_FLAG_STRENGTH | CASTE_GAIT_FLAG_AGILITY | CASTE_GAIT_FLAG_LAYERS_SLOW;
    body.gaits[CASTE_GAIT_WALK].push_back(new caste_gaitst(walk));
  }
  unitst &u = citizen();
  u.body = &body;
  u.exhaustion = 2500;
  u.thirst_timer = 60000;
  const int64_t before = allocations.load();
  int64_t total = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&u);
    total += u.get_move_delay(false, true, nullptr);
  }
  u.body = nullptr;
  benchmark::DoNotOptimize(total);
  report_allocations(state, before);
}
BENCHMARK(BM_GetMoveDelay);

int64_t searches = 0;

int32_t never_found(worldst &, const path_requestst &, std::vector<int16_t> &, std::vector<int16_t> &,
                    std::vector<int16_t> &)
{
  ++searches;
  return PATH_INVALID_GOAL;
}

// One tick of 500 units whose goals cannot be reached: the status tick's
// countdown and the path upkeep, with the goal set again when dropped. The
// searches per unit per tick stay at most one and thin out with the back-off.
void BM_UpdatePath500Units(benchmark::State &state)
{
  make_embark();
  static std::vector<unitst *> units;
  if (units.empty())
    for (int32_t i = 0; i < PATH_UNITS; ++i) {
      auto *u = new unitst();
      u->id = i;
      u->pos = {(int16_t)(i % 144), (int16_t)(i / 144), 0};
      u->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
      units.push_back(u);
    }
  find_path_hook = never_found;
  searches = 0;
  for (auto _ : state) {
    for (unitst *u : units) {
      if (u->path_retry_delay > 0) --u->path_retry_delay;
      if (u->path_goal.x == -30000) u->set_path_goal(140, 140, 0, 180);
      u->update_path();
    }
  }
  find_path_hook = nullptr;
  state.counters["searches_per_unit_tick"] =
      benchmark::Counter((double)searches / (double)(state.iterations() * PATH_UNITS));
}
BENCHMARK(BM_UpdatePath500Units);

}  // namespace
