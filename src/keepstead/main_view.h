#pragma once
// The keepstead play globals the interface moves: the main map view's corner
// and level, the keyboard cursor, the first corner of a pending selection and
// the pause flag; and the recentring of the view on a map position.

#include <cstdint>

struct map_cursorst {
  int32_t x = -30000;  // -30000: none
  int32_t y = -30000;
  int32_t z = -30000;
};

extern int32_t scrollx;  // the view's corner tile and level
extern int32_t scrolly;
extern int32_t scrollz;
extern map_cursorst cursor;
extern map_cursorst point;  // a rectangle being drawn with the mouse
extern uint8_t paused;      // set: the simulation steps no more

// Centres the view on the position (the corner half a view to the up-left, in
// the map view's size in graphics display), puts the cursor there, drops a
// pending selection and asks for a redraw.
void recenter_main_view(int16_t x, int16_t y, int16_t z);
