#pragma once
// The print colour of a profession for a creature: miners grey, metalsmiths
// dark, soldiers by their weapon and so on, over the creature's own colour;
// a caste marked NO_UNIT_TYPE_COLOR keeps its own.

#include <cstdint>

// Sets the screen's current colours (the caller's background). Professions
// 102 and above 134 keep the creature's colour. A dim foreground that equals
// a non-black background turns black.
void set_profession_color(int16_t profession, int32_t race, int32_t caste, int8_t background);

// The foreground (0 to 7) and brightness of a profession in the table; false
// for a profession that keeps the creature's colour.
bool profession_color(int16_t profession, int8_t &foreground, bool &bright);
