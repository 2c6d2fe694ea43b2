// A squad's routine training: the daily duties that send soldiers to train,
// the session that gathers them, the combat training in the barracks they are
// handed to, and the soldiers' and the leader's turns there.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/id_vector.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "units/actions/action_fixture.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/unit_situation.h"
#include "units/activity_squad_training.h"
#include "units/activity_training_events.h"
#include "units/combat/squad_training.h"
#include "units/unit_behaviour.h"
#include "world/calendar.h"
#include "world/walk_groups.h"
#include "defs/skills.h"
#include "units/unit_soul.h"

namespace {

// Takes a squad's training from the month's schedule down to a drill or lesson, on a hand-built
// world with three soldiers and one barracks. The month's duties fill the schedule cells and open
// a session event; each soldier's turn there lists it as free; the hand-over moves the free ones
// into a combat training tied to the barracks; the leader's turn in that training opens the drill
// or demonstration. Each stage feeds on the one before it, so the calls must keep this order. All
// these events hang in one activity entry, whose list grows from one event to three.
constexpr int32_t SQUAD = 4, BARRACKS = 80, BARRACKS_KIND = 95;

class squad_training : public unit_action_map {
protected:
    squad_training()
    {
        // The walk groups below are set by hand, so the map must count as up to date.
        world.walk_groups_dirty = false;
        // One walk group for the whole 32 by 32 area puts the barracks within reach of every
        // soldier.
        for (int16_t x = 0; x < 32; ++x)
            for (int16_t y = 0; y < 32; ++y) set_walk_group(world, x, y, 0, 1);
        auto *squad = new squadst();
        squad->id = SQUAD;
        world.squads.push_back(squad);
        // The squad and cell() share this block. Only month 0 gets an order line, and the first
        // test relies on month 1 being empty.
        block = new squad_schedule_blockst();
        auto *line = new squad_schedule_orderst();
        line->order = new squad_order_trainst();
        // Two are wanted from three positions, so one soldier is left without a duty.
        line->min_count = 2;
        (*block)[0].orders.push_back(line);
        squad->schedules.push_back(block);
        // Three numberings run side by side: position p is held by unit 1 + p and by figure 51 +
        // p. Position 1, for example, is unit 2 and figure 52, standing at (5, 6).
        for (int32_t p = 0; p < 3; ++p) {
            squad->positions.push_back(new squad_positionst());
            squad->positions.back()->occupant = 51 + p;
            unitst &u = make_unit(1 + p, 5, int16_t(5 + p));
            u.hist_figure_id = 51 + p;
            u.squad_id = SQUAD;
            u.squad_position = p;
            u.flags2 |= UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
        }
        barracks = new building_civzonest();
        barracks->id = BARRACKS;
        barracks->type = BARRACKS_KIND;
        barracks->z = 0;
        barracks->room.x = 10, barracks->room.y = 10, barracks->room.width = 3, barracks->room.height = 1;
        // One byte for each of the 3 x 1 tiles, covering x 10 to 12 at y 10.
        barracks->room.extents = new uint8_t[3]{1, 1, 1};
        // This use record is what lets the squad train here; the last test clears its flags to
        // withdraw the right.
        barracks->squad_uses.push_back(new civzone_squad_usest{SQUAD, SQUAD_ROOM_TRAINING});
        world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE].push_back(barracks);
        world.building_handler.all.push_back(barracks);
        saved_tick = season_count;
        // The tick is a global, so it is set to a known start here and put back by the destructor.
        season_count = 0;
    }
    ~squad_training() override
    {
        clear_owned_pointer_list(world.squads);
        // The barracks stands in two world lists and must leave both before it is deleted, or they
        // would keep a dangling pointer.
        std::erase(world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE], barracks);
        std::erase(world.building_handler.all, barracks);
        delete barracks;
        season_count = saved_tick;
    }
    squadst &squad() { return *world.squads[0]; }
    unitst &soldier(int32_t position) { return *units[size_t(position)]; }
    // Reads month 0 only, and only after the duties have been assigned: 0 for a soldier given the
    // single order line, -1 for one without a duty.
    int32_t cell(int32_t position) { return *(*block)[0].assignments[size_t(position)]; }
    static void move_to(unitst &u, int16_t x, int16_t y)
    {
        // The occupancy calls take no position, so the old tile has to be released before pos
        // changes and the new one claimed after.
        u.remove_occupancy();
        u.pos = {x, y, 0};
        u.add_occupancy();
    }

    squad_schedule_blockst *block = nullptr;
    building_civzonest *barracks = nullptr;
    unit_situationst situation;
    int32_t saved_tick = 0;
};

