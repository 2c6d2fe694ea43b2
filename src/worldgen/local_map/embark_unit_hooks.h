#pragma once
// The services of the unit, figure and equipment code that putting people on
// a new embark tile calls and that code does not offer yet. Each is named
// after the service it stands for and does the least its contract allows
// (most do nothing), so the steps around them keep their order and their
// draws; each goes over to the real service when it lands.

#include <cstdint>

struct nemesis_recordst;
struct unitst;
struct world_sitest;

void nemesis_settle_unit_at_site(nemesis_recordst &nemesis, world_sitest &site);

void unit_flag_unlinked_entries(unitst &unit);
void unit_update_worn_layers(unitst &unit);
bool unit_sleeps_at_night(const unitst &unit);

