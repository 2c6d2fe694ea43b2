// The goal steps of travelling groups: raiders weigh the side of what they
// see against their own before they harass it, guards keep one watch, and a
// group come home settles its figure.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "history/abstract_building.h"
#include "history/army_controller.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "units/actions/action_fixture.h"
#include "units/actions/group_goals.h"
#include "units/actions/unit_situation.h"
#include "units/activity_group_events.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Checks how a member of a travelling group acts on the group's goal, from a bare comparison of
// strengths to whole steps in a small world. The raid_strength test calls raid_holds_back by
// itself. The group_goals fixture lists one controller in the world, hands its units a hand-filled
// situation and looks at the activities that result. The settling fixture builds a site with an
// owner, a structure and a zone, then runs settle_into_building on a unit whose figure belongs to
// another government. Both fixtures hang their own members in the global world, so their
// destructors must take them out again.
TEST(raid_strength, TheTargetsSideIsWeightedByRegard)
{
    struct strength_case {
        int32_t own, side, weight;
        bool holds_back;
    };
    // The side is held against one and a half times own. With a weight w above 0 the side counts
    // as ((100 - w) x 100 + w x 1000) x side / 100: w = 1 gives 10900 x 7 / 100 = 763, below 1500,
    // so the raid goes on, while w = 10 gives 1330, far above 15. At weight 0 the side counts as
    // it stands, and equality, 15 against 15, does not hold the raiders back.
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

// Makes raiders_ the sole controller in the world, so that ids and pointers lead to a group the
// test can reshape by changing its kind or values.
class group_goals : public unit_action_map {
protected:
    group_goals()
    {
        // A single size of 10 keeps the sums small: a lone raider stands for 10 x 3 / 2 = 15 when
        // it is compared with a side.
        creature.caste().body_size = {10};
        saved_controllers_ = world.army_controllers;
        raiders_.id = 300;
        raiders_.kind = 1;
        world.army_controllers = {&raiders_};
    }
    // raiders_ dies with the fixture, so the world must get its earlier list back before then.
    ~group_goals() override { world.army_controllers = saved_controllers_; }
    unitst &raider(int32_t id, int16_t x, int16_t y)
    {
        // The pointer and the id of the group are set together, so the unit agrees with itself
        // whichever of the two is read.
        unitst &u = make_unit(id, x, y);
        u.army_controller = &raiders_;
        u.army_controller_id = raiders_.id;
        return u;
    }
    // Gives the unit a mind and a figure id of 900 plus its own, so unit 3 is figure 903;
    // harassment targets are recorded by that figure id.
    unitst &learner(int32_t id, int16_t x, int16_t y)
    {
        unitst &u = make_unit(id, x, y);
        u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
        u.hist_figure_id = 900 + id;
        return u;
    }
    // Counts over every activity in the world, whichever group started it, and so depends on the
    // test beginning with none.
    int harassments() const
    {
        int n = 0;
        for (const activity_entryst *a : world.activities) n += a->type == ACTIVITY_KIND_HARASSMENT;
        return n;
    }

    army_controllerst raiders_;
    // Tests append to seen_units themselves instead of running a scan, which fixes exactly whom
    // the raider sees.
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
    // Must be an ASSERT: the cast and the back() below are valid just when a harassment is the
    // activity that was added.
    ASSERT_EQ(harassments(), 1);
    const auto *event = static_cast<const activity_event_harassmentst *>(world.activities.back()->events[0]);
    ASSERT_EQ(event->targets.size(), 1u);
    EXPECT_EQ(event->targets[0].figure_id, target.hist_figure_id);
    // The running activity is noted on the controller, not on the unit, so it binds the whole
    // group.
    EXPECT_EQ(controller_activity_ids(raiders_).size(), 1u);
    // While the group runs an activity it starts no other.
    advance_group_goal_activities(u, raiders_, situation);
    EXPECT_EQ(harassments(), 1);
}

TEST_F(group_goals, ATargetWithItsPartyAroundIsLeftAlone)
{
    unitst &u = raider(1, 5, 5);
    unitst &target = learner(3, 9, 5);
    // Slot 5 of the relationships ties both units to the target, which brings them into its side:
    // 3 x 10 = 30. They are not among the seen units, yet they count.
    for (int32_t id : {4, 5}) learner(id, 10, 5).relationship_ids[5] = target.id;
    situation.seen_units[situation.seen_count++] = &target;
    advance_group_goal_activities(u, raiders_, situation);  // 15 against 30
    EXPECT_EQ(harassments(), 0);
}

TEST_F(group_goals, AGuardKeepsOneWatchAndNoneUnderAQuietCamp)
{
    army_controllerst camp;
    camp.id = 299;
    // The kind has to be set before the next line, which writes into the payload that comes with
    // it.
    army_controller_set_kind(camp, 4);
    camp.payload->values[1] = 1;  // quiet
    world.army_controllers = {&camp, &raiders_};
    raiders_.kind = 5;
    // The master value makes the raiders a group sent out by the camp, and through it the camp's
    // quiet reaches the guard.
    raiders_.values[ARMY_CONTROLLER_MASTER_VALUE] = camp.id;
    unitst &u = raider(1, 5, 5);
    advance_group_goal_activities(u, raiders_, situation);
    EXPECT_TRUE(world.activities.empty());
    // Without a master nothing keeps the same unit from its watch, so the earlier silence is shown
    // to come from the camp.
    raiders_.values[ARMY_CONTROLLER_MASTER_VALUE] = -1;
    u.hist_figure_id = 77;
    advance_group_goal_activities(u, raiders_, situation);
    // The second call has to find the watch already running; a guard that did not look would leave
    // two activities.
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
    // Each pair straddles one end of the window: 253 x 2 = 506 is the first time inside it and 504
    // is too early, while 1002 x 2 = 2004 still passes and 2006 is too late.
    const hour_case cases[] = {{25, 2, false}, {25, 3, true}, {100, 2, true}, {100, 3, false}};
    // The clock is global and is put back after the loop, so the loop may use EXPECT but not
    // ASSERT, which would leave the test before the restoring lines.
    const int32_t saved_tick = season_count, saved_timer = season_timer;
    int32_t id = 1;
    for (const hour_case &c : cases) {
        army_controllerst camp;
        camp.id = 299;
        army_controller_set_kind(camp, 4);
        camp.payload->values[1] = 2;  // camping
        // The camp's master is the raiding group, and that is where a unit goes when the camp
        // breaks up.
        camp.values[ARMY_CONTROLLER_MASTER_VALUE] = raiders_.id;
        world.army_controllers = {&camp, &raiders_};
        unitst &u = make_unit(id++, 5, 5);
        u.army_controller = &camp;
        u.army_controller_id = camp.id;
        season_timer = c.timer;
        season_count = c.count;
        u.advance_group_orders(situation);
        EXPECT_EQ(u.army_controller == &raiders_, c.returns) << (c.count + 10 * c.timer) * 2;
        // Takes the camp off the list before it goes out of scope at the end of the round.
        world.army_controllers = {&raiders_};
    }
    season_count = saved_tick;
    season_timer = saved_timer;
}


// A group that has come home: its figure settles into the structure of the
// zone it stands in, taking up a post there or only coming home.
class settling : public unit_action_map {
protected:
    settling()
    {
        saved_data_ = world.world_data;
        world.world_data = &data_;
        auto *site = new world_sitest();  // owned by the world map
        site->id = SITE;
        site->pos_x = 3;
        site->pos_y = 4;
        site->buildings.push_back(new abstract_building_inn_tavernst());
        site->buildings.back()->id = STRUCTURE;
        owner_link_.entity_id = OWNER;
        owner_link_.flags = 1;
        site->entity_links.push_back(&owner_link_);
        data_.sites = {site};
        for (historical_entityst *e : {&old_government_, &owner_}) {
            e->type = 1;
            world.entities.push_back(e);
        }
        old_government_.id = OLD_GOVERNMENT;
        owner_.id = OWNER;

        zone_.site_id = SITE;
        zone_.location_id = STRUCTURE;
        // The zone covers 2 to 6 both ways on level 0; the unit made below stands at 4, 4, inside
        // it.
        zone_.x1 = zone_.y1 = 2;
        zone_.x2 = zone_.y2 = 6;
        zone_.z = 0;
        world.building_handler.lists[BUILDING_LIST_LOCATION_ZONE].push_back(&zone_);

        group_.id = 77;
        army_controller_set_kind(group_, 12);
        group_.values[ARMY_CONTROLLER_SITE_VALUE] = SITE;
        group_.payload->values[SETTLE_BUILDING] = STRUCTURE;
        world.army_controllers.push_back(&group_);

        figure_.global_id = 40;
        figure_.u_type = 5;
        // The tie to the old government is what a taken post must cut and what plain homecoming
        // must leave alone.
        figure_.add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, OLD_GOVERNMENT, 100);
        world.history.figures.push_back(&figure_);
        unitst &u = make_unit(1, 4, 4);
        u.hist_figure_id = figure_.global_id;
        u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_SPEAKS);
        u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
        u.army_controller = &group_;
        u.army_controller_id = group_.id;
    }
    ~settling() override
    {
        // owner_link_ is a member declared after data_ and so is destroyed before it; the site,
        // which lives as long as data_, must let go of the link here.
        data_.sites[0]->entity_links.clear();
        world.world_data = saved_data_;
        world.entities.clear();
        world.building_handler.lists[BUILDING_LIST_LOCATION_ZONE].clear();
        world.army_controllers.clear();
        std::erase(world.history.figures, &figure_);
    }
    // Writes the flags into the group's payload first, since settle_into_building gets them from
    // there and not as an argument.
    void settle(int32_t flags)
    {
        group_.payload->values[SETTLE_FLAGS] = flags;
        settle_into_building(*units[0], group_);
    }
    bool talks() const
    {
        for (const unit_actionst *a : units[0]->actions)
            if (a->kind == UNIT_ACTION_TALK) return true;
        return false;
    }
    // Gives the first link of the home building type, or null if the figure has none, which the
    // tests read as not having settled.
    const histfig_site_linkst *home_link() const
    {
        for (const histfig_site_linkst *l : figure_.site_links)
            if (l->get_type() == HISTFIG_SITE_LINK_HOME_SITE_REALIZATION_BUILDING) return l;
        return nullptr;
    }
    static constexpr int32_t SITE = 8, STRUCTURE = 2, OLD_GOVERNMENT = 20, OWNER = 21;
    world_datast data_;
    world_datast *saved_data_ = nullptr;
    entity_site_linkst owner_link_;
    historical_entityst old_government_, owner_;
    building_civzonest zone_;
    army_controllerst group_;
    history_figurest figure_;
};