TEST_F(squad_training, TheRoutinesTrainingLineSendsTheFreshestSoldiersToTheSession)
{
    // Hunger only lowers this soldier's rank. With position 2 ruled out, two are still needed and
    // it is taken all the same.
    soldier(0).hunger_timer = 60000;  // the least fresh
    soldier(2).thirst_timer = 50000;  // dehydrated: not on duty
    soldier(2).squad_id = -1;
    assign_month_duties(squad(), 0, true);
    EXPECT_EQ(cell(0), 0);
    EXPECT_EQ(cell(1), 0);
    EXPECT_EQ(cell(2), -1);
    EXPECT_EQ(soldier(2).squad_id, SQUAD) << "a soldier found in a position is put back in its squad";

    activity_entryst *entry = squad_training_activity(squad());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->type, ACTIVITY_KIND_SQUAD_TRAINING);
    auto *session = dynamic_cast<activity_event_training_sessionst *>(entry->events.front());
    ASSERT_NE(session, nullptr);
    EXPECT_TRUE(session->flags & ACTIVITY_EVENT_SQUAD);
    // Participants are listed by figure: 51 and 52 are positions 0 and 1.
    EXPECT_EQ(session->participants.figure_ids, (std::vector<int32_t>{51, 52}));
    EXPECT_EQ(soldier(0).get_current_squad_order()->get_type(), SQUAD_ORDER_TRAIN);
    // The second argument is a position, not a unit id.
    EXPECT_EQ(find_squad_training_event(SQUAD, 1), session);
    EXPECT_EQ(find_squad_training_event(SQUAD, 2), nullptr);

    unit_behaviour_choicest choice;
    soldier(1).get_current_squad_order()->propose_behaviour(choice, &soldier(1));
    EXPECT_EQ(choice.kind, BEHAVIOUR_ACTIVITY_TURN);
    EXPECT_EQ(choice.event, session) << "the training order is a turn in the training";

    // A month without order lines ends the training.
    assign_month_duties(squad(), 1, true);
    // The event is flagged as finished but still exists, so the pointer can be read; the lookup no
    // longer returns it.
    EXPECT_TRUE(session->flags & ACTIVITY_EVENT_FINISHED);
    EXPECT_EQ(find_squad_training_event(SQUAD, 0), nullptr);
}

TEST_F(squad_training, GatheredSoldiersGoToACombatTrainingInTheBarracksLedByTheFirstFitSoldier)
{
    assign_month_duties(squad(), 0, true);
    activity_entryst &entry = *squad_training_activity(squad());
    auto &session = static_cast<activity_event_training_sessionst &>(*entry.events.front());
    // Being a participant is not enough: the hand-over takes soldiers from the free list, which is
    // filled only by their turns in the session.
    start_combat_training(squad());
    EXPECT_EQ(entry.events.size(), 1u) << "nobody has shown up yet";
    for (int32_t p : {0, 1}) session.process_unit(situation, soldier(p));
    EXPECT_EQ(session.participants.free_unit_ids, (std::vector<int32_t>{1, 2}));

    start_combat_training(squad());
    ASSERT_EQ(entry.events.size(), 2u);
    auto &training = static_cast<activity_event_combat_trainingst &>(*entry.events.back());
    // The link to the session is the way back for a soldier who later has to leave the combat
    // training.
    EXPECT_EQ(training.parent_event_id, session.event_id);
    EXPECT_TRUE(training.flags & ACTIVITY_EVENT_SQUAD);
    EXPECT_EQ(training.participants.figure_ids, (std::vector<int32_t>{51, 52}));
    EXPECT_TRUE(session.participants.free_unit_ids.empty());
    EXPECT_EQ(training.zone_id, BARRACKS);
    EXPECT_EQ(training.leader_unit_id, 1) << "the first position's soldier";
    EXPECT_EQ(find_squad_training_event(SQUAD, 1), &training);

    // A soldier walks in and waits while its leader is on the way too.
    unitst &waiting = soldier(1);
    // From outside the barracks, a turn only sets the walking goal; the test then does the walking
    // itself.
    training.process_unit(situation, waiting);
    EXPECT_EQ(waiting.path_goal_kind, PATH_GOAL_COMBAT_TRAINING);
    move_to(waiting, 10, 10);
    training.process_unit(situation, waiting);
    EXPECT_EQ(training.participants.figure_ids, (std::vector<int32_t>{51, 52}));

    // The leader, in, organising: every free soldier goes to a drill.
    unitst &leader = soldier(0);
    move_to(leader, 12, 10);
    // Both souls are without skills, so nobody has anything to demonstrate and the leader forms a
    // drill instead.
    leader.create_soul();
    waiting.create_soul();
    // A negative timer is an organising spell, and each turn of the leader brings it one closer to
    // zero, here from -5 to -4.
    training.organize_timer = -5;
    training.process_unit(situation, leader);
    EXPECT_EQ(training.organize_timer, -4);
    ASSERT_EQ(entry.events.size(), 3u);
    auto *drill = dynamic_cast<activity_event_individual_skill_drillst *>(entry.events.back());
    ASSERT_NE(drill, nullptr);
    EXPECT_EQ(drill->parent_event_id, training.event_id);
    EXPECT_EQ(drill->zone_id, BARRACKS);
    EXPECT_EQ(drill->participants.figure_ids, (std::vector<int32_t>{51, 52}));
    EXPECT_TRUE(training.participants.free_unit_ids.empty());
    // The lookup follows the soldier down to the innermost event: first the session, then the
    // combat training, now the drill.
    EXPECT_EQ(find_squad_training_event(SQUAD, 0), drill);

    // A leader away in a lesson of its own training is called back.
    training.process_unit(situation, waiting);
    EXPECT_EQ(drill->participants.figure_ids, std::vector<int32_t>{52});
    // A leader gone elsewhere sends the soldier back to the session.
    training.leader_unit_id = 99;
    training.process_unit(situation, waiting);
    EXPECT_EQ(training.participants.figure_ids, std::vector<int32_t>{51});
    EXPECT_EQ(session.participants.free_figure_ids, std::vector<int32_t>{52});
    EXPECT_EQ(squad().positions[1]->activity_ids[1], -1) << "its position forgets the combat training";
}

