// A unit's turn in a conversation: up to four passes over the choices the
// conversation code offers, then a `talk` action to the first other
// participant, facing it.

#include "units/actions/conversation_turn.h"

#include <algorithm>
#include <cmath>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "units/actions/conflict.h"
#include "units/actions/unit_situation.h"
#include "units/syndromes/interaction_usage.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "history/entity.h"
#include "objects/building.h"
#include "objects/item.h"
#include "world/topic_set.h"
#include "world/world.h"

namespace {

// Stays null until set_conversation_choice_builder is called. Without a builder each pass finds no
// choices, and a unit's turn ends in the fallback choice.
conversation_choice_builder_fn choice_builder = nullptr;

constexpr int32_t CONVERSATION_TURN_PASSES = 4;
constexpr int32_t FALLBACK_CHOICE_TYPE = 5;

void build_choices(activity_event_conversationst &event, unitst &u)
{
    if (choice_builder) choice_builder(event, u);
}

constexpr int32_t TOPIC_THING = 63, TOPIC_FROM_SET = 220;

// A `talk` raising the topic in the conversation the unit leads (one is
// started when it leads none).
void talk_in_led_conversation(unitst &u, const unit_action_speechst &topic)
{
    activity_entryst *activity = nullptr;
    activity_eventst *event = nullptr;
    // A failure leaves no half-made action behind, because the new action is requested only after
    // the conversation is known.
    if (!u.find_led_conversation(activity, event)) return;
    unit_actionst &a = *u.new_action();
    a.kind = UNIT_ACTION_TALK;
    unit_action_talkst &talk = a.data.talk;
    talk = {};
    talk.activity_id = activity->id;
    talk.event_id = event->event_id;
    talk.speech = topic;
    talk.words[1] = 10;
    // No listener is named: words 2 and 3 are where take_conversation_turn puts the listener's
    // unit and figure ids.
    talk.words[2] = talk.words[3] = -1;
    talk.words[4] = 5;
    talk.words[5] = -1;
}

}  // namespace

// The event owns its choices, so pointers and references to them end here. A choice picked earlier
// must not be used after this call.
void activity_event_conversationst::clear_choices()
{
    for (conversation_choicest *c : choices) delete c;
    choices.clear();
}

void set_conversation_choice_builder(conversation_choice_builder_fn builder) { choice_builder = builder; }

void offer_conversation_choice(activity_event_conversationst &event, int32_t type)
{
    auto *c = new conversation_choicest();
    c->type = type;
    c->last_value = 100;
    event.choices.push_back(c);
}

// The answer has three meanings for take_conversation_turn: 0 or more is the state to move to
// before choosing again, -2 ends the turn without a word, and -1 marks a choice to be spoken. Type
// 17 gives 3, for example, while the fallback type 5 gives -1.
int32_t conversation_state_for_choice(int32_t type)
{
    switch (type) {
    case 17: return 3;
    case 21:
    case 60: return 1;
    case 76: return 23;
    case 88: return 30;
    case 104:
    case 189: return -2;
    case 169: return 54;
    case 196: return 65;
    case 197: return 66;
    case 225: return 75;
    case 246: return 82;
    default: return -1;
    }
}

void raise_topic(unitst &u, int32_t topic)
{
    unit_actionst &a = *u.new_action();
    a.kind = UNIT_ACTION_TALK;
    unit_action_talkst &talk = a.data.talk;
    talk = {};
    // Both ids are -1 because this talk belongs to no conversation yet, in contrast to
    // talk_in_led_conversation, which finds or starts one first.
    talk.activity_id = -1;
    talk.event_id = -1;
    talk.speech = {topic, 1, -1, -1, -1};
    std::fill(std::begin(talk.words), std::end(talk.words), -1);
    talk.words[1] = 10;
}

