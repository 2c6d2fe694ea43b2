// The behaviour dispatcher: its frame, standing down and fighting on, the
// common tail and the job-making kinds.
#include <gtest/gtest.h>

#include "keepstead/squad.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "units/actions/action_fixture.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/conflict.h"
#include "units/actions/unit_situation.h"
#include "world/map_event_lists.h"
#include "world/next_ids.h"
#include "world/support/buildings.h"

namespace {

// Hands chosen behaviours to a unit one at a time and checks what the dispatcher leaves behind: a
// job, a target, a path goal, queued actions or changed activities. Tests fill a choice with the
// place, item, unit or building that the behaviour needs, and carry_out supplies the kind and a
// default situation. What a behaviour does can depend on state left by an earlier one, so several
// tests run two or more in a row on the same unit.
class behaviour_dispatch : public unit_action_map {
protected:
    ~behaviour_dispatch() override
    {
        // Units drop their jobs before the handler is cleared, so that none is left holding a
        // pointer into it. The squads come from plain new in the tests and are deleted here.
        for (unitst *u : world.units_all) u->current_job = nullptr;
        world.job_handler.clear();
        for (squadst *s : world.squads) delete s;
        world.squads.clear();
    }
    // The choice is taken by value and its kind is overwritten, so a caller can reuse one choice
    // for several behaviours without the calls affecting each other.
    static void carry_out(unitst &u, int32_t kind, unit_behaviour_choicest choice = {})
    {
        choice.kind = kind;
        unit_situationst situation;
        u.carry_out_behaviour(choice, situation);
    }
    // Takes the next global id, as units and squads refer to activities by id and not by pointer.
    // The entry must be in world.activities for such an id to be found.
    static activity_entryst &add_activity(int16_t type)
    {
        auto *a = new activity_entryst();
        a->id = next_activity_global_id++;
        a->type = type;
        world.activities.push_back(a);
        return *a;
    }
};

}  // namespace

TEST_F(behaviour_dispatch, KindsOutsideTheTableChangeNothing)
{
    unitst &u = make_unit(1, 3, 3);
    // These are the values just outside either end: valid kinds run from 0 to BEHAVIOUR_KIND_COUNT
    // - 1.
    for (int32_t kind : {-1, int32_t(BEHAVIOUR_KIND_COUNT)}) {
        carry_out(u, kind);
        EXPECT_TRUE(u.actions.empty());
        EXPECT_EQ(u.current_job, nullptr);
        EXPECT_EQ(u.flags3, 0u);
        EXPECT_EQ(u.path_goal.x, -30000);
    }
}

TEST_F(behaviour_dispatch, StandingDownRunsOnceAndFightingOnEndsIt)
{
    unitst &a = make_unit(1, 3, 3);
    unitst &b = make_unit(2, 5, 3);
    unitst &c = make_unit(3, 7, 3);
    // Two conflicts of different strength, 5 and 4, show which of them fighting on will raise.
    start_conflict_between(&a, &b, 5);
    start_conflict_between(&a, &c, 4);
    queue(a, UNIT_ACTION_ATTACK);
    carry_out(a, BEHAVIOUR_STAND_DOWN);
    EXPECT_TRUE(a.flags3 & UNIT_FLAGS3_YIELDED);
    EXPECT_EQ(busy_count(a), 0);
    // A new attack is queued after the unit has yielded. It survives the second stand-down because
    // the yielded flag is already set, even though the kind given is the other one.
    queue(a, UNIT_ACTION_ATTACK);
    carry_out(a, BEHAVIOUR_STAND_DOWN_2);
    EXPECT_EQ(busy_count(a), 1);  // the second stand-down did nothing

    carry_out(a, BEHAVIOUR_ENGAGE);
    EXPECT_FALSE(a.flags3 & UNIT_FLAGS3_YIELDED);
    // Fighting on lifts the level 5 conflict to 6 as seen from both units and leaves the one at 4
    // alone.
    EXPECT_EQ(get_conflict_level(a, b), 6);
    EXPECT_EQ(get_conflict_level(b, a), 6);
    EXPECT_EQ(get_conflict_level(a, c), 4);
}

