// A unit's turn in a conversation: the choices followed, given up on or
// spoken, and the talk queued to the listener.

#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "core/random.h"
#include "units/actions/action_fixture.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/conversation_turn.h"
#include "units/actions/unit_situation.h"

namespace {

std::vector<int32_t> offered_types;
int builds = 0;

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
        event.activity_id = 31;
        event.event_id = 4;
    }
    ~conversation_turn() override
    {
        set_conversation_choice_builder(nullptr);
        gamemode = saved_mode_;
        pop_random_generator();
    }
    void take_turn(unitst &u)
    {
        unit_behaviour_choicest choice;
        choice.kind = BEHAVIOUR_CONVERSATION_TURN;
        choice.event = &event;
        unit_situationst situation;
        u.carry_out_behaviour(choice, situation);
    }
    static const unit_actionst *talk_of(const unitst &u)
    {
        for (const unit_actionst *a : u.actions)
            if (a->kind == UNIT_ACTION_TALK) return a;
        return nullptr;
    }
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
        EXPECT_EQ(builds, type == 104 ? 1 : 2) << "the pass that picks one ends the turn";
    }
}

TEST_F(conversation_turn, StateChangesAreGivenUpAfterFourPasses)
{
    unitst &a = make_unit(1, 3, 3);
    unitst &b = make_unit(2, 4, 3);
    join(a, 10);
    join(b, 11);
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
    a.cancel_all_actions();
    take_turn(a);
    EXPECT_EQ(talk_of(a), nullptr) << "an unconscious unit says nothing";
}

}  // namespace
