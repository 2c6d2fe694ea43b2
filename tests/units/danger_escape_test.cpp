// Getting off dangerous ground: stepping off a closed tile onto a free
// neighbour, one search for the nearest safe tiles per escape, keeping a
// path that already leads to safety, and the walk back inside the burrows of
// a civilian alert in keepstead mode only.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "keepstead/plotinfo.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "world/burrow_masks.h"
#include "world/walk_groups.h"
#include "units/support/one_caste_creature.h"
#include "world/support/local_map.h"

namespace {

constexpr uint32_t ESCAPING = 1u << 21;
constexpr int16_t STATUS_DANGER_ESCAPE = 25;

// Sets one unit at (20, 20) on a flat floor of three by three blocks, 48 tiles a side. Each test
// changes one thing around the unit, asks for a proposal and checks its kind; -1 means that
// nothing was proposed.
class danger_escape : public local_map_test {
protected:
    one_caste_creature kind;  // burnt by heat, unlike a unit of no caste
    unitst u;
    unit_situationst situation;
    danger_escape()
    {
        u.race = kind.race;
        u.caste = 0;
        make_map(3, 3, 1, TILETYPE_LAYER_FLOOR_1);
        world.walk_groups_dirty = true;
        u.id = 1;
        u.pos = {20, 20, 0};
    }
    ~danger_escape() override
    {
        plotinfo.civ_id = saved_civ_;
        // The unit must let go of its job before the handler is cleared, because it is destroyed
        // after this body has run and would otherwise still point at a job that is gone.
        u.current_job = nullptr;
        world.job_handler.clear();
    }
    unit_behaviour_choicest propose()
    {
        unit_behaviour_choicest choice;
        u.propose_danger_escape(choice, situation);
        return choice;
    }
    // A block holds 16 by 16 tiles, so the low four bits give the place inside it: tile 20 is at
    // 20 & 15 = 4.
    static void heat(int16_t x, int16_t y, uint16_t t) { block_at(x, y, 0)->temperature[x & 15][y & 15] = t; }
    // A citizen off the walkable map is in danger there, yet walks on: every
    // tile but those listed loses its walk group.
    void strand_citizen_except(std::initializer_list<map_posst> safe)
    {
        plotinfo.civ_id = 7;
        u.civ_id = 7;
        rebuild_walk_groups(world);
        // Marked clean after the rebuild, because another rebuild would bring back the walk groups
        // that the loops below take away.
        world.walk_groups_dirty = false;
        for (int16_t x = 0; x < 48; ++x)
            for (int16_t y = 0; y < 48; ++y) {
                bool kept = false;
                for (const map_posst &p : safe) kept |= p.x == x && p.y == y;
                if (!kept) set_walk_group(world, x, y, 0, 0);
            }
    }
    // Initialised before the constructor body and the test run, so it holds the value from before
    // either could change it.
    int32_t saved_civ_ = plotinfo.civ_id;
};

TEST_F(danger_escape, AWalledInUnitStopsAndAFreeNeighbourIsChosenAtRandom)
{
    // The square of 25 walls covers the unit's own tile and two rings around it, which leaves no
    // neighbour to step onto.
    for (int16_t x = 18; x <= 22; ++x)
        for (int16_t y = 18; y <= 22; ++y) set_tile(x, y, 0, TILETYPE_SOIL_WALL);
    unit_behaviour_choicest c = propose();
    EXPECT_EQ(c.kind, BEHAVIOUR_STAY_IN_DANGER);
    EXPECT_EQ(c.priority, PRIORITY_DANGER);

    for (int16_t x = 19; x <= 21; ++x)
        for (int16_t y = 19; y <= 21; ++y)
            if (x != 20 || y != 20) set_tile(x, y, 0, TILETYPE_LAYER_FLOOR_1);
    // 800 draws over eight neighbours give 100 each on average. The spread of such a count is
    // about 9, so a margin of 45 leaves ample room for chance while still showing up a neglected
    // tile.
    int32_t picks[3][3] = {};
    for (int i = 0; i < 800; ++i) {
        c = propose();
        ASSERT_EQ(c.kind, BEHAVIOUR_STEP_OFF_DANGER);
        ASSERT_EQ(c.priority, PRIORITY_DANGER);
        ASSERT_EQ(c.z, 0);
        ASSERT_LE(std::abs(c.x - 20), 1);
        ASSERT_LE(std::abs(c.y - 20), 1);
        // Subtracting 19 maps the tiles 19 to 21 onto 0 to 2. The asserts above keep the index
        // inside the array.
        ++picks[c.x - 19][c.y - 19];
    }
    EXPECT_EQ(picks[1][1], 0) << "never its own tile";
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
            if (x == 1 && y == 1) continue;
            EXPECT_NEAR(picks[x][y], 100, 45) << x << "," << y;
        }
}

