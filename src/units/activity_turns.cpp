#include "units/activity_turns.h"

#include <cstddef>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "keepstead/squad_order.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/unit_situation.h"
#include "units/activity.h"
#include "units/activity_store_object.h"
#include "units/activity_worship_event.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_departures.h"
#include "world/world.h"

namespace {

// The activity kinds a unit goes to of its own wish (worship, socializing,
// research, an occupation, reading, play): a soldier with an order to follow
// leaves them.
bool is_pastime_kind(int16_t kind) { return kind >= 7 && kind <= 12; }

bool leave_pastimes(unitst &unit)
{
    bool left = false;
    for (size_t i = unit.activities.size(); i-- > 0;) {
        const activity_entryst *entry = find_in_id_vector(world.activities, unit.activities[i]);
        if (!entry || !is_pastime_kind(entry->type)) continue;
        leave_activity(unit, unit.activities[i]);
        unit.activities.erase(unit.activities.begin() + std::ptrdiff_t(i));
        left = true;
    }
    return left;
}

// The turn in an event the unit should act in now: in keepstead play an
// event that grants no turn of its own first lets the unit see to its gear;
// then the unit takes part (kind 3 at 75). True once the choice reached 75.
bool offer_event_turn(unitst &unit, unit_behaviour_choicest &choice, unit_situationst &situation,
                      activity_eventst &event, squad_orderst *order)
{
    if (gamemode == GAMEMODE_KEEPSTEAD && !event.take_turn(&unit)) {
        propose_equipment_upkeep(unit, choice, situation, false, order, PRIORITY_MAIN);
        if (choice.priority >= PRIORITY_MAIN) return true;
    }
    if (choice.offer(BEHAVIOUR_ACTIVITY_TURN, PRIORITY_MAIN)) choice.event = &event;
    return true;
}

}  // namespace

bool propose_current_activity_turn(unitst &unit, unit_behaviour_choicest &choice, unit_situationst &situation)
{
    activity_eventst *event = get_current_activity_event(unit);
    if (!event) return false;
    squad_orderst *order = gamemode == GAMEMODE_KEEPSTEAD ? unit.get_current_squad_order() : nullptr;
    if (order && order->get_reason_code(&unit) == SQUAD_REASON_NONE && leave_pastimes(unit)) {
        event = get_current_activity_event(unit);
        if (!event) return false;
    }
    // Only an event that answers 0 for the unit is a turn to take; a fight
    // answers 1 (the threat rungs see to it), and the kinds steered by
    // other means (conversations, encounters, reunions) 4.
    if (event->get_unit_status(&unit) != 0) return false;
    return offer_event_turn(unit, choice, situation, *event, order);
}

bool propose_last_activity_turn(unitst &unit, unit_behaviour_choicest &choice, unit_situationst &situation)
{
    activity_eventst *event = get_last_activity_event(unit);
    if (!event) return false;
    if (event->get_unit_status(&unit) == 0) {
        squad_orderst *order = gamemode == GAMEMODE_KEEPSTEAD ? unit.get_current_squad_order() : nullptr;
        return offer_event_turn(unit, choice, situation, *event, order);
    }
    leave_occupation_activities(unit);
    return choice.priority >= PRIORITY_MAIN;
}

void advance_activity_clocks()
{
    advance_store_object_events();
    advance_worship_events();
}
