#pragma once
// What a unit leaving the keepstead's life (dead, lost to madness, or walking
// off alive) takes with it: its caravan and invasion notes, its mandates and
// demands, its offices held as occupations, its training assignments and the
// units following it, so no record keeps pointing at it.
#include <cstdint>

struct unitst;

inline constexpr int16_t ANNOUNCEMENT_MANDATE_ENDS = 264;

// Ends every mandate the unit issued, announcing "'s mandate has ended." or
// "'s mandates have ended." when any was ended.
void end_mandates(unitst &unit);

// Clears the records that name the departing unit; `lost` when it died or
// was taken, not when it left alive.
void remove_from_bookkeeping(unitst &unit, bool lost);
