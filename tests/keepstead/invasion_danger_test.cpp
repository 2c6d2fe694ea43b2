// An invasion's danger map: marks capped per call and per tile, the danger
// points with their re-plan request, and tiles off the map left alone.

#include <gtest/gtest.h>

#include "keepstead/invasion_danger.h"
#include "keepstead/plotinfo_records.h"
#include "world/world.h"

namespace {

class InvasionDanger : public ::testing::Test {
protected:
    int32_t saved[3] = {world.block_count_x, world.block_count_y, world.block_count_z};
    invasionst invasion;

    // A map of 2 x 1 blocks (32 x 16 tiles) and 2 levels.
    InvasionDanger()
    {
        world.block_count_x = 2;
        world.block_count_y = 1;
        world.block_count_z = 2;
    }
    ~InvasionDanger() override
    {
        world.block_count_x = saved[0];
        world.block_count_y = saved[1];
        world.block_count_z = saved[2];
    }
};

}  // namespace

TEST_F(InvasionDanger, AMarkRaisesTilesByTenAtMostAndThePointsByTheWholeAmount)
{
    invasion.value19 = 7;
    invasion_add_danger(invasion, 14, 17, 3, 3, 1, 25);
    for (int32_t x = 14; x <= 17; ++x) EXPECT_EQ(danger_map_get(invasion.grid, x, 3, 1), 10) << x;
    EXPECT_EQ(invasion.grid.blocks.size(), 2u) << "the rectangle crosses into a second block";
    EXPECT_EQ(invasion.value19, 32);
    EXPECT_TRUE(invasion.flags & INVASION_REPLAN_REQUEST) << "the points passed 10, 20 and 30";

    // A tile near the cap stops at 100.
    for (int i = 0; i < 9; ++i) invasion_add_danger(invasion, 14, 14, 3, 3, 1, 10);
    EXPECT_EQ(danger_map_get(invasion.grid, 14, 3, 1), 100);
    EXPECT_EQ(danger_map_get(invasion.grid, 15, 3, 1), 10);
}

TEST_F(InvasionDanger, NothingButBlocksForAnEmptyAmountAndNothingOffTheMap)
{
    invasion_add_danger(invasion, 0, 1, 0, 1, 0, 0);
    EXPECT_EQ(invasion.grid.blocks.size(), 1u) << "the block is made, all zero";
    EXPECT_EQ(danger_map_get(invasion.grid, 0, 0, 0), 0);
    EXPECT_EQ(invasion.value19, 0);

    // Only the tiles on the map count; a rectangle wholly off it (or at a
    // level the map lacks) adds no points either.
    invasion_add_danger(invasion, 30, 40, -2, 0, 0, 5);
    EXPECT_EQ(danger_map_get(invasion.grid, 31, 0, 0), 5);
    EXPECT_EQ(danger_map_get(invasion.grid, 32, 0, 0), 0);
    EXPECT_EQ(invasion.value19, 5);
    invasion_add_danger(invasion, 40, 50, 0, 0, 0, 5);
    invasion_add_danger(invasion, 1, 1, 1, 1, 2, 5);
    invasion_add_danger(invasion, 5, 4, 0, 0, 0, 5);
    EXPECT_EQ(invasion.value19, 5);
    EXPECT_FALSE(invasion.flags & INVASION_REPLAN_REQUEST);
    EXPECT_EQ(danger_map_get(invasion.grid, -1, 0, 0), 0);
}
