// The behaviour dispatcher: the one place where the behaviour chosen for a
// unit becomes real. Each kind is a case of a dense table; the cases owned by
// the fighting, posture, movement and site routines join it there.

#include "units/actions/behaviour_dispatch.h"
#include "units/proposers/toppling.h"

#include <algorithm>

#include "core/id_vector.h"
#include "core/random.h"
#include "keepstead/squad.h"
#include "units/actions/behaviour_items.h"
#include "units/actions/behaviour_jobs.h"
#include "units/actions/behaviour_meetings.h"
#include "units/actions/behaviour_movement.h"
#include "units/actions/behaviour_posture.h"
#include "units/actions/behaviour_ram.h"
#include "units/actions/behaviour_siege.h"
#include "units/actions/conversation_turn.h"
#include "units/actions/unit_situation.h"
#include "units/activity.h"
#include "units/combat/wrestling.h"
#include "units/syndromes/ghost_haunt.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// Unit and figure ids are parallel lists, so both entries go together; the size test covers a
// figure list that is shorter. Going backwards keeps the indexes still to be visited valid, and
// every entry of the unit is removed.
void remove_from_event(activity_eventst &event, const unitst &u)
{
    activity_participantsst *p = event.get_participants();
    if (!p) return;
    for (size_t i = p->unit_ids.size(); i-- > 0;) {
        if (p->unit_ids[i] != u.id) continue;
        p->unit_ids.erase(p->unit_ids.begin() + ptrdiff_t(i));
        if (i < p->figure_ids.size()) p->figure_ids.erase(p->figure_ids.begin() + ptrdiff_t(i));
    }
}

activity_entryst *find_activity(int32_t id)
{
    const int32_t at = id == -1 ? -1 : id_vector_search(world.activities, id);
    return at < 0 ? nullptr : world.activities[size_t(at)];
}

// Ends what is still running of the activity and takes it out of the world.
void dismiss_activity(activity_entryst *activity)
{
    // Events are ended while the activity is still listed in the world. After that its id is taken
    // from every active unit, and only then is it deleted, because the id is read from the
    // activity itself. The caller's pointer is dead afterwards.
    for (activity_eventst *e : activity->events)
        if (!(e->flags & ACTIVITY_EVENT_FINISHED)) e->end();
    std::erase(world.activities, activity);
    for (unitst *u : world.units_active) remove_from_binary_vector(activity->id, u->activities);
    delete activity;
}

// Taking up a fight ends a stand-down.
void take_up_fight(unitst &u)
{
    // Does nothing for a unit that has not yielded, so resume_fighting runs only when a stand-down
    // really ends.
    if (!(u.flags3 & UNIT_FLAGS3_YIELDED)) return;
    u.flags3 &= ~UNIT_FLAGS3_YIELDED;
    u.resume_fighting();
}

bool has_talk(const unitst &u)
{
    for (const unit_actionst *a : u.actions)
        if (a->kind == UNIT_ACTION_TALK) return true;
    return false;
}

// Topics raised on standing down, and by a unit that speaks and stays put.
constexpr int32_t TOPIC_STAND_DOWN = 65, TOPIC_STAND_DOWN_2 = 64, TOPIC_SPEAK_AND_STAY = 105;
constexpr int16_t REASON_SPEAK_AND_STAY = 35;

// The yielded flag makes this happen once: a unit told again to stand down neither yields again
// nor repeats the topic. take_up_fight clears the flag and so allows a new stand-down.
void stand_down(unitst &u, int32_t topic)
{
    if (u.flags3 & UNIT_FLAGS3_YIELDED) return;
    u.flags3 |= UNIT_FLAGS3_YIELDED;
    u.clear_path();
    u.yield_in_conflicts();
    // A talk already queued is left alone and no second one is raised over it.
    if (u.can_speak() && u.can_learn() && !has_talk(u)) raise_topic(u, topic);
}

// Fighting a unit without a conflict: both are kept out of conflicts for
// the one attack.
void attack_without_conflict(unitst &u, unitst *target, unit_situationst &situation)
{
    if (!target) return;
    constexpr uint32_t NO_CONFLICTS = 1u << 30;
    // Earlier values are kept so that a unit which already had the bit still has it after the
    // attack, while one without it loses it again.
    const uint32_t own = u.flags1 & NO_CONFLICTS, theirs = target->flags1 & NO_CONFLICTS;
    u.flags1 |= NO_CONFLICTS;
    target->flags1 |= NO_CONFLICTS;
    u.start_attack(*target, nullptr, 0, nullptr, &situation);
    u.get_combat_state().attack_seed = random_below_int(10001);
    // Puts back this one bit and no other, so other changes that start_attack makes to the flags
    // survive.
    u.flags1 = (u.flags1 & ~NO_CONFLICTS) | own;
    target->flags1 = (target->flags1 & ~NO_CONFLICTS) | theirs;
}

}  // namespace

