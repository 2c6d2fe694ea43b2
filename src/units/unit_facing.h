#pragma once
// Where a moving unit faces: toward the point it heads for, at once when the
// turn is small, otherwise by 1000 milliradians a step.

#include <cstdint>

struct unitst;

// Marks (flags3 bit 23) that the facing vector changed.
inline constexpr uint32_t UNIT_FLAGS3_FACING_CHANGED = 1u << 23;

// Turns the unit, standing at (ox, oy), toward (px, py). Nothing for the
// point itself, a unit with no facing vector, or a facing angle of -1.
void turn_facing_toward(unitst &unit, int16_t ox, int16_t oy, int16_t px, int16_t py);