// Leading means being the first listed participant of an open, unfinished conversation. If the
// unit leads none, one is made so that the next call will find it. On false both outputs are null.
bool unitst::find_led_conversation(activity_entryst *&activity, activity_eventst *&event)
{
    activity = nullptr;
    event = nullptr;
    for (int32_t activity_id : activity_ids_b) {
        const int32_t at = id_vector_search(world.activities, activity_id);
        if (at < 0) continue;
        activity_entryst *entry = world.activities[size_t(at)];
        for (activity_eventst *e : entry->events) {
            auto *talk = dynamic_cast<activity_event_conversationst *>(e);
            if (!talk || (talk->flags & ACTIVITY_EVENT_FINISHED) || !(talk->flags & ACTIVITY_EVENT_CONVERSATION_OPEN))
                continue;
            if (talk->participants.unit_ids.empty() || talk->participants.unit_ids.front() != id) continue;
            activity = entry;
            event = talk;
            return true;
        }
    }
    activity_entryst *entry = new_activity_entry(ACTIVITY_KIND_CONVERSATION);
    activity_eventst *made = entry->add_event(ACTIVITY_EVENT_CONVERSATION, -1);
    auto *talk = dynamic_cast<activity_event_conversationst *>(made);
    // The entry was already created, so it is disbanded again if it did not yield a conversation
    // event.
    if (!talk) {
        entry->disband();
        return false;
    }
    // The unit is added before anyone else, which puts it at the front of the list, where the
    // search above looks for the leader. The open flag set next is the other thing that search
    // requires.
    add_activity_participant(talk->participants, hist_figure_id, id);
    talk->flags |= ACTIVITY_EVENT_CONVERSATION_OPEN;
    // Inserting at the lower bound keeps the unit's list in ascending order.
    activity_ids_b.insert(std::lower_bound(activity_ids_b.begin(), activity_ids_b.end(), entry->id), entry->id);
    activity = entry;
    event = talk;
    return true;
}

void talk_about_thing(unitst &u, const unit_behaviour_choicest &choice)
{
    // The proposer hands over the civilisation whose goods are talked about.
    const auto *civ = static_cast<const historical_entityst *>(choice.topic_holder);
    talk_in_led_conversation(u, {TOPIC_THING, 1, choice.item ? choice.item->id : -1,
                                 choice.target_building ? choice.target_building->id : -1, civ ? civ->id : -1});
}

void talk_about_topic(unitst &u, const unit_behaviour_choicest &choice)
{
    const topic_setst *set = find_topic_set(world, choice.target_param);
    // Each emptiness test comes before the draw that depends on it, since an empty list has no
    // valid index. The speech then carries the set's id and the two drawn positions, not the
    // entry's own value.
    if (!set || set->groups.empty()) return;
    const int32_t group = random_below_int(int32_t(set->groups.size()));
    const std::vector<int32_t> &entries = set->groups[size_t(group)];
    if (entries.empty()) return;
    const int32_t entry = random_below_int(int32_t(entries.size()));
    talk_in_led_conversation(u, {TOPIC_FROM_SET, 1, choice.target_param, group, entry});
}

