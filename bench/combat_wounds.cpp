// Combat and syndrome hot paths, each with the heap allocations its loop
// makes: the skill roll of a unit with a soul, ten skills and a record of the
// item it uses (none once the skill entries exist); one step of a ten-effect
// syndrome with four targets per effect; and the choice of creature targets
// among 2,000 active units (the kept list lives on the stack).

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "count_allocations.h"
#include "defs/caste_body.h"
#include "defs/creature/can_do_interaction.h"
#include "defs/creature_raw.h"
#include "defs/interaction/interaction_target.h"
#include "defs/interaction_raw.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "objects/item.h"
#include "units/creature_interaction_effect.h"
#include "units/creature_interaction_effect_kinds.h"
#include "units/syndromes/interaction_usage.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

struct roll_itemst final : itemst {
  int16_t get_type() const override { return ITEM_TYPE_WEAPON; }
  void get_display_name(std::string &out, uint8_t) const override { out += "axe"; }
};

void BM_SkillRollWithSoulSkillsAndItemRecord(benchmark::State &state)
{
  gamemode = GAMEMODE_KEEPSTEAD;
  unitst unit;
  unit_soulst soul{true};
  unit.current_soul = &soul;
  for (int16_t skill = 0; skill < 10; ++skill) {
    auto *record = new unit_skill();
    record->skill = skill;
    record->rating = 5 + skill;
    unit_soulst::add_skill_record(record, soul.skills);
  }
  roll_itemst axe;
  axe.id = 40;
  unit.item_use_tally.push_back(new unit_item_use_tallyst{40, 1209600, 0, 3050});
  const int64_t before = allocations.load();
  for (auto _ : state)
    benchmark::DoNotOptimize(unit.compute_skill_roll(8, 31, 15, 10, 10, &axe, nullptr, 0, 3, -1));
  state.counters["allocations"] = double(allocations.load() - before);
  unit.current_soul = nullptr;
}
BENCHMARK(BM_SkillRollWithSoulSkillsAndItemRecord);

// A creature of four parts of one layer each, in the world's creature list
// while a benchmark runs; `body` is its caste's body.
struct four_part_creaturest {
  int32_t race = -1;
  caste_body_infost *body = nullptr;

  four_part_creaturest()
  {
    auto *creature = new creature_rawst();
    auto *caste = new caste_rawst();
    creature->caste.push_back(caste);
    body = &caste->body_info;
    for (int i = 0; i < 4; ++i) {
      auto *part = new caste_body_partst();
      part->token = "PART" + std::to_string(i);
      part->category = "LIMB";
      auto *layer = new caste_tissue_layerst();
      layer->tissue_id = "SKIN";
      layer->pain_receptors = 5;
      layer->vascular = 1;
      layer->global_index = i;
      part->layers.push_back(layer);
      body->body_parts.push_back(part);
    }
    race = static_cast<int32_t>(world.raws.creatures.creatures.size());
    world.raws.creatures.creatures.push_back(creature);
  }
  ~four_part_creaturest()
  {
    auto &list = world.raws.creatures.creatures;
    delete list[static_cast<size_t>(race)];
    list.erase(list.begin() + race);
  }
  four_part_creaturest(const four_part_creaturest &) = delete;
  four_part_creaturest &operator=(const four_part_creaturest &) = delete;
};

// One step of a resistable syndrome of ten pain effects, each on four parts
// (so forty processings a step, the resistance worked out once).
void BM_AdvanceTenEffectSyndromeOfFourTargetsEach(benchmark::State &state)
{
  gamemode = GAMEMODE_KEEPSTEAD;
  four_part_creaturest creature;
  unitst unit;
  unit.race = creature.race;
  unit.caste = 0;
  unit.body = creature.body;
  syndromest syndrome;
  syndrome.id = 7;
  for (int i = 0; i < 10; ++i) {
    auto *pain = new creature_interaction_effect_painst();
    pain->flags = CIE_RESISTABLE;
    pain->sev = 50 + i;
    pain->start = 0;
    pain->peak = 100;
    pain->end = -1;
    pain->syndrome_index = i;
    for (int t = 0; t < 4; ++t) {
      pain->target_selectors.push_back(1);  // by part token
      pain->target_parts.push_back("PART" + std::to_string(t));
      pain->target_tissues.push_back("ALL");
    }
    syndrome.effects.push_back(pain);
  }
  unit_syndromest *active = unit.add_syndrome(&syndrome, -1, -1, 500, false, std::nullopt, std::nullopt);
  if (!active) {
    state.SkipWithError("the syndrome did not take hold");
    return;
  }
  size_t targets = 0;
  for (const unit_syndrome_effectst &e : active->effect_states) targets += e.part_indices.size();
  // The first step makes the syndrome's wound and its forty layer entries.
  unit.advance_syndrome(*active);
  const int64_t before = allocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(unit.advance_syndrome(*active));
  state.counters["allocations"] = double(allocations.load() - before);
  state.counters["targets"] = double(targets);
  unit.remove_syndrome(active);
  unit.body = nullptr;
}
BENCHMARK(BM_AdvanceTenEffectSyndromeOfFourTargetsEach);

// Choosing the creature targets of an interaction among 2,000 active units
// spread over a 100 by 20 field: the nearest 100 are kept on the stack.
void BM_ChooseUnitTargetsAmongTwoThousandUnits(benchmark::State &state)
{
  gamemode = GAMEMODE_KEEPSTEAD;
  four_part_creaturest creature;
  std::vector<std::unique_ptr<unitst>> units;
  for (int i = 0; i < 2000; ++i) {
    units.push_back(std::make_unique<unitst>());
    unitst &u = *units.back();
    u.id = i + 1;
    u.race = creature.race;
    u.caste = 0;
    u.sex = 1;
    u.pos = {static_cast<int16_t>(i % 100), static_cast<int16_t>(i / 100), 0};
    u.body = creature.body;
    world.units_active.push_back(&u);
  }
  auto *target = new interaction_target_creaturest();
  target->name = "VICTIM";
  target->location_context = INTERACTION_TARGET_LOCATION_CONTEXT_CREATURE;
  target->target_number = 0;
  interactionst interaction;
  interaction.targets.push_back(target);
  can_do_interactionst usable;
  interaction_usage_contextst context;
  context.usage = 1;
  unitst &user = *units[1050];
  interaction_target_listst list;
  int32_t chosen = 0;
  const int64_t before = allocations.load();
  for (auto _ : state) {
    list.count = 0;
    benchmark::DoNotOptimize(choose_unit_targets(user, usable, interaction, *target, 1, list, 0, context));
    chosen = list.count;
  }
  state.counters["allocations"] = double(allocations.load() - before);
  state.counters["chosen"] = double(chosen);
  world.units_active.clear();
}
BENCHMARK(BM_ChooseUnitTargetsAmongTwoThousandUnits);

}  // namespace
