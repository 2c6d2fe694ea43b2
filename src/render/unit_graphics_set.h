#pragma once
// Which of a creature's layer sets a unit is drawn with: the set named by the
// title of its figure's highest office, else by the link its figure has to
// an entity (prisoner, slave), else by its profession, else the default; the
// caste's sets first, then the creature's.

#include <cstdint>
#include <string>

struct layer_setst;
struct unitst;

void choose_unit_graphics_set(unitst &unit);

// Composes the unit's portrait again from its chosen portrait set and
// answers its texture (kept in the unit's layered picture); 0 when the
// creature has no portrait set.
int32_t build_unit_portrait(unitst &unit);

// Composes the unit's layered sprite from the chosen set.
void apply_graphics_set(unitst &unit, const layer_setst &set);

// What the map asks the unit's graphic by: the token of its figure's highest
// office (empty for none), its prisoner or slave link (-1 none) and the
// profession it shows.
void unit_graphic_request(const unitst &unit, std::string &key, int16_t &entity_link, int16_t &profession);
