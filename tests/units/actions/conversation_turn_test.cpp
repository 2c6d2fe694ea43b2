// A unit's turn in a conversation: the choices followed, given up on or
// spoken, and the talk queued to the listener.

#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "core/random.h"
#include "units/actions/action_fixture.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/conversation_turn.h"
#include "units/actions/unit_situation.h"
#include "history/entity.h"
#include "world/topic_set.h"

namespace {

// The turn is driven by a scripted builder: offer_listed offers the types a test put in this list,
// and the behaviour picks among them. Most tests run that turn on the fixture's own conversation
// event and read the result from the event's state and choices and from the talk queued on the
// speaker. The last two skip the script and use behaviours that find or start a conversation
// themselves. List and counter are globals shared by the tests, so the fixture resets both before
// installing the builder.
std::vector<int32_t> offered_types;
// Goes up once for each call of the builder, so it tells how many passes a turn took.
int builds = 0;

// The builder is handed only the event and the unit, so the types to offer have to come from the
// file's own list.
void offer_listed(activity_event_conversationst &event, unitst &)
{
    ++builds;
    for (int32_t type : offered_types) offer_conversation_choice(event, type);
}

class conversation_turn : public unit_action_map {
protected:
    conversation_turn()
    {
        push_random_seed(225);
        offered_types.clear();
        builds = 0;
        set_conversation_choice_builder(offer_listed);
        saved_mode_ = gamemode;
        // The ids are set by hand because no activity in the world holds this event; the queued
        // talk is expected to repeat them.
        event.activity_id = 31;
        event.event_id = 4;
    }
    // Undoes what the constructor set up. A builder left installed would go on offering this
    // file's list to later tests.
    ~conversation_turn() override
    {
        set_conversation_choice_builder(nullptr);
        gamemode = saved_mode_;
        pop_random_generator();
    }
    // The event belongs to the fixture and not to the call, so its state, choices and participants
    // carry over into the next turn.
    void take_turn(unitst &u)
    {
        unit_behaviour_choicest choice;
        choice.kind = BEHAVIOUR_CONVERSATION_TURN;
        choice.event = &event;
        unit_situationst situation;
        u.carry_out_behaviour(choice, situation);
    }
    // Returns the earliest talk in the queue. A test that takes a second turn must cancel the
    // actions first, or it would get the old talk again.
    static const unit_actionst *talk_of(const unitst &u)
    {
        for (const unit_actionst *a : u.actions)
            if (a->kind == UNIT_ACTION_TALK) return a;
        return nullptr;
    }
    // Unit ids and figure ids are parallel lists and must grow together, so that one index names
    // one participant. The figure id is merely stored; no figure is made for it.
    void join(const unitst &u, int32_t figure)
    {
        event.participants.unit_ids.push_back(u.id);
        event.participants.figure_ids.push_back(figure);
    }
    activity_event_conversationst event;
    int32_t saved_mode_ = 0;
};

TEST_F(conversation_turn, ChoicesThatSayNothingEndTheTurn)
{
    unitst &a = make_unit(1, 3, 3);
    unitst &b = make_unit(2, 4, 3);
    join(a, 10);
    join(b, 11);
    for (int32_t type : {104, 189}) {
        offered_types = {type};
        take_turn(a);
        EXPECT_EQ(talk_of(a), nullptr) << type;
        // The counter is not reset between the two types, so 104 brings it to 1 and 189 to 2. A
        // turn that went round again would overshoot.
        EXPECT_EQ(builds, type == 104 ? 1 : 2) << "the pass that picks one ends the turn";
    }
}

TEST_F(conversation_turn, StateChangesAreGivenUpAfterFourPasses)
{
    unitst &a = make_unit(1, 3, 3);
    unitst &b = make_unit(2, 4, 3);
    join(a, 10);
    join(b, 11);
    // Picking type 76 changes the event's state but says nothing, so the choices are built again.
    // After the fourth pass the unit falls back on a choice of type 5, which is what it finally
    // speaks.
    offered_types = {76};
    take_turn(a);
    EXPECT_EQ(builds, 4);
    EXPECT_EQ(event.state, 23);
    ASSERT_EQ(event.choices.size(), 1u);
    EXPECT_EQ(event.choices[0]->type, 5) << "the unit's own choice";
    EXPECT_EQ(event.choices[0]->last_value, 100);
    const unit_actionst *talk = talk_of(a);
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->data.talk.activity_id, 31);
    EXPECT_EQ(talk->data.talk.event_id, 4);
    // This 10 is not the speaker's figure id, though the two happen to be equal here: the test
    // further down gives its speaker figure 70 and still finds 10 in this word. The next two words
    // are the listener's unit and figure.
    EXPECT_EQ(talk->data.talk.words[1], 10);
    EXPECT_EQ(talk->data.talk.words[2], b.id);
    EXPECT_EQ(talk->data.talk.words[3], 11);
    EXPECT_EQ(talk->data.talk.words[5], -1);
}

