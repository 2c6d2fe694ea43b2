// Age with frozen time, grown size from the growth curve and appearance,
// fat, the rust of idle attributes, climate and exertion.
#include <gtest/gtest.h>

#include <cmath>

#include "core/game_mode.h"
#include "defs/creature/caste_records.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "world/calendar.h"

namespace {

// Checks a unit's age, body size, fat, attribute rust, climate, exertion and pregnancy arithmetic
// against a creature with a single caste. Age is worked out from the global year, season_count and
// gamemode, so the fixture saves these, sets a play mode, and puts them back on teardown to keep
// later tests unaffected. A test sets the clock or the caste's tables, calls the unit's method and
// compares exact integers. In the freeze test a change of the ghost flag is followed by
// update_age_freeze, since that call starts or ends the freeze.
class unit_age_size : public ::testing::Test {
protected:
  unit_age_size()
  {
    saved_year_ = year;
    saved_tick_ = season_count;
    saved_mode_ = gamemode;
    gamemode = GAMEMODE_KEEPSTEAD;
    u.race = creature.race;
    u.caste = 0;
  }
  ~unit_age_size() override
  {
    year = saved_year_;
    season_count = saved_tick_;
    gamemode = saved_mode_;
  }
  void add_height(int32_t value)
  {
    auto *mod = new caste_appearance_modifierst();
    mod->type = 0;
    // The two lists run in parallel: value i of the unit's body_modifiers belongs to modifier i of
    // the caste, so both must grow together.
    creature.caste().body_appearance_modifiers.push_back(mod);
    u.body_modifiers.push_back(value);
  }
  one_caste_creature creature;
  unitst u;
  int32_t saved_year_ = 0, saved_tick_ = 0, saved_mode_ = 0;
};

TEST_F(unit_age_size, WholeYearsCountFromTheBirthTick)
{
  // One tick before the birth tick the year is not full: year 11, tick 99 gives 0 years and a
  // whole year less one tick. Tick 100 turns it to 1 year and 0 ticks.
  u.birth_year = 10;
  u.birth_time = 100;
  year = 11;
  season_count = 99;
  EXPECT_EQ(u.get_age_years(), 0);
  EXPECT_EQ(u.get_age_tick_of_year(), TICKS_PER_YEAR - 1);
  season_count = 100;
  EXPECT_EQ(u.get_age_years(), 1);
  EXPECT_EQ(u.get_age_tick_of_year(), 0);
  // Outside the play modes only the years count.
  gamemode = 5;
  // Tick 99 gave 0 years in the play mode above. Here the plain difference 11 - 10 = 1 is
  // expected, birth tick ignored.
  season_count = 99;
  EXPECT_EQ(u.get_age_years(), 1);
}

TEST_F(unit_age_size, DaysTurnOverEvery1200Ticks)
{
  u.birth_year = 5;
  u.birth_time = 0;
  year = 5;
  season_count = 1199;
  EXPECT_EQ(u.get_age_in_days(), 0);
  season_count = 1200;
  EXPECT_EQ(u.get_age_in_days(), 1);
}

TEST_F(unit_age_size, AFrozenAgeStandsStillAndThenGoesOnFromThere)
{
  u.birth_year = 0;
  u.birth_time = 0;
  year = 20;
  season_count = 1000;
  // The freeze is taken at 20 years and 1000 ticks, so moving the clock on to year 25, tick 5000
  // must not change the age.
  u.flags3 |= UNIT_FLAGS3_GHOST;
  u.update_age_freeze();
  year = 25;
  season_count = 5000;
  EXPECT_EQ(u.get_age_years(), 20);
  EXPECT_EQ(u.get_age_tick_of_year(), 1000);
  u.flags3 &= ~UNIT_FLAGS3_GHOST;
  u.update_age_freeze();
  // A frozen_age_year of -1 means no freeze is running. The time spent frozen is now a credit
  // taken off the age: 25 years 5000 ticks less 5 years 4000 ticks is again 20 years 1000 ticks.
  EXPECT_EQ(u.frozen_age_year, -1);
  EXPECT_EQ(u.get_age_years(), 20);
  EXPECT_EQ(u.get_age_tick_of_year(), 1000);
  // The freeze gathered 5 years and 4000 ticks; a freeze over a year's end
  // carries the ticks into whole years.
  EXPECT_EQ(u.credit_age_year, 5);
  EXPECT_EQ(u.credit_age_season_count, 4000);
  u.flags3 |= UNIT_FLAGS3_GHOST;
  u.update_age_freeze();
  year = 26;
  season_count = 100;
  u.flags3 &= ~UNIT_FLAGS3_GHOST;
  u.update_age_freeze();
  EXPECT_EQ(u.credit_age_year, 5);
  // This freeze ran from year 25, tick 5000 to year 26, tick 100, which is a year less 4900 ticks.
  // Added to the 4000 already there it makes a year less 900 ticks, still short of a full one, so
  // the year credit stays 5.
  EXPECT_EQ(u.credit_age_season_count, 4000 + TICKS_PER_YEAR - 4900);
  EXPECT_EQ(u.get_age_tick_of_year(), 1000);
}

TEST_F(unit_age_size, GrowthCurveIsInterpolatedAndScaled)
{
  // Day i of the first list goes with size i of the second. Day 336 is halfway from 0 to 672, so
  // the size is 300 + 5700 / 2 = 3150.
  creature.caste().body_size_day = {0, 672};
  creature.caste().body_size = {300, 6000};
  u.update_body_size(336, true);
  EXPECT_EQ(u.size_base, 3150);
  EXPECT_EQ(u.size, 3150);  // without size terms the size is the grown size
  EXPECT_EQ(u.blood_max, 3150);
  EXPECT_EQ(u.area_base, (int32_t)std::pow(3150.0, 0.666));
  // The cast binds before the multiplication, so the root is cut to a whole number first and
  // lengths come out as multiples of 10: 31.4 becomes 31, then 310.
  EXPECT_EQ(u.length_base, (int32_t)std::pow(31500.0, 0.333) * 10);
  // Past the last point the last size holds; blood follows the change.
  u.blood = 100;
  // Without the reset, blood is moved by the change of its maximum instead of being refilled: 6000
  // - 3150 = 2850 on top of the 100 left.
  u.update_body_size(1000, false);
  EXPECT_EQ(u.size_base, 6000);
  EXPECT_EQ(u.blood_max, 6000);
  EXPECT_EQ(u.blood, 100 + 2850);
  // Before a later first point the first point counts.
  creature.caste().body_size_day = {100, 200};
  u.update_body_size(50, true);
  EXPECT_EQ(u.size_base, 300);
}

TEST_F(unit_age_size, WithoutACasteAResetGivesTheStandardBody)
{
  // With no race there is no growth curve. A plain update then leaves the size at 0, and only a
  // reset fills in the fixed body of 7000, whose area and length follow from the same powers as
  // above.
  u.race = -1;
  u.update_body_size(0, false);
  EXPECT_EQ(u.size_base, 0);
  u.update_body_size(0, true);
  EXPECT_EQ(u.size_base, 7000);
  EXPECT_EQ(u.blood, 7000);
  EXPECT_EQ(u.length, 410);
  EXPECT_EQ(u.area_base, 363);
}

TEST_F(unit_age_size, AppearanceScalesTheSizeAndHugeBodiesAreCapped)
{
  // Types 0 and 1 multiply as percentages, 110 x 90 / 100 = 99, while the type 5 modifier of 500
  // has no effect on the size.
  add_height(110);
  auto *broad = new caste_appearance_modifierst();
  broad->type = 1;
  creature.caste().body_appearance_modifiers.push_back(broad);
  u.body_modifiers.push_back(90);
  auto *other = new caste_appearance_modifierst();
  other->type = 5;
  creature.caste().body_appearance_modifiers.push_back(other);
  u.body_modifiers.push_back(500);
  u.update_size_modifier();
  EXPECT_EQ(u.size_modifier, 99);
  EXPECT_TRUE(u.flags3 & UNIT_FLAGS3_SIZE_MODIFIER_CURRENT);
  // The scale list is shorter than the modifier list, and modifiers past its end count unscaled:
  // 110 x 50 / 100 = 55, then 55 x 90 / 100 = 49 after rounding down.
  u.appearance_value_scales = {50};  // halves the height
  u.update_size_modifier();
  EXPECT_EQ(u.size_modifier, 49);
  u.body_modifiers = {0, 0, 0};
  u.update_size_modifier();
  EXPECT_EQ(u.size_modifier, 1);  // never below 1

  u.body_modifiers = {2000, 100, 100};
  u.appearance_value_scales.clear();
  // The modifier still stored is the 1 from the step before. With the flag cleared,
  // update_body_size works it out again from the new values.
  u.flags3 &= ~UNIT_FLAGS3_SIZE_MODIFIER_CURRENT;
  creature.caste().body_size_day = {0};
  creature.caste().body_size = {3000000};
  u.update_body_size(10, true);
  EXPECT_EQ(u.size_modifier, 2000);
  // Only the size is capped, the stored modifier keeps its 2000: 3000000 x 1000 / 100 = 30000000.
  EXPECT_EQ(u.size_base, 30000000);  // held at 1000 percent
}

TEST_F(unit_age_size, MuscleAndFatEnlargeTheGrownSize)
{
  creature.caste().body_size_day = {0};
  creature.caste().body_size = {1000};
  u.body_size_terms = {100, 50, 10, 20};
  u.physical_attrs[0].value = 2000;
  u.stored_fat = 25000;  // ten steps of fat
  u.update_body_size(0, true);
  // strength 20 x 2000 / 1000 = 40, fat 10 x 10 / 100 = 1
  EXPECT_EQ(u.size, 1000 * (50 + 40 + 1) / 100);
  // A term that is not positive counts twice, unscaled.
  u.body_size_terms = {100, 50, -5, 0};
  u.update_body_size(0, false);
  // The fixed 50 stays, -5 counts as -10 and 0 adds nothing, so the strength of 2000 no longer
  // matters: 50 - 10 = 40 percent of 1000 is 400.
  EXPECT_EQ(u.size, 1000 * 40 / 100);
}

TEST_F(unit_age_size, StoredFatIsClampedAndStaleInsulationMarked)
{
  constexpr uint32_t insulation_current = 1u << 21;
  u.flags2 |= insulation_current;
  // Fat counts in steps of 2500. At 2499 the insulation is still valid; one more unit enters the
  // next step and clears the flag, so it has to be worked out anew.
  u.change_stored_fat(2499);
  EXPECT_TRUE(u.flags2 & insulation_current);
  u.change_stored_fat(1);
  EXPECT_FALSE(u.flags2 & insulation_current);
  u.change_stored_fat(-10000000);
  EXPECT_EQ(u.stored_fat, 0);
  u.change_stored_fat(2000000000);
  EXPECT_EQ(u.stored_fat, 999999);
}

TEST_F(unit_age_size, IdleAttributesRustAndLosePoints)
{
  // The rates 4, 5 and 4 fit the counts below: 4 x 5 = 20 calls to a point of rust and 4 x 20 = 80
  // calls to a lost point of value. The runs of 19 + 1 and 59 + 1 calls catch each change on its
  // exact call.
  for (auto &rates : creature.caste().phys_att_rates) {
    rates[0] = 500;
    rates[1] = 4;
    rates[2] = 5;
    rates[3] = 4;
  }
  u.physical_attrs[2].value = 1000;
  for (int i = 0; i < 19; ++i) u.decay_physical_attributes();
  EXPECT_EQ(u.physical_attrs[2].rust, 0);
  u.decay_physical_attributes();
  EXPECT_EQ(u.physical_attrs[2].rust, 1);
  for (int i = 0; i < 59; ++i) u.decay_physical_attributes();
  EXPECT_EQ(u.physical_attrs[2].value, 1000);
  u.decay_physical_attributes();
  EXPECT_EQ(u.physical_attrs[2].value, 999);
  // Losing a point of value does not clear the rust: 80 calls at 20 each have left 4.
  EXPECT_EQ(u.physical_attrs[2].rust, 4);
  // A curse against rust stops it.
  u.curse_added_traits = 1u << 21;
  // At 20 calls a point, these 100 calls would otherwise add 5 rust.
  for (int i = 0; i < 100; ++i) u.decay_physical_attributes();
  EXPECT_EQ(u.physical_attrs[2].rust, 4);
  // Without an idle rate the counter only grows.
  u.curse_added_traits = 0;
  creature.caste().phys_att_rates[2][1] = -1;
  u.decay_physical_attributes();
  EXPECT_EQ(u.physical_attrs[2].rust, 4);
}

TEST_F(unit_age_size, ClimateAndExertion)
{
  creature.caste().safe_low_temp = 10000;
  creature.caste().safe_high_temp = 10100;
  // One degree below the safe range gives 2, one above gives 1. The range itself gives 0, and so
  // does 60001, which is not taken as heat although it lies far above 10100.
  EXPECT_EQ(u.get_climate_discomfort(9999), 2);
  EXPECT_EQ(u.get_climate_discomfort(10101), 1);
  EXPECT_EQ(u.get_climate_discomfort(10050), 0);
  EXPECT_EQ(u.get_climate_discomfort(60001), 0);

  u.exhaustion = 4000;
  EXPECT_FALSE(u.can_keep_exerting());
  u.exhaustion = 3999;
  EXPECT_TRUE(u.can_keep_exerting());
  // 9000 is well past the 4000 that was refused above, so only the raised attribute can make this
  // true.
  u.exhaustion = 9000;
  u.physical_attrs[3].value = 1750;  // without a soul endurance alone will do
  EXPECT_TRUE(u.can_keep_exerting());
}

TEST_F(unit_age_size, PregnancyTimerStartsAndEnds)
{
  u.set_pregnancy_timer(-5);
  EXPECT_EQ(u.pregnancy_timer, 0);
  u.set_pregnancy_timer(1000);
  // Set to a real caste so that the return to -1 can be seen when the timer is set to 0.
  u.father_caste = 1;
  EXPECT_EQ(u.pregnancy_timer, 1000);
  u.set_pregnancy_timer(0);
  EXPECT_EQ(u.pregnancy_timer, 0);
  EXPECT_EQ(u.father_caste, -1);
}

}  // namespace
