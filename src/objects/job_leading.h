#pragma once
// Taking hold of a creature to lead it: the hand-hold itself, and the whole
// taking hold by the steps that bring a creature to a workshop (it is let
// out of its cage, off its chain and its links, set beside the worker, and
// drops its own job "In Custody").

#include <cstdint>

struct unitst;

void start_leading(unitst &leader, unitst &creature);
void take_hold_of_creature(unitst &worker, unitst &creature);

inline constexpr int32_t JOB_CANCEL_IN_CUSTODY = 120;
inline constexpr int32_t JOB_CANCEL_ALREADY_LEADING = 21;
inline constexpr int32_t JOB_CANCEL_ANIMAL_INACCESSIBLE = 10;
inline constexpr int32_t JOB_CANCEL_NO_CREATURE = 31;
