// A roaming unit's choice of a new place and its memory of places.
#include <gtest/gtest.h>

#include <vector>

#include "core/random.h"
#include "units/figure_links/figure_links.h"
#include "units/unit.h"
#include "world/map_pos.h"

TEST(wandering, WithNoPlaceKnownTheFirstDrawnCandidateWins)
{
    unitst unit;
    unit.pos = {5, 5, 5};
    const std::vector<map_posst> points = {{1, 1, 5}, {2, 2, 5}, {3, 3, 5}, {4, 4, 5}};
    push_random_seed(17);
    const uint32_t first = random_below((uint32_t)points.size());
    pop_random_generator();
    push_random_seed(17);
    map_posst best;
    EXPECT_EQ(wander_pick_place(unit, points, best), 100000);
    pop_random_generator();
    EXPECT_EQ(best, points[first]);
}

TEST(wandering, TheFarthestPlaceFromEveryRememberedOneIsChosen)
{
    unitst unit;
    unit.pos = {0, 0, 0};
    unit.push_recent_position(0, 0, 0);
    unit.push_recent_position(10, 0, 0);
    // Twenty draws over two points take both with near certainty.
    const std::vector<map_posst> points = {{1, 0, 0}, {5, 4, 0}};
    push_random_seed(3);
    map_posst best;
    EXPECT_EQ(wander_pick_place(unit, points, best), 6);  // sqrt(25 + 16) truncated, to the nearer place
    pop_random_generator();
    EXPECT_EQ(best, (map_posst{5, 4, 0}));
    // Nothing scores on the only tile it remembers.
    EXPECT_EQ(wander_pick_place(unit, {{0, 0, 0}}, best), 0);
}

TEST(wandering, AClimberGoesUpBetweenEquallyDistantPlaces)
{
    unitst unit;
    unit.pos = {5, 5, 5};
    unit.flags2 |= 1u << 18;
    unit.push_recent_position(5, 5, 5);
    const std::vector<map_posst> points = {{5, 5, 3}, {5, 5, 7}};
    map_posst best;
    EXPECT_EQ(wander_pick_place(unit, points, best), 4);
    EXPECT_EQ(best, (map_posst{5, 5, 7}));
}

TEST(wandering, TheFiftyFirstPlacePushesOutTheOldest)
{
    unitst unit;
    for (int16_t i = 0; i < 51; ++i) unit.push_recent_position(i, int16_t(i + 100), 1);
    ASSERT_EQ(unit.recent_pos_x.size(), 50u);
    EXPECT_EQ(unit.recent_pos_x.front(), 1);
    EXPECT_EQ(unit.recent_pos_y.front(), 101);
    EXPECT_EQ(unit.recent_pos_x.back(), 50);
}
