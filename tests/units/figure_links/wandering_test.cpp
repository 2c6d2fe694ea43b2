// A roaming unit's choice of a new place and its memory of places.
#include <gtest/gtest.h>

#include <vector>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "units/support/one_caste_creature.h"
#include "world/support/local_map.h"
#include "world/tiletype.h"
#include "units/figure_links/figure_links.h"
#include "units/unit.h"
#include "world/map_pos.h"

TEST(wandering, WithNoPlaceKnownTheFirstDrawnCandidateWins)
{
    unitst unit;
    unit.pos = {5, 5, 5};
    const std::vector<map_posst> points = {{1, 1, 5}, {2, 2, 5}, {3, 3, 5}, {4, 4, 5}};
    // Draws once under seed 17 to learn the index, then starts the same seed again so that
    // wander_pick_place() makes the same first draw. Each push is matched by a pop, which puts the
    // earlier generator back.
    push_random_seed(17);
    const uint32_t first = random_below((uint32_t)points.size());
    pop_random_generator();
    push_random_seed(17);
    map_posst best;
    // With nothing remembered there is no distance to compare, and 100000 is the score returned
    // instead.
    EXPECT_EQ(wander_pick_place(unit, points, best), 100000);
    pop_random_generator();
    EXPECT_EQ(best, points[first]);
}

TEST(wandering, TheFarthestPlaceFromEveryRememberedOneIsChosen)
{
    unitst unit;
    unit.pos = {0, 0, 0};
    // A place scores by its distance to the nearest remembered one. (1, 0, 0) is 1 away from the
    // first and 9 from the second, so it scores 1 and loses to (5, 4, 0).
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
    // Both places lie two levels from the remembered tile, so distance cannot decide between them
    // and height does.
    const std::vector<map_posst> points = {{5, 5, 3}, {5, 5, 7}};
    map_posst best;
    EXPECT_EQ(wander_pick_place(unit, points, best), 4);
    EXPECT_EQ(best, (map_posst{5, 5, 7}));
}

TEST(wandering, TheFiftyFirstPlacePushesOutTheOldest)
{
    unitst unit;
    // Values 0 to 50 make 51 pushes, so the first place, (0, 100), drops out and x runs from 1 to
    // 50. The coordinates are kept in separate lists that have to shift together, hence the check
    // on y.
    for (int16_t i = 0; i < 51; ++i) unit.push_recent_position(i, int16_t(i + 100), 1);
    ASSERT_EQ(unit.known_places.x.size(), 50u);
    EXPECT_EQ(unit.known_places.x.front(), 1);
    EXPECT_EQ(unit.known_places.y.front(), 101);
    EXPECT_EQ(unit.known_places.x.back(), 50);
}

namespace {

// A small map of rough wall with a floor room cut into it, and one walker.
class wandering_on_map : public local_map_test {
protected:
    wandering_on_map()
    {
        make_map(1, 1, 1, TILETYPE_LAYER_ROUGH_WALL);
        unit.race = creature.race;
        unit.caste = 0;
        unit.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        unit.id = 1;
        unit.pos = {5, 5, 0};
    }
    // A test may have put the address of unit in the world's list, so the list is emptied before
    // unit is destroyed.
    ~wandering_on_map() override { world.units_all.clear(); }
    void floor(int16_t x1, int16_t x2, int16_t y1, int16_t y2)
    {
        for (int16_t x = x1; x <= x2; ++x)
            for (int16_t y = y1; y <= y2; ++y) set_tile(x, y, 0, TILETYPE_LAYER_FLOOR_1);
    }
    one_caste_creature creature;
    unitst unit;
};

} // namespace

TEST_F(wandering_on_map, AUnitOnItsOnlyReachableTileStaysWithItsOwnTileAsTarget)
{
    // One floor tile inside solid rough wall leaves the unit nowhere else to go.
    floor(5, 5, 5, 5);
    EXPECT_FALSE(wander_to_new_place(unit));
    EXPECT_EQ(unit.target_pos.x, 5);
    EXPECT_EQ(unit.target_pos.y, 5);
    EXPECT_EQ(unit.target_param, -1);
    EXPECT_TRUE(unit.known_places.x.empty());
}

TEST_F(wandering_on_map, AUnitWithRoomSetsOutAndRemembersWhereItGoes)
{
    floor(2, 12, 2, 12);
    // floor() changed tiles after the map was made, so the walk groups are marked stale before the
    // unit looks for places it can reach.
    world.walk_groups_dirty = true;
    ASSERT_TRUE(wander_to_new_place(unit));
    ASSERT_EQ(unit.known_places.x.size(), 1u);
    EXPECT_EQ(unit.target_pos.x, unit.known_places.x[0]);
    EXPECT_EQ(unit.target_pos.y, unit.known_places.y[0]);
    EXPECT_EQ(unit.target_kind, 3);
    EXPECT_EQ(unit.target_param, 9);
    EXPECT_FALSE(unit.target_pos.x == 5 && unit.target_pos.y == 5);

    // The unit its follow link names is sent to the same place.
    unitst follower;
    follower.id = 2;
    // The link holds only an id, so the follower has to be in the world's list to be found.
    world.units_all = {&unit, &follower};
    unit.relationship_ids[8] = 2;
    ASSERT_TRUE(wander_to_new_place(unit));
    EXPECT_EQ(follower.target_pos.x, unit.target_pos.x);
    EXPECT_EQ(follower.target_pos.y, unit.target_pos.y);
    EXPECT_EQ(follower.target_kind, 3);
    EXPECT_EQ(follower.target_param, 9);
}
