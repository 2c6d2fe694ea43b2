// A moving unit's facing: a small turn at once, a large one 1000
// milliradians a step, and none for a unit without a facing.
#include <gtest/gtest.h>

#include "units/actions/action_fixture.h"
#include "units/unit_facing.h"

namespace {

class unit_facing : public unit_action_map {
protected:
    unitst &facing_east()
    {
        unitst &u = make_unit(1, 10, 10);
        u.facing_x = 10;
        u.facing_y = 0;
        u.facing_angle = 0;
        return u;
    }
};

}  // namespace

TEST_F(unit_facing, TurningDueWestGoesTheNegativeWayThenFacesAtOnce)
{
    unitst &u = facing_east();
    const int32_t expected[] = {5280, 4280, 3141};
    for (int32_t angle : expected) {
        turn_facing_toward(u, 10, 10, 9, 10);
        EXPECT_EQ(u.facing_angle, angle);
    }
    EXPECT_EQ(u.facing_x, -10);
    EXPECT_EQ(u.facing_y, 0);
    EXPECT_TRUE(u.flags3 & UNIT_FLAGS3_FACING_CHANGED);
}

TEST_F(unit_facing, ADiagonalTakesOneStepThenTheRest)
{
    unitst &u = facing_east();
    turn_facing_toward(u, 10, 10, 9, 11);
    EXPECT_EQ(u.facing_angle, 1000);
    turn_facing_toward(u, 10, 10, 9, 11);
    EXPECT_EQ(u.facing_angle, 2356);
}

TEST_F(unit_facing, NoFacingNoTurn)
{
    unitst &u = facing_east();
    u.facing_angle = -1;
    turn_facing_toward(u, 10, 10, 9, 10);
    EXPECT_EQ(u.facing_angle, -1);
    unitst &still = facing_east();
    turn_facing_toward(still, 10, 10, 10, 10);
    EXPECT_EQ(still.facing_angle, 0);
    EXPECT_FALSE(still.flags3 & UNIT_FLAGS3_FACING_CHANGED);

    // Moving west with no goal turns the unit the way it stepped.
    unitst &walker = facing_east();
    walker.move_to_tile(9, 10, 0, true);
    EXPECT_EQ(walker.facing_angle, 5280);
}