TEST_F(conversation_turn, TheFifthWordMarksAConversationTheAdventurerAttends)
{
    gamemode = GAMEMODE_ADVENTURE;
    unitst &a = make_unit(1, 3, 3);
    unitst &b = make_unit(2, 4, 3);
    unitst &you = make_unit(3, 8, 8);
    world.adventurer = &you;
    join(a, 10);
    join(b, 11);
    offered_types = {1};
    take_turn(a);
    ASSERT_NE(talk_of(a), nullptr);
    EXPECT_EQ(talk_of(a)->data.talk.words[4], 2);
    // Being the world's adventurer was not enough, as the word was 2 until now; taking part in the
    // conversation turns it into 10000.
    join(you, 12);
    a.cancel_all_actions();
    take_turn(a);
    ASSERT_NE(talk_of(a), nullptr);
    EXPECT_EQ(talk_of(a)->data.talk.words[4], 10000);
    EXPECT_EQ(a.facing_x, 10) << "it turns to the listener to the east";
    EXPECT_EQ(a.facing_y, 0);
}

TEST_F(conversation_turn, AListenerOnTheSameColumnLeavesTheFacingAlone)
{
    unitst &a = make_unit(1, 3, 3);
    // Both units share the tile 3,3, so there is no direction to turn to and the facing set below
    // must survive the turn.
    unitst &b = make_unit(2, 3, 3, 0);
    a.facing_x = 0;
    a.facing_y = -10;
    join(a, 10);
    join(b, 11);
    offered_types = {1};
    take_turn(a);
    ASSERT_NE(talk_of(a), nullptr);
    EXPECT_EQ(a.facing_y, -10);
    a.unconscious = 1;
    // Without this the talk from the first turn would still be queued and the null check could not
    // hold.
    a.cancel_all_actions();
    take_turn(a);
    EXPECT_EQ(talk_of(a), nullptr) << "an unconscious unit says nothing";
}

}  // namespace

