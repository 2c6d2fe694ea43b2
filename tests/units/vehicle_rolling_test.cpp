// Rolling carts, hauling route departures and the impacts on a flung body,
// by their own rules.
#include <gtest/gtest.h>

#include <cstdint>

#include "keepstead/plotinfo_saved_records.h"
#include "units/combat/strike_record.h"
#include "units/hauling_departures.h"
#include "units/unit_impact.h"
#include "units/vehicle.h"
#include "world/tiletype.h"

TEST(cart_rolling, DeepWaterSlowsAFastCartByTenThousandATickToTenThousand)
{
  const int32_t limit = cart_speed_limit(7, false);
  EXPECT_EQ(limit, 10000);
  EXPECT_EQ(cart_speed_limit(7, true), 5000);
  EXPECT_EQ(cart_speed_limit(6, false), 270000);
  int32_t speed = 45000;
  const int32_t expected[] = {35000, 25000, 15000, 10000, 10000};
  for (int32_t e : expected) {
    speed = cart_slow_axis(speed, 0, limit);
    EXPECT_EQ(speed, e);
  }
  EXPECT_EQ(cart_slow_axis(-45000, 0, limit), -35000);
  // Friction never turns a cart around.
  EXPECT_EQ(cart_slow_axis(150, 200, 270000), 0);
  EXPECT_EQ(cart_slow_axis(-150, 200, 270000), 0);
}

TEST(cart_rolling, FrictionByTrackStopAndLiquid)
{
  EXPECT_EQ(cart_friction(false, -1, 0, false), 200);
  EXPECT_EQ(cart_friction(true, -1, 0, false), 10);
  EXPECT_EQ(cart_friction(true, 50000, 0, false), 50000);
  EXPECT_EQ(cart_friction(true, -1, 1, false), 10);  // one level of water does nothing
  EXPECT_EQ(cart_friction(true, -1, 7, false), 610);
  EXPECT_EQ(cart_friction(false, -1, 7, true), 3200);
}

TEST(cart_rolling, MomentumPassesBetweenCartsWithoutOverflow)
{
  // A heavy fast cart hands its speed on; the products would overflow 32 bits.
  EXPECT_EQ(cart_momentum_transfer(100000, 270000, 100000, 0), 270000);
  EXPECT_EQ(cart_momentum_transfer(1000, 40000, 4000, 0), 10000);
  EXPECT_EQ(cart_momentum_transfer(2000000000, 270000, 1, 0), 270000);
  // Carts moving apart do not touch.
  EXPECT_EQ(cart_momentum_transfer(1000, 10000, 1000, 20000), 20000);
  EXPECT_EQ(cart_momentum_transfer(1000, -10000, 1000, -20000), -20000);
}

TEST(cart_rolling, CreaturesJumpAsideFromSlowCartsMoreEasily)
{
  EXPECT_TRUE(cart_dodge_succeeds(0, 2));
  EXPECT_FALSE(cart_dodge_succeeds(0, 1));
  EXPECT_FALSE(cart_dodge_succeeds(100000, 101));  // 100 + 1 is not below 101
  EXPECT_TRUE(cart_dodge_succeeds(100000, 102));
  EXPECT_FALSE(cart_dodge_succeeds(270000, 700));  // 729 + 1: the square needs 64 bits
}

TEST(cart_rolling, CornersTurnCartsLeavingBySidesWithoutTrack)
{
  int32_t tx = 9, ty = 9;
  // A north-east corner: a cart rolling west off it turns north.
  EXPECT_TRUE(corner_turn(TRACK_N | TRACK_E, -1, 0, tx, ty));
  EXPECT_EQ(tx, 0);
  EXPECT_EQ(ty, -1);
  // Rolling south off it turns east.
  EXPECT_TRUE(corner_turn(TRACK_N | TRACK_E, 0, 1, tx, ty));
  EXPECT_EQ(tx, 1);
  EXPECT_EQ(ty, 0);
  // Leaving along its own track, or off a straight or a crossing, it does not.
  EXPECT_FALSE(corner_turn(TRACK_N | TRACK_E, 1, 0, tx, ty));
  EXPECT_FALSE(corner_turn(TRACK_N | TRACK_S, 1, 0, tx, ty));
  EXPECT_FALSE(corner_turn(TRACK_N | TRACK_S | TRACK_E | TRACK_W, 1, 0, tx, ty));
  EXPECT_FALSE(corner_turn(TRACK_N | TRACK_E | TRACK_W, 0, 1, tx, ty));
}

TEST(hauling_departures, FillRoundsUpAndIsWide)
{
  EXPECT_EQ(cart_fill_percent(0, 1000), 0);
  EXPECT_EQ(cart_fill_percent(1, 1000), 1);
  EXPECT_EQ(cart_fill_percent(890, 1000), 89);
  EXPECT_EQ(cart_fill_percent(891, 1000), 90);
  EXPECT_EQ(cart_fill_percent(5, 0), 500);  // a capacity below 1 counts as 1
  EXPECT_EQ(cart_fill_percent(int64_t(30000000), 30000000), 100);
}

TEST(hauling_departures, ConditionsByPercentageDirectionOfTheTestAndTime)
{
  hauling_stop_rulest rule;
  auto set = [&](int32_t percent, int32_t flags, int32_t time) {
    rule.values[HAULING_RULE_PERCENT] = percent;
    rule.values[HAULING_RULE_FLAGS] = flags;
    rule.values[HAULING_RULE_TIME] = time;
  };
  set(100, 0, 0);  // when full
  EXPECT_FALSE(departure_condition_holds(rule, 10, 89, 0));
  EXPECT_TRUE(departure_condition_holds(rule, 10, 90, 0));
  set(0, 1, 0);  // when empty
  EXPECT_TRUE(departure_condition_holds(rule, 10, 0, 0));
  EXPECT_FALSE(departure_condition_holds(rule, 10, 1, 0));
  set(0, 0, 0);  // always
  EXPECT_TRUE(departure_condition_holds(rule, 0, 55, 0));
  set(50, 2, 0);  // at least half full of desired items
  EXPECT_FALSE(departure_condition_holds(rule, 10, 100, 49));
  EXPECT_TRUE(departure_condition_holds(rule, 10, 0, 50));
  set(25, 1, 0);
  EXPECT_TRUE(departure_condition_holds(rule, 10, 25, 0));
  EXPECT_FALSE(departure_condition_holds(rule, 10, 26, 0));
  set(0, 0, 1200);  // after a day
  EXPECT_FALSE(departure_condition_holds(rule, 1199, 0, 0));
  EXPECT_TRUE(departure_condition_holds(rule, 1200, 0, 0));
}

TEST(flung_impact, RoundsStrikeAndDeathCause)
{
  for (int32_t draw = 0; draw <= 2; ++draw) {
    EXPECT_EQ(impact_round_count(draw, 25000), draw + 2);  // 2 to 4
    EXPECT_EQ(impact_round_count(draw, 9999), draw);       // 0 to 2
  }
  EXPECT_EQ(impact_death_cause(true), 27);
  EXPECT_EQ(impact_death_cause(false), 9);
  strike_infost strike;
  fill_impact_strike(strike, 25000, 7005, 0, 3);
  EXPECT_EQ(strike.edge, 0);
  EXPECT_EQ(strike.contact_area, 100000);
  EXPECT_EQ(strike.striking_size, 700);
  EXPECT_EQ(strike.force, (25000 / 1000 + 1) * (25000 / 100 + 100));
  EXPECT_EQ(strike.striking_mat_type, 0);
  EXPECT_EQ(strike.striking_mat_index, 3);
}
