// Group leadership passed on by a leaving unit, the profession of a placed
// unit, a diplomat leaving unhappy.
#include <gtest/gtest.h>

#include <cstring>

#include "defs/d_init.h"
#include "defs/professions.h"
#include "history/army.h"
#include "keepstead/report.h"
#include "units/unit_sub_records.h"
#include "units/actions/action_fixture.h"

namespace {

// Checks how a unit's roles move on when it leaves or is placed, with assertions on the unit
// records after a single call. Followers point at their leader through relationship slot 5, where
// -1 means no leader, so a handover shows as rewritten ids plus a route that is moved or dropped.
// Other tests drive the default profession, the end of a failed meeting and the copying of army
// lists. The fixture switches the global game mode and puts it back afterwards, together with the
// announcement flags and the report lists.
constexpr int32_t LEADER = 5;

class unit_group_roles : public unit_action_map {
protected:
    unit_group_roles()
    {
        std::memcpy(saved_flags_, d_init.announcement_flags, sizeof saved_flags_);
        saved_mode_ = gamemode;
        gamemode = GAMEMODE_KEEPSTEAD;
    }
    ~unit_group_roles() override
    {
        gamemode = saved_mode_;
        // Both lists are global, and the diplomat test counts entries exactly, so reports left
        // here would spoil a later count.
        world.reports.reports.clear();
        world.reports.announcements.clear();
        std::memcpy(d_init.announcement_flags, saved_flags_, sizeof saved_flags_);
    }
    uint32_t saved_flags_[D_INIT_ANNOUNCEMENT_TYPES];
    int32_t saved_mode_ = 0;
};

}  // namespace

TEST_F(unit_group_roles, TheBestRankedFollowerLeadsAndTakesTheRoute)
{
    unitst &leaving = make_unit(1, 0, 0);
    unitst &recruit = make_unit(2, 1, 0), &axe = make_unit(3, 2, 0), &sword = make_unit(4, 3, 0);
    recruit.profession = PROFESSION_RECRUIT;
    axe.profession = PROFESSION_MASTER_AXEMAN;
    sword.profession = PROFESSION_MASTER_SWORDSMAN;
    // All three followers point at the leaving unit, so whichever is picked must have its own slot
    // cleared and the other two redirected.
    for (unitst *u : {&recruit, &axe, &sword}) u->relationship_ids[LEADER] = leaving.id;
    leaving.group_route = std::make_unique<unit_group_routest>();
    leaving.group_route->x = {5, 6};
    leaving.group_route->y = {5, 6};
    leaving.group_route->z = {0, 0};

    leaving.hand_over_group_leadership();
    // Either master may win, so the test reads the winner from the result. If the recruit were
    // chosen, neither master would hold -1, next would fall to the sword and the following check
    // would fail.
    unitst *next = axe.relationship_ids[LEADER] == -1 ? &axe : &sword;
    unitst *other = next == &axe ? &sword : &axe;
    EXPECT_EQ(next->relationship_ids[LEADER], -1);
    EXPECT_EQ(other->relationship_ids[LEADER], next->id);
    EXPECT_EQ(recruit.relationship_ids[LEADER], next->id);
    ASSERT_TRUE(next->group_route);
    EXPECT_EQ(next->group_route->x, (std::vector<int16_t>{5, 6}));
    EXPECT_FALSE(leaving.group_route);
    EXPECT_EQ(leaving.relationship_ids[LEADER], -1);
}

TEST_F(unit_group_roles, AFollowerPassesItsOwnLeaderOnWithoutTheRoute)
{
    // The chain is 3 follows 2 follows 1. When 2 leaves, 3 must be tied to 1, and the route is
    // discarded because no new leader is made.
    unitst &top = make_unit(1, 0, 0), &leaving = make_unit(2, 1, 0), &member = make_unit(3, 2, 0);
    leaving.relationship_ids[LEADER] = top.id;
    member.relationship_ids[LEADER] = leaving.id;
    leaving.group_route = std::make_unique<unit_group_routest>();
    leaving.group_route->x = {9};
    leaving.hand_over_group_leadership();
    EXPECT_EQ(member.relationship_ids[LEADER], top.id);
    EXPECT_FALSE(member.group_route);
    EXPECT_EQ(leaving.relationship_ids[LEADER], -1);

    // Without followers only the unit's own links go.
    leaving.relationship_ids[LEADER] = top.id;
    member.relationship_ids[LEADER] = -1;
    leaving.hand_over_group_leadership();
    EXPECT_EQ(leaving.relationship_ids[LEADER], -1);
    EXPECT_EQ(member.relationship_ids[LEADER], -1);
}

