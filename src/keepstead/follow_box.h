#pragma once
// Two small overlays of the keepstead screen: the box that names the unit or
// item the view follows (and what a followed citizen is doing), and the size
// label beside the moving corner of a rectangle being dragged out.

#include <cstdint>
#include <string>

// Whether the screen is clear enough for the follow box: no popup box
// waiting, no alert popup asked for this frame (unless the report panel is
// open), no help box, no tool, no panel.
bool follow_box_allowed(bool alert_popup_requested = false);
// Resolves the followed unit and item: an id whose record is gone becomes -1.
// The box's text ("Following " and the name) and, for a citizen, the job
// name or an empty string; false when nothing is followed.
bool follow_box_text(std::string &text, std::string &job, bool &citizen);
void draw_follow_box(int32_t area_left, bool alert_popup_requested);

// The size of the rectangle being dragged out: its width, height and depth,
// the tile the label goes beside and whether it goes right of (fx) and
// below (fy) that tile.
struct selection_sizest {
    int32_t w = 0, h = 0, d = 0;
    int32_t ax = 0, ay = 0;
    bool fx = false, fy = false;
};
// Measures the rectangle of whichever tool is drawing one (a designation
// tool, stockpile, zone or burrow painting, an arena fluid tool or a
// construction being placed), from its first corner to the mouse tile or,
// with the keyboard cursor setting on, from the keyboard's corner to the
// cursor. `mouse_tile` tells whether (mx, my) is a map tile under the mouse,
// `mouse_in_window` whether the mouse is on the grid at all. False when no
// rectangle is being drawn.
bool measure_selection_size(bool mouse_in_window, bool mouse_tile, int32_t mx, int32_t my, selection_sizest &size);
// The size label beside the rectangle's moving corner, when the display
// setting for rectangle dimensions is on.
void draw_selection_size();

// The label of a w x h rectangle over d levels: " w x h " and " x d" before
// the last blank when d is 2 or more.
std::string selection_size_text(int32_t w, int32_t h, int32_t d);
// The label's row and column for the anchor's screen cell, the text length,
// the flags and the grid size.
void place_selection_size(int32_t cell_col, int32_t cell_row, int32_t length, bool fx, bool fy,
                          int32_t grid_cols, int32_t grid_rows, int32_t &col, int32_t &row);
