#pragma once
// The keepstead play globals the interface moves: the main map view's corner
// and level, the keyboard cursor, the first corner of a pending selection and
// the pause flag; and the centring of the view on a map position.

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
// The first corner of a selection made at the keyboard cursor; the mouse's
// first corner is `point`, and neither is used for the other.
extern map_cursorst keyboard_selection_start;
extern uint8_t paused;      // set: the simulation steps no more
// While set the keepstead clears `paused` every frame.
extern uint8_t DEBUG_CONTINUOUS;

// The side panel's width in grid columns that the centring rules leave to
// the right of the map.
inline constexpr int32_t MAIN_VIEW_SIDE_PANEL_COLUMNS = 46;

// Puts the view's corner so that the position shows at the centre of the
// map: `side_columns` grid columns (46 leaves room for the side panel; in
// graphics display converted to map tiles by the cell width and the zoom)
// are added to x. A change of level asks the map view for a full refresh.
void center_view_on(int32_t x, int32_t y, int32_t z, int32_t side_columns);

// Centres the view on the position with no side panel, puts the cursor
// there, drops a pending selection and asks for a redraw.
void recenter_main_view(int16_t x, int16_t y, int16_t z);
