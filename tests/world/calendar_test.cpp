/*
 * Checks the step that moves the season timer on and turns the season and the year, which are
 * globals the tests set directly. One test looks at single steps around the turning point, the
 * other runs a whole year of them.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "world/calendar.h"
#include "world/calendar_step.h"

namespace {

// Copies the calendar when declared and puts it back when the test ends, even if it returns early,
// so later tests see it unchanged.
struct calendar_savedst {
  int32_t y = year, t = season_timer;
  int8_t s = season;
  ~calendar_savedst() { year = y, season_timer = t, season = s; }
};

}  // namespace

// Where the season timer stands before one step, and what the step leaves.
TEST(SeasonTimer, TurnsTheSeasonOnlyAtItsLastStepAndTheYearOnlyIntoSpring)
{
  calendar_savedst saved;
  struct casest {
    int8_t season;
    int32_t timer;
    bool turned;
    int8_t after_season;
    int32_t after_timer;
    int32_t after_year;
  } cases[] = {
      {0, 0, false, 0, 1, 100},
      {1, 10078, false, 1, 10079, 100},
      {1, 10079, true, 2, 0, 100},
      {2, 10079, true, 3, 0, 100},
      {3, 10079, true, 0, 0, 101},
  };
  for (const casest &c : cases) {
    year = 100, season = c.season, season_timer = c.timer;
    EXPECT_EQ(advance_season_timer(), c.turned) << int(c.season) << " " << c.timer;
    EXPECT_EQ(season, c.after_season) << int(c.season) << " " << c.timer;
    EXPECT_EQ(season_timer, c.after_timer) << int(c.season) << " " << c.timer;
    EXPECT_EQ(year, c.after_year) << int(c.season) << " " << c.timer;
  }
}

TEST(SeasonTimer, AYearOfStepsComesBackToTheSameDayOneYearOn)
{
  calendar_savedst saved;
  year = 5, season = 2, season_timer = 300;
  int32_t turns = 0;
  // Starting in season 2, the run passes from season 3 to 0 once, so the year rises by one only.
  for (int32_t i = 0; i < 4 * SEASON_TIMER_STEPS; ++i) turns += advance_season_timer();
  EXPECT_EQ(turns, 4);
  EXPECT_EQ(season, 2);
  EXPECT_EQ(season_timer, 300);
  EXPECT_EQ(year, 6);
}
