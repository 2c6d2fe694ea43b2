#pragma once
// The levels seen through open space in graphics mode: up to eight levels
// below the view level drawn into layer buffers 1-8 (the renderer draws the
// deepest first), a fog on buffer 1's top layer that thickens with the depth
// reached, ramp tops that show their walls, and the view's depth buffer so
// that later passes draw objects below only where those levels show.

#include <cstdint>

struct map_layer_bufferst;
struct map_viewportst;
struct map_view_scratchst;
struct worldst;

// Whether one looks through the tile to the level below: open space, unbuilt
// sky, a tree's open parts, the see-through tile shapes and glass floors,
// with no liquid and no building standing in it.
bool tile_is_see_through(worldst &world, int16_t x, int16_t y, int16_t z);

// The texture for buffer 1's top layer over a ramp seen below, from the wall
// bits 8-15 of its ramp word; the plain fog when no row of walls matches.
int32_t ramp_top_texture(uint64_t ramp_word);

// The descent for one view cell, run after the view level's own tile went
// into buffer 0. (dx, dy) is the cell's offset from the view origin;
// `view_base` the base texture the tile choice gave the view level before a
// composed ramp replaced it; `cell_flags` the in/out byte of the tile choice.
void draw_levels_below(map_view_scratchst &scratch, const map_viewportst &view, int16_t x, int16_t y,
                       int16_t z, int32_t dx, int32_t dy, int32_t view_base, uint8_t *cell_flags);