TEST_F(settling, ATakenPostTiesTheFigureToTheSitesOwnerAndItsBuilding)
{
    // What it carried goes to the structure named; a record of a structure
    // that is gone is dropped.
    figure_.carried_building_records.push_back(new building_recordst{SITE, STRUCTURE, -1, -1, -1, -1});
    // No building of the site has id 99, so this record has nowhere to go and must vanish from the
    // figure without turning up in the structure.
    figure_.carried_building_records.push_back(new building_recordst{SITE, 99, -1, -1, -1, -1});
    settle(SETTLE_TAKES_POST);
    EXPECT_TRUE(figure_.carried_building_records.empty());
    const std::vector<building_recordst *> &kept = data_.sites[0]->buildings[0]->building_records;
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->building_id, STRUCTURE);
    // The record was carried with -1 for its position; 3 and 4 are the site's own coordinates,
    // filled in when it is put down.
    EXPECT_EQ(kept[0]->pos_x, 3);
    EXPECT_EQ(kept[0]->pos_y, 4);
    EXPECT_EQ(kept[0]->year, ::year);

    EXPECT_EQ(figure_.find_entity_link(HISTFIG_ENTITY_LINK_MEMBER, OLD_GOVERNMENT), nullptr);
    const histfig_entity_linkst *joined = figure_.find_entity_link(HISTFIG_ENTITY_LINK_MEMBER, OWNER);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->link_strength, 100);
    EXPECT_EQ(figure_.u_type, 102);
    const histfig_site_linkst *home = home_link();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->site_id, SITE);
    EXPECT_EQ(home->sub_id, STRUCTURE);
    ASSERT_NE(figure_.get_whereabouts(), nullptr);
    EXPECT_EQ(figure_.get_whereabouts()->state, 1);
    EXPECT_EQ(figure_.get_whereabouts()->site_id, SITE);
    EXPECT_TRUE(talks());
    // Pointer and id must be cleared together, or the unit would still name a group it has left.
    EXPECT_EQ(units[0]->army_controller, nullptr);
    EXPECT_EQ(units[0]->army_controller_id, -1);
}