// Talking about a thing: a unit that leads no conversation starts one with
// itself as its first participant and raises the item, the building and the
// civilisation in it; the next time it talks in the same one.
TEST_F(conversation_turn, TalkingAboutAThingStartsTheConversationTheUnitLeads)
{
    unitst &u = make_unit(1, 3, 3);
    u.hist_figure_id = 70;
    itemst_for_test goods;
    goods.id = 44;
    historical_entityst civ;
    civ.id = 9;
    unit_behaviour_choicest choice;
    choice.kind = BEHAVIOUR_TALK_ABOUT_THING;
    choice.item = &goods;
    choice.topic_holder = &civ;
    unit_situationst situation;
    u.carry_out_behaviour(choice, situation);

    ASSERT_EQ(u.activity_ids_b.size(), 1u);
    ASSERT_EQ(world.activities.size(), 1u);
    const activity_entryst &started = *world.activities[0];
    EXPECT_EQ(started.id, u.activity_ids_b[0]);
    EXPECT_EQ(started.type, ACTIVITY_KIND_CONVERSATION);
    ASSERT_EQ(started.events.size(), 1u);
    // The cast gives null for an event of another kind, so the assertion after it fails cleanly
    // before the pointer is used.
    const auto *talk_event = dynamic_cast<const activity_event_conversationst *>(started.events[0]);
    ASSERT_NE(talk_event, nullptr);
    EXPECT_EQ(talk_event->participants.unit_ids, (std::vector<int32_t>{1}));
    EXPECT_EQ(talk_event->participants.figure_ids, (std::vector<int32_t>{70}));
    EXPECT_TRUE(talk_event->flags & ACTIVITY_EVENT_CONVERSATION_OPEN);

    const unit_actionst *a = talk_of(u);
    ASSERT_NE(a, nullptr);
    const unit_action_talkst &t = a->data.talk;
    EXPECT_EQ(t.activity_id, started.id);
    EXPECT_EQ(t.event_id, talk_event->event_id);
    EXPECT_EQ(t.speech.kind, 63);
    EXPECT_EQ(t.speech.value_a, 1);
    EXPECT_EQ(t.speech.value_b, 44);
    EXPECT_EQ(t.speech.value_c, -1) << "no building";
    EXPECT_EQ(t.speech.value_d, 9);
    EXPECT_EQ(t.words[1], 10);
    // The conversation has no participant besides its speaker, so the listener's unit and figure
    // both read -1.
    EXPECT_EQ(t.words[2], -1);
    EXPECT_EQ(t.words[3], -1);
    EXPECT_EQ(t.words[4], 5);
    EXPECT_EQ(t.words[5], -1);

    // The unit's own activity list now names the conversation it leads, so the second talk adds
    // neither an activity nor an id.
    u.carry_out_behaviour(choice, situation);
    EXPECT_EQ(world.activities.size(), 1u) << "it goes on in the one it leads";
    EXPECT_EQ(u.activity_ids_b.size(), 1u);
}

// Talking about a topic draws a group and an entry of the named set; a set
// that is missing, has no groups or draws an empty group says nothing.
TEST_F(conversation_turn, TalkingAboutATopicDrawsAnEntryOfTheSet)
{
    unitst &u = make_unit(1, 3, 3);
    // A set is its id followed by its groups. Set 4 has no groups, set 5 has one group of three
    // entries and set 6 has one group with nothing in it; id 3, tried below, belongs to no set.
    auto *empty_set = new topic_setst{4, {}};
    auto *one_group = new topic_setst{5, {{7, 8, 9}}};
    auto *hollow = new topic_setst{6, {{}}};
    world.topic_sets = {empty_set, one_group, hollow};
    unit_behaviour_choicest choice;
    choice.kind = BEHAVIOUR_TALK_ABOUT_TOPIC;
    unit_situationst situation;
    for (int32_t id : {3, 4, 6}) {
        choice.target_param = id;
        u.carry_out_behaviour(choice, situation);
        EXPECT_EQ(talk_of(u), nullptr) << id;
    }
    choice.target_param = 5;
    u.carry_out_behaviour(choice, situation);
    const unit_actionst *a = talk_of(u);
    ASSERT_NE(a, nullptr);
    const unit_action_speechst &topic = a->data.talk.speech;
    EXPECT_EQ(topic.kind, 220);
    EXPECT_EQ(topic.value_a, 1);
    EXPECT_EQ(topic.value_b, 5) << "the set";
    EXPECT_EQ(topic.value_c, 0) << "its only group";
    // The last value is a position in the group and not the entry itself: the entries are 7, 8 and
    // 9, but the range is 0 to 2.
    EXPECT_GE(topic.value_d, 0);
    EXPECT_LE(topic.value_d, 2);
    // The sets were made by this test, so it deletes them and then clears the list, leaving no
    // dangling pointers in the world.
    for (topic_setst *s : world.topic_sets) delete s;
    world.topic_sets.clear();
}
