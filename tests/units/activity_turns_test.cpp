// The turns a unit takes in its activities: how each kind of event answers
// for a unit, the current event's turn on the behaviour ladder and the last
// entered activity's.
#include <gtest/gtest.h>

#include <memory>

#include "core/game_mode.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "units/actions/action_fixture.h"
#include "units/actions/conversation_turn.h"
#include "units/activity.h"
#include "units/activity_prayer_event.h"
#include "units/activity_research_event.h"
#include "units/activity_service_event.h"
#include "units/activity_turns.h"
#include "units/proposers/location_outings.h"
#include "units/unit_behaviour.h"
#include "units/unit_soul.h"

namespace {

class activity_turns : public unit_action_map {
protected:
    activity_turns() : saved_mode(gamemode) { gamemode = GAMEMODE_ADVENTURE; }
    ~activity_turns() override { gamemode = saved_mode; }

    // A new activity of the kind holding the event, entered in the list.
    activity_entryst &hold(int16_t kind, activity_eventst *event, std::vector<int32_t> &list, int32_t id)
    {
        auto *entry = new activity_entryst();
        entry->id = id;
        entry->type = kind;
        event->activity_id = id;
        event->event_id = entry->next_event_id++;
        entry->events.push_back(event);
        world.activities.push_back(entry);
        list.push_back(id);
        return *entry;
    }
    building_civzonest &zone(int32_t id, int32_t site, int32_t location)
    {
        auto *z = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
        z->id = id;
        z->site_id = site;
        z->location_id = location;
        world.building_handler.all.push_back(z);
        return *z;
    }
    unit_behaviour_choicest choose(unitst &u)
    {
        unit_behaviour_choicest choice;
        unit_situationst situation;
        u.choose_behaviour(choice, situation);
        return choice;
    }
    int32_t saved_mode;
};

TEST_F(activity_turns, EachKindOfEventAnswersForTheUnit)
{
    unitst &u = make_unit(1, 5, 5);
    // The common answer: 0 while unfinished, 1 once finished.
    activity_event_socializest talk;
    talk.participants.figure_ids = {7};
    EXPECT_EQ(talk.get_unit_status(&u), 0);
    talk.flags |= ACTIVITY_EVENT_FINISHED;
    EXPECT_EQ(talk.get_unit_status(&u), 1);
    activity_event_researchst research;
    research.participants.figure_ids = {7};
    EXPECT_EQ(research.get_unit_status(&u), 0) << "research keeps the common answer";

    // Fights and the kinds steered by other means are never a turn here.
    activity_event_conflictst fight;
    EXPECT_EQ(fight.get_unit_status(&u), 1);
    activity_event_conversationst conversation;
    EXPECT_EQ(conversation.get_unit_status(&u), 4);
    EXPECT_FALSE(conversation.take_turn(&u));

    // A topic or a prayer whose zone was given to another location ends.
    building_civzonest &place = zone(40, 3, 2);
    activity_event_topicst ponder(ACTIVITY_EVENT_PONDER_TOPIC);
    ponder.participants.figure_ids = {7};
    ponder.zone_id = 40, ponder.site_id = 3, ponder.location_id = 2;
    EXPECT_EQ(ponder.get_unit_status(nullptr), 6);
    EXPECT_EQ(ponder.get_unit_status(&u), 0);
    activity_event_prayerst prayer;
    prayer.participants.figure_ids = {7};
    prayer.deity_id = 9, prayer.zone_id = 40, prayer.site_id = 3, prayer.location_id = 2;
    EXPECT_EQ(prayer.get_unit_status(&u), 0);
    place.location_id = 5;
    EXPECT_EQ(ponder.get_unit_status(&u), 18);
    EXPECT_TRUE(ponder.flags & ACTIVITY_EVENT_FINISHED);
    EXPECT_EQ(prayer.get_unit_status(&u), 17);
    EXPECT_TRUE(prayer.flags & ACTIVITY_EVENT_FINISHED);
    EXPECT_EQ(prayer.get_unit_status(&u), 1);

    // Ranged practice: its lane's zone must be an archery range.
    activity_event_ranged_practicest practice;
    practice.participants.figure_ids = {7};
    EXPECT_EQ(practice.get_unit_status(nullptr), 6);
    practice.zone_id = 41;
    EXPECT_EQ(practice.get_unit_status(&u), 7) << "no zone";
    activity_event_ranged_practicest second;
    second.participants.figure_ids = {7};
    second.zone_id = 40;
    EXPECT_EQ(second.get_unit_status(&u), 8) << "not an archery range";
    EXPECT_TRUE(second.flags & ACTIVITY_EVENT_FINISHED);
}

TEST_F(activity_turns, AUnitTakesItsTurnInTheEventItStandsIn)
{
    unitst &u = make_unit(1, 5, 5);
    u.create_soul();
    auto *talk = new activity_event_socializest();
    talk->participants.figure_ids = {7};
    talk->participants.unit_ids = {1};
    hold(ACTIVITY_KIND_SOCIALIZE, talk, u.activities, 20);
    unit_behaviour_choicest c = choose(u);
    EXPECT_EQ(c.kind, BEHAVIOUR_ACTIVITY_TURN);
    EXPECT_EQ(c.priority, PRIORITY_MAIN);
    EXPECT_EQ(c.event, talk);

    talk->flags |= ACTIVITY_EVENT_FINISHED;
    EXPECT_NE(choose(u).kind, BEHAVIOUR_ACTIVITY_TURN) << "a finished event is no turn";

    // A fight the unit is in is no turn either: the threat rungs answer it.
    u.activities.clear();
    hold(ACTIVITY_KIND_CONFLICT, new activity_event_conflictst(), u.activities, 21);
    EXPECT_NE(choose(u).kind, BEHAVIOUR_ACTIVITY_TURN);
}

TEST_F(activity_turns, TheLastEnteredActivityGivesATurnOrSendsTheUnitFromItsOccupations)
{
    unitst &u = make_unit(1, 5, 5);
    u.create_soul();
    // A prayer whose zone is gone answers 17 and ends; the unit leaves its
    // occupations.
    auto *prayer = new activity_event_prayerst();
    prayer->participants.figure_ids = {7};
    prayer->deity_id = 9, prayer->zone_id = 44, prayer->site_id = 3, prayer->location_id = 2;
    hold(ACTIVITY_KIND_WORSHIP, prayer, u.activity_ids_b, 30);
    hold(ACTIVITY_KIND_OCCUPATION, new activity_event_socializest(), u.activity_ids_b, 31);
    EXPECT_NE(choose(u).kind, BEHAVIOUR_ACTIVITY_TURN);
    EXPECT_TRUE(prayer->flags & ACTIVITY_EVENT_FINISHED);
    EXPECT_EQ(u.activity_ids_b, std::vector<int32_t>{30}) << "the occupation was left";

    // An event that answers 0 is the unit's turn.
    zone(44, 3, 2);
    prayer->flags = 0;
    const unit_behaviour_choicest c = choose(u);
    EXPECT_EQ(c.kind, BEHAVIOUR_ACTIVITY_TURN);
    EXPECT_EQ(c.event, prayer);
}

}  // namespace
