// Hostile intruders: awake enemies close by spot a hidden one, a beaten
// invasion retreats by how many of its members are left, and an intruder
// with nothing else to do keeps to its leader or leaves.
#include <gtest/gtest.h>

#include "defs/creature_flags.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "units/actions/action_fixture.h"
#include "units/proposers/invader_shared.h"
#include "units/unit_behaviour.h"

namespace {

// Bit 20 of flags1. It is set again before each trial in retreats(), together with the invader
// flag.
constexpr uint32_t COUNTS_FOR_RETREAT = 1u << 20;

// The fixture has one hostile invader at (5, 5) belonging to an invasion under way. Tests alter
// the invasion, a leader or a guard and then ask for the proposed action.
class intruders : public unit_action_map {
protected:
    unitst *u = nullptr;
    unit_situationst situation;
    invasionst *invasion = nullptr;

    intruders()
    {
        world.walk_groups_dirty = true;
        u = &make_unit(1, 5, 5);
        u->flags1 |= UNIT_FLAGS1_HOSTILE_ARRIVAL | UNIT_FLAGS1_INVADER_A;
        u->civ_id = 9;
        u->invasion_id = 3;
        invasion = new invasionst();
        invasion->id = 3;
        invasion->flags = INVASION_UNDER_WAY;
        invasion->t26_first.fill(-1);
        // The list takes the invasion over, and the destructor frees it by clearing the whole
        // list.
        plotinfo.invasions.list.push_back(invasion);
    }
    ~intruders() override
    {
        plotinfo_clear_invasions(plotinfo.invasions);
    }
    unit_behaviour_choicest act()
    {
        unit_behaviour_choicest choice;
        propose_intruder_action(*u, choice, situation, PRIORITY_MAIN);
        return choice;
    }
    // How often in `n` checks the invader gave up its invasion.
    int retreats(int n)
    {
        int count = 0;
        for (int i = 0; i < n; ++i) {
            // A retreat clears the invader flag, so flags and active count are put back before
            // each check. Otherwise the first retreat would carry over into the remaining trials.
            u->flags1 |= UNIT_FLAGS1_INVADER_A | COUNTS_FOR_RETREAT;
            invasion_active_count(*invasion) = 5;
            act();
            count += !(u->flags1 & UNIT_FLAGS1_INVADER_A);
        }
        return count;
    }
};

TEST_F(intruders, ABeatenInvasionRetreatsByTheShareOfItsMembersLeft)
{
    // The rows sit on both sides of two limits: a quarter of 40 is 10, so 9 retreats and 10 stays;
    // for a quick fleer four fifths of 40 is 32, so 31 retreats and 32 stays.
    invasion->value9 = 40;  // at arrival
    struct row {
        int32_t left;
        bool fleequick;
        bool retreats;
    };
    for (const row r : {row{9, false, true}, row{10, false, false}, row{31, true, true}, row{32, true, false}}) {
        invasion_second_wave_count(*invasion) = r.left;
        // The flag is not cleared again, so rows without it have to come before rows with it.
        if (r.fleequick) u->caste_flags.set_flag(CASTE_RAW_FLAG_FLEEQUICK);
        const int n = retreats(2000);
        // At one in twenty, 2000 checks give about 100 retreats. The bounds of 60 and 150 leave
        // room for chance.
        if (r.retreats) {
            EXPECT_GT(n, 60) << r.left << " left: one check in twenty";
            EXPECT_LT(n, 150) << r.left << " left";
        } else {
            EXPECT_EQ(n, 0) << r.left << " left";
        }
    }
}

TEST_F(intruders, WithoutALeaderItIdlesAndWithOneItKeepsNear)
{
    EXPECT_EQ(act().kind, BEHAVIOUR_WANDER);
    unitst &leader = make_unit(2, 7, 5);
    u->group_leader_id = leader.id;
    int follows = 0;
    // At one in fifty, 2000 checks give about 40 follows, well inside 15 to 80. The remaining
    // checks must keep to the path.
    for (int i = 0; i < 2000; ++i) {
        const unit_behaviour_choicest choice = act();
        ASSERT_TRUE(choice.kind == BEHAVIOUR_FOLLOW_UNIT || choice.kind == BEHAVIOUR_KEEP_TO_PATH);
        follows += choice.kind == BEHAVIOUR_FOLLOW_UNIT;
    }
    EXPECT_GT(follows, 15) << "two tiles off: one time in fifty";
    EXPECT_LT(follows, 80);
    // Occupancy is taken away at the old position and added at the new one, so the position has to
    // change between the two calls. The leader ends up four tiles off, where a single check is
    // enough to follow.
    leader.remove_occupancy();
    leader.pos = {9, 5, 0};
    leader.add_occupancy();
    const unit_behaviour_choicest far = act();
    EXPECT_EQ(far.kind, BEHAVIOUR_FOLLOW_UNIT);
    EXPECT_EQ(far.target_unit, &leader);
}

TEST_F(intruders, AnIntruderOnNoMissionLeaves)
{
    u->flags1 &= ~UNIT_FLAGS1_INVADER_A;
    EXPECT_EQ(act().kind, BEHAVIOUR_LEAVE_MAP_2);
    u->flags1 |= UNIT_FLAGS1_INVADER_B;
    EXPECT_EQ(act().kind, BEHAVIOUR_LEAVE_MAP_2) << "a second-wave member not yet active";
}

TEST_F(intruders, AnAwakeEnemyBesideAHiddenIntruderSpotsItAndAKnockedOutOneNever)
{
    unitst &guard = make_unit(2, 6, 5);
    guard.mood = UNIT_MOOD_BERSERK;  // everyone is its enemy
    guard.unconscious = 5;
    // Spotting clears the hidden flag, so it is set afresh each round. All 200 rounds must leave
    // it alone while the guard is unconscious.
    for (int i = 0; i < 200; ++i) {
        u->flags1 |= UNIT_FLAGS1_HIDDEN;
        act();
        ASSERT_TRUE(u->flags1 & UNIT_FLAGS1_HIDDEN);
    }
    guard.unconscious = 0;
    bool spotted = false;
    // Spotting depends on chance, so one success within 200 rounds is enough. The guard's waking
    // is the only change from the loop above.
    for (int i = 0; i < 200 && !spotted; ++i) {
        u->flags1 |= UNIT_FLAGS1_HIDDEN;
        act();
        spotted = !(u->flags1 & UNIT_FLAGS1_HIDDEN);
    }
    EXPECT_TRUE(spotted);
}

} // namespace
