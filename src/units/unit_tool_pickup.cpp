// Whether a unit's pickup of a tool still fits its labors: after the labors
// change, a pick or an axe it was fetching for work it no longer does is
// left where it lies.

#include "units/unit.h"
#include "units/unit_gear.h"

void unitst::recheck_tool_pickup_job() { check_pickup_equipment(*this); }
