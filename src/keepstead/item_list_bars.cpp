/*
 * Turns the grid's height into the page sizes and track rows of the two item list scroll bars, and
 * hands a drag to the category bar first, otherwise to the row bar.
 */
#include "keepstead/item_list_bars.h"

#include <algorithm>

// A grid of 50 rows gives 39 / 3 = 13.
int32_t item_list_page(int32_t grid_rows) { return std::max(2, (grid_rows - 11) / 3); }

item_list_barsst item_list_bars(int32_t grid_rows, int32_t &category_scroll, bool &category_drag,
                                int32_t category_count, int32_t &row_scroll, bool &row_drag, int32_t row_count)
{
  const int32_t P = item_list_page(grid_rows);
  return {{category_scroll, category_drag, category_count, P, 7, 3 * P + 4},
          {row_scroll, row_drag, row_count, 3 * (P - 1), 10, 3 * P + 4}};
}

void follow_item_list_drag(item_list_barsst &bars)
{
  if (bars.categories.dragging) bars.categories.continue_drag();
  else bars.rows.continue_drag();
}
