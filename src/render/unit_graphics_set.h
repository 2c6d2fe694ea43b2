#pragma once
// Which of a creature's layer sets a unit is drawn with: the set named by the
// title of its figure's highest office, else by the link its figure has to
// an entity (prisoner, slave), else by its profession, else the default; the
// caste's sets first, then the creature's.

struct layer_setst;
struct unitst;

void choose_unit_graphics_set(unitst &unit);

// Composes the unit's layered sprite from the chosen set.
void apply_graphics_set(unitst &unit, const layer_setst &set);
