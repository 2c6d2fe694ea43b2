// A charging unit running into another: until the collision rules are kept
// here, the charge ends where the two meet and changes neither.

#include "units/unit.h"

void unitst::resolve_charge(unitst &) {}
