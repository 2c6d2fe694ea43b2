// Conflict levels between units, standing down and fighting on.
#include <gtest/gtest.h>

#include "history/histfig.h"
#include "history/incident.h"
#include "keepstead/game.h"
#include "units/actions/action_fixture.h"
#include "units/actions/conflict.h"
#include "world/next_ids.h"

namespace {

// Conflicts are started with start_conflict_between and then read back through the levels. An
// activity in the world holds events, a conflict event holds sides, and a side lists its unit ids
// and its opponents, each entry naming another side by id with a level. Levels therefore have a
// direction, which is why many checks ask both ways; a pair that is not opposed reads as -1. Some
// tests edit sides and events by hand to reach states that a plain start does not give.
class conflicts : public unit_action_map {
protected:
    // EXPECT_EQ records a failure but does not stop the function, so the empty list needs its own
    // test before the index. Callers check for null in turn. The static_cast is unchecked and
    // relies on the first event being a conflict.
    static activity_event_conflictst *only_event()
    {
        EXPECT_EQ(world.activities.size(), 1u);
        if (world.activities.empty()) return nullptr;
        return static_cast<activity_event_conflictst *>(world.activities[0]->events.at(0));
    }
    // The arguments are positions in the list of sides, but opponents are looked up by side id,
    // hence the step through the second side. A missing entry gives -1, the same answer
    // get_conflict_level gives for units not in conflict.
    static int32_t level_between(const activity_event_conflictst &e, size_t from, size_t to)
    {
        const conflict_opponentst *o = e.sides.at(from)->find_opponent(e.sides.at(to)->id);
        return o ? o->level : -1;
    }
};

}  // namespace

TEST_F(conflicts, LevelsOnlyRiseAndHoldBothWays)
{
    unitst &a = make_unit(1, 2, 2);
    unitst &b = make_unit(2, 3, 2);
    EXPECT_EQ(get_conflict_level(a, b), -1);
    start_conflict_between(&a, &b, 3);
    start_conflict_between(&a, &b, 5);
    activity_event_conflictst *e = only_event();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->sides.size(), 2u);
    EXPECT_EQ(get_conflict_level(a, b), 5);
    EXPECT_EQ(get_conflict_level(b, a), 5);
    // The level went from 3 to 5 inside one activity; asking for 4 now must neither lower it nor
    // open another.
    start_conflict_between(&a, &b, 4);
    EXPECT_EQ(get_conflict_level(a, b), 5);
    EXPECT_EQ(find_opposing_conflict_activity(a, b), world.activities[0]->id);
    EXPECT_EQ(find_opposing_conflict_event(b, a), e);
    EXPECT_STREQ(conflict_level_word(5), "Lethal");
    EXPECT_STREQ(conflict_level_word(6), "No Quarter");
}

TEST_F(conflicts, EscalationTurnsOnlyTheUnitsLethalFightsToNoQuarter)
{
    unitst &a = make_unit(1, 2, 2);
    unitst &b = make_unit(2, 3, 2);
    unitst &c = make_unit(3, 4, 2);
    start_conflict_between(&a, &b, 5);
    start_conflict_between(&a, &c, 3);
    // Only entries at 5 held by this unit's side move, so a towards b becomes 6 while b towards a
    // stays 5. The resume_fighting tests further down differ in this: there both directions rise.
    a.escalate_conflicts();
    EXPECT_EQ(get_conflict_level(a, b), 6);
    EXPECT_EQ(get_conflict_level(a, c), 3) << "a brawl stays a brawl";
    EXPECT_EQ(get_conflict_level(b, a), 5) << "the other side's own entry is its own";
}

