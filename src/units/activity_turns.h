#pragma once
// What the activities ask of the simulation step: the turns a unit takes in
// the events it stands in, and the clock every activity kind keeps.

struct unitst;
struct unit_behaviour_choicest;
struct unit_situationst;

// The newest unfinished event the unit takes part in, when it answers 0 for
// the unit: the unit takes part (kind 3 at 75), in keepstead play after
// seeing to its gear unless the event grants a turn of its own. A soldier
// with an order it can follow first leaves its pastimes. True when the
// choice reached 75 and the ladder returns.
bool propose_current_activity_turn(unitst &unit, unit_behaviour_choicest &choice, unit_situationst &situation);
// The newest event of the first activity the unit is entered in: the same
// turn when it answers 0, else the unit leaves its occupations. True when
// the choice is at 75.
bool propose_last_activity_turn(unitst &unit, unit_behaviour_choicest &choice, unit_situationst &situation);

// One simulation step of the activities' clocks.
void advance_activity_clocks();