TEST_F(behaviour_dispatch, GoingToSleepLeavesTrainingAndDismissesOwnActivities)
{
    unitst &u = make_unit(1, 3, 3);
    auto *squad = new squadst();
    squad->id = 7;
    // Two positions are needed because the unit holds index 1.
    squad->positions.push_back(new squad_positionst());
    squad->positions.push_back(new squad_positionst());
    world.squads.push_back(squad);
    u.squad_id = 7;
    u.squad_position = 1;
    activity_entryst &training = add_activity(5);
    auto *drill = new activity_event_socializest();
    drill->event_id = training.next_event_id++;
    // The id lists run in parallel, one entry for each participant; -1 stands for a unit without a
    // historical figure.
    drill->participants.unit_ids = {u.id};
    drill->participants.figure_ids = {-1};
    training.events.push_back(drill);
    // The position remembers the drill in two parallel slots, the activity id and the event id.
    // Leaving must reset both to -1, or the position would still refer to a drill the unit has
    // quit.
    squad->positions[1]->activity_ids[2] = training.id;
    squad->positions[1]->event_ids[2] = drill->event_id;
    activity_entryst &talk = add_activity(1);
    talk.events.push_back(new activity_event_socializest());
    // This activity is listed with the unit itself and not through the squad, so it is treated
    // differently: it is dismissed altogether, while the training entry stays in the world and
    // only loses the unit.
    u.activity_ids_b = {talk.id};

    unit_behaviour_choicest choice;
    choice.x = 4;
    choice.y = 3;
    choice.z = 0;
    carry_out(u, BEHAVIOUR_SLEEP_HERE, choice);
    ASSERT_NE(u.current_job, nullptr);
    EXPECT_EQ(u.current_job->job_type, 23);
    EXPECT_EQ(u.current_job->pos.x, 4);
    EXPECT_EQ(u.path_goal.x, 4);
    EXPECT_EQ(u.path_goal_kind, 13);
    EXPECT_EQ(squad->positions[1]->activity_ids[2], -1);
    EXPECT_EQ(squad->positions[1]->event_ids[2], -1);
    EXPECT_TRUE(drill->participants.unit_ids.empty());
    EXPECT_TRUE(u.activity_ids_b.empty());
    ASSERT_EQ(world.activities.size(), 1u);
    EXPECT_EQ(world.activities[0], &training);
}

TEST_F(behaviour_dispatch, WorkingAJobLeavesActivitiesUnlessPausedOrPickingUpEquipment)
{
    unitst &u = make_unit(1, 3, 3);
    activity_entryst &talk = add_activity(1);
    u.activity_ids_b = {talk.id};
    jobst *job = new_job();
    // One job is used throughout and only its type changes, so the differing results come from the
    // type and from the pause. With type 51 the unit keeps its activity.
    job->job_type = 51;
    u.assign_job(job);
    carry_out(u, BEHAVIOUR_WORK_JOB);
    EXPECT_EQ(u.activity_ids_b.size(), 1u);

    job->job_type = 49;
    queue(u, UNIT_ACTION_WORK_PAUSE).data.work_pause.timer = 3;
    carry_out(u, BEHAVIOUR_WORK_JOB);
    EXPECT_EQ(u.activity_ids_b.size(), 1u);  // the job waits
    // With the pause gone, the same job and the same behaviour now make the unit leave, and the
    // emptied activity disappears from the world as well.
    u.cancel_all_actions();
    carry_out(u, BEHAVIOUR_WORK_JOB);
    EXPECT_TRUE(u.activity_ids_b.empty());
    EXPECT_TRUE(world.activities.empty());
}

TEST_F(behaviour_dispatch, TakingFromAStackClaimsOneItem)
{
    unitst &u = make_unit(1, 3, 3);
    auto *bars = new item_barst(false);
    // Claiming one from a stack of 5 splits it: a new item of size 1 goes to the job and becomes
    // owned, and the original keeps 4 with no owner. Marking the original instead would claim the
    // whole stack.
    bars->stack_size = 5;
    bars->pos = {4, 3, 0};
    bars->flags |= ITEM_FLAG_ON_GROUND;
    unit_behaviour_choicest choice;
    choice.item = bars;
    choice.job_type = 25;
    carry_out(u, BEHAVIOUR_TAKE_ITEM_JOB, choice);
    ASSERT_NE(u.current_job, nullptr);
    ASSERT_EQ(u.current_job->items.size(), 1u);
    itemst *taken = u.current_job->items[0]->item;
    EXPECT_NE(taken, bars);
    EXPECT_EQ(taken->get_stack_size(), 1);
    EXPECT_TRUE(taken->flags & ITEM_FLAG_OWNED);
    EXPECT_EQ(u.owned_item_ids, (std::vector<int32_t>{taken->id}));
    EXPECT_EQ(bars->get_stack_size(), 4);
    EXPECT_FALSE(bars->flags & ITEM_FLAG_OWNED);
    EXPECT_EQ(u.path_goal_kind, 139);
}

