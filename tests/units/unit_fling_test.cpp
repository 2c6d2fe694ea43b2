// A blast flings a unit: its speed by size and force, its heading away from
// the blast, and the unit projectile that carries it.
#include <gtest/gtest.h>

#include "units/actions/action_fixture.h"
#include "units/projectile.h"
#include "units/unit_fling.h"
#include "world/world.h"

namespace {

// Checks how force and body size become a speed, how that speed is spread over three axes, and how
// fling_from turns both into a projectile in world.proj_list. The first two tests call the plain
// functions with bare numbers, while the fixture test goes through a unit on a map. Velocities are
// a thousand times the speed, so 50 becomes 50000.
TEST(fling_speed, SmallerBodiesFlyFasterAndWeakForcesMoveNothing)
{
  struct row {
    int32_t size, force, speed;
  };
  for (const row &r : {row{0, 1, 50}, row{-5, 0, 50}, row{20000, 5000, 0}, row{20000, 200000, 19},
                       row{100, 100, 10}, row{100, 100000, 50}}) {
    SCOPED_TRACE(testing::Message() << "size " << r.size << " force " << r.force);
    EXPECT_EQ(fling_speed(r.size, r.force), r.speed);
  }
}

TEST(fling_speed, AtTheBlastPointTheBodyIsDrivenStraightDown)
{
  int32_t v[3];
  fling_velocity(20, 0, 0, 0, v);
  EXPECT_EQ(v[0], 0);
  EXPECT_EQ(v[1], 0);
  EXPECT_EQ(v[2], -20000);
  // The offset 3, 4, 0 is 5 long, so 20000 splits into 3/5 and 4/5.
  fling_velocity(20, 3, 4, 0, v);
  EXPECT_EQ(v[0], 12000);
  EXPECT_EQ(v[1], 16000);
  EXPECT_EQ(v[2], 0);
}

class unit_fling : public unit_action_map {
protected:
  ~unit_fling() override
  {
    while (world.proj_list.next) delete_projectile(world.proj_list.next->projectile);
  }
};

TEST_F(unit_fling, TheUnitTakesFlightAwayFromTheBlast)
{
  unitst &u = make_unit(1, 5, 5);
  u.size = 0;
  u.flags1 |= UNIT_FLAGS1_PRONE;
  u.fling_from(5, 4, 0, 100);
  ASSERT_NE(world.proj_list.next, nullptr);
  auto *flight = static_cast<proj_unitst *>(world.proj_list.next->projectile);
  EXPECT_EQ(flight->unit, &u);
  EXPECT_EQ(flight->flags, 0x311u);
  EXPECT_EQ(flight->speed[1], 50000);
  EXPECT_EQ(flight->cur_pos.x, 5);
  EXPECT_TRUE(u.flags1 & UNIT_FLAGS1_PROJECTILE);
  EXPECT_FALSE(u.flags1 & UNIT_FLAGS1_PRONE);
  // Already flying, chained or too big for the force: nothing more.
  u.fling_from(5, 4, 0, 100);
  unitst &heavy = make_unit(2, 8, 8);
  heavy.size = 20000;
  heavy.fling_from(8, 7, 0, 5000);
  EXPECT_FALSE(heavy.flags1 & UNIT_FLAGS1_PROJECTILE);
  heavy.flags1 |= UNIT_FLAGS1_CHAINED;
  // This force is far above the 200000 that moves size 20000 in the table, so the chain is what
  // holds the unit.
  heavy.fling_from(8, 7, 0, 5000000);
  EXPECT_FALSE(heavy.flags1 & UNIT_FLAGS1_PROJECTILE);
  EXPECT_EQ(world.proj_list.next->next, nullptr);
  u.flags1 &= ~UNIT_FLAGS1_PROJECTILE;
  flight->unit = nullptr;
}

}  // namespace
