#pragma once
// The two scroll bars of the item list panels that pick goods by category
// (depot goods, display items), as their render draws them: the category
// column pages P buttons of three rows (P = (H - 11) / 3, never below two)
// with its track on rows 7 to 3P + 4, and the list beside it pages 3(P - 1)
// rows with its track on rows 10 to 3P + 4. The panels' input and the
// keepstead tick's drags build the bars here so that a bar is dragged where
// it is drawn.

#include <cstdint>

#include "screens/list_scroll.h"

struct item_list_barsst {
  list_scrollst categories, rows;
};

// Category buttons a page for a grid `grid_rows` high.
int32_t item_list_page(int32_t grid_rows);

item_list_barsst item_list_bars(int32_t grid_rows, int32_t &category_scroll, bool &category_drag,
                                int32_t category_count, int32_t &row_scroll, bool &row_drag, int32_t row_count);

// The one bar being dragged follows the mouse (or ends its drag).
void follow_item_list_drag(item_list_barsst &bars);
