#pragma once
// The graphics-mode drawing of the local map: the nine layer buffers of the
// view cleared each frame and the terrain of every cell of the view level
// written into buffer 0 from the graphics tile choice, with composed walls
// and ramps, the dig marks of hidden tiles and the unrevealed cells.

#include <cstdint>

struct map_viewportst;
struct map_view_scratchst;

void draw_graphics_map(map_view_scratchst &scratch, uint32_t ms, const map_viewportst &view);
