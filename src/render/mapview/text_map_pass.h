#pragma once
// The text-mode drawing of the local map: the terrain of every cell of the
// view through the text tile choice, with blinking stair and ramp marks and
// the dig marks of hidden tiles, and the cells whose tiles have no map block
// (open air above the ground, or the speckle of rock not yet revealed).

#include <cstdint>

struct map_viewportst;
struct map_view_scratchst;

// Stair and ramp types and tile type 1: their cells alternate with a mark.
bool tiletype_blinks_on_map(int32_t tiletype);

// Draws the cell of tile (x, y) on the view level whose tile has no block to
// draw from. column and row are the cell's view counters. In text mode the
// cell gets a character at the screen cursor; in graphics mode a speckle
// graphic goes into the base layer of layer buffer 0 at its cursor.
void draw_unrevealed_cell(int16_t x, int16_t y, int32_t column, int32_t row,
                          const map_viewportst &view);

// One text-mode frame of the local map: resets the scratch record, sets the
// frame clock and draws the terrain of every cell.
void draw_text_map(map_view_scratchst &scratch, uint32_t ms, const map_viewportst &view);
