#pragma once
// What the activities ask of the simulation step: the turn a unit takes in
// the event it stands in, and the clock every activity kind keeps.

struct unitst;
struct unit_behaviour_choicest;

// A unit taking part in an event that steers its units (worship, prayer)
// is offered its turn there (priority 75); false when it has none.
bool propose_activity_event_turn(unitst &unit, unit_behaviour_choicest &choice);

// One simulation step of the activities' clocks.
void advance_activity_clocks();