TEST_F(behaviour_dispatch, ReleasingAPetHasNoPlaceEvenWithAChosenOne)
{
    unitst &u = make_unit(1, 3, 3);
    unit_behaviour_choicest choice;
    // A valid place is filled in on purpose, to show that the job ignores it and keeps -30000. No
    // unit 44 exists in this test, so the job is seen to record the id alone.
    choice.x = 5;
    choice.y = 5;
    choice.z = 0;
    choice.target_param = 44;
    carry_out(u, BEHAVIOUR_RELEASE_PET_JOB, choice);
    ASSERT_NE(u.current_job, nullptr);
    EXPECT_EQ(u.current_job->job_type, 158);
    EXPECT_EQ(u.current_job->pos.x, -30000);
    EXPECT_EQ(u.current_job->pos.z, -30000);
    EXPECT_TRUE(u.current_job->has_general_ref(GENERAL_REF_UNIT_CAGEE, 44));
    EXPECT_TRUE(u.current_job->flags & JOB_FLAG_REMOVE_ON_END);
}

TEST_F(behaviour_dispatch, GoingNearAPointKeepsMerchantsOnIt)
{
    for (int16_t profession : {int16_t(74), int16_t(102)}) {
        // The profession number doubles as the unit id, which keeps the two units distinct.
        unitst &u = make_unit(profession, 3, 3);
        u.profession = profession;
        // The old path leads elsewhere, so it has to be dropped once the new target is set.
        u.path_x = {4};
        u.path_y = {3};
        u.path_z = {0};
        unit_behaviour_choicest choice;
        choice.x = 9;
        choice.y = 8;
        choice.z = 0;
        carry_out(u, BEHAVIOUR_GO_NEAR_POINT, choice);
        // Both units get the same point and parameter; profession 74 differs only in the target
        // kind, 0 instead of 2.
        EXPECT_EQ(u.target_kind, profession == 74 ? 0 : 2);
        EXPECT_EQ(u.target_param, 20);
        EXPECT_EQ(u.target_pos.x, 9);
        EXPECT_TRUE(u.path_x.empty());
    }
}

TEST_F(behaviour_dispatch, UnitOnTheMapEdgeLeavesAtOnce)
{
    unitst &u = make_unit(1, 0, 7);
    carry_out(u, BEHAVIOUR_LEAVE_MAP);
    EXPECT_TRUE(u.flags1 & UNIT_FLAGS1_GONE);
    // This unit is on the edge as well, but another unit leads it, so it must not leave on its
    // own.
    unitst &held = make_unit(2, 0, 9);
    held.led_by_unit_id = make_unit(3, 5, 5).id;
    carry_out(held, BEHAVIOUR_LEAVE_MAP_2);
    EXPECT_FALSE(held.flags1 & UNIT_FLAGS1_GONE);
}

TEST_F(behaviour_dispatch, FollowersTargetASpotNearTheFollowedUnit)
{
    unitst &leader = make_unit(1, 10, 10);
    unitst &u = make_unit(2, 3, 3);
    // A fixed seed makes the random spot repeatable. The generator stays pushed through all three
    // calls and is popped after the last.
    push_random_seed(3);
    unit_behaviour_choicest choice;
    choice.target_unit = &leader;
    carry_out(u, BEHAVIOUR_FOLLOW_UNIT, choice);
    EXPECT_EQ(u.target_param, 16);
    // The spot may differ from the leader's tile by up to 2 on each axis, so x and y both lie
    // between 8 and 12.
    EXPECT_LE(std::abs(u.target_pos.x - 10), 2);
    EXPECT_LE(std::abs(u.target_pos.y - 10), 2);
    EXPECT_EQ(u.target_kind, 3);

    // In adventure mode the close variant aims at the leader's exact tile, with no offset.
    gamemode = GAMEMODE_ADVENTURE;
    carry_out(u, BEHAVIOUR_FOLLOW_UNIT_CLOSE, choice);
    EXPECT_EQ(u.target_pos.x, 10);
    EXPECT_EQ(u.target_pos.y, 10);
    EXPECT_EQ(u.target_kind, 1);

    // Nothing around the leader can be stood on: the search still ends, on
    // the leader's own column or after its last draw, near the leader.
    gamemode = GAMEMODE_KEEPSTEAD;
    // These loops open all 25 tiles the offset can reach, so a search that insisted on footing
    // would never finish.
    for (int16_t x = 8; x <= 12; ++x)
        for (int16_t y = 8; y <= 12; ++y) set_tile(x, y, 0, TILETYPE_OPEN_SPACE);
    carry_out(u, BEHAVIOUR_FOLLOW_UNIT, choice);
    pop_random_generator();
    EXPECT_EQ(u.target_param, 16);
    EXPECT_LE(std::abs(u.target_pos.x - 10), 2);
    EXPECT_LE(std::abs(u.target_pos.y - 10), 2);
}

