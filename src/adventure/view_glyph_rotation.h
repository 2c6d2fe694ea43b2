#pragma once
// The glyph that looks the same on a rotated local-map view: arrows,
// slashes, box-drawing pieces and half blocks turn with the view.

#include <cstdint>

// rotation: 1 the unrotated view, 3 a half turn, 0 and 2 quarter turns.
// Glyphs the rotation does not change (and any rotation outside 0-3) come
// back as they are.
uint8_t rotate_glyph_for_view(uint8_t glyph, int32_t rotation);
