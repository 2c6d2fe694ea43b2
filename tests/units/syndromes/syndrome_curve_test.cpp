/*
 * Checks the arithmetic that turns a syndrome exposure into an effect's strength over time. The
 * tests follow the chain in turn: the amount a dose adds, the stretch and delay that pace an
 * effect, the resistance that weakens it, the moon window that gates it, and the curve that rises
 * and falls. Each test sets fields on a plain effect or definition and compares results with
 * worked numbers, with no unit involved. The mode is global, so the test that changes it does so
 * through a guard.
 */
#include "units/syndromes/syndrome_curve.h"

#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "defs/material.h"
#include "units/creature_interaction_effect.h"

namespace {

// Adds nothing but a copying clone(), so a test sees the base fields at their defaults until it
// sets them.
struct plain_effectst : creature_interaction_effectst {
  creature_interaction_effectst *clone() const override { return new plain_effectst(*this); }
};

struct mode_guard {
  // The initializer runs before the constructor body, so this keeps the mode from before the
  // change.
  int32_t saved = gamemode;
  explicit mode_guard(int32_t mode) { gamemode = mode; }
  ~mode_guard() { gamemode = saved; }
};

TEST(SyndromeCurve, AddedAmountWithAndWithoutConcentration)
{
  syndromest s;
  EXPECT_EQ(syndrome_added_amount(s, 7), 7);  // no concentration: the dose
  s.concentration_added[0] = 50;
  s.concentration_added[1] = 200;
  EXPECT_EQ(syndrome_added_amount(s, 1), 1);  // 1 x 50 / 100 rounds to 0, raised
  EXPECT_EQ(syndrome_added_amount(s, 10), 5);
  EXPECT_EQ(syndrome_added_amount(s, 0), 0);
  s.concentration_added[0] = 1000;
  // 2000000000 x 1000 / 100 would be 20000000000, so the result is held at the largest int32_t.
  // The 200 in concentration_added[1] does not limit this function.
  EXPECT_EQ(syndrome_added_amount(s, 2000000000), 2147483647);  // no wrap past 32 bits
}

TEST(SyndromeCurve, StretchOnlyInKeepsteadMode)
{
  plain_effectst e;
  e.kps_stretch = 3;
  {
    // The block ends this guard before the next one saves the mode.
    mode_guard g(0);
    EXPECT_EQ(syndrome_effect_stretch(e), 3);
  }
  mode_guard g(1);
  EXPECT_EQ(syndrome_effect_stretch(e), 1);
}

TEST(SyndromeCurve, SizeDelayRates)
{
  plain_effectst e;
  EXPECT_EQ(syndrome_delay_rate(e, 7000), 1000);
  e.flags |= CIE_SIZE_DELAYS;
  const struct { int32_t size, rate; } cases[] = {
      {0, 1000}, {999, 1000}, {1000, 900}, {7000, 50}, {7999, 50}, {19999, 1}, {20000, 1}, {900000, 1},
  };
  for (const auto &c : cases) EXPECT_EQ(syndrome_delay_rate(e, c.size), c.rate) << c.size;
  // Size 7000: the 20th step is the first to reach 1000.
  int32_t count = 0, steps = 0;
  while (count < 1000) count += syndrome_delay_rate(e, 7000), ++steps;
  EXPECT_EQ(steps, 20);
}

TEST(SyndromeCurve, ResistanceAndAdjustedStrength)
{
  plain_effectst e;
  e.flags = CIE_RESISTABLE;
  EXPECT_EQ(syndrome_resistance(e, 2500, 7000, 0), 2500);
  EXPECT_EQ(syndrome_resistance(e, 2500, 7000, 10), 5000);
  EXPECT_EQ(syndrome_resistance(e, 2500, 7000, 10000), 5000);  // clamped
  EXPECT_EQ(syndrome_resistance(e, -40, 7000, 0), 0);
  e.flags = CIE_RESISTABLE | CIE_SIZE_DILUTES;
  EXPECT_EQ(syndrome_resistance(e, 1000, 7000, 0), 1700);
  e.flags = CIE_SIZE_DILUTES;
  EXPECT_EQ(syndrome_resistance(e, 1000, 7000, 5), 1700);
  e.flags = 0;
  EXPECT_EQ(syndrome_resistance(e, 1000, 7000, 5), 1000);

  // Strength falls from twice the dose at resistance 0, to the dose itself at 2500, to about a
  // hundredth at 5000.
  EXPECT_EQ(syndrome_resisted_strength(100, 0), 200);
  EXPECT_NEAR(syndrome_resisted_strength(1000, 2500), 1000, 10);
  EXPECT_NEAR(syndrome_resisted_strength(1000, 5000), 10, 2);
  EXPECT_EQ(syndrome_resisted_strength(0, 0), 1);
  EXPECT_GT(syndrome_resisted_strength(2000000000, 5000), 0);  // no overflow
}

TEST(SyndromeCurve, MoonWindowAcrossTheEndOfTheCycle)
{
  plain_effectst e;
  e.moon_phase_min = 25;
  e.moon_phase_max = 3;
  // A minimum above the maximum wraps: phases 25 to 27 and 0 to 3 pass, both ends included.
  for (int32_t p = 0; p < 28; ++p) EXPECT_EQ(syndrome_moon_window_passes(e, p), p >= 25 || p <= 3) << p;
  e.moon_phase_min = 5;
  e.moon_phase_max = 9;
  for (int32_t p = 0; p < 28; ++p) EXPECT_EQ(syndrome_moon_window_passes(e, p), p >= 5 && p <= 9) << p;
}

TEST(SyndromeCurve, RiseAndFall)
{
  plain_effectst e;
  e.start = 0;
  e.peak = 10;
  e.end = 20;
  const struct { uint32_t flags; int32_t timer, expected; } cases[] = {
      {0, 0, 1}, {0, 5, 50}, {0, 10, 100}, {0, 15, 50}, {0, 19, 10},
      {CIE_ABRUPT_START, 0, 100}, {CIE_ABRUPT_START, 19, 10},
      {CIE_ABRUPT_END, 0, 1}, {CIE_ABRUPT_END, 19, 100},
  };
  for (const auto &c : cases) {
    e.flags = c.flags;
    // Timer 15 lies halfway from peak 10 to end 20, so 100 gives 50. Timer 0 would give 0 and is
    // raised to 1.
    EXPECT_EQ(syndrome_curve_strength(e, 100, c.timer, 1), c.expected) << c.flags << " " << c.timer;
  }
  e.flags = 0;
  EXPECT_EQ(syndrome_curve_strength(e, 100, 30, 3), 100);  // stretched peak
  e.end = -1;
  EXPECT_EQ(syndrome_curve_strength(e, 100, 500, 1), 100);  // never ends: stays full
}

}  // namespace
