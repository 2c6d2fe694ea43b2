// The adventurer creation screen's drawing of the civilisation step, which
// runs every drawn frame, on a 160 x 60 grid: 300 civilisations of one race,
// the mouse resting on one entry so that its hover text is built once and
// then only printed. The budget is 0.5 ms a frame. Times are wall-clock.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/enabler.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "render/screen.h"
#include "screen_grid.h"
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

}  // namespace
