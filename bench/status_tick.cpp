// The unit's own tick: the status tick of 2000 healthy units and of units
// with five bleeding wounds each, the hazards of a plain tile, and the
// per-tick emotion pass over 30 emotions, the effect-state rebuild of a
// unit without wounds, and the hostility rules over 200 seen units.

#include <benchmark/benchmark.h>

#include <vector>

#include "defs/creature_flags.h"
#include "core/game_mode.h"
#include "embark.h"
#include "units/actions/unit_situation.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_hostility.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

constexpr int32_t UNITS = 2000;

std::vector<unitst *> make_units(int32_t first_id, int32_t wounds)
{
  make_embark();
  std::vector<unitst *> units;
  for (int32_t i = 0; i < UNITS; ++i) {
    auto *u = new unitst();
    u->id = first_id + i;
    u->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    u->pos = {(int16_t)(i % 144), (int16_t)(i / 144 % 144), 0};
    u->blood = u->blood_max = 5000;
    for (int32_t w = 0; w < wounds; ++w) {
      unit_woundst &wound = *u->add_wound();
      wound.parts.push_back(new unit_wound_partst());
      wound.parts.back()->body_part = 0;
      wound.parts.back()->bleeding = 30;
    }
    world.units_active.push_back(u);
    units.push_back(u);
  }
  return units;
}

void BM_StatusTickHealthy(benchmark::State &state)
{
  static std::vector<unitst *> units = make_units(0, 0);
  precise_phase = 1;  // not a whole-tick boundary: the everyday path
  for (auto _ : state)
    for (unitst *u : units) benchmark::DoNotOptimize(u->status_tick());
  state.SetItemsProcessed(state.iterations() * UNITS);
}
BENCHMARK(BM_StatusTickHealthy);

void BM_StatusTickFiveBleedingWounds(benchmark::State &state)
{
  static std::vector<unitst *> units = make_units(100000, 5);
  precise_phase = 1;
  for (auto _ : state) {
    for (unitst *u : units) {
      for (unit_woundst *w : u->wounds) w->parts[0]->bleeding = 30;
      benchmark::DoNotOptimize(u->status_tick());
    }
  }
  state.SetItemsProcessed(state.iterations() * UNITS);
}
BENCHMARK(BM_StatusTickFiveBleedingWounds);

void BM_TileHazardsPlainTile(benchmark::State &state)
{
  static std::vector<unitst *> units = make_units(200000, 0);
  for (auto _ : state)
    for (unitst *u : units) benchmark::DoNotOptimize(u->check_tile_hazards());
  state.SetItemsProcessed(state.iterations() * UNITS);
}
BENCHMARK(BM_TileHazardsPlainTile);

void BM_ApplyWoundEffectsNoWounds(benchmark::State &state)
{
  static std::vector<unitst *> units = make_units(400000, 0);
  for (auto _ : state)
    for (unitst *u : units) u->apply_wound_effects(false, false);
  state.SetItemsProcessed(state.iterations() * UNITS);
}
BENCHMARK(BM_ApplyWoundEffectsNoWounds);

void BM_EmotionPassThirtyEmotions(benchmark::State &state)
{
  static std::vector<unitst *> units = [] {
    std::vector<unitst *> list = make_units(300000, 0);
    for (unitst *u : list) {
      u->souls.push_back(new unit_soulst());
      u->current_soul = u->souls.back();
      for (int32_t k = 0; k < 30; ++k) {
        emotion_entryst &e = u->current_soul->personality.add_emotion(30 + k, -1, 0, false);
        e.emotion = 11;
        e.strength = e.magnitude = 50;
      }
    }
    return list;
  }();
  precise_phase = 1;
  unit_situationst situation{};
  for (auto _ : state)
    for (unitst *u : units) u->advance_emotional_state(situation);
  state.SetItemsProcessed(state.iterations() * UNITS);
}
BENCHMARK(BM_EmotionPassThirtyEmotions);

// A stranger to the keepstead that sees 200 others it has no quarrel with:
// every rule walks the seen units and none starts a fight.
void BM_HostilityTwoHundredSeen(benchmark::State &state)
{
  static std::vector<unitst *> units = make_units(600000, 0);
  gamemode = GAMEMODE_KEEPSTEAD;
  unit_situationst situation{};
  for (int32_t i = 0; i < SITUATION_MAX_SEEN; ++i) situation.seen_units[i] = units[size_t(i) + 1];
  situation.seen_count = SITUATION_MAX_SEEN;
  for (auto _ : state)
    for (int32_t i = 0; i < 100; ++i) turn_on_seen_units_alone(*units[0], situation);
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_HostilityTwoHundredSeen);

}  // namespace