void unitst::take_conversation_turn(const unit_behaviour_choicest &choice, unit_situationst &situation)
{
    unitst &u = *this;
    if (u.unconscious > 0 || u.webbed >= 10 || u.paralysis >= 100) return;
    auto *event = dynamic_cast<activity_event_conversationst *>(choice.event);
    if (!event) return;

    const conversation_choicest *spoken = nullptr;
    // A pass either picks something to say or changes the conversation's state, in which case the
    // choices are built afresh for the new state. The limit stops a chain of state changes from
    // running on.
    for (int32_t pass = 0; pass < CONVERSATION_TURN_PASSES && !spoken; ++pass) {
        event->clear_choices();
        build_choices(*event, u);
        if (event->choices.empty()) continue;
        const conversation_choicest &c = *event->choices[size_t(random_below_int(int32_t(event->choices.size())))];
        // Type 20 says nothing: it makes the pending state, topic and value current and uses up
        // one pass.
        if (c.type == 20) {
            event->state = event->pending_state;
            event->current_topic = event->pending_topic;
            event->current_value = event->pending_value;
            continue;
        }
        const int32_t state = conversation_state_for_choice(c.type);
        if (state == -2) return;
        if (state >= 0) {
            event->state = state;
            continue;
        }
        // The pointer leads into the event's list. It stays valid because a set pointer ends the
        // loop before the next clear_choices.
        spoken = &c;
    }
    // Reached when all four passes found no choices or only changed the state, as four draws of
    // type 17 would. The list is cleared first so that front() is the fallback.
    if (!spoken) {
        event->clear_choices();
        offer_conversation_choice(*event, FALLBACK_CHOICE_TYPE);
        if (event->choices.empty()) return;
        spoken = event->choices.front();
    }

    const activity_participantsst &p = event->participants;
    // The list's size stands for "no listener" until another participant is found.
    size_t listener = p.unit_ids.size();
    for (size_t i = 0; i < p.unit_ids.size(); ++i)
        if (p.unit_ids[i] != u.id) {
            listener = i;
            break;
        }
    unit_actionst &a = *u.new_action();
    a.kind = UNIT_ACTION_TALK;
    unit_action_talkst &talk = a.data.talk;
    talk = {};
    talk.activity_id = event->activity_id;
    talk.event_id = event->event_id;
    talk.speech = spoken->speech;
    // Zero-based: the timer, the listener's unit and figure ids, then the
    // fifth and sixth words.
    std::fill(std::begin(talk.words), std::end(talk.words), 0);
    talk.words[1] = 10;
    unitst *adventurer = world.adventurer;
    bool attended = false;
    // The adventurer counts as attending when it takes part in the conversation or stands on the
    // opposite side of an open conflict from the speaker. Word 4 is then 10000 instead of 2.
    if (gamemode == GAMEMODE_ADVENTURE && adventurer)
        attended = find_opposing_conflict_activity(*adventurer, u) != -1 ||
                   std::find(p.unit_ids.begin(), p.unit_ids.end(), adventurer->id) != p.unit_ids.end();
    talk.words[4] = attended ? 10000 : 2;
    talk.words[5] = -1;
    talk.words[2] = talk.words[3] = -1;
    // The talk is already queued, so a unit with nobody else in the conversation still speaks,
    // with -1 for the listener and no turning.
    if (listener == p.unit_ids.size()) return;
    talk.words[2] = p.unit_ids[listener];
    talk.words[3] = listener < p.figure_ids.size() ? p.figure_ids[listener] : -1;

    unitst *other = find_unit_by_id(world.units_all, p.unit_ids[listener]);
    if (!other) return;
    int16_t x, y, z;
    get_unit_position(*other, x, y, z);
    // On the same x and y there is no direction to turn to, so the old facing stays. A difference
    // in z alone does not count.
    if (x != u.pos.x || y != u.pos.y) {
        double angle = std::atan2(double(y - u.pos.y), double(x - u.pos.x));
        // atan2 gives negative angles for half the circle; adding 6.28 brings them into one turn
        // counted from zero. A listener one tile along both x and y gives 0.785, so facing 7, 7
        // and a facing_angle of 785.
        if (angle < 0) angle += 6.28;
        const int32_t fx = int32_t(std::cos(angle) * 10), fy = int32_t(std::sin(angle) * 10);
        // The comparison needs the old facing, so it must come before the two assignments.
        if (fx != u.facing_x || fy != u.facing_y) u.flags3 |= 1u << 23;
        u.facing_x = fx;
        u.facing_y = fy;
        u.facing_angle = std::clamp(int32_t(angle * 1000), 0, 6279);
    }
    // A bad word may come with a curse.
    interaction_usage_contextst context;
    context.usage = INTERACTION_USAGE_NEGATIVE_SOCIAL;
    context.given_unit = other;
    context.relation = u.get_cached_relationship_value(*other);
    // Runs for a listener on the same tile as well, but not when no listener was found, since the
    // context needs a unit to aim at.
    u.try_context_interactions(context, &situation);
}
