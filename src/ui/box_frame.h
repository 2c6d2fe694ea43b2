#pragma once
// Frames for screens that draw straight into the screen object: the
// "GRID_CELL_ACTIVE" graphic in graphics display, code-page-437 line
// characters (with a blanked inside) in text display. The line characters
// take the current print colours; a text-display full frame leaves the colour
// black on black.

#include <cstdint>

// Frames columns x1..x2 and rows y1..y2; only cells inside the clip rectangle
// are written.
void draw_box_frame(int32_t x1, int32_t x2, int32_t y1, int32_t y2);
// Frames rows 0 to 5 between the two columns, unclipped.
void draw_top_box_frame(int32_t x1, int32_t x2);
