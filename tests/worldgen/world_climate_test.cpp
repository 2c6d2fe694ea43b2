// The temperature of a world square through the year: the stored summer peak
// lowered by the row's swing toward midwinter.

#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "world/calendar.h"
#include "worldgen/world_data.h"

namespace {

// season and season_timer are globals, so the fixture copies them before the test body runs and
// its destructor puts them back for whatever test comes next.
class SeasonalTemperature : public ::testing::Test {
protected:
  world_datast data;
  int8_t saved_season_ = season;
  int32_t saved_timer_ = season_timer;
  SeasonalTemperature()
  {
    // All 257 rows hold the same 40, so a different reading can come only from the row, the pole
    // or the time of year.
    data.allocate(1, 257);
    for (int32_t y = 0; y < 257; ++y) data.squares[0][size_t(y)].values[WORLD_SQUARE_TEMPERATURE] = 40;
  }
  ~SeasonalTemperature() override
  {
    season = saved_season_;
    season_timer = saved_timer_;
  }
  int32_t at(int8_t s, int32_t timer, int32_t y, int32_t offset = 0)
  {
    season = s;
    season_timer = timer;
    return data.get_seasonal_temperature(0, y, offset);
  }
};

TEST_F(SeasonalTemperature, HalfwayRowsSwingFromSummerPeakToMidwinter)
{
  data.pole = 0;
  // Halfway between the edge rows the swing is 65 * 128 / 129 = 64.
  EXPECT_EQ(at(3, 5040, 128), 40 - 64) << "midwinter";
  EXPECT_EQ(at(1, 5040, 128), 40) << "midsummer";
  // Midwinter to midsummer takes 20160 steps and spring starts 5040 after midwinter, so a quarter
  // of the swing is already regained: 64 - 16 = 48.
  EXPECT_EQ(at(0, 0, 128), 40 - 48) << "first step of spring: three quarters down";
  EXPECT_EQ(at(1, 5040, 128, 20160), 40 - 64) << "half a year ahead of midsummer";
  // The at() call above left season 1 and timer 5040 set, so the fine reading sees midsummer
  // whichever argument is evaluated first.
  EXPECT_EQ(data.get_seasonal_temperature_fine(0, 128), at(1, 5040, 128));
  EXPECT_EQ(at(3, 5040, 0), 40) << "the edge row has no seasons";
  EXPECT_EQ(at(3, 5040, 256), 40);
}

TEST_F(SeasonalTemperature, NoPolesNoSeasonsAndTwoPolesTwoBands)
{
  data.pole = -1;
  EXPECT_EQ(at(3, 5040, 128), 40);
  data.pole = 2;
  EXPECT_EQ(at(3, 5040, 128), 40) << "the middle row is an edge of both bands";
  EXPECT_EQ(at(3, 5040, 64), 40 - 64) << "a quarter down is halfway in its band";
}

TEST_F(SeasonalTemperature, TheCurrentTemperatureAddsTheAirMassAndOutsideKeepsteadTheNight)
{
  const int32_t saved_gamemode = gamemode, saved_count = season_count;
  data.allocate(1, 1);  // one column: its hour is 20 * timer + 2 * (count mod 10)
  season_count = 0;
  world_squarest &square = data.squares[0][0];
  square.values[WORLD_SQUARE_TEMPERATURE] = 40;
  square.values[WORLD_SQUARE_AIR_MASS] = 5;  // two classes warmer: +8
  square.values[WORLD_SQUARE_RAINFALL] = 40;  // spring: cools 60 - 20 = 40 at night
  struct hour {
    int32_t mode, g, expected;
  };
  // With season_count at 0 the hour is 20 * timer, so each g has to be a multiple of 20. Daytime
  // reads 40 + 8 = 48; hour 1740 loses 3 twentieths of 40 and reads 42, while hour 0 loses all 40
  // and reads 8.
  for (hour h : {hour{GAMEMODE_KEEPSTEAD, 0, 48}, hour{GAMEMODE_ADVENTURE, 1200, 48},
                 hour{GAMEMODE_ADVENTURE, 1700, 48 - 40 / 20}, hour{GAMEMODE_ADVENTURE, 1740, 48 - 3 * 40 / 20},
                 hour{GAMEMODE_ADVENTURE, 640, 48 - 13 * 40 / 20}, hour{GAMEMODE_ADVENTURE, 660, 48 - 11 * 40 / 20},
                 hour{GAMEMODE_ADVENTURE, 0, 48 - 40}, hour{GAMEMODE_ADVENTURE, 2080, 48 - 40}}) {
    gamemode = h.mode;
    season = 0;
    season_timer = h.g / 20;
    EXPECT_EQ(data.get_current_temperature(0, 0), h.expected) << "mode " << h.mode << " hour " << h.g;
  }
  // Restored by hand because the fixture covers only the season and its timer. EXPECT_EQ in the
  // loop does not return on a mismatch, so these lines are still reached; an ASSERT there would
  // skip them.
  gamemode = saved_gamemode;
  season_count = saved_count;
}

}  // namespace