TEST_F(conflicts, UnitsOnOneSideAreNotInConflictWithEachOther)
{
    unitst &a = make_unit(1, 2, 2);
    unitst &b = make_unit(2, 3, 2);
    unitst &c = make_unit(3, 4, 2);
    start_conflict_between(&a, &c, 4);
    // b stands with a.
    auto *e = static_cast<activity_event_conflictst *>(world.activities[0]->events[0]);
    e->sides[0]->unit_ids.push_back(b.id);
    // Joining by hand takes two records, the unit id on the side and the activity id on the unit,
    // so that a lookup from either end finds the same conflict.
    b.activities.push_back(world.activities[0]->id);
    EXPECT_EQ(get_conflict_level(a, b), -1);
    EXPECT_EQ(find_opposing_conflict_event(a, b), nullptr);
    // In the old event a and b share a side and cannot oppose each other there, so a second
    // activity is opened. From then on a is in two conflicts, at level 2 with b and 4 with c.
    start_conflict_between(&a, &b, 2);
    ASSERT_EQ(world.activities.size(), 2u);
    auto *fresh = static_cast<activity_event_conflictst *>(world.activities[1]->events[0]);
    EXPECT_EQ(fresh->sides.size(), 2u);
    EXPECT_EQ(get_conflict_level(a, b), 2);
    EXPECT_EQ(get_conflict_level(a, c), 4);
}

TEST_F(conflicts, AdventureIncidentsForNewAndRaisedConflictsOnly)
{
    gamemode = GAMEMODE_ADVENTURE;
    unitst &a = make_unit(1, 2, 2);
    unitst &b = make_unit(2, 3, 2);
    start_conflict_between(&a, &b, 3);
    ASSERT_EQ(world.incidents.size(), 1u);
    EXPECT_EQ(world.incidents[0]->type, INCIDENT_TYPE_CONFLICT);
    EXPECT_EQ(world.incidents[0]->conflict_level, 3);
    EXPECT_EQ(world.incidents[0]->activity_id, world.activities[0]->id);
    start_conflict_between(&a, &b, 5);
    ASSERT_EQ(world.incidents.size(), 2u);
    EXPECT_EQ(world.incidents[1]->type, INCIDENT_TYPE_CONFLICT_LEVEL);
    // Asking for 5 when the level is already 5 raises nothing, so the count stays at two
    // incidents.
    start_conflict_between(&a, &b, 5);
    EXPECT_EQ(world.incidents.size(), 2u);
}

TEST_F(conflicts, IntroductionHelpHoldsFightsBack)
{
    gamemode = GAMEMODE_ADVENTURE;
    unitst &a = make_unit(1, 2, 2);
    unitst &b = make_unit(2, 3, 2);
    // The popup is global, so it is copied whole and put back at the end. The checks in between
    // are all EXPECT, so a failed one still reaches the restoring line.
    help_popupst saved = game.main_interface.help_popup;
    game.main_interface.help_popup.open = 1;
    game.main_interface.help_popup.flags = 0;
    for (int32_t topic : {48, 51}) {
        game.main_interface.help_popup.topic = topic;
        start_conflict_between(&a, &b, 5);
        EXPECT_TRUE(world.activities.empty());
    }
    // The same call with the popup still open goes through for topic 52, so it is the topic that
    // held back the earlier two.
    game.main_interface.help_popup.topic = 52;
    start_conflict_between(&a, &b, 5);
    EXPECT_EQ(world.activities.size(), 1u);
    game.main_interface.help_popup = saved;
}

TEST_F(conflicts, ArenaSidesAreTeams)
{
    gametype = GAMETYPE_ARENA;
    world.arena_conflict_level = 4;
    unitst &a = make_unit(1, 2, 2);
    unitst &b = make_unit(2, 3, 2);
    unitst &c = make_unit(3, 4, 2);
    // The level passed is 0, yet every pair ends at 4, the world's arena level. No call names b
    // and c together either; a side that joins is set against those already there.
    start_conflict_between(&a, &b, 0);
    start_conflict_between(&c, &a, 0);
    activity_event_conflictst *e = only_event();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->sides.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j)
            if (i != j) {
                EXPECT_EQ(level_between(*e, i, j), 4) << i << " " << j;
            }

    unitst &d = make_unit(4, 5, 2);
    unitst &f = make_unit(5, 6, 2);
    // Sharing team 2 puts both units on one side. The first opens the fourth side and the second
    // joins it, giving four sides and not five.
    d.arena_team = f.arena_team = 2;
    start_conflict_between(&d, &a, 0);
    start_conflict_between(&f, &a, 0);
    ASSERT_EQ(e->sides.size(), 4u);
    EXPECT_EQ(e->sides[3]->unit_ids, (std::vector<int32_t>{4, 5}));
}

