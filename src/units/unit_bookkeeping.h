#pragma once
// What a unit leaving the keepstead's life (dead, lost to madness, or walking
// off alive) takes with it: its caravan and invasion notes, the traps it
// tells its people of, its diplomat meeting, its mandates and demands, its
// offices held as occupations, its training assignments, its invasion's
// ambush, the tax tour it collects for, the worker lists that name it, the
// units following it and, when lost, its figure's offices and its squad
// place, so no record keeps pointing at it.
#include <cstdint>

struct unitst;

inline constexpr int16_t ANNOUNCEMENT_MANDATE_ENDS = 264;

// Ends every mandate the unit issued, announcing "'s mandate has ended." or
// "'s mandates have ended." when any was ended.
void end_mandates(unitst &unit);

// Takes the unit out of its squad: its squad activities left, its position
// vacated and its figure's squad link made a former one.
void remove_from_squad(unitst &unit);

// Clears the records that name the departing unit; `lost` when it died or
// was taken, not when it left alive.
void remove_from_bookkeeping(unitst &unit, bool lost);
