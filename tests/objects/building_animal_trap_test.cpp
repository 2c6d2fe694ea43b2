// Animal traps: the catch draw ends, a gem bait neither catches nor is
// robbed, a masterful trap always catches, unlimited populations never
// shrink and a vermin catch sends the trap off.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "history/site_population.h"
#include "keepstead/report.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/job.h"
#include "world/map_access.h"
#include "world/map_event_lists.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

// A trap part or a bait of the item type and quality given.
struct trap_part_for_test : itemst_for_test {
  // A mechanism of the lowest quality unless hold() sets something else.
  int16_t type = ITEM_TYPE_TRAPPARTS;
  int16_t quality = 0;
  int16_t get_type() const override { return type; }
  int16_t get_quality() const override { return quality; }
};

// Sets up a finished trap at tile 5, 5 with an unlimited population of one vermin creature around
// it. The parts list owns the items, while the trap's entries only point to them.
struct AnimalTrapTest : local_map_test {
  creature_rawst *rat = new creature_rawst();
  local_populationst *rats = new local_populationst();
  std::vector<std::unique_ptr<trap_part_for_test>> parts;
  building_animaltrapst *trap = nullptr;
  AnimalTrapTest()
  {
    make_map(1, 1, 1, 43);
    // The flags need their room before one of them can be set.
    rat->flags.resize(CREATURE_RAW_FLAG_COUNT);
    rat->flags.set_flag(CREATURE_RAW_FLAG_VERMIN_GROUNDER);
    rat->caste.push_back(new caste_rawst());
    world.raws.creatures.creatures.push_back(rat);
    rats->kind = 1;
    // The race is an index into the creature list, so it is taken after the rat has been added as
    // the last entry.
    rats->race = int16_t(world.raws.creatures.creatures.size() - 1);
    rats->count = POPULATION_UNLIMITED;
    int16_t rx = 0, ry = 0;
    // The population is placed in the region square of the trap's own tile, so that it is there
    // for the trap to catch from.
    get_region_square_of_tile(world, rx, ry, 5, 5, 0);
    rats->key.square_x = rx;
    rats->key.square_y = ry;
    world.local_populations.push_back(rats);
    trap = static_cast<building_animaltrapst *>(building_handlerst_create_building(BUILDING_TYPE_ANIMALTRAP));
    trap->x1 = trap->x2 = trap->centerx = 5;
    trap->y1 = trap->y2 = trap->centery = 5;
    trap->z = 0;
    // Moves the trap to its last stage, which makes it a finished building.
    trap->set_stage(trap->get_stage_count());
  }
  ~AnimalTrapTest() override
  {
    // The entries are deleted here, but their items belong to the parts list and go with the
    // fixture.
    for (building_itemst *entry : trap->contained_items) delete entry;
    trap->contained_items.clear();
    // Takes off the last entry, so the rat must still be the last creature when the fixture ends.
    world.raws.creatures.creatures.pop_back();
    delete rat;
    world.job_handler.clear();
  }
  // The order of the calls matters, since the trap treats its second item as the bait.
  trap_part_for_test &hold(int16_t type, int16_t quality = 0)
  {
    parts.push_back(std::make_unique<trap_part_for_test>());
    parts.back()->type = type;
    parts.back()->quality = quality;
    trap->contained_items.push_back(new building_itemst{parts.back().get(), 0});
    return *parts.back();
  }
  bool reported(const std::string &start) const
  {
    // Searching backwards from position 0 can match only at the very start, so this finds reports
    // that begin with the text.
    for (const reportst *r : world.reports.reports)
      if (r->text.rfind(start, 0) == 0) return true;
    return false;
  }
};

TEST(CatchDraw, OnlyCreaturesMetAtAllAreDrawn)
{
  // Without candidates there is nothing to draw, and -1 says so. Weights of zero or less count as
  // no candidate either.
  EXPECT_EQ(pick_catch_candidate({}), -1);
  EXPECT_EQ(pick_catch_candidate({0, 0, -3}), -1) << "ends instead of drawing forever";
  // Only index 1 has a weight above zero, so each of the 20 draws must give it.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(pick_catch_candidate({0, 100, 0}), 1);
  EXPECT_EQ(animal_trap_catch_chance(0), 50);
  EXPECT_EQ(animal_trap_catch_chance(4), 95);
  // The chance reaches 100 at quality 5 and stays there for higher values, which is why the
  // masterful trap below can rely on a catch.
  EXPECT_EQ(animal_trap_catch_chance(5), 100);
  EXPECT_EQ(animal_trap_catch_chance(9), 100);
}

TEST_F(AnimalTrapTest, AGemBaitNeitherCatchesNorIsRobbed)
{
  hold(ITEM_TYPE_TRAPPARTS);
  hold(ITEM_TYPE_GEM);
  // Many ticks are needed, because a single one without a catch or a robbery would prove nothing.
  for (int i = 0; i < 40000; ++i) trap->update_tick();
  EXPECT_EQ(trap->contained_items.size(), 2u);
  EXPECT_FALSE(reported("Your trap was robbed"));
  EXPECT_FALSE(reported("You've caught"));
}

TEST_F(AnimalTrapTest, AMasterfulTrapCatchesAndIsCarriedOffWithItsVermin)
{
  hold(ITEM_TYPE_TRAPPARTS, 5);
  hold(ITEM_TYPE_GEM + 1000);  // a bait that is not eaten
  int ticks = 0;
  // The caught vermin becomes the third item and ends the loop. The limit on ticks turns a trap
  // that never catches into a failure.
  while (trap->contained_items.size() < 3 && ticks < 200000) {
    trap->update_tick();
    ++ticks;
  }
  ASSERT_EQ(trap->contained_items.size(), 3u);
  EXPECT_FALSE(reported("Your trap was robbed"));
  EXPECT_TRUE(reported("You've caught a "));
  EXPECT_EQ(rats->count, POPULATION_UNLIMITED) << "an unlimited population never shrinks";
  EXPECT_TRUE(trap->jobs.empty()) << "the bait stays second; only a vermin second item sends the trap off";
  // Puts the vermin second by hand, where the next tick looks for it.
  std::swap(trap->contained_items[1], trap->contained_items[2]);
  trap->update_tick();
  // The job is read by index on the next line, so there must be exactly one.
  ASSERT_EQ(trap->jobs.size(), 1u);
  EXPECT_EQ(trap->jobs[0]->job_type, 88);
}

}  // namespace