namespace {

// Two units are tied to figures 10 and 11, which gives the yielding test relationships to look at.
// The pointers stay in use after a test makes a third unit, so make_unit must hand out units whose
// addresses do not move.
class yielding : public conflicts {
protected:
    yielding()
    {
        a = &make_unit(1, 2, 2);
        b = &make_unit(2, 3, 2);
        fa = add_figure(10, "Ab");
        fb = add_figure(11, "Bo");
        a->hist_figure_id = 10;
        b->hist_figure_id = 11;
    }
    unitst *a, *b;
    history_figurest *fa, *fb;
};

}  // namespace

TEST_F(yielding, YielderFearsAndIsDespised)
{
    start_conflict_between(a, b, 5);
    queue(*a, UNIT_ACTION_ATTACK);
    unit_actionst &pause = queue(*a, UNIT_ACTION_WORK_PAUSE);
    histfig_relationshipst *afraid = fa->get_relationship(11, true);
    histfig_relationshipst *scornful = fb->get_relationship(10, true);
    // The starting values make each change visible: fear of the yielder goes from -70 to -100 and
    // respect for it falls by 25, from 10 to -15, while the yielder's own fear climbs from 40 to
    // 100.
    afraid->fear = 40;
    scornful->fear = -70;
    scornful->respect = 10;
    a->yield_in_conflicts();
    EXPECT_EQ(afraid->fear, 100);
    EXPECT_EQ(scornful->fear, -100);
    EXPECT_EQ(scornful->respect, -15);
    EXPECT_EQ(busy_count(*a), 1);
    // The attack is dropped and the pause survives. This reads through a reference taken before
    // yielding, so the pause must still be the same object.
    EXPECT_EQ(pause.kind, UNIT_ACTION_WORK_PAUSE);
    EXPECT_EQ(get_conflict_level(*a, *b), 5);  // levels stay
}

TEST_F(yielding, ResumingMakesLethalFightsMerciless)
{
    unitst &c = make_unit(3, 4, 2);
    start_conflict_between(a, b, 5);
    // Here a is the second unit named, so its fights have to be found whichever side it stands on.
    // Level 4 is below lethal and stays in both directions.
    start_conflict_between(&c, a, 4);  // a second activity of a's
    EXPECT_TRUE(a->is_in_conflict());
    a->resume_fighting();
    EXPECT_EQ(get_conflict_level(*a, *b), 6);
    EXPECT_EQ(get_conflict_level(*b, *a), 6);
    EXPECT_EQ(get_conflict_level(*a, c), 4);
    EXPECT_EQ(get_conflict_level(c, *a), 4);
}

TEST_F(yielding, OnlyTheFirstOpenEventOfEachActivityCounts)
{
    start_conflict_between(a, b, 5);
    activity_entryst &activity = *world.activities[0];
    // A second conflict event in the same activity, where a also fights.
    auto *second = new activity_event_conflictst();
    activity.events.push_back(second);
    conflict_sidest *s0 = second->add_side();
    conflict_sidest *s1 = second->add_side();
    s0->unit_ids = {a->id};
    s1->unit_ids = {b->id};
    // Each side needs its own entry naming the other's id, because a level is stored once for each
    // direction.
    s0->opponents.push_back(new conflict_opponentst{s1->id, 5});
    s1->opponents.push_back(new conflict_opponentst{s0->id, 5});
    // The first event goes to 6 and get_conflict_level reports that one, while the entries of the
    // second keep their 5.
    a->resume_fighting();
    EXPECT_EQ(s0->opponents[0]->level, 5);
    EXPECT_EQ(get_conflict_level(*a, *b), 6);

    // Once the first event is over the second one is the first open one.
    activity.events[0]->flags |= ACTIVITY_EVENT_FINISHED;
    a->resume_fighting();
    EXPECT_EQ(s0->opponents[0]->level, 6);
    EXPECT_EQ(s1->opponents[0]->level, 6);
}

TEST_F(yielding, ArenaFightsAreNotChangedByResuming)
{
    start_conflict_between(a, b, 5);
    // The type is switched only after the conflict exists; started in the arena, it would have
    // taken its level from the world's arena setting and not the 5 asked for.
    gametype = GAMETYPE_ARENA;
    a->resume_fighting();
    EXPECT_EQ(get_conflict_level(*a, *b), 5);
}
