// The stand-ins for the unit and figure services that putting people on a
// new embark tile calls.
#include "worldgen/local_map/embark_unit_hooks.h"

void nemesis_settle_unit_at_site(nemesis_recordst &, world_sitest &) {}

void unit_flag_unlinked_entries(unitst &) {}
void unit_update_worn_layers(unitst &) {}

bool unit_sleeps_at_night(const unitst &) { return true; }
