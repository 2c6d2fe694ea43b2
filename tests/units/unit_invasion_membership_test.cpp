// Leaving an invasion alone or with the band, and a band ending its ambush:
// who goes along, and leader links that loop.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/game_mode.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "units/unit.h"
#include "units/unit_invasion_membership.h"
#include "world/world.h"

namespace {

// Bits of flags1. The second, set together with UNIT_FLAGS1_INACTIVE, marks a dead unit that is
// still treated as a follower.
constexpr uint32_t WAITING_IN_AMBUSH = 1u << 21;
constexpr uint32_t DEAD_FOLLOWER = 1u << 10;

// Units get ids 1, 2, 3 in the order they are made, so a test can name a leader that does not
// exist yet and so build loops.
class InvasionMembership : public ::testing::Test {
protected:
    std::vector<std::unique_ptr<unitst>> units;
    const int32_t saved_mode = gamemode;
    // The fixture owns the invasion; the global list only borrows it, so the destructor empties
    // that list before deleting.
    invasionst *group = new invasionst();

    InvasionMembership()
    {
        // Invasions are the keepstead's: an earlier test may have left the
        // game in adventure mode.
        gamemode = GAMEMODE_KEEPSTEAD;
        group->id = 4;
        // Both counters start at 10, above the number of members made, so each departure shows as
        // a drop of one.
        group->value3 = 10;  // members on the map
        group->value5 = 10;  // of them fighting
        plotinfo.invasions.list.push_back(group);
    }
    ~InvasionMembership() override
    {
        gamemode = saved_mode;
        plotinfo.invasions.list.clear();
        delete group;
        world.units_active.clear();
    }
    // The id is the vector's size after the push, hence 1 for the first unit. Units live on the
    // heap, so earlier references survive the vector's growth.
    unitst &make_unit(int32_t leader, uint32_t flags1)
    {
        units.push_back(std::make_unique<unitst>());
        unitst &u = *units.back();
        u.id = int32_t(units.size());
        u.pos = {int16_t(u.id), 2, 0};
        u.group_leader_id = leader;
        u.invasion_id = 4;
        u.flags1 = flags1;
        world.units_active.push_back(&u);
        return u;
    }
};

}  // namespace

TEST_F(InvasionMembership, TheBandLeavesWithItsLeaderButNotPastAFollowerOutsideIt)
{
    // Unit 1 follows 3, 3 follows 2 and 2 follows 1, so a walk along the followers comes back to
    // its start and must still end.
    unitst &leader = make_unit(3, UNIT_FLAGS1_INVADER_A | UNIT_FLAGS1_INVADER_B);
    unitst &fighter = make_unit(1, UNIT_FLAGS1_INVADER_A);
    unitst &loop = make_unit(2, UNIT_FLAGS1_INVADER_A);  // leads the leader: a loop
    unitst &dead = make_unit(1, UNIT_FLAGS1_INVADER_A | UNIT_FLAGS1_INACTIVE);
    unitst &counted_dead = make_unit(1, UNIT_FLAGS1_INVADER_A | UNIT_FLAGS1_INACTIVE | DEAD_FOLLOWER);
    // Unit 6 follows the leader but is no invader. Unit 7 can be reached only through it, so it
    // stays behind.
    unitst &outsider = make_unit(1, 0);
    unitst &behind_outsider = make_unit(6, UNIT_FLAGS1_INVADER_A);
    leader.opponent = &outsider;
    // Set to 0 so that the 3 found after leaving can only come from the call, along with the
    // cleared opponent.
    leader.target_kind = 0;

    leave_invasion_group_with_band(leader);
    for (unitst *u : {&leader, &fighter, &loop, &counted_dead})
        EXPECT_FALSE(u->flags1 & UNIT_FLAGS1_INVADER_A) << u->id;
    EXPECT_TRUE(dead.flags1 & UNIT_FLAGS1_INVADER_A) << "a dead unit no longer counted as a follower stays";
    EXPECT_TRUE(behind_outsider.flags1 & UNIT_FLAGS1_INVADER_A) << "the walk stops at a follower not in it";
    EXPECT_EQ(leader.opponent, nullptr);
    EXPECT_EQ(leader.target_kind, 3);
    // Leader, fighter, loop and counted_dead left: 10 - 4 = 6. Only the leader carried
    // UNIT_FLAGS1_INVADER_B, and value5 goes down by one.
    EXPECT_EQ(group->value3, 6);
    EXPECT_EQ(group->value5, 9) << "one of them was fighting";

    // Leaving alone takes nobody along.
    unitst &alone = make_unit(-1, UNIT_FLAGS1_INVADER_A);
    unitst &stays = make_unit(alone.id, UNIT_FLAGS1_INVADER_A);
    // The follower names this unit as its leader, so the band version would have taken it along.
    alone.leave_group();
    EXPECT_FALSE(alone.flags1 & UNIT_FLAGS1_INVADER_A);
    EXPECT_TRUE(stays.flags1 & UNIT_FLAGS1_INVADER_A);
}

TEST_F(InvasionMembership, AnAmbushEndsForTheLivingBandUnlessItInvades)
{
    unitst &leader = make_unit(2, WAITING_IN_AMBUSH);
    unitst &follower = make_unit(1, WAITING_IN_AMBUSH);  // leads the leader: a loop
    unitst &dead = make_unit(1, WAITING_IN_AMBUSH | UNIT_FLAGS1_INACTIVE);
    // Unit 4 hangs from unit 2, so it is reached through the follower and not directly from the
    // leader.
    unitst &invader = make_unit(2, WAITING_IN_AMBUSH | UNIT_FLAGS1_INVADER_B);
    // A nonzero timer makes the reset visible, and for the invader also the lack of one.
    for (unitst *u : {&leader, &follower, &dead, &invader}) u->wild_timer = 500;

    end_band_waiting(leader);
    for (unitst *u : {&leader, &follower}) {
        EXPECT_FALSE(u->flags1 & WAITING_IN_AMBUSH) << u->id;
        EXPECT_EQ(u->wild_timer, 0) << u->id;
    }
    EXPECT_TRUE(dead.flags1 & WAITING_IN_AMBUSH);
    EXPECT_TRUE(invader.flags1 & WAITING_IN_AMBUSH) << "an invader keeps waiting";
    EXPECT_EQ(invader.wild_timer, 500);

    // An invading leader ends nothing, not even for its band.
    unitst &chief = make_unit(-1, WAITING_IN_AMBUSH | UNIT_FLAGS1_INVADER_A);
    // The scout itself would qualify, living and no invader, so its kept flag shows that the
    // leader's invader flag stops the whole call.
    unitst &scout = make_unit(chief.id, WAITING_IN_AMBUSH);
    end_band_waiting(chief);
    EXPECT_TRUE(scout.flags1 & WAITING_IN_AMBUSH);
}
