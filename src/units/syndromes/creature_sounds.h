#pragma once
// The calls creatures make by their caste's sounds: the per-sound countdowns
// of a unit and the playing of one sound, which in adventure mode leaves a
// noise to track and tells the player what was seen or heard.

#include <cstdint>

struct caste_soundst;
struct unitst;

// Sizes the unit's countdowns to its caste's sounds: 0 for an alert call, a
// random wait of up to one and a half intervals for the others. Nothing for a
// race or caste without a definition.
void init_sound_countdowns(unitst &unit);

// Plays the sound as made by the unit at the tile. Only adventure mode hears
// anything; a vocal call needs free breath.
void emit_creature_sound(unitst &unit, const caste_soundst &sound, int16_t x, int16_t y, int16_t z);
