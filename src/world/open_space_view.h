#pragma once
// What the map view shows at an open tile by looking down through it: the
// floor below as a dot (or a boulder or tree mark), liquid or a breaking wave
// below, the sky, or a chasm where the ground falls away out of sight.

#include <cstdint>

struct worldst;

// Fills the four outputs for open tile (x, y, z). view_option goes unchanged
// to the text map's drawing of the tiles below (the phase of running water).
void get_open_space_view(worldst &world, int16_t x, int16_t y, int16_t z, uint8_t &glyph, uint8_t &foreground,
                         uint8_t &background, uint8_t &bright, int16_t view_option);