void unitst::leave_squad_activities()
{
    if (squad_id == -1 || squad_position < 0) return;
    const int32_t at = id_vector_search(world.squads, squad_id);
    if (at < 0) return;
    squadst &squad = *world.squads[size_t(at)];
    if (size_t(squad_position) >= squad.positions.size()) return;
    squad_positionst &position = *squad.positions[size_t(squad_position)];
    // Each squad position has three slots, each pairing an activity id with an event id. A slot is
    // cleared only once its event is found and the unit taken out of it; otherwise its ids stay as
    // they were.
    for (int32_t i = 2; i >= 0; --i) {
        activity_entryst *activity = find_activity(position.activity_ids[i]);
        if (!activity) continue;
        activity_eventst *event = nullptr;
        for (activity_eventst *e : activity->events)
            if (e->event_id == position.event_ids[i]) event = e;
        if (!event) continue;
        remove_from_event(*event, *this);
        position.activity_ids[i] = -1;
        position.event_ids[i] = -1;
    }
}

// Ids whose activity has already gone are skipped. dismiss_activity takes the id out of the units'
// activities lists but not out of this one, hence the clear at the end.
void unitst::dismiss_own_activities()
{
    for (size_t i = activity_ids_b.size(); i-- > 0;)
        if (activity_entryst *activity = find_activity(activity_ids_b[i])) dismiss_activity(activity);
    activity_ids_b.clear();
}

// The squad slots are dealt with while their activities still exist. In the other order, an
// activity found in both places would be deleted first, and leave_squad_activities, no longer
// finding it, would keep its ids in the slot.
void leave_squad_and_own_activities(unitst &u)
{
    u.leave_squad_activities();
    u.dismiss_own_activities();
}

void unitst::carry_out_behaviour(const unit_behaviour_choicest &choice, unit_situationst &situation)
{
    // A building to topple comes before any choice: when topple_building reports that it acted,
    // the chosen behaviour is dropped for this turn.
    if (target_building && topple_building(*this, *target_building)) return;
    const int32_t kind = choice.kind;
    // Choices outside the table, such as a negative kind, do nothing.
    if (kind < 0 || kind >= BEHAVIOUR_KIND_COUNT) return;
    switch (kind) {
    // Fighting kinds end a stand-down before they act, so the unit is not still marked as yielded
    // when engage_step runs.
    case BEHAVIOUR_ENGAGE:
    case BEHAVIOUR_ENGAGE_1:
    case BEHAVIOUR_ENGAGE_2:
        take_up_fight(*this);
        engage_step(choice, situation);
        return;
    case BEHAVIOUR_ACTIVITY_TURN:
        take_up_fight(*this);
        if (choice.event) choice.event->process_unit(situation, *this);
        return;
    // Fleeing only ends the stand-down here; no movement is started by this case.
    case BEHAVIOUR_FLEE_THREAT:
    case BEHAVIOUR_FLEE_THREAT_2:
        take_up_fight(*this);
        return;
    case BEHAVIOUR_CONVERSATION_TURN:
        take_conversation_turn(choice, situation);
        return;
    case BEHAVIOUR_SITE_WALK:
        walk_site(situation);
        return;
    case BEHAVIOUR_STAND_DOWN:
        stand_down(*this, TOPIC_STAND_DOWN);
        return;
    case BEHAVIOUR_STAND_DOWN_2:
        stand_down(*this, TOPIC_STAND_DOWN_2);
        return;
    case BEHAVIOUR_ATTACK_WITHOUT_CONFLICT:
        attack_without_conflict(*this, choice.target_unit, situation);
        return;
    case BEHAVIOUR_RELEASE_GRIPS:
        release_grips_outside_conflicts(*this);
        return;
    case BEHAVIOUR_BREAK_OBSTACLE:
        break_obstacle(*this, choice);
        return;
    case BEHAVIOUR_BUILD_ROUTE_STEP:
        build_route_step(*this, choice);
        return;
    case BEHAVIOUR_BATTERING_RAM_CREW:
        battering_ram_crew(*this, choice);
        return;
    // The target position is set first, because wandering is done around it; the topic is raised
    // last.
    case BEHAVIOUR_SPEAK_AND_STAY:
        set_target_position(choice.x, choice.y, choice.z, 0, REASON_SPEAK_AND_STAY);
        wander_near_target();
        raise_topic(*this, TOPIC_SPEAK_AND_STAY);
        return;
    case BEHAVIOUR_TALK_ABOUT_THING:
        talk_about_thing(*this, choice);
        return;
    case BEHAVIOUR_TALK_ABOUT_TOPIC:
        talk_about_topic(*this, choice);
        return;
    case BEHAVIOUR_REORGANIZE_POSSESSIONS:
        // The tidy-up answers the inventory change that asked for it.
        reorganize_possessions();
        flags3 &= ~UNIT_FLAGS3_ADVENTURE_INVENTORY;
        return;
    // The haunting happens every time, the wandering on about 1 call in 500.
    case BEHAVIOUR_HAUNT:
        haunt(*this);
        if (random_below(500) == 0) wander_near_target();
        return;
    // The remaining kinds are offered to each group of routines in turn, and the first to return
    // true ends the search. The order matters if two groups accept the same kind. Job behaviour
    // comes last and receives whatever the others declined.
    default:
        if (carry_out_movement_behaviour(*this, choice)) return;
        if (carry_out_posture_behaviour(*this, choice)) return;
        if (carry_out_item_behaviour(*this, choice)) return;
        if (carry_out_meeting_behaviour(*this, choice)) return;
        carry_out_job_behaviour(*this, choice, situation);
        return;
    }
}
