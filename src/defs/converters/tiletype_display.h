#pragma once
// The text-mode look of each local-map tile type (codes 0 to 694): its
// code-page-437 character and default colours (foreground and background 0 to
// 7, bright 0 or 1), the starting point that the map view builds on. The sky,
// pillars, tree parts and tracks take their characters from the play settings,
// read on every call, and so does the varied ground.

#include <cstdint>

// 0 for a code above 694 or a tile type with no character.
uint8_t get_tiletype_char(int16_t tiletype);
// Writes 7, 0, 0 and then the tile type's own colours.
void get_tiletype_color(int16_t tiletype, uint8_t &fore, uint8_t &back, uint8_t &bright);
// The play settings' flag byte of a track floor's (515-604) or ramp's
// (605-694) shape, whose bit 0 inverts its colours; 0 for any other tile type.
uint8_t get_track_tile_flags(int16_t tiletype);
