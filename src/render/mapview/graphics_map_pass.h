#pragma once
// The graphics-mode drawing of the local map: the nine layer buffers of the
// view cleared each frame and the terrain of every cell of the view level
// written into buffer 0 from the graphics tile choice, with composed walls
// and ramps, the dig marks of hidden tiles and the unrevealed cells; the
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

void draw_graphics_map(map_view_scratchst &scratch, uint32_t ms, const map_viewportst &view);
