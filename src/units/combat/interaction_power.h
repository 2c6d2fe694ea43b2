#pragma once
// The one way the fight, flight and conversation code lets a unit use its
// interaction powers (curses, breath, cleaning, summoning and the like): the
// syndrome code registers the chooser at start-up; without one a unit has no
// powers to use.

#include <cstdint>

struct unitst;
struct unit_situationst;

// What the caller asks for: the use kind (0 attack or defence, 3 fleeing,
// 4 a bad answer in conversation, 5 tormenting), the unit the use is aimed
// at (or none) and the pair value of the two units (-1 none).
struct interaction_power_requestst {
    int32_t usage = 0;
    unitst *given_unit = nullptr;
    int32_t relation = -1;
};

// True when a power was used.
using interaction_power_service_fn = bool (*)(unitst &unit, const interaction_power_requestst &request,
                                              unit_situationst *situation);
void set_interaction_power_service(interaction_power_service_fn service);
