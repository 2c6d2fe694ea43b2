#pragma once
// The interface pieces the title screen and the settings window draw with,
// each a row-by-row table of nine tiles (corners, edges, fill) unless said
// otherwise, drawn with draw_nineslice (ui/nineslice.h). They come from the interface art cut at start-up, which holds
// texture indices in graphics display and packed character cells in classic
// display, so a piece is always in the form being drawn.

#include <cstdint>
#include <string>

const int32_t *window_frame();
const int32_t *panel_frame();
const int32_t *plain_button_frame();
const int32_t *primary_button_frame();
const int32_t *danger_button_frame();
const int32_t *selected_button_frame();
const int32_t *unselected_button_frame();
const int32_t *text_field_frame();
const int32_t *dropdown_button();
const int32_t *left_arrow_button();
const int32_t *right_arrow_button();
const int32_t *reset_button();
const int32_t *remove_button();
// The slider bar: left end, middle and right end, filled then empty.
const int32_t *slider_pieces(bool filled);

// Prints at (row, column) in palette colour fg (bright or not) with no
// background of its own, so that a frame drawn beneath shows through in
// graphics display.
void print_text(int32_t row, int32_t column, const std::string &text, int8_t fg, bool bright);
// Text standing straight on the background picture: in graphics display it
// goes to the interface layer, where the picture shows through around it.
void print_over_art(int32_t row, int32_t column, const std::string &text, int8_t fg, bool bright,
                    bool on_top_layer = true);

// A three-row button framed column by column (left pieces, middle pieces,
// right pieces), as the settings window's pressed-state buttons are.
void draw_button_columns(const int32_t *tiles, int32_t y1, int32_t x1, int32_t x2);
