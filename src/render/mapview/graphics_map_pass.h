#pragma once
// The graphics-mode drawing of the local map: the nine layer buffers of the
// view cleared each frame and the terrain of every cell of the view level
// written into buffer 0 from the graphics tile choice, with composed walls
// and ramps, the dig marks of hidden tiles and the unrevealed cells, or, in
// adventure mode, what the adventurer remembers of a tile out of sight; the
// levels below open space follow each cell (levels_below.h).

#include <cstdint>

struct graphics_map_tilest;
struct map_layer_bufferst;
struct map_viewportst;
struct map_view_scratchst;

// Writes the tile choice's outputs at the buffer's cursor: composed walls and
// ramps replace the plain textures, `ramp_bits` join a ramp's word. Returns
// the base texture written (0 when none was).
int32_t write_graphics_map_tile(map_layer_bufferst &buffer, const graphics_map_tilest &tile, int64_t ramp_bits);

// The memory map picture (a `MEMORY_MAP` word, 3 WALL to 10 AIR) of a
// remembered character; -1 for a character it has none for.
int32_t remembered_glyph_picture(uint8_t glyph);
// A tile out of the adventurer's sight: the marks of the creature, item and
// building last seen there, and its remembered terrain as the base.
void draw_remembered_graphics_tile(map_layer_bufferst &buffer, uint32_t designation, uint8_t glyph);

void draw_graphics_map(map_view_scratchst &scratch, uint32_t ms, const map_viewportst &view);
