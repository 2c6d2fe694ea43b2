// Sparring steps and the choice of a spot in a play area or a building.

#include <gtest/gtest.h>

#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "units/activity.h"
#include "units/combat/sparring.h"
#include "units/unit.h"
#include "world/support/local_map.h"
#include "world/next_ids.h"
#include "world/tiletype.h"

namespace {

int blows = 0;
// Stands in for the real attack, so a test can count blows without any combat taking place. The
// checks on flags2 run in the middle of spar_with_partner, because the mark is gone again once
// that call returns.
void count_blow(unitst &attacker, unitst &target, uint32_t flags)
{
    EXPECT_NE(attacker.flags2 & 2u, 0u) << "marked as sparring while the blow is dealt";
    EXPECT_NE(target.flags2 & 2u, 0u);
    EXPECT_EQ(flags, 128u);
    ++blows;
}

class sparring : public local_map_test {
protected:
    unitst a, b;
    building_civzonest *hall = nullptr;
    sparring_matchst match;
    // Read before the constructor body creates the hall, so the destructor can put the building id
    // counter back to where it was.
    int32_t saved_next_id = next_building_global_id;

    sparring()
    {
        make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
        hall = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
        // The hall covers tiles 2 to 7 on both axes. All 36 extents are set, so each tile in that
        // square belongs to it.
        hall->room.x = 2;
        hall->room.y = 2;
        hall->z = 0;
        hall->room.width = hall->room.height = 6;
        hall->room.extents = new uint8_t[36];
        for (int i = 0; i < 36; ++i) hall->room.extents[i] = 1;
        int32_t id = 1;
        for (unitst *u : {&a, &b}) {
            u->id = id++;
            // Both start on the same tile inside the hall. The tests move b and leave a at (3, 3),
            // which the distances below rely on.
            u->pos = {3, 3, 0};
            world.units_all.push_back(u);
        }
        match.unit_ids = {1, 2};
        match.building_id = hall->id;
        set_sparring_attack_entry(count_blow);
        blows = 0;
    }
    ~sparring() override
    {
        // The callback is a global hook, so it is removed here to keep it from being called by
        // tests outside this fixture.
        set_sparring_attack_entry(nullptr);
        world.units_all.clear();
        next_building_global_id = saved_next_id;
    }
};

} // namespace

TEST_F(sparring, NeighboursTradeBlowsAndDistantPartnersCloseIn)
{
    // Seen from a at (3, 3), the diagonal neighbour, the straight neighbour and the shared tile
    // are all close enough for a blow. At (5, 3) the partner is two tiles away, so a heads for its
    // tile instead.
    struct casest {
        int16_t bx, by;
        bool blow;
    } cases[] = {{4, 4, true}, {3, 4, true}, {5, 3, false}, {3, 3, true}};
    for (const casest &c : cases) {
        b.pos = {c.bx, c.by, 0};
        // Drops the goal left by an earlier case, so a path seen below was set by this call.
        a.clear_path();
        blows = 0;
        const int32_t before = match.countdown;
        EXPECT_FALSE(a.spar_with_partner(&match));
        // The countdown drops by one on each step inside the hall, whether or not a blow is dealt.
        EXPECT_EQ(match.countdown, before - 1);
        EXPECT_EQ(blows, c.blow ? 1 : 0) << c.bx << "," << c.by;
        if (!c.blow) {
            EXPECT_EQ(a.path_goal.x, c.bx);
            EXPECT_EQ(a.path_goal_kind, 95);
        }
        EXPECT_EQ(a.flags2 & 2u, 0u);
        EXPECT_EQ(b.flags2 & 2u, 0u);
    }
}

TEST_F(sparring, APartnerOnItsWayBesideTheUnitIsAwaited)
{
    b.pos = {6, 3, 0};
    // The partner is three tiles away, but its goal (4, 3) is right beside a. Walking on would
    // miss it, so a gives up its own goal at (9, 9).
    b.path_goal = {4, 3, 0};
    a.set_path_goal(9, 9, 0, 3);
    EXPECT_FALSE(a.spar_with_partner(&match));
    EXPECT_EQ(a.path_goal.x, -30000) << "the unit stops and waits";
}

TEST_F(sparring, OutsideTheBuildingNothingCountsAndBadStatesEndTheMatch)
{
    // The hall ends at tile 7, so (12, 12) is outside it. The match goes on but no time is taken
    // off.
    b.pos = {12, 12, 0};
    const int32_t before = match.countdown;
    EXPECT_FALSE(a.spar_with_partner(&match));
    EXPECT_EQ(match.countdown, before) << "a partner outside the building leaves the countdown";

    b.pos = {4, 3, 0};
    // The limit is inclusive: 4000 ends the match and 3999 does not. The partner stands beside a
    // within the hall, so nothing else differs between the two calls.
    b.exhaustion = 4000;
    EXPECT_TRUE(a.spar_with_partner(&match));
    b.exhaustion = 3999;
    EXPECT_FALSE(a.spar_with_partner(&match));

    // Each bad state is made on a copy, which is reset from the good match every time, so only one
    // thing is wrong per call.
    sparring_matchst stranger = match;
    stranger.unit_ids = {2, 7};
    EXPECT_TRUE(a.spar_with_partner(&stranger)) << "not one of the pair";
    stranger = match;
    stranger.countdown = 0;
    EXPECT_TRUE(a.spar_with_partner(&stranger));
    stranger = match;
    stranger.building_id = -5;
    EXPECT_TRUE(a.spar_with_partner(&stranger));
    EXPECT_TRUE(a.spar_with_partner(nullptr));
}

