#pragma once
// A conversation between units (activity event type 7) and how one unit
// takes its turn in it (unitst::take_conversation_turn). What the choices
// mean belongs to the conversation code, which offers them through the
// builder registered here; the turn only picks one, follows the state
// changes some choice types ask for, and queues the `talk`.

#include <cstdint>
#include <vector>

#include "units/activity.h"
#include "units/unit_action.h"

struct unitst;

// One thing the conversation code offers a speaker to say.
struct conversation_choicest {
    int32_t type = 0;
    unit_action_speechst speech = {0, 0, 0, 0, 0};
    int32_t last_value = 0;
};

class activity_event_conversationst : public activity_eventst {
public:
    activity_participantsst participants;
    std::vector<conversation_choicest *> choices;  // owned: what is offered now
    int32_t state = 0;
    int32_t pending_state = 0;
    activity_topicst current_topic, pending_topic;
    int32_t current_value = 0, pending_value = 0;
    // Who spoke last (figure and unit). Transient: the saved event has no
    // place for them; a loaded conversation takes its next speaker anew.
    int32_t speaker_figure_id = -1, speaker_unit_id = -1;

    activity_event_conversationst() = default;
    ~activity_event_conversationst() override { clear_choices(); }
    int32_t get_type() const override { return ACTIVITY_EVENT_CONVERSATION; }
    activity_participantsst *get_participants() override { return &participants; }
    // What is offered is made anew at each turn and is not kept.
    void write(compressed_filest &file) const override;
    bool read(compressed_filest &file, int32_t version) override;
    void clear_choices();
};

// The conversation code's part: fills `choices` with what the unit may say.
using conversation_choice_builder_fn = void (*)(activity_event_conversationst &event, unitst &speaker);
void set_conversation_choice_builder(conversation_choice_builder_fn builder);
// Offers one choice of the type through the conversation code (its last
// value 100, the rest 0).
void offer_conversation_choice(activity_event_conversationst &event, int32_t type);

// The conversation state a choice type sets before the next pass; -1 for a
// type that is spoken, -2 for one that ends the turn unspoken.
int32_t conversation_state_for_choice(int32_t type);

// The unit raises the topic: a `talk` carrying the topic (its kind, flag 1,
// no item, building or further id) in the conversation it leads.
void raise_topic(unitst &u, int32_t topic);

// A conversation's activity kind, and the bit of an event's `flags` that
// marks a conversation others may still join.
inline constexpr int16_t ACTIVITY_KIND_CONVERSATION = 5;
inline constexpr int32_t ACTIVITY_EVENT_CONVERSATION_OPEN = 2;
// The bit of `flags` that marks a conversation taken up again by a new
// remark rather than started by it.
inline constexpr int32_t ACTIVITY_EVENT_CONVERSATION_CONTINUED = 4;

struct unit_behaviour_choicest;
// Behaviour kind 86: the unit raises, in the conversation it leads, the
// choice's item or building (topic 63, with its civilisation's id).
void talk_about_thing(unitst &u, const unit_behaviour_choicest &choice);
// Behaviour kind 112: an entry drawn from the topic set the choice names
// (topic 220); nothing when the set is missing or the drawn group is empty.
void talk_about_topic(unitst &u, const unit_behaviour_choicest &choice);
