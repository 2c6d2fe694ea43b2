#pragma once
// The bodily particulars of a unit made for play: its birth and natural
// death dates, the appearance-modifier values of its body and body parts,
// the hand that holds its weapon and its size for its age.

struct creature_bodyst;
struct unitst;

// Sets the unit's looks from its race and caste: dates only when the birth
// year is not yet known, the modifiers drawn afresh (from the genes it has
// when they were made for its race and caste, else from new genes, which
// are then marked as made for them), a weapon hand among its
// grasping parts (-1 without one), the size for its age and the marks of a
// creature that cannot learn or is a dangerous beast.
void unit_set_up_appearance(unitst &unit);

// The same from looks prepared on the adventurer's creation screen: their
// modifiers, grooming, genes, colours
// and weapon hand are taken as they are; the dates are the caller's.
void unit_set_up_appearance(unitst &unit, const creature_bodyst &prepared);
