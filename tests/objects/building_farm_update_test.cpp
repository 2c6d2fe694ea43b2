// Farm plots grow their seeds by the growth duration, let them die out of
// season (noting the crop for later), and start their fertilizer over as the
// seasons advance.
#include <gtest/gtest.h>

#include "defs/item_types.h"
#include "defs/plant_raw.h"
#include "keepstead/plotinfo.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/support/area_buildings.h"
#include "world/calendar.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

// Puts a finished farm plot through update_tick by hand and checks what becomes of its seeds, its
// jobs and its fertilizer. The fixture registers a spring plant with a growth duration of 10, sow
// places seeds of it in the plot, and count_of shows whether they are still seeds or have become
// plants. No time passes by itself: the tests set the globals season and season_count, and each
// tick acts on the values it finds. These globals outlive a test, so the destructor puts them back
// and empties the crop notes and the job list.
struct FarmUpdateTest : local_map_test {
  int32_t saved_count = season_count;
  int8_t saved_season = season;
  plant_rawst *plant = new plant_rawst();
  int16_t plant_id = 0;
  building_farmplotst *plot = nullptr;
  FarmUpdateTest()
  {
    make_map(1, 1, 1, 348);  // soil
    world.raws.plants.plants.push_back(plant);
    // Seeds name their plant by its index in the raws, and the plant was just appended, so its
    // index is the last one.
    plant_id = int16_t(world.raws.plants.plants.size() - 1);
    plant->growdur = 10;
    plant->flags.set_flag(PLANT_SPRING);
    plot = make_area_building<building_farmplotst>(BUILDING_TYPE_FARMPLOT, 2, 2, 4, 4);
    plot->set_stage(plot->get_stage_count());
    season = 0;
    season_count = 0;
  }
  ~FarmUpdateTest() override
  {
    season_count = saved_count;
    season = saved_season;
    plotinfo.planted_crop_plants.clear();
    plotinfo.planted_crop_seasons.clear();
    world.job_handler.clear();
  }
  item_seedsst &sow(int16_t x, int16_t y)
  {
    auto *seed = new item_seedsst(false);
    seed->mat_type = 419;
    seed->mat_index = plant_id;
    plot->add_contained_item(seed);
    seed->flags |= ITEM_FLAG_IN_BUILDING;
    seed->pos.x = x, seed->pos.y = y, seed->pos.z = 0;
    return *seed;
  }
  int32_t count_of(int16_t type) const
  {
    int32_t n = 0;
    for (const building_itemst *entry : plot->contained_items)
      if (entry->item != nullptr && entry->item->get_type() == type) ++n;
    return n;
  }
};

TEST_F(FarmUpdateTest, ASeedRipensOnItsTenthCropStep)
{
  sow(3, 3);
  // With season_count at 0 each call is a crop step, so nine calls leave the seed one short of its
  // growth duration of 10.
  for (int step = 1; step < 10; ++step) plot->update_tick();
  EXPECT_EQ(count_of(ITEM_TYPE_SEEDS), 1);
  // Had this tick counted, it would have been the tenth and the seed would already be a plant.
  season_count = 1;
  plot->update_tick();  // between crop steps
  EXPECT_EQ(count_of(ITEM_TYPE_SEEDS), 1);
  season_count = 100;
  plot->update_tick();
  EXPECT_EQ(count_of(ITEM_TYPE_SEEDS), 0);
  ASSERT_EQ(count_of(ITEM_TYPE_PLANT), 1);
  season_count = 200;
  plot->update_tick();
  ASSERT_EQ(plot->jobs.size(), 1u) << "at the next crop step the ripe plant asks to be harvested";
  EXPECT_EQ(plot->jobs[0]->job_type, 93);
}

TEST_F(FarmUpdateTest, ASeedOutOfSeasonDiesAndTheCropIsNotedOnce)
{
  season = 1;  // summer: the plant grows only in spring
  // Two seeds of one plant die in the same tick, yet a single note is expected below.
  sow(2, 2);
  sow(3, 3);
  plot->update_tick();
  EXPECT_EQ(count_of(ITEM_TYPE_SEEDS), 0);
  ASSERT_EQ(plotinfo.planted_crop_plants.size(), 1u);
  EXPECT_EQ(plotinfo.planted_crop_plants[0], plant_id);
  EXPECT_EQ(plotinfo.planted_crop_seasons[0], 0) << "the season before";
}

TEST_F(FarmUpdateTest, FertilizerStartsOverAsTheSeasonNumberRises)
{
  plot->update_tick();
  EXPECT_GT(plot->farm_value3, 0) << "the first crop step sets the need";
  for (int8_t s : {1, 2, 3}) {
    // A value other than 0 goes in before each tick, so that a 0 afterwards can only come from the
    // reset.
    plot->farm_value2 = 5;
    season = s;
    plot->update_tick();
    EXPECT_EQ(plot->farm_value2, 0) << int(s);
  }
  plot->farm_value2 = 5;
  // Here the season number falls from 3 to 0, and the fertilizer already spread is kept.
  season = 0;
  plot->update_tick();
  EXPECT_EQ(plot->farm_value2, 5) << "not at the turn to spring";
}

TEST(FarmYield, PoorUndergroundSoilCutsTheYield)
{
  EXPECT_EQ(farm_underground_yield(9), 3);
  EXPECT_EQ(farm_underground_yield(4), 2);
  // 4 still yields 2 while 3 drops to 1, and even the poorest soil tried yields 1.
  EXPECT_EQ(farm_underground_yield(3), 1);
  EXPECT_EQ(farm_underground_yield(1), 1);
}

}  // namespace
