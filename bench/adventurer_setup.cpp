// The adventurer creation screen's drawing, which runs every drawn frame, on
// a 160 x 60 grid. The civilisation step: 300 civilisations of one race, the
// mouse resting on one entry so that its hover text is built once and then
// only printed; budget 0.5 ms a frame. The Skills page in customisation: 60
// skills to buy and the mouse on an attribute, whose help is built once;
// budget 1 ms. The attribute summary alone: budget 20 us. Times are
// wall-clock.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/enabler.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "render/screen.h"
#include "screen_grid.h"
#include "screens/character_setup.h"
#include "screens/viewscreen_setupadventure.h"
#include "world/world.h"

namespace {

void BM_CivilisationStepDraw(benchmark::State &state)
{
  bench_support::set_up_grid(160, 60);
  auto *creature = new creature_rawst();
  creature->caste.push_back(new caste_rawst());
  world.raws.creatures.creatures.push_back(creature);
  const int32_t race = int32_t(world.raws.creatures.creatures.size()) - 1;
  std::vector<historical_entityst *> made;
  auto *screen = new viewscreen_setupadventurest();
  for (int32_t i = 0; i < 300; ++i) {
    auto *entity = new historical_entityst();
    entity->type = 0;
    entity->id = 100000 + i;
    entity->race = int16_t(race);
    world.entities.push_back(entity);
    made.push_back(entity);
    screen->civ_list.push_back(entity->id);
  }
  screen->step = SETUP_CIVILIZATION;
  screen->chosen_race = race;
  int32_t left = 0, right = 0;
  get_content_column_range(left, right);
  enabler.mouse_in_grid = true;
  gps.mouse_column = left + 10;
  gps.mouse_row = 15;
  for (auto _ : state) {
    screen->render(0);
    benchmark::ClobberMemory();
  }
  delete screen;
  for (historical_entityst *entity : made) std::erase(world.entities, entity);
  for (historical_entityst *entity : made) delete entity;
  world.raws.creatures.creatures.pop_back();
  delete creature;
}
BENCHMARK(BM_CivilisationStepDraw)->Unit(benchmark::kMicrosecond);

// A member of a one-caste race with varied attributes, 60 skills on offer
// and a few bought.
character_setupst *make_skilled_member(int32_t race)
{
  auto *member = new character_setupst();
  member->race = int16_t(race);
  member->caste = 0;
  member->page = PAGE_SKILLS;
  member->page_reached[PAGE_SKILLS] = 1;
  member->custom_skills = 1;
  member->attribute_points = 35;
  member->skill_points = 95;
  for (int32_t a = 0; a < SETUP_ATTRIBUTE_COUNT; ++a) member->attribute_levels[a] = a % 7;
  for (int16_t skill = 0; skill < 60; ++skill) member->allowed_skills.push_back(skill);
  for (int16_t skill = 0; skill < 60; skill += 7) member->skill_levels[skill] = 2;
  return member;
}

void BM_SkillsPageDraw(benchmark::State &state)
{
  bench_support::set_up_grid(160, 60);
  auto *creature = new creature_rawst();
  creature->caste.push_back(new caste_rawst());
  world.raws.creatures.creatures.push_back(creature);
  const int32_t race = int32_t(world.raws.creatures.creatures.size()) - 1;
  auto *screen = new viewscreen_setupadventurest();
  screen->party.push_back(make_skilled_member(race));
  screen->current_member = 0;
  screen->step = SETUP_CHARACTER;
  int32_t left = 0, right = 0;
  get_content_column_range(left, right);
  enabler.mouse_in_grid = true;
  gps.mouse_column = left + 3;
  gps.mouse_row = 17;
  for (auto _ : state) {
    screen->render(0);
    benchmark::ClobberMemory();
  }
  delete screen;
  world.raws.creatures.creatures.pop_back();
  delete creature;
}
BENCHMARK(BM_SkillsPageDraw)->Unit(benchmark::kMicrosecond);

void BM_AttributeSummary(benchmark::State &state)
{
  bench_support::set_up_grid(160, 60);
  auto *creature = new creature_rawst();
  creature->caste.push_back(new caste_rawst());
  world.raws.creatures.creatures.push_back(creature);
  const int32_t race = int32_t(world.raws.creatures.creatures.size()) - 1;
  character_setupst *member = make_skilled_member(race);
  for (auto _ : state) {
    draw_attribute_summary(*member, 100, 18, 150, 54, member->attribute_levels, member->attribute_levels + 6,
                           member->skill_levels);
    benchmark::ClobberMemory();
  }
  free_character_setup(member);
  world.raws.creatures.creatures.pop_back();
  delete creature;
}
BENCHMARK(BM_AttributeSummary)->Unit(benchmark::kMicrosecond);

}  // namespace