TEST_F(unit_group_roles, AUnitThatCannotLearnIsATameAnimalWhateverTheCandidates)
{
    unitst &beast = make_unit(1, 0, 0);
    // The missing learning flag decides here: the miner candidate is ignored, both professions
    // become standard, and the unit is marked tame with training level 7 and counter 50 at 100800.
    beast.assign_default_profession(3, true, {PROFESSION_MINER});
    EXPECT_EQ(beast.profession, PROFESSION_STANDARD);
    EXPECT_EQ(beast.profession2, PROFESSION_STANDARD);
    EXPECT_EQ(beast.training_level, 7);
    EXPECT_NE(beast.flags1 & UNIT_FLAGS1_TAME, 0u);
    ASSERT_NE(beast.get_status_counter(50), nullptr);
    EXPECT_EQ(*beast.get_status_counter(50), 100800);

    unitst &person = make_unit(2, 1, 0);
    person.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    person.profession = PROFESSION_MINER;
    person.assign_default_profession(-1, false, {});
    EXPECT_EQ(person.profession, PROFESSION_MINER);  // no entity, not forced
    person.assign_default_profession(-1, true, {});
    EXPECT_EQ(person.profession, PROFESSION_WRESTLER);
    // A single candidate leaves nothing to choose, so the expected second profession is certain.
    // An entity id of 4 is enough here without forcing.
    person.assign_default_profession(4, false, {PROFESSION_SPEARMAN});
    EXPECT_EQ(person.profession2, PROFESSION_SPEARMAN);
}

// Three calls on one guest cover the three outcomes. With bit 11 and a parley entry nothing
// changes; with neither, the state drops from 2 to 0 silently; with the bit alone the state
// becomes 3, counter 24 appears and one report is written.
TEST_F(unit_group_roles, ADiplomatLeavesUnhappyWithOneAnnouncement)
{
    constexpr int16_t DIPLOMAT_LEFT_UNHAPPY = 341;
    // The flags are set explicitly, so the report expected at the end does not hang on whatever
    // settings were loaded.
    d_init.announcement_flags[DIPLOMAT_LEFT_UNHAPPY] = ANNOUNCEMENT_FLAG_D_DISPLAY;
    unitst &guest = make_unit(1, 0, 0);
    guest.meeting_state = 2;
    // A unit in a parley is left to the parley's end: nothing changes.
    guest.flags1 |= 1u << 11;
    guest.parley_entries = {{4, 0}};
    guest.end_meeting_unhappily();
    EXPECT_EQ(guest.meeting_state, 2);
    EXPECT_TRUE(world.reports.reports.empty());
    guest.parley_entries.clear();
    guest.flags1 &= ~(1u << 11);

    guest.end_meeting_unhappily();
    EXPECT_EQ(guest.meeting_state, 0);
    EXPECT_TRUE(world.reports.reports.empty());

    // The state is already 0 from the previous call, so the step to 3 comes from the bit and not
    // from a meeting still open.
    guest.flags1 |= 1u << 11;
    guest.end_meeting_unhappily();
    EXPECT_EQ(guest.meeting_state, 3);
    ASSERT_NE(guest.get_status_counter(24), nullptr);
    ASSERT_EQ(world.reports.reports.size(), 1u);
    EXPECT_EQ(world.reports.reports[0]->text, "A diplomat could not complete a meeting and has left unhappy.");
}

TEST_F(unit_group_roles, ArmyListsAreCopiedIntoARecordMadeOnDemandAndDroppedWhole)
{
    unitst &soldier = make_unit(1, 0, 0);
    armyst army;
    // The lists have different lengths, one of them empty, so a copy that swapped two lists or
    // assumed equal sizes would show.
    army.route_x = {1, 2};
    army.route_y = {3};
    army.square_route_x = {4};
    army.square_route_y = {};
    soldier.copy_army_lists(army);
    ASSERT_TRUE(soldier.army_travel);
    // The raw pointer is kept to prove later that the second copy reuses the same record.
    const unit_army_travelst *record = soldier.army_travel.get();
    EXPECT_EQ(record->lists[0], army.route_x);
    EXPECT_EQ(record->lists[1], army.route_y);
    EXPECT_EQ(record->lists[2], army.square_route_x);
    EXPECT_TRUE(record->lists[3].empty());

    // A second copy replaces the lists and keeps the record with its flags.
    soldier.army_travel->flags = UNIT_ARMY_TRAVEL_FLED;
    // A stale entry goes into the list whose source is empty; the second copy must wipe it, not
    // skip the empty source.
    soldier.army_travel->lists[3] = {9};
    army.route_x = {5};
    soldier.copy_army_lists(army);
    EXPECT_EQ(soldier.army_travel.get(), record);
    EXPECT_EQ(record->flags, UNIT_ARMY_TRAVEL_FLED);
    EXPECT_EQ(record->lists[0], (std::vector<int32_t>{5}));
    EXPECT_TRUE(record->lists[3].empty());

    soldier.clear_army_lists();
    EXPECT_FALSE(soldier.army_travel);
}
