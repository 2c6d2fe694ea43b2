#pragma once
// Levers and pressure plates: linking a building to its trigger (146), two
// mechanisms carried, one into the target and one into the trigger; and the
// meddling of intruders, who pull levers, set off plates, empty cages and
// unchain creatures.

#include <cstdint>

struct unitst;
struct unit_situationst;

void job_link_building_to_trigger(unitst &worker, unit_situationst *situation);

// Works what stands at the tile, first match: a built lever or pressure
// plate centred there, an occupied free cage lying there, a built chain
// centred there holding a creature; announced each. False when nothing was.
bool operate_mechanism_at(int16_t x, int16_t y, int16_t z);
// The meddler's path goal becomes the nearest lever, plate, occupied cage
// or occupied chain it can reach (triggers first on ties), x -30000 when
// none is nearer than 3120.
void choose_mechanism_to_operate(unitst &unit);

inline constexpr short JOB_LINK_TRIGGER = 146;
