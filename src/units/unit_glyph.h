#pragma once
// The character a unit is drawn with in text display.

#include <cstdint>

struct unitst;

// The unit's character: the adventurer and its living companions '@' (a
// raised companion its raised mark while its watch lasts), then, unless
// `plain`, a forced glyph, a ghost, a raised body and a deity (through any identity it
// wears, whose profession otherwise chooses the tile); in keepstead mode
// strangers of the keepstead's race and marked units '@'; else its
// creature's tile, the soldier tile for a soldier.
uint8_t unit_glyph(const unitst &unit, bool plain);
// The glyph as the map shows it: a soldier or creature tile with an
// alternate tile switches every 333 ms.
uint8_t unit_blinking_glyph(const unitst &unit);