TEST_F(danger_escape, AUnitOffTheLoadedMapKeepsItsJob)
{
    jobst *job = new_job();
    job->job_type = JOB_SLEEP;
    u.current_job = job;
    // The map ends at tile 47, so 200 lies outside it. The unit must get no proposal, and its job
    // must be left alone.
    u.pos = {200, 200, 0};
    EXPECT_EQ(propose().kind, -1);
    EXPECT_EQ(u.current_job, job);
}

TEST_F(danger_escape, TheNearestSafeTilesByTruncatedDistanceAreEquallyLikely)
{
    // From (20, 20) the offsets (2, 1) and (2, 2) lie 2.24 and 2.83 tiles away and both truncate
    // to 2, while (3, 0) stays at 3. The first two therefore tie, and the third must lose.
    strand_citizen_except({{22, 21, 0}, {22, 22, 0}, {23, 20, 0}});  // at 2.2, 2.8 and 3
    int32_t near_a = 0, near_b = 0;
    for (int i = 0; i < 400; ++i) {
        // While this entry exists no new search is made, so it is removed to make each of the 400
        // proposals draw afresh.
        u.remove_status_entry(STATUS_DANGER_ESCAPE);
        const unit_behaviour_choicest c = propose();
        ASSERT_EQ(c.kind, BEHAVIOUR_SEEK_SAFE_TILE) << "draw " << i;
        ASSERT_EQ(c.priority, PRIORITY_DANGER);
        ASSERT_FALSE(c.x == 23 && c.y == 20) << "distance 3 loses to distance 2";
        near_a += c.x == 22 && c.y == 21;
        near_b += c.x == 22 && c.y == 22;
    }
    EXPECT_EQ(near_a + near_b, 400);
    // Two equal chances over 400 draws give 200 each with a spread of 10, so 50 is a margin of
    // five spreads.
    EXPECT_NEAR(near_a, 200, 50);
    EXPECT_TRUE(u.flags3 & ESCAPING);

    // Standing on safe ground ends the escape.
    u.pos = {22, 21, 0};
    EXPECT_EQ(propose().kind, -1);
    EXPECT_EQ(u.get_status_counter(STATUS_DANGER_ESCAPE), nullptr);
    EXPECT_FALSE(u.flags3 & ESCAPING);
}

TEST_F(danger_escape, WithNoSafeTileInReachOneSearchServesTheEscape)
{
    strand_citizen_except({});
    unit_behaviour_choicest c = propose();
    EXPECT_EQ(c.kind, BEHAVIOUR_STAY_IN_DANGER);
    ASSERT_NE(u.get_status_counter(STATUS_DANGER_ESCAPE), nullptr);
    EXPECT_EQ(*u.get_status_counter(STATUS_DANGER_ESCAPE), 200);
    // The generation is noted after the first proposal. If it is unchanged later, no further
    // search has stamped the map.
    const int32_t generation = world.tile_stamp_generation;
    set_walk_group(world, 21, 20, 0, 1);  // a safe tile now, but no new search is made
    c = propose();
    EXPECT_EQ(c.kind, BEHAVIOUR_STAY_IN_DANGER);
    EXPECT_EQ(c.priority, PRIORITY_DANGER);
    EXPECT_EQ(world.tile_stamp_generation, generation);
}

