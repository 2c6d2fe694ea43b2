// Letting go of a unit held in the arms of another.

#include "units/unit_job_carrying.h"

#include <algorithm>
#include <vector>

#include "units/unit.h"
#include "units/actions/situation_scan.h"
#include "world/world.h"

// Undoes the hold between carrier and carried: put_down_carried_units lets each unit of units_led
// go through let_go_of_carried_unit, then moves it to the carrier's tile, and a unit that was not
// held is skipped untouched.
bool let_go_of_carried_unit(unitst &carrier, unitst &carried)
{
  if (carried.carried_by_id != carrier.id || &carried == &carrier) return false;
  carried.carried_by_id = -1;
  carried.flags1 &= ~UNIT_HELD_BY_CARRIER;
  std::erase(world.units_led, &carried);
  // The carrier's flag stands for all it holds, so it goes only with the last one.
  const bool holds_another = std::any_of(world.units_led.begin(), world.units_led.end(),
                                         [&](const unitst *u) { return u && u->carried_by_id == carrier.id; });
  if (!holds_another) carrier.flags4 &= ~UNIT_CARRIES_HELD_UNIT;
  return true;
}

void put_down_carried_units(unitst &carrier)
{
  // Units held by nobody bear -1 too, so a carrier without an id would match them all.
  if (carrier.id == -1) return;
  // Copied: letting go takes the unit off the list.
  const std::vector<unitst *> led = world.units_led;
  for (unitst *held : led) {
    if (!held || !let_go_of_carried_unit(carrier, *held)) continue;
    if (held->pos.x != carrier.pos.x || held->pos.y != carrier.pos.y || held->pos.z != carrier.pos.z) {
      held->pos.x = carrier.pos.x, held->pos.y = carrier.pos.y, held->pos.z = carrier.pos.z;
      note_unit_moved(*held);
    }
    held->knock_down();
  }
}
