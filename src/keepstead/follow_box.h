#pragma once
// Two small overlays of the keepstead screen: the box that names the unit or
// item the view follows (and what a followed citizen is doing), and the size
// label beside the moving corner of a rectangle being dragged out.

#include <cstdint>
#include <string>

// Whether the screen is clear enough for the follow box: no help box, no
// tool, no panel.
bool follow_box_allowed();
// Resolves the followed unit and item: an id whose record is gone becomes -1.
// The box's text ("Following " and the name) and, for a citizen, the job
// name or an empty string; false when nothing is followed.
bool follow_box_text(std::string &text, std::string &job, bool &citizen);
void draw_follow_box(int32_t area_left);

// The label of a w x h rectangle over d levels: " w x h " and " x d" before
// the last blank when d is 2 or more.
std::string selection_size_text(int32_t w, int32_t h, int32_t d);
// The label's row and column for the anchor's screen cell, the text length,
// the flags and the grid size.
void place_selection_size(int32_t cell_col, int32_t cell_row, int32_t length, bool fx, bool fy,
                          int32_t grid_cols, int32_t grid_rows, int32_t &col, int32_t &row);
