/*
 * Answers questions about visits by scanning the meeting and caravan lists in the play state,
 * changing nothing. The unit lookups return pointers to the list's own records, or null, while the
 * two caravan checks share one helper.
 */
#include "keepstead/visit_records.h"

#include "keepstead/plotinfo.h"
#include "units/unit.h"

diplomat_meetingst *find_diplomat_meeting_of_unit(const plotinfost &plot, const unitst &unit)
{
    // Without this, a unit with no figure would match a meeting whose associate is also -1.
    if (unit.hist_figure_id == -1)
        return nullptr;
    for (auto it = plot.diplomat_meetings.rbegin(); it != plot.diplomat_meetings.rend(); ++it) {
        if ((*it)->diplomat_id == unit.hist_figure_id || (*it)->associate_id == unit.hist_figure_id)
            return *it;
    }
    return nullptr;
}

caravan_recordst *find_caravan_for_unit(const plotinfost &plot, const unitst &unit)
{
    if (unit.civ_id == -1)
        return nullptr;
    // The first match wins, whatever its state or tribute flag.
    for (caravan_recordst *caravan : plot.caravans)
        if (caravan->entity_id == unit.civ_id)
            return caravan;
    return nullptr;
}

namespace {

// State 2 always counts, state 1 only when arriving_too is set.
bool some_caravan_in(const plotinfost &plot, bool arriving_too)
{
  for (const caravan_recordst *caravan : plot.caravans)
    if (caravan && !(caravan->flags & CARAVAN_FLAG_TRIBUTE) &&
        (caravan->state == 2 || (arriving_too && caravan->state == 1)))
      return true;
  return false;
}

}  // namespace

bool caravans_can_move_goods(const plotinfost &plot) { return some_caravan_in(plot, true); }

bool caravans_can_trade(const plotinfost &plot) { return some_caravan_in(plot, false); }
