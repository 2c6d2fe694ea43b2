#pragma once
// Admission of units waiting to enter play: arrivals (caravans with their
// wagons and animals, visitors, migrants, invaders) are made in play but held
// back with the waiting mark until their tiles and the units joined to them
// allow them in, and then come in together.

#include <cstdint>

struct unitst;

// Whether `threat` is a danger to `unit`: by the cached relationship of the
// threat towards the unit; a few kinds count only outside keepstead mode or
// for a threat that is not of the player's civilisation.
bool unit_counts_as_threat(unitst &threat, unitst &unit);

// Lets every waiting unit of the active list in whose tile is free, whose
// joined units can stand where they are and, for a citizen, with no threat
// within 5 tiles on its level; the units joined to an admitted unit come in
// with it. Answers the number of active units looked at.
int32_t admit_waiting_units();

// The links the admission follows, read from the unit's relationship slots:
// the unit this one is joined to (its dragger, slot 7, whose draggee slot 6
// names it in turn), the unit carrying it (slot 8, a rider's mount) and the
// unit it follows in its group (slot 5); -1 for none.
int32_t unit_joined_to_id(const unitst &unit);
int32_t unit_second_link_id(const unitst &unit);
int32_t unit_third_link_id(const unitst &unit);
