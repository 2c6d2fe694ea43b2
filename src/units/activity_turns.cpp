#include "units/activity_turns.h"

#include "units/actions/behaviour_dispatch.h"
#include "units/actions/unit_situation.h"
#include "units/activity.h"
#include "units/activity_prayer_event.h"
#include "units/activity_store_object.h"
#include "units/activity_worship_event.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"

namespace {

bool steers_its_units(const activity_eventst &event)
{
    switch (event.get_type()) {
    case ACTIVITY_EVENT_WORSHIP:
    case ACTIVITY_EVENT_PRAYER:
    case ACTIVITY_EVENT_INDIVIDUAL_SKILL_DRILL:
    case ACTIVITY_EVENT_RANGED_PRACTICE: return true;
    default: return false;
    }
}

}  // namespace

bool propose_activity_event_turn(unitst &unit, unit_behaviour_choicest &choice)
{
    activity_eventst *event = get_current_activity_event(unit);
    if (!event || !steers_its_units(*event)) return false;
    if (!choice.offer(BEHAVIOUR_ACTIVITY_TURN, PRIORITY_MAIN)) return choice.priority >= PRIORITY_MAIN;
    choice.event = event;
    return true;
}

void advance_activity_clocks()
{
    advance_store_object_events();
    advance_worship_events();
}
