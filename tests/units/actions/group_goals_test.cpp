// The goal steps of travelling groups: raiders weigh the side of what they
// see against their own before they harass it, and guards keep one watch.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "history/army_controller.h"
#include "units/actions/action_fixture.h"
#include "units/actions/group_goals.h"
#include "units/actions/unit_situation.h"
#include "units/activity_group_events.h"
#include "world/world.h"

namespace {

TEST(raid_strength, TheTargetsSideIsWeightedByRegard)
{
    struct strength_case {
        int32_t own, side, weight;
        bool holds_back;
    };
    const strength_case cases[] = {
        {10, 7, 0, false},   // 15 is not below 7
        {10, 7, 10, true},   // (9000 + 10000) x 7 / 100 = 1330
        {10, 15, 0, false},  // 15 is not below 15
        {10, 16, 0, true},
        {1000, 7, 1, false},  // 109 x 7 / 1 = 763 against 1500
        {1000, 7, 100, true},  // 1000 x 7 = 7000
        {1000, 7, 500, true},  // a weight above 100 is the caller's to cap
    };
    for (const strength_case &c : cases)
        EXPECT_EQ(raid_holds_back(c.own, c.side, c.weight), c.holds_back) << c.own << ' ' << c.side << ' ' << c.weight;
}

class group_goals : public unit_action_map {
protected:
    group_goals()
    {
        creature.caste().body_size = {10};
        saved_controllers_ = world.army_controllers;
        raiders_.id = 300;
        raiders_.kind = 1;
        world.army_controllers = {&raiders_};
    }
    ~group_goals() override { world.army_controllers = saved_controllers_; }
    unitst &raider(int32_t id, int16_t x, int16_t y)
    {
        unitst &u = make_unit(id, x, y);
        u.army_controller = &raiders_;
        u.army_controller_id = raiders_.id;
        return u;
    }
    unitst &learner(int32_t id, int16_t x, int16_t y)
    {
        unitst &u = make_unit(id, x, y);
        u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
        u.hist_figure_id = 900 + id;
        return u;
    }
    int harassments() const
    {
        int n = 0;
        for (const activity_entryst *a : world.activities) n += a->type == ACTIVITY_KIND_HARASSMENT;
        return n;
    }

    army_controllerst raiders_;
    unit_situationst situation{};

private:
    std::vector<army_controllerst *> saved_controllers_;
};

TEST_F(group_goals, RaidersHarassAWeakerSideOnceAndHoldBackFromAStrongerOne)
{
    unitst &u = raider(1, 5, 5);
    raider(2, 6, 5);
    unitst &target = learner(3, 9, 5);
    situation.seen_units[situation.seen_count++] = &target;
    advance_group_goal_activities(u, raiders_, situation);
    ASSERT_EQ(harassments(), 1);
    const auto *event = static_cast<const activity_event_harassmentst *>(world.activities.back()->events[0]);
    ASSERT_EQ(event->targets.size(), 1u);
    EXPECT_EQ(event->targets[0].figure_id, target.hist_figure_id);
    EXPECT_EQ(controller_activity_ids(raiders_).size(), 1u);
    // While the group runs an activity it starts no other.
    advance_group_goal_activities(u, raiders_, situation);
    EXPECT_EQ(harassments(), 1);
}

TEST_F(group_goals, ATargetWithItsPartyAroundIsLeftAlone)
{
    unitst &u = raider(1, 5, 5);
    unitst &target = learner(3, 9, 5);
    for (int32_t id : {4, 5}) learner(id, 10, 5).relationship_ids[5] = target.id;
    situation.seen_units[situation.seen_count++] = &target;
    advance_group_goal_activities(u, raiders_, situation);  // 15 against 30
    EXPECT_EQ(harassments(), 0);
}

TEST_F(group_goals, AGuardKeepsOneWatchAndNoneUnderAQuietCamp)
{
    army_controllerst camp;
    camp.id = 299;
    army_controller_set_kind(camp, 4);
    camp.payload->values[1] = 1;  // quiet
    world.army_controllers = {&camp, &raiders_};
    raiders_.kind = 5;
    raiders_.values[ARMY_CONTROLLER_MASTER_VALUE] = camp.id;
    unitst &u = raider(1, 5, 5);
    advance_group_goal_activities(u, raiders_, situation);
    EXPECT_TRUE(world.activities.empty());
    raiders_.values[ARMY_CONTROLLER_MASTER_VALUE] = -1;
    u.hist_figure_id = 77;
    advance_group_goal_activities(u, raiders_, situation);
    advance_group_goal_activities(u, raiders_, situation);
    ASSERT_EQ(world.activities.size(), 1u);
    EXPECT_EQ(world.activities[0]->type, ACTIVITY_KIND_GUARD);
    const auto *guard = static_cast<const activity_event_guardst *>(world.activities[0]->events[0]);
    EXPECT_EQ(guard->figure_ids, std::vector<int32_t>{77});
}

TEST_F(group_goals, ACampBreaksUpOnlyInsideTheMorningWindow)
{
    struct hour_case {
        int32_t timer, count;  // local time (count + 10 x timer) x 2
        bool returns;
    };
    const hour_case cases[] = {{25, 2, false}, {25, 3, true}, {100, 2, true}, {100, 3, false}};
    const int32_t saved_tick = season_count, saved_timer = season_timer;
    int32_t id = 1;
    for (const hour_case &c : cases) {
        army_controllerst camp;
        camp.id = 299;
        army_controller_set_kind(camp, 4);
        camp.payload->values[1] = 2;  // camping
        camp.values[ARMY_CONTROLLER_MASTER_VALUE] = raiders_.id;
        world.army_controllers = {&camp, &raiders_};
        unitst &u = make_unit(id++, 5, 5);
        u.army_controller = &camp;
        u.army_controller_id = camp.id;
        season_timer = c.timer;
        season_count = c.count;
        u.advance_group_orders(situation);
        EXPECT_EQ(u.army_controller == &raiders_, c.returns) << (c.count + 10 * c.timer) * 2;
        world.army_controllers = {&raiders_};
    }
    season_count = saved_tick;
    season_timer = saved_timer;
}

}  // namespace