TEST_F(sparring, ABuildingSpotNextToStandingUnitsBeatsAnOccupiedOne)
{
    // Only two tiles of the hall: (3, 3), occupied with four standing
    // neighbours (40), and (6, 6), free with one (110).
    for (int i = 0; i < 36; ++i) hall->room.extents[i] = 0;
    // Extents are stored row by row relative to the corner at (2, 2): row 1, column 1 is tile (3,
    // 3), and row 4, column 4 is tile (6, 6).
    hall->room.extents[1 * 6 + 1] = 1;
    hall->room.extents[4 * 6 + 4] = 1;
    // The first entry occupies the tile (3, 3) itself, the next four its neighbours, and the last
    // is the neighbour of (6, 6). The map is a single block, so map coordinates index its
    // occupancy directly.
    for (auto [x, y] : {std::pair{3, 3}, std::pair{4, 3}, std::pair{2, 3}, std::pair{3, 4}, std::pair{3, 2},
                        std::pair{7, 6}})
        block_at(int16_t(x), int16_t(y), 0)->occupancy[x][y] |= 0x8;
    unitst walker;
    walker.pos = {10, 10, 0};
    EXPECT_TRUE(walker.go_to_spot_in_building(hall, 80));
    EXPECT_EQ(walker.path_goal.x, 6);
    EXPECT_EQ(walker.path_goal.y, 6);
    EXPECT_TRUE(walker.go_to_spot_in_building(hall, 80)) << "already heading there";
    EXPECT_FALSE(walker.go_to_spot_in_building(nullptr, 80));
}

TEST_F(sparring, APlayAreaSpotIsAMaskedTileAndAnUnsetCentreNeverCounts)
{
    play_areast area;
    unitst child;
    child.pos = {1, 1, 0};
    EXPECT_FALSE(child.go_to_spot_in_play_area(area, 60));
    area.x = 8;
    area.y = 8;
    area.z = 0;
    // The mask is a 7 by 7 square around the centre, from -3 to +3. With the centre at (8, 8),
    // index 0 is the first corner and 48, which is 6 * 7 + 6, the opposite one.
    area.mask[0] = 1;       // (5, 5)
    area.mask[48] = 1;      // (11, 11)
    // Either tile is a valid choice, so the test repeats the call and accepts both. The path is
    // cleared each round, because a goal that still fits would simply be kept.
    for (int round = 0; round < 10; ++round) {
        child.clear_path();
        ASSERT_TRUE(child.go_to_spot_in_play_area(area, 60));
        EXPECT_TRUE((child.path_goal.x == 5 && child.path_goal.y == 5) ||
                    (child.path_goal.x == 11 && child.path_goal.y == 11));
    }
    const int16_t gx = child.path_goal.x;
    EXPECT_TRUE(child.go_to_spot_in_play_area(area, 60));
    EXPECT_EQ(child.path_goal.x, gx) << "kept while it still fits the area";
}

namespace {

int ended = 0;
// An event that tells when it is ended.
class counted_eventst : public activity_eventst {
public:
    int32_t get_type() const override { return 0; }
    // Counts the call and then passes it on, so the event still goes through the ordinary ending.
    void end() override
    {
        ++ended;
        activity_eventst::end();
    }
};

activity_entryst *activity_with_events(int32_t id, bool first_finished)
{
    auto *entry = new activity_entryst();
    entry->id = id;
    for (int k = 0; k < 2; ++k) {
        auto *event = new counted_eventst();
        event->activity_id = id;
        event->event_id = k;
        if (k == 0 && first_finished) event->flags |= ACTIVITY_EVENT_FINISHED;
        entry->events.push_back(event);
    }
    world.activities.push_back(entry);
    return entry;
}

} // namespace

TEST(sparring_activities, DisbandingEndsWhatGoesOnRemovesTheActivitiesAndEmptiesTheList)
{
    ended = 0;
    // Activity 10 has one event left to end and 11 has two, which makes the 3 expected below.
    // Activity 12 is just as unfinished but is not in the unit's list, so it must add nothing.
    activity_with_events(10, true);
    activity_with_events(11, false);
    activity_with_events(12, false);
    unitst u;
    u.activity_ids_b = {10, 999, 11};  // 999 no longer exists
    disband_activities(u);
    EXPECT_TRUE(u.activity_ids_b.empty());
    EXPECT_EQ(ended, 3) << "only the events not yet ended are ended";
    ASSERT_EQ(world.activities.size(), 1u);
    EXPECT_EQ(world.activities[0]->id, 12) << "an activity the unit is not in stays";
    // Disbanding took the other two activities out of the world's list; this one was left in
    // place, so the test frees it.
    delete world.activities[0];
    world.activities.clear();
}
