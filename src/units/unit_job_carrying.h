#pragma once
// A unit held in another's arms for the length of the holder's job (a
// patient carried to care): the marks both bear while it lasts, and letting
// go when the holder's job ends for any reason, so that the held unit is
// never left marked as carried by a unit that no longer carries it.

#include <cstdint>

struct unitst;

// Of flags1 on the held unit: held by another, no tile mark of its own.
inline constexpr uint32_t UNIT_HELD_BY_CARRIER = 1u << 9;
// Of flags4 on the holder.
inline constexpr uint32_t UNIT_CARRIES_HELD_UNIT = 1u << 18;

// Clears the marks of holding between the two when the carrier holds the
// unit (its place is left as it is). True when it held it.
bool let_go_of_carried_unit(unitst &carrier, unitst &carried);

// Lays every unit the carrier holds down on the carrier's tile: the marks
// are cleared and it lies there, free to act again.
void put_down_carried_units(unitst &carrier);
