// The body temperature step of settled warm-blooded units: 2000 units of 20
// parts each, at their body heat in surroundings of the same warmth, one
// full exchange per world step.

#include <benchmark/benchmark.h>

#include <vector>

#include "defs/caste_body.h"
#include "defs/creature_raw.h"
#include "defs/d_init.h"
#include "defs/world_raws.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// Times rounds in which 2,000 units exchange heat with surroundings at the temperature they were
// filled with. They share one creature, one caste and one body, built on the first run and kept
// for the whole process.
constexpr int32_t UNITS = 2000;
constexpr int32_t PARTS = 20;
constexpr uint16_t BODY_HEAT = 10067;

// Do not copy or move it once built: the units point at its body member.
struct settled_units {
  caste_body_infost body;
  std::vector<unitst *> units;

  settled_units()
  {
    d_init.play_flags.set_flag(D_INIT_PLAY_TEMPERATURE);
    auto *creature = new creature_rawst();
    auto *caste = new caste_rawst();
    caste->homeotherm = BODY_HEAT;
    creature->caste.push_back(caste);
    // Read before the push, so it is the index the new creature will get.
    const int32_t race = (int32_t)world.raws.creatures.creatures.size();
    world.raws.creatures.creatures.push_back(creature);
    for (int32_t p = 0; p < PARTS; ++p) {
      auto *part = new caste_body_partst();
      // The parts form a binary tree: part 0 is the root, parts 1 and 2 hang from 0, and part 19
      // from 9.
      part->parent = (int16_t)(p == 0 ? -1 : (p - 1) / 2);
      part->spec_heat_total = 3000;
      part->insulation_base = 100;
      body.body_parts.push_back(part);
    }
    for (int32_t i = 0; i < UNITS; ++i) {
      auto *u = new unitst();
      u->id = i;
      u->race = race;
      u->caste = 0;
      u->body = &body;
      u->body_part_status.assign(PARTS, 0);
      u->fill_body_temperatures(BODY_HEAT, true, false, false);
      units.push_back(u);
    }
  }
};

void BM_SettledBodyTemperatureStep(benchmark::State &state)
{
  static settled_units set;
  for (auto _ : state) {
    // Raised once per round, so all units in a round see the same stamp.
    ++world.tick_stamp_counter;
    for (unitst *u : set.units) u->update_body_temperature(BODY_HEAT, true, 1);
  }
  state.SetItemsProcessed(state.iterations() * UNITS);
}
BENCHMARK(BM_SettledBodyTemperatureStep);

}  // namespace