TEST_F(settling, ComingHomeKeepsEveryTieAndSaysNothing)
{
    settle(SETTLE_COMES_HOME);
    // Settling at home still records the whereabouts and releases the unit from its group, as a
    // taken post does; membership, u_type and site links stay as they were.
    EXPECT_NE(figure_.find_entity_link(HISTFIG_ENTITY_LINK_MEMBER, OLD_GOVERNMENT), nullptr);
    EXPECT_EQ(figure_.u_type, 5);
    EXPECT_EQ(home_link(), nullptr);
    ASSERT_NE(figure_.get_whereabouts(), nullptr);
    EXPECT_EQ(figure_.get_whereabouts()->state, 1);
    EXPECT_FALSE(talks());
    EXPECT_EQ(units[0]->army_controller, nullptr);
}

TEST_F(settling, OutsideTheZoneNothingHappens)
{
    // Ten lies beyond the zone's far edge of 6. The flags are those of a taken post, so the
    // position alone must stop the step before it changes anything.
    units[0]->pos = {10, 10, 0};
    settle(SETTLE_TAKES_POST);
    EXPECT_EQ(units[0]->army_controller, &group_);
    EXPECT_EQ(figure_.get_whereabouts(), nullptr);
    EXPECT_EQ(home_link(), nullptr);
}

}  // namespace
