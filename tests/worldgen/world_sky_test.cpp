// The light over a world square by the hour, the clouds and the moon.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "world/calendar.h"
#include "worldgen/world_data.h"

namespace {

struct world_sky_test : testing::Test {
  world_datast data;

  world_sky_test()
  {
    data.allocate(4, 4);
    season = 0;
    season_count = 0;
  }
  ~world_sky_test() override
  {
    season_timer = 0;
    gametype = 0;
  }
  // The middle column's hour: g = 20 * timer (mod 2400).
  static void at_hour(int32_t g) { season_timer = g / 20; }
};

}  // namespace

TEST_F(world_sky_test, DaylightByHourCloudsAndMoon)
{
  struct casest {
    const char *what;
    int32_t hour, moon_origin, moon_phase;
    uint16_t sky;
    int32_t light;
  };
  // At noon (timer 60) an origin of 60 puts the moon at 14, below the
  // horizon; at midnight an origin of 0 puts it overhead.
  for (const casest &c : {casest{"noon, clear, moon down", 1200, 60, 0, 0, 30},
                          casest{"noon, overcast, moon down", 1200, 60, 0, 1u << 5, 25},
                          casest{"midnight, clear, full moon overhead", 0, 0, 0, 0, 10},
                          casest{"midnight, cumulonimbus, full moon halved", 0, 0, 0, 3u << 2, 3},
                          casest{"midnight, clear, new moon", 0, 0, 13, 0, 4},
                          casest{"dawn", 560, 0, 13, 0, 18}}) {
    SCOPED_TRACE(c.what);
    at_hour(c.hour);
    data.moon_origin = c.moon_origin;
    data.moon_phase = c.moon_phase;
    data.squares[1][2].sky = c.sky;
    EXPECT_EQ(data.get_daylight_level(2, 0, 1, 2), c.light);
  }
}

TEST_F(world_sky_test, HourByColumnAndTheArenaClock)
{
  at_hour(0);
  EXPECT_EQ(data.get_day_position(2), 0);
  EXPECT_EQ(data.get_day_position(3), 2) << "one tick later a column east";
  EXPECT_EQ(data.get_day_position(1), 2398) << "the day wraps west of midnight";
  gametype = 4;
  EXPECT_EQ(data.get_moon_position(2), 13);
}

TEST_F(world_sky_test, MoonlightByPhase)
{
  const int32_t expected[28] = {6, 5, 5, 4, 4, 3, 3, 3, 3, 2, 2, 1, 1, 0, 0, 1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 5, 5, 6};
  for (int32_t phase = 0; phase < 28; ++phase) {
    data.moon_phase = phase;
    EXPECT_EQ(data.get_moonlight(), expected[phase]) << phase;
  }
}
