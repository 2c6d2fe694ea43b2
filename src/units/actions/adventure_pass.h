#pragma once
// The adventure-mode unit pass: every computer-driven unit looks around and
// decides once per world step (the scans may run on helper threads when the
// MULTITHREADING setting is on, the decisions never do), and every unit
// then carries out its queued actions at most once per step.

#include <cstdint>

struct worldst;
struct unitst;

// One pass over the active units: scans and decisions.
void advance_adventure_units(worldst &world);
// Advances the unit at that index of the active list, once per world step.
void advance_queued_unit_moves(worldst &world, int32_t index);
// Gives a unit without a facing a random one (changed-facing bit set).
void give_random_facing(unitst &unit);
