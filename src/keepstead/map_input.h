#pragma once
// Where the mouse is on the keepstead's map: the tile under it, the toolbar
// strip at the top that is never the map, and the levels a two-click
// rectangle covers.

#include <cstdint>

struct map_mousest {
    int32_t column = -1, row = -1;        // grid cell; -1 off the grid
    int32_t pixel_x = -1, pixel_y = -1;   // logical pixels; -1 off the grid
};

// The view tile under the mouse: in graphics display the pixel divided by
// the tile size (zoom x 32 / 128), in text display the grid cell. False when
// the mouse is off the view (view_width and view_height in tiles, or in grid
// cells for text display).
bool view_tile_under_mouse(const map_mousest &mouse, bool graphics, int32_t zoom, int32_t view_width,
                           int32_t view_height, int32_t &tx, int32_t &ty);

// The map tile under the engine's mouse on the view's level (scrollx,
// scrolly, scrollz); false when the mouse is off the view.
bool map_tile_under_mouse(int32_t &x, int32_t &y, int32_t &z);

// The hover description's half-second rule, shared by the keepstead and
// adventure screens: true, with the time and tile stored in the interface
// state and the screen asked to redraw, when the description of the tile is
// to be built again (another tile, or 500 ms gone; the difference is taken
// unsigned, so the clock's wrap neither stalls nor repeats the rebuild).
bool hover_look_due(int16_t x, int16_t y, int16_t z, uint32_t now);

// A plain left click on the map while no tool, the task list, the info
// window, the depot goods, stocks, trade or display-item panels or the
// settings window is open: it ends any tool, opens the sheet of what lies on
// the tile (unless the tutorial keeps zones in hand), and when no sheet
// opened selects the first stockpile covering the tile in the stockpile
// tool. True when it took the click.
bool plain_map_click();

// The status strip over the top of the map (columns left + 16 to right - 37,
// rows 0 to 3): no tool designates there and no middle drag starts.
bool over_top_toolbar_strip(int32_t column, int32_t row, int32_t left, int32_t right);

// The levels a rectangle applies to: zones and stockpiles the level of the
// second click only, burrows every level between the two corners.
void rectangle_levels(int32_t first_z, int32_t second_z, bool burrow, int32_t &z1, int32_t &z2);
