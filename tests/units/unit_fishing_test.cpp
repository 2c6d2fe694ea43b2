// What a fisher is told about water without fish.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "defs/creature_flags.h"
#include "keepstead/report.h"
#include "objects/job.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_fishing.h"
#include "world/support/local_map.h"
#include "world/fishing_marks.h"
#include "world/world.h"
#include "worldgen/world_data.h"

// Checks how fishing words its messages about fishless water and how fishing attempts draw down a
// fish population. The plain tests pass coordinates and type numbers straight to the wording
// functions. The fixture tests build a small pond and run real attempts, then read the results
// from the population count, the world's items and reports, and the shared fishing marks. Catching
// is random, so those tests repeat attempts and assert what holds however the rolls fall.
TEST(UnitFishing, CompassWordsByThirdsOfTheMap)
{
  struct row {
    int32_t x, y;
    const char *word;
  } rows[] = {{0, 0, "northwestern"}, {0, 47, "southwestern"}, {47, 0, "northeastern"}, {47, 47, "southeastern"},
              {0, 24, "western"},     {47, 24, "eastern"},     {24, 0, "northern"},     {24, 47, "southern"},
              {24, 24, "central"},    {16, 32, "central"},     {15, 33, "southwestern"}};
  // On a 48-wide map the middle third includes both 16 and 32: (16, 32) is still central, while
  // (15, 33) is one step outside on both axes and so southwestern.
  for (const row &r : rows) EXPECT_STREQ(map_compass_word(r.x, r.y, 48, 48), r.word) << r.x << "," << r.y;
}

TEST(UnitFishing, NothingToCatchNamesTheWater)
{
  // The last argument selects the kind of water, and the position supplies only the compass word.
  // A named feature replaces both, so its function takes no coordinates.
  EXPECT_EQ(nothing_to_catch_in_surface_water(47, 24, 48, 48, 36), "There is nothing to catch in the eastern lake.");
  EXPECT_EQ(nothing_to_catch_in_surface_water(24, 24, 48, 48, 28), "There is nothing to catch in the central ocean.");
  EXPECT_EQ(nothing_to_catch_in_surface_water(24, 0, 48, 48, 5), "There is nothing to catch in the northern swamps.");
  EXPECT_EQ(nothing_to_catch_in_layer(0, 0, 48, 48, 1), "There is nothing to catch in the northwestern magma sea.");
  EXPECT_EQ(nothing_to_catch_in_layer(0, 0, 48, 48, 2), "There is nothing to catch in the northwestern eerie cavern.");
  EXPECT_EQ(nothing_to_catch_in_feature("the Lake of Ash"), "There is nothing to catch in the Lake of Ash.");
}

namespace {

// A pond at (20..23, 20..23) with a fisher's spot beside it, and one fish
// population of the pond's square.
class fishing_test : public local_map_test {
protected:
  fishing_test()
  {
    make_map(3, 3, 1, TILETYPE_LAYER_FLOOR_1);
    world.world_data = new world_datast();
    world.world_data->allocate(2, 2);
    for (int16_t x = 20; x < 24; ++x)
      for (int16_t y = 20; y < 24; ++y) set_liquid_at(x, y, 0, 7, 0);
    fish.creature().flags.resize(CREATURE_RAW_FLAG_COUNT);
    fish.creature().flags.set_flag(CREATURE_RAW_FLAG_VERMIN_FISH);
    fish.creature().frequency = 100;
    population = new local_populationst();
    population->kind = 1;
    population->race = int16_t(fish.race);
    population->count = 3;
    population->key.square_x = population->key.square_y = 0;
    world.local_populations.push_back(population);
    // The spot at x = 19 touches the pond's western edge, which starts at x = 20.
    job.pos = {19, 21, 0};
    u.current_job = &job;
  }
  // The unit points at a job that is a member of this fixture, so the link is cut before the
  // members are destroyed.
  ~fishing_test() override { u.current_job = nullptr; }

  // Attempts until one lands a fish (the skill-free half chance).
  bool catch_one()
  {
    // The bound also ends the loop when no catch is possible, as with an empty pond.
    for (int32_t i = 0; i < 50; ++i)
      if (try_catch_fish(world, u, nullptr)) return true;
    return false;
  }

  one_caste_creature fish;
  local_populationst *population = nullptr;
  jobst job;
  unitst u;
};

}  // namespace

TEST_F(fishing_test, CatchesNeverTakeMoreThanThePondHolds)
{
  // Each success adds 1, so the limit of 10 stops the loop if catches fail to lower the count.
  int32_t caught = 0;
  while (population->count > 0 && caught < 10) caught += catch_one();
  EXPECT_EQ(population->count, 0);
  int32_t fish_held = 0;
  for (itemst *item : world.items.all_items) fish_held += item->get_stack_size();
  EXPECT_EQ(fish_held, 3);

  // The unlimited value is a marker rather than a quantity, so a catch must leave it exactly as it
  // was.
  population->count = POPULATION_UNLIMITED;
  EXPECT_TRUE(catch_one());
  EXPECT_EQ(population->count, POPULATION_UNLIMITED);
}

TEST_F(fishing_test, FishThatNeverBiteEndTheAttempt)
{
  fish.creature().frequency = 0;
  for (int32_t i = 0; i < 20; ++i) EXPECT_FALSE(try_catch_fish(world, u, nullptr));
  EXPECT_EQ(population->count, 3);
}

TEST_F(fishing_test, AnEmptyPondIsToldAndDoublesTheTime)
{
  int32_t time = 100;
  population->count = 1000;  // 1000 fish at frequency 100: e = 25
  EXPECT_EQ(scale_fishing_time(world, time, 19, 21, 0), 100);
  population->count = 0;
  // Reset so that the doubling is measured from the same base as the stocked pond.
  time = 100;
  EXPECT_EQ(scale_fishing_time(world, time, 19, 21, 0), 200);
  // Starting ten below the cap lets both outcomes pass: 4 counted tries give 99994, while 25 stop
  // at 100000.
  fishing_marks().count = 99990;
  EXPECT_FALSE(catch_one());
  ASSERT_FALSE(world.reports.reports.empty());
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the water's name open.
  EXPECT_EQ(world.reports.reports.back()->text.rfind("There is nothing to catch in the ", 0), 0u);
  // Every try that reached the water counted it, up to the cap, and left the
  // place among those with nothing to catch: the surface square, no feature,
  // no layer.
  const size_t tries = fishing_marks().square_x.size();
  ASSERT_GE(tries, 1u);
  EXPECT_EQ(fishing_marks().count, std::min<int32_t>(99990 + int32_t(tries), 100000));
  EXPECT_EQ(fishing_marks().square_y, std::vector<int16_t>(tries, 0));
  EXPECT_EQ(fishing_marks().feature, std::vector<int16_t>(tries, -1));
  EXPECT_EQ(fishing_marks().layer, std::vector<int32_t>(tries, -1));
  for (int32_t i = 0; i < 40; ++i) try_catch_fish(world, u, nullptr);
  EXPECT_EQ(fishing_marks().count, 100000);
  // The marks are reached without going through the world, so they are emptied here to keep them
  // out of later tests.
  fishing_marks().clear();
}
