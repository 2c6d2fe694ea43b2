// The unit's emotional steps of the tick: its emotions, memories and stress
// with the breakdowns they bring, the brawls strong feelings start, and the
// awareness of the units under the player's control. Each leaves the unit as
// it is until its rules are kept here.

#include "units/unit.h"

void unitst::advance_emotional_state(unit_situationst &) {}
void unitst::propose_brawl(unit_behaviour_choicest &, unit_situationst &) {}
void unitst::advance_awareness() {}