TEST_F(behaviour_dispatch, LayingAClutchIntoAnEmptyNestBox)
{
    creature.caste().clutch_size_min = 3;
    creature.caste().clutch_size_max = 5;
    creature.caste().egg_size = 7;  // read as the caste's incubation value
    unitst &hen = make_unit(1, 6, 6);
    auto *box = place_building<building_nest_boxst>(BUILDING_LIST_IN_PLAY, 6, 6, 0);
    // The box counts its own item as contained, so an empty one holds a single entry and the
    // clutch appears at index 1.
    box->add_contained_item(new item_barst(false));  // the box itself
    unit_behaviour_choicest choice;
    choice.target_building = box;
    choice.x = 6;
    choice.y = 6;
    choice.z = 0;
    carry_out(hen, BEHAVIOUR_LAY_EGGS, choice);
    ASSERT_EQ(box->contained_items.size(), 2u);
    auto *egg = dynamic_cast<item_eggst *>(box->contained_items[1]->item);
    ASSERT_NE(egg, nullptr);
    // The clutch is one item whose stack size is the number of eggs, from 3 to 5 here, which is
    // why the box gains only one entry.
    EXPECT_GE(egg->get_stack_size(), 3);
    EXPECT_LE(egg->get_stack_size(), 5);
    EXPECT_EQ(egg->mother_id, hen.id);
    EXPECT_EQ(egg->egg_value_a, 7) << "the incubation goes into the egg's counter";
    EXPECT_EQ(egg->egg_values[0], 0) << "not into the flag word the hatchling takes";
    ASSERT_NE(hen.get_status_counter(43), nullptr);
    EXPECT_EQ(*hen.get_status_counter(43), 100800);
    // The cooldown (and a box that holds more than itself) stops a second clutch.
    carry_out(hen, BEHAVIOUR_LAY_EGGS, choice);
    EXPECT_EQ(box->contained_items.size(), 2u);
}

TEST_F(behaviour_dispatch, EatingFromAColonyShrinksItUnlessItIsEndless)
{
    unitst &u = make_unit(1, 6, 6);
    u.hunger_timer = 5000;
    auto *endless = new verminst();
    endless->flags |= VERMIN_FLAG_COLONY;
    endless->count = 10000001;
    auto *small = new verminst();
    small->flags |= VERMIN_FLAG_COLONY;
    small->count = 1;
    // Both vermin go into both lists in the same order, so index 0 means the endless colony and
    // index 1 the small one whichever list is consulted.
    for (verminst *v : {endless, small}) {
        world.vermin.push_back(v);
        world.vermin_colonies.push_back(v);
    }
    unit_behaviour_choicest choice;
    choice.target_param = 0;
    carry_out(u, BEHAVIOUR_EAT_VERMIN, choice);
    // The count of the endless colony is not reduced, yet the meal still takes the hunger timer
    // from 5000 to 0.
    EXPECT_EQ(endless->count, 10000001);
    EXPECT_EQ(u.hunger_timer, 0);
    // The small colony holds a single animal, so eating it brings the count to nothing, and the
    // colony must leave both lists; staying in one would keep an eaten colony in the world.
    choice.target_param = 1;
    carry_out(u, BEHAVIOUR_EAT_VERMIN, choice);
    EXPECT_EQ(world.vermin_colonies.size(), 1u);  // the last one eaten, the colony is gone
    EXPECT_EQ(world.vermin.size(), 1u);
}