TEST_F(squad_training, OneWhoKnowsASkillShowsItToThoseWhoLackItBeforeAnyoneDrills)
{
    assign_month_duties(squad(), 0, true);
    activity_entryst &entry = *squad_training_activity(squad());
    auto &session = static_cast<activity_event_training_sessionst &>(*entry.events.front());
    // Both are listed as free in the session first and then placed inside the barracks, so their
    // later turns need no walking.
    for (int32_t p : {0, 1}) {
        session.process_unit(situation, soldier(p));
        soldier(p).create_soul();
        move_to(soldier(p), int16_t(10 + p), 10);
    }
    auto *dodging = new unit_skill();
    dodging->skill = SKILL_DODGING;
    dodging->rating = 3;
    // Only position 1 has the skill; the leader's soul lacks it, which makes the leader a pupil.
    soldier(1).current_soul->skills.push_back(dodging);
    start_combat_training(squad());
    auto &training = static_cast<activity_event_combat_trainingst &>(*entry.events.back());
    // The soldier takes its turn before the leader, so it is already present when the leader
    // organises.
    training.process_unit(situation, soldier(1));
    training.organize_timer = -5;
    training.process_unit(situation, soldier(0));
    ASSERT_EQ(entry.events.size(), 3u) << "one lesson takes every free soldier; no drill is left to form";
    auto *demo = dynamic_cast<activity_event_skill_demonstrationst *>(entry.events.back());
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->skill, SKILL_DODGING);
    EXPECT_EQ(demo->demonstrator_unit_id, 2);
    EXPECT_EQ(demo->demonstrator_hfid, 52);
    EXPECT_EQ(demo->zone_id, BARRACKS);
    EXPECT_EQ(demo->participants.figure_ids, (std::vector<int32_t>{51, 52}));
    EXPECT_EQ(demo->lessons_left, 15);
    EXPECT_EQ(demo->gather_timer, 1000);
}

TEST_F(squad_training, TheLeadersIdleSpellGrowsOnlyWhileItIsIdle)
{
    activity_event_combat_trainingst training;
    training.organize_timer = 4;
    // The return value is the timer before the change: 4 comes back while 7 is stored.
    EXPECT_EQ(training.adjust_countdown(3), 4);
    EXPECT_EQ(training.organize_timer, 7);
    training.organize_timer = -20;
    EXPECT_EQ(training.adjust_countdown(3), -20);
    EXPECT_EQ(training.organize_timer, -20) << "an organising spell is left";

    // A barracks the squad may no longer train in is given up for one it may.
    training.zone_id = 12345;
    EXPECT_TRUE(choose_barracks(training, squad()));
    EXPECT_EQ(training.zone_id, BARRACKS);
    // Without the training flag no barracks is left, and the old choice is reset to -1 rather than
    // kept.
    barracks->squad_uses.front()->flags = 0;
    EXPECT_FALSE(choose_barracks(training, squad()));
    EXPECT_EQ(training.zone_id, -1);
}

}  // namespace
