#pragma once
// The bodily particulars of a unit made for play: its birth and natural
// death dates, the appearance-modifier values of its body and body parts,
// the hand that holds its weapon and its size for its age.

struct unitst;

// Sets the unit's looks from its race and caste: dates only when the birth
// year is not yet known, the modifiers drawn afresh, a weapon hand among its
// grasping parts (-1 without one), the size for its age and the marks of a
// creature that cannot learn or is a dangerous beast.
void unit_set_up_appearance(unitst &unit);
