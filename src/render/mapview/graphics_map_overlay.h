#pragma once
// The marks laid over the graphics map after it is drawn, into the top layer
// of the view's buffers (the traffic marks into the designation layer): the
// adventurer's found tracks, the units' move indicators, the flashes of
// blows, the recentre indicator, the designation grid with
// its warm and damp stone warnings, the mouse or keyboard selection rectangle
// with the keyboard cursor, and the traffic designations. A later mark replaces an earlier one
// on the same cell.

#include <cstdint>

struct map_viewportst;

// What the interface is doing this frame, as the overlay reads it.
struct map_overlay_statest {
  int32_t designation_mode = -1;  // -1 none; 0-6, 23, 24 the mining modes
  int32_t menu_mode = 0;          // keepstead main menu mode
  bool selecting = false;         // a rectangle is being drawn
  bool keyboard_cursor = false;   // the KEYBOARD_CURSOR setting
  // The mouse over the map: its tile on the view level when valid.
  bool mouse_valid = false;
  int16_t mouse_x = 0, mouse_y = 0;
  // A selection's first corner from the mouse and from the keyboard, the
  // keyboard cursor and the recentre indicator; x -30000 none.
  int16_t point[3] = {-30000, -30000, -30000};
  int16_t keyboard_point[3] = {-30000, -30000, -30000};
  int16_t cursor[3] = {-30000, -30000, -30000};
  int16_t recenter[3] = {-30000, -30000, -30000};
};

// The frame of a three-frame indicator: 0, 1 or 2, each for 250 ms.
inline int32_t three_frame_index(uint32_t ms) { return int32_t((ms % 750) / 250); }

// The texture slot of the rectangle piece at (x, y) of the rectangle between
// the corners, by its map sides (smaller y is north) whatever the rotation.
int32_t rectangle_cursor_slot(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x, int32_t y);

// The texture slot of a move indicator of the unit action kind (move, attack,
// dodge) and direction bits, p ticks into its hundred (frames of 25 ticks);
// -1 for other kinds, the direction values 3 and 7, or p outside 0-99.
int32_t move_indicator_slot(int32_t kind, uint8_t dir, int32_t p);

// The warning a mining mode shows on an impassable tile: warm stone at 10075
// and above, else damp stone where the tile is damp; -1 none.
int32_t stone_warning_slot(int16_t x, int16_t y, int16_t z);

// The interface's part of the state; the map view fills in the selection's
// first corner, the cursor and the keyboard cursor setting each frame.
extern map_overlay_statest map_overlay;

void render_map_overlay_graphics(const map_viewportst &view, uint32_t ms, const map_overlay_statest &state);
