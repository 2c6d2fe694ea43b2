// Siege engines post their loading and firing jobs by their crew setting,
// rest after a shot and wait after finding no bolt.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "defs/item_types.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/job.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

// A stack of bolts held by the engine.
struct bolts_for_test : itemst_for_test {
  int32_t count = 1;
  int16_t get_type() const override { return ITEM_TYPE_AMMO; }
  int32_t get_stack_size() const override { return count; }
};

struct SiegeUpdateTest : local_map_test {
  std::vector<std::unique_ptr<bolts_for_test>> held;
  building_siegeenginest *engine = nullptr;
  SiegeUpdateTest() { make_map(1, 1, 1, 43); }
  ~SiegeUpdateTest() override
  {
    if (engine != nullptr) {
      for (building_itemst *entry : engine->contained_items) delete entry;
      engine->contained_items.clear();
    }
    world.job_handler.clear();
  }
  building_siegeenginest &make(int16_t kind, int8_t action)
  {
    engine = static_cast<building_siegeenginest *>(building_handlerst_create_building(BUILDING_TYPE_SIEGEENGINE));
    engine->engine_type = kind;
    engine->engine_bytes[2] = action;
    engine->x1 = engine->centerx = 5;
    engine->y1 = engine->centery = 5;
    engine->x2 = engine->y2 = 5;
    engine->z = 0;
    engine->set_stage(engine->get_stage_count());
    return *engine;
  }
  void hold(int32_t items, int32_t stack = 1)
  {
    for (int32_t i = 0; i < items; ++i) {
      held.push_back(std::make_unique<bolts_for_test>());
      held.back()->count = stack;
      engine->contained_items.push_back(new building_itemst{held.back().get(), 0});
    }
  }
  int16_t job_type() const { return engine->jobs.empty() ? -1 : engine->jobs.back()->job_type; }
};

TEST_F(SiegeUpdateTest, ACatapultAtActionOneIsLoadedButNeverManned)
{
  building_siegeenginest &catapult = make(0, 1);
  hold(3);  // unloaded
  catapult.update_tick();
  ASSERT_EQ(job_type(), 135);
  EXPECT_EQ(catapult.jobs[0]->pos.y, 6) << "facing 0 loads from the south";
  delete_job(catapult.jobs[0]);
  hold(1);  // loaded
  catapult.update_tick();
  EXPECT_TRUE(catapult.jobs.empty());
  catapult.engine_bytes[2] = 2;
  catapult.update_tick();
  EXPECT_EQ(job_type(), 137);
}

TEST_F(SiegeUpdateTest, AfterAShotACatapultRestsNineTicks)
{
  building_siegeenginest &catapult = make(0, 2);
  hold(4);
  catapult.engine_bytes[3] = 1;
  catapult.engine_setting = 20;
  for (int i = 0; i < 9; ++i) catapult.update_tick();
  EXPECT_TRUE(catapult.jobs.empty());
  EXPECT_EQ(catapult.engine_setting, 20) << "the job delay waits during the rest";
  catapult.update_tick();
  EXPECT_EQ(job_type(), 137);
}

TEST_F(SiegeUpdateTest, ABoltThrowerAsksForBoltsBelowAHundredAtActionOne)
{
  building_siegeenginest &thrower = make(2, 1);
  hold(1, 99);
  thrower.update_tick();
  EXPECT_TRUE(thrower.jobs.empty());
  EXPECT_EQ(thrower.engine_setting, 99) << "no bolt anywhere: it waits 100 ticks before looking again";
  held.back()->count = 100;
  thrower.engine_setting = 0;
  thrower.update_tick();
  EXPECT_TRUE(thrower.jobs.empty()) << "full: it asks to fire, but action 1 mans nothing";
  EXPECT_EQ(thrower.engine_setting, 0);
  thrower.engine_bytes[2] = 2;
  thrower.update_tick();
  EXPECT_EQ(job_type(), 247);
}

TEST_F(SiegeUpdateTest, AnIdleBoltThrowerWithoutBoltsMakesNoJob)
{
  building_siegeenginest &thrower = make(2, 0);
  thrower.update_tick();
  EXPECT_TRUE(thrower.jobs.empty());
  EXPECT_EQ(thrower.engine_setting, 0);
}

}  // namespace
