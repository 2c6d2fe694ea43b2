#pragma once
// The interface textures the toolkit draws with, from their two sources:
// - the art sheets, cut at start-up into the settings object's interface-art
//   table (nine-slices row by row; in classic ASCII display the table holds
//   their packed character cells instead);
// - the interface graphics of the graphics definitions, held in the screen
//   object's texture-index table (3 x 3, 5 x 2 ... elements column by column).

#include <cstdint>

// Tooltips, warning and confirmation boxes.
const int32_t *dialog_border_textures();
// The OK and Yes buttons.
const int32_t *button_border_textures();
// The No button.
const int32_t *second_button_border_textures();
// Intro-button nine-slice k (0 to 12) of "data/art/intro_button.png".
const int32_t *intro_button_textures(int32_t k);
// The two tab sets of "data/art/tabs.png" (5 x 2, column by column).
const int32_t *sheet_tab_textures(bool current);

// The four tiles of a sort mark for the combination, and the three tiles
// (left end, middle, right end) of the sort header bar.
const int32_t *sort_mark_textures(bool descending, bool active);
const int32_t *sort_header_bar_textures(bool active);
// The frame around a report popup (row by row).
const int32_t *popup_border_textures();

// The element of the graphics definitions that starts at a texture slot
// (TS_...), in the form being drawn: texture indices in graphics display, the
// character cells of the graphics files in text display. A blank element
// stands in where the definitions give no such form.
const int32_t *interface_graphic(int32_t first_slot);

// One cell (column c, row r) of a picture button's icon of the given kind;
// 0 for a kind or cell outside the table. Text display takes the main icons'
// character cells.
int32_t interface_icon_cell(int32_t kind, int32_t c, int32_t r);   // 4 x 3
int32_t small_button_cell(int32_t kind, int32_t c, int32_t r);     // 2 x 2
int32_t pets_livestock_cell(int32_t kind, int32_t c, int32_t r);   // 3 x 3