TEST_F(danger_escape, APathToSafetyIsKeptAJobIsDroppedAndATantrumCutShort)
{
    heat(20, 20, 10300);
    // The unit's own tile is hot but the goal is not, so the path it already has leads to safety
    // and needs no search.
    u.path_goal = {30, 30, 0};
    const int32_t generation = world.tile_stamp_generation;
    unit_behaviour_choicest c = propose();
    EXPECT_EQ(c.kind, BEHAVIOUR_STAY_IN_DANGER);
    EXPECT_EQ(world.tile_stamp_generation, generation) << "no search";
    EXPECT_EQ(u.get_status_counter(STATUS_DANGER_ESCAPE), nullptr);

    jobst *job = new_job();
    job->job_type = JOB_SLEEP;
    u.current_job = job;
    u.soldier_mood = 2;
    u.soldier_mood_timer = 500;
    c = propose();
    EXPECT_EQ(u.current_job, nullptr);
    // The mood is shortened from 500 to 1, not cleared, so its last step is still left to run.
    EXPECT_EQ(u.soldier_mood_timer, 1);
    EXPECT_EQ(c.kind, BEHAVIOUR_SEEK_SAFE_TILE) << "dropping the job drops its path too";
    // A direct neighbour gives a sum of 1 and a diagonal one gives 2, so the chosen tile lies
    // right beside the heat.
    EXPECT_EQ(std::abs(c.x - 20) + std::abs(c.y - 20) <= 2, true);
}

TEST_F(danger_escape, ACivilianAlertSendsResidentsBackInKeepsteadModeOnly)
{
    plotinfo.civ_id = 7;
    u.civ_id = 7;
    burrowst burrow;
    burrow.id = 4;
    // The list holds the address of a local variable, so it has to be popped before the test
    // returns.
    plotinfo.burrows.list.push_back(&burrow);
    // The burrow is a single tile, (5, 5), and the alert refers to it by its id, 4. The unit at
    // (20, 20) is therefore outside.
    add_tile_to_burrow(world, plotinfo.burrows.list, 4, 5, 5, 0);
    plotinfo.civ_alerts.push_back({{4}});
    plotinfo.current_civ_alert = 0;

    // The ground itself must be harmless, so that the alert is the one thing that can prompt the
    // proposals below.
    ASSERT_FALSE(u.is_tile_dangerous(20, 20, 0));
    unit_behaviour_choicest c = propose();
    EXPECT_EQ(c.kind, BEHAVIOUR_DANGER_WANDER);
    EXPECT_EQ(c.priority, PRIORITY_DANGER);

    u.path_goal = {5, 5, 0};  // inside the alert's burrow
    EXPECT_EQ(propose().kind, BEHAVIOUR_STAY_IN_DANGER);

    // A job whose goal lies outside is dropped; one leading inside is kept.
    jobst *job = new_job();
    job->job_type = JOB_SLEEP;
    u.current_job = job;
    // The path goal is still (5, 5), inside the burrow, so the job survives. With the goal moved
    // to (30, 30) it is dropped.
    EXPECT_EQ(propose().kind, BEHAVIOUR_STAY_IN_DANGER);
    EXPECT_EQ(u.current_job, job);
    u.path_goal = {30, 30, 0};
    EXPECT_EQ(propose().kind, BEHAVIOUR_DANGER_WANDER);
    EXPECT_EQ(u.current_job, nullptr);

    u.profession = 80;  // a soldier keeps to the fight
    EXPECT_EQ(propose().kind, -1);
    u.profession = -1;
    u.pos = {5, 5, 0};
    EXPECT_EQ(propose().kind, -1) << "already inside";
    u.pos = {20, 20, 0};
    // The unit is back outside the burrow with the alert still on, so the changed mode alone
    // explains why nothing is proposed.
    gamemode = GAMEMODE_ADVENTURE;
    EXPECT_EQ(propose().kind, -1);

    // The alert and the burrow list belong to global state that outlives this test.
    plotinfo.civ_alerts.clear();
    plotinfo.current_civ_alert = -1;
    plotinfo.burrows.list.pop_back();
}

} // namespace
