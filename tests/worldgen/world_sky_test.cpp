// The light over a world square by the hour, the clouds and the moon, and the
// rain, snow and fog that shorten sight.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "world/calendar.h"
#include "worldgen/square_shade.h"
#include "worldgen/world_data.h"

namespace {

// Checks what a world square reports about its sky: light, precipitation, sight, tree cover,
// temperature range and shade class. The fixture tests share a 4 by 4 world, write sky bits,
// temperatures, moon values or flags straight into it, then call the query methods. The clock and
// game modes are globals outside that world, so the fixture resets the season, timer and game
// type, while the tests that change gamemode save and restore it themselves. The moon and
// temperature test builds its own 1 by 257 world.
struct world_sky_test : testing::Test {
  world_datast data;

  world_sky_test()
  {
    data.allocate(4, 4);
    season = 0;
    season_count = 0;
  }
  // Clearing the timer here lets a test that never calls at_hour start at 0 after one that did,
  // and keeps the arena test's gametype 4 out of later tests.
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
  // The two clear midnight rows differ only in phase: 10 at phase 0 against 4 at phase 13, a gap
  // of 6 that matches get_moonlight's 6 and 0. Dawn uses phase 13 too, so its 18 holds no
  // moonlight.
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
  // The table is symmetric: phases p and 27 - p give the same light, with 0 at 13 and 14.
  const int32_t expected[28] = {6, 5, 5, 4, 4, 3, 3, 3, 3, 2, 2, 1, 1, 0, 0, 1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 5, 5, 6};
  for (int32_t phase = 0; phase < 28; ++phase) {
    data.moon_phase = phase;
    EXPECT_EQ(data.get_moonlight(), expected[phase]) << phase;
  }
}

TEST_F(world_sky_test, SightThroughRainSnowAndFog)
{
  struct casest {
    const char *what;
    int16_t temperature;
    uint16_t sky;
    int32_t precipitation, sight;
  };
  // Clouds and fog sit in separate bit fields, so they combine with |: rain in fog is 2 << 5 plus
  // 2 << 7, or 64 + 256 = 320.
  constexpr uint16_t STRATUS_RAIN = 2u << 5, CUMULONIMBUS = 3u << 2, SCATTERED = 1u << 2;
  // The fixture does not reset gamemode. The restore at the end is reached even when a check
  // fails, because EXPECT macros do not leave the test; an ASSERT would skip it.
  const int32_t saved_gamemode = gamemode;
  gamemode = GAMEMODE_KEEPSTEAD;  // the season's temperature, whatever the hour
  for (const casest &c : {casest{"clear", 20, 0, 0, 25}, casest{"scattered clouds, thin mist", 20, SCATTERED | 1u << 7, 0, 24},
                          casest{"rain at exactly freezing", 0, STRATUS_RAIN, 1, 20},
                          casest{"rain in fog", 20, STRATUS_RAIN | 2u << 7, 1, 15},
                          casest{"snow", -1, CUMULONIMBUS, 2, 10},
                          casest{"snow in thick fog", -10, CUMULONIMBUS | 3u << 7, 2, 1}}) {
    SCOPED_TRACE(c.what);
    data.squares[1][2].values[WORLD_SQUARE_TEMPERATURE] = c.temperature;
    data.squares[1][2].sky = c.sky;
    EXPECT_EQ(data.get_precipitation_kind(1, 2), c.precipitation);
    EXPECT_EQ(data.get_weather_visibility(1, 2), c.sight);
  }
  EXPECT_EQ(data.get_precipitation_kind(4, 0), 0) << "outside the map";
  gamemode = saved_gamemode;
}

TEST_F(world_sky_test, OutsideKeepsteadTheNightCanTurnRainToSnow)
{
  const int32_t saved_gamemode = gamemode;
  world_squarest &square = data.squares[2][0];  // the middle column: its hour is 20 * timer
  square.values[WORLD_SQUARE_TEMPERATURE] = 10;
  square.values[WORLD_SQUARE_AIR_MASS] = 3;
  square.sky = 2u << 5;
  gamemode = GAMEMODE_ADVENTURE;
  at_hour(1200);
  EXPECT_EQ(data.get_precipitation_kind(2, 0), 1);
  // 10 - 60 = -50 is below freezing, so the same clouds now give snow (2) instead of rain (1).
  at_hour(0);  // a dry square cools by 60
  EXPECT_EQ(data.get_precipitation_kind(2, 0), 2);
  // The timer still stands at midnight, so the mode alone turns the result back to rain.
  gamemode = GAMEMODE_KEEPSTEAD;
  EXPECT_EQ(data.get_precipitation_kind(2, 0), 1) << "keepstead mode reads the season only";
  gamemode = saved_gamemode;
}

namespace {

TEST(WorldSkyExtras, MoonTreeCoverAndTemperatureRanges)
{
  world_datast data;
  data.allocate(1, 257);
  data.pole = -1;
  int16_t *v = data.squares[0][128].values;
  v[WORLD_SQUARE_TEMPERATURE] = 40;
  v[WORLD_SQUARE_RAINFALL] = 50;
  v[WORLD_SQUARE_VEGETATION] = 70;
  EXPECT_EQ(data.get_tree_cover(0, 128), 70);
  v[WORLD_SQUARE_TEMPERATURE] = -5;
  EXPECT_EQ(data.get_tree_cover(0, 128), 0) << "frozen";
  // Thawed again, so the next 0 comes from the coordinates, and the ranges below start from 40.
  v[WORLD_SQUARE_TEMPERATURE] = 40;
  EXPECT_EQ(data.get_tree_cover(5, 5), 0) << "outside";

  uint16_t low = 0, high = 0;
  data.get_temperature_range(0, 128, low, high);
  EXPECT_EQ(high, (40 + 8) * 3 / 4 + 10000);
  // -3 * 3 / 4 truncates toward zero to -2, giving 9998; the 10000 offset lets an unsigned value
  // hold temperatures below zero.
  EXPECT_EQ(low, (40 - 0 - 68 + 25) * 3 / 4 + 10000) << "no poles: only the fixed terms";
  data.get_temperature_range_simple(0, 128, low, high);
  EXPECT_EQ(low, (40 - 8) * 3 / 4 + 10000);
  // Three quarters of -20000 is -15000, which the 10000 offset cannot lift above zero.
  v[WORLD_SQUARE_TEMPERATURE] = -20000;
  EXPECT_EQ(data.get_min_temperature(0, 128), 0) << "clamped at local 0";

  data.moon_origin = 0;
  data.advance_moon(1);
  // Twelve steps back from 0 wrap round to 40308.
  EXPECT_EQ(data.moon_origin, (12 * (40320 - 1)) % 40320) << "12 steps back";
  EXPECT_EQ(data.moon_phase, data.get_moon_phase());
  EXPECT_GE(data.moon_phase, 0);
  EXPECT_LE(data.moon_phase, 27);
}

}  // namespace

TEST_F(world_sky_test, TheShadeClassOfASquareFromItsFlagsSevenAndEight)
{
  struct casest {
    bool seven, eight;
    int32_t shade;
  } cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 3}};
  for (const casest &c : cases) {
    flagarrayst &flags = data.squares[1][2].flags;
    // The square is reused between cases, so each flag must be cleared as well as set.
    c.seven ? flags.set_flag(7) : flags.clear_flag(7);
    c.eight ? flags.set_flag(8) : flags.clear_flag(8);
    EXPECT_EQ(get_square_shade_class(data, 1, 2), c.shade) << c.seven << c.eight;
  }
  EXPECT_EQ(get_square_shade_class(data, 4, 0), 0) << "off the map";
  EXPECT_EQ(get_square_shade_class(data, -1, 0), 0);
}
