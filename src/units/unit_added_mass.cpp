#include "units/unit.h"

// No syndrome effect adds mass to a body yet; the figure stays as the unit
// was made until the effects that change it are kept.
void unitst::update_added_mass() {}
