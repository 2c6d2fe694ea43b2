// Skill rolls in combat: the roll of a unit with a soul, ten skills and a
// record of the item it uses, with the heap allocations its loop makes (none
// are expected once the skill entries exist).

#include <benchmark/benchmark.h>

#include <string>

#include "core/game_mode.h"
#include "count_allocations.h"
#include "defs/item_types.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"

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

}  // namespace
