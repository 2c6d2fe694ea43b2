// The civilisation events' pass lets waiting arrivals in once every 100
// ticks, on the tick that ends in 70, and at no other.
#include <gtest/gtest.h>

#include "app/area_callbacks.h"
#include "keepstead/callbacks.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/support/local_map.h"
#include "world/tiletype.h"

namespace {

struct admission_pass : local_map_test {
  unitst arrival;
  int32_t saved_tick = season_count;
  admission_pass()
  {
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    arrival.id = 1;
    arrival.pos = {5, 5, 0};
    arrival.flags1 |= UNIT_FLAGS1_WAITING | UNIT_FLAGS1_INACTIVE;
    world.units_all = {&arrival};
    world.units_active = {&arrival};
  }
  ~admission_pass() override
  {
    season_count = saved_tick;
    world.units_all.clear();
    world.units_active.clear();
  }
};

TEST_F(admission_pass, ArrivalsComeInOnTheTickEndingIn70)
{
  keepstead_hooksst hooks;
  register_job_passes(hooks);
  season_count = 1260;
  hooks.run(PASS_CIV_EVENTS, world);
  EXPECT_TRUE(arrival.flags1 & UNIT_FLAGS1_WAITING);
  season_count = 1270;
  hooks.run(PASS_CIV_EVENTS, world);
  EXPECT_FALSE(arrival.flags1 & (UNIT_FLAGS1_WAITING | UNIT_FLAGS1_INACTIVE));
}

}  // namespace
