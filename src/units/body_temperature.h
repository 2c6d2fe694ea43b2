#pragma once
// The rules of heat and cold on a body the temperature code and its readers
// share: the wound level of a part beyond a tissue's damage point, the cause
// of a death by temperature, and raising a temperature wound.

#include <cstdint>

struct unitst;

// The level (1 to 100) of a heat (t at or above the point) or cold (t at or
// below it) wound: three per degree beyond, the point itself counting one;
// 0 when the point is unset (60001) or not reached.
int32_t temperature_damage_level(uint16_t temperature, uint16_t point, bool heat);
// 26 cold when its maximum is at least both others, else 13 burning when
// at least the heat, else 25 heat.
int16_t temperature_death_cause(int32_t heat, int32_t cold, int32_t burning);
// Raises the layer's entry of the unit's wound of the kind (0 heat, 1 cold)
// to the level, making wound and entry when needed; the layer's effect
// damage grows by 100 per level gained. False when the level was not above
// the entry's. A lower temperature never lowers a level.
bool raise_temperature_wound(unitst &unit, int32_t kind, int32_t part, int32_t layer, int32_t global_layer,
                             int32_t level);
// A burning layer's wound (kind 2) grows by one level up to 100, and its
// bleeding to at least level x vascular / 10; the new level.
int32_t raise_burning_wound(unitst &unit, int32_t part, int32_t layer, int32_t global_layer, int32_t vascular);
// The kinds of temperature wound, in the order of the unit's wound ids.
enum : int32_t {
  TEMPERATURE_WOUND_MELTING = 3,
  TEMPERATURE_WOUND_BOILING = 4,
  TEMPERATURE_WOUND_FREEZING = 5,
  TEMPERATURE_WOUND_CONDENSATION = 6,
};
// A layer wound of a kind of the temperature (burning or a change of state)
// grows one level up to 100; the new level.
int32_t raise_stepped_wound(unitst &unit, int32_t kind, int32_t part, int32_t layer, int32_t global_layer,
                            int32_t vascular);
// The change of state a tissue of that state undergoes at the temperature,
// the first that applies: melting, condensation, freezing, boiling; -1 none.
int32_t state_change_wound_kind(int16_t state, uint16_t melting, uint16_t boiling, uint16_t t);
