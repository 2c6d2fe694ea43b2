// The per-tick unit work of the action code: the action runner over 2000
// units with four queued records each (two of them waiting), the conflict
// queries with 500 conflicts in the world, and the dispatcher's common kinds.

#include <benchmark/benchmark.h>

#include <vector>

#include "defs/creature_flags.h"
#include "embark.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/conflict.h"
#include "units/actions/unit_situation.h"
#include "units/unit.h"
#include "units/unit_action.h"

namespace {

constexpr int32_t RUNNER_UNITS = 2000;
constexpr int32_t CONFLICTS = 500;

std::vector<unitst *> &runner_units()
{
  static std::vector<unitst *> units;
  if (!units.empty()) return units;
  make_embark();
  for (int32_t i = 0; i < RUNNER_UNITS; ++i) {
    auto *u = new unitst();
    u->id = i;
    u->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    u->pos = {(int16_t)(i % 144), (int16_t)(i / 144 % 144), 0};
    for (int32_t k = 0; k < 4; ++k) u->new_action()->kind = UNIT_ACTION_WORK_PAUSE;
    units.push_back(u);
  }
  return units;
}

// Two waiting records (a long pause and a long recovery) and two plain
// delays that are topped up again each tick.
void refill(unitst &u)
{
  u.actions[0]->kind = UNIT_ACTION_WORK_PAUSE;
  u.actions[0]->data.work_pause.timer = 1000000;
  u.actions[1]->kind = UNIT_ACTION_RANGED_RECOVERY;
  u.actions[1]->data.ranged_recovery.timer = 1000000;
  u.actions[2]->kind = UNIT_ACTION_REGAIN_FOOTING;
  u.actions[2]->data.regain_footing.timer = 2;
  u.actions[3]->kind = UNIT_ACTION_PARRY_RECOVERY;
  u.actions[3]->data.parry_recovery.timer = 2;
}

void BM_AdvanceActionsPerUnit(benchmark::State &state)
{
  std::vector<unitst *> &units = runner_units();
  for (unitst *u : units) refill(*u);
  for (auto _ : state) {
    for (unitst *u : units) {
      u->advance_actions();
      u->actions[2]->kind = UNIT_ACTION_REGAIN_FOOTING;
      u->actions[2]->data.regain_footing.timer = 2;
      u->actions[3]->kind = UNIT_ACTION_PARRY_RECOVERY;
      u->actions[3]->data.parry_recovery.timer = 2;
    }
  }
  state.SetItemsProcessed(state.iterations() * RUNNER_UNITS);
}
BENCHMARK(BM_AdvanceActionsPerUnit);

std::vector<unitst *> &fighters()
{
  static std::vector<unitst *> units;
  if (!units.empty()) return units;
  for (int32_t i = 0; i < 2 * CONFLICTS; ++i) {
    auto *u = new unitst();
    u->id = 100000 + i;
    u->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    units.push_back(u);
    world.units_all.push_back(u);
  }
  // Every unit sits in several conflicts, so that its list is searched.
  for (int32_t i = 0; i < CONFLICTS; ++i)
    start_conflict_between(units[size_t(i)], units[size_t((i * 7 + 1) % (2 * CONFLICTS))], 1 + i % 6);
  return units;
}

void BM_GetConflictLevel(benchmark::State &state)
{
  std::vector<unitst *> &units = fighters();
  size_t i = 0;
  int64_t total = 0;
  for (auto _ : state) {
    const unitst &a = *units[i % units.size()];
    const unitst &b = *units[(i * 7 + 1) % units.size()];
    total += get_conflict_level(a, b);
    ++i;
  }
  benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_GetConflictLevel);

void BM_IsInConflict(benchmark::State &state)
{
  std::vector<unitst *> &units = fighters();
  size_t i = 0;
  int64_t total = 0;
  for (auto _ : state) total += units[i++ % units.size()]->is_in_conflict();
  benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_IsInConflict);

void BM_DispatchWorkJobWithoutJob(benchmark::State &state)
{
  unitst &u = *runner_units()[0];
  u.actions[0]->kind = UNIT_ACTION_NONE;
  unit_behaviour_choicest choice;
  choice.kind = BEHAVIOUR_WORK_JOB;
  unit_situationst situation;
  for (auto _ : state) u.carry_out_behaviour(choice, situation);
}
BENCHMARK(BM_DispatchWorkJobWithoutJob);

}  // namespace
