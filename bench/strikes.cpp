// One blow settled from start to end: two units side by side on the embark,
// a prepared plain strike, the defender's dodge weighed, and the wound code
// stood in for by a service that only reports a wound-free hit.

#include <benchmark/benchmark.h>

#include "defs/creature_flags.h"
#include "embark.h"
#include "units/combat/strike_record.h"
#include "units/combat/strike_resolution.h"
#include "units/unit.h"
#include "units/unit_action.h"

namespace {

unit_woundst *no_wound(unitst &, int16_t, strike_infost &, unitst *, uint32_t &outcome, int32_t &, int32_t &,
                       int32_t, int32_t &, int32_t)
{
  outcome = STRIKE_OUTCOME_PASSED_THROUGH;
  return nullptr;
}

unitst &make_fighter(int32_t id, int16_t x)
{
  auto *u = new unitst();
  u->id = id;
  u->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
  u->pos = {x, 30, 0};
  world.units_all.push_back(u);
  return *u;
}

void BM_ResolveStrike(benchmark::State &state)
{
  make_embark();
  set_strike_wound_service(no_wound);
  static unitst &attacker = make_fighter(1, 30);
  static unitst &defender = make_fighter(2, 31);
  unit_actionst *action = attacker.new_action();
  action->kind = UNIT_ACTION_ATTACK;
  for (auto _ : state) {
    action->data.attack = {};
    action->data.attack.target_unit_id = defender.id;
    action->data.attack.wrestle_move = -1;
    action->data.attack.weapon_item_id = -1;
    action->data.attack.target_body_part = 0;
    action->data.attack.attack_index = -1;
    action->data.attack.velocity = 1000;
    action->data.attack.hit_roll = 5000;  // beyond any dodge: the blow lands
    action->data.attack.accuracy_level = 2;
    defender.seen_unit_count = 0;
    resolve_strike(&attacker, &defender, nullptr, action);
    benchmark::DoNotOptimize(combat_events.count);
  }
  set_strike_wound_service(nullptr);
}
BENCHMARK(BM_ResolveStrike)->Unit(benchmark::kMicrosecond);

}  // namespace
