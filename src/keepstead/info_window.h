#pragma once
// The info window's handling on the keepstead screen: leaving it (what lies
// on top of a tab closes first), switching its eight tabs by their strip
// (each switch runs the new tab's opener), handing the frame's input to the
// open tab and keeping clicks on the window off the map; and the tab labels.

#include <cstdint>

#include "keepstead/main_input.h"

// The label of a tab ("Creatures" ... "Justice"); "" outside 0..7.
const char *info_window_tab_label(uint32_t tab);
// Whether the tab strip needs two rows in the window's columns x1..x2.
bool info_tabs_two_rows(int32_t x1, int32_t x2);
// A tab's first and last column and its upper row (it spans two).
void info_tab_cells(int32_t tab, int32_t x1, int32_t x2, uint32_t current_tab, int32_t &from, int32_t &to,
                    int32_t &row);
// The tab under the cell, or -1: the strip's layout for the current tab.
int32_t info_tab_at(int32_t col, int32_t row, int32_t x1, int32_t x2, uint32_t current_tab);
// Closes the window and resets the tab it showed.
void close_info_window();
// Opens the window on the tab and runs the tab's opener.
void open_info_window(uint32_t tab);

// Draws the window's frame over columns left + 4 .. right - 28, its tab
// strip (none in the arena) and the current page.
void render_info_window(uint32_t tick, int32_t left, int32_t right);

main_input_result info_window_link(main_input_framest &frame, ui_key_set &keys);
