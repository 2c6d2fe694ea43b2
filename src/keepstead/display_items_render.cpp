/*
 * Draws the display chooser from the panel's state without changing it. The layout is worked out
 * first from the list lengths, then the frame, the type list and the search box are drawn, and
 * last the groups and items of the selected type with their scroll bar. An empty item list ends
 * the drawing before that bar.
 */
#include <algorithm>
#include <string>

#include "keepstead/display_items_panel.h"
#include "keepstead/item_list_render.h"
#include "objects/item.h"
#include "render/screen.h"
#include "render/texture_indices.h"

void render_display_items_panel(const item_holder_panelst &panel, int32_t left, int32_t right, uint32_t now)
{
  const item_list_layoutst lay =
      item_list_layout(left, right, gps.rows, int32_t(panel.shown_types.size()), panel.item_rows);
  draw_item_list_frame(lay);
  draw_item_list_categories(lay, panel.shown_types, panel.selected_type, panel.type_scroll, panel.type_drag,
                            &panel.free_count, &panel.building_count);
  draw_item_list_search(lay.A, lay.right - 2, panel.filter_text, panel.filter_active != 0, now);
  if (panel.type_items.empty() || panel.item_rows <= 0) return;
  int32_t y = 9 - panel.item_scroll;
  for (size_t g = 0; g < panel.type_groups.size() && y <= lay.list_last; ++g) {
    if (!panel.group_shown[g]) continue;
    const display_item_keyst &key = panel.type_groups[g].key;
    if (item_list_row_shown(lay, y))
      draw_item_list_kind_row(lay, y, item_kind_heading(key.type, key.subtype, key.mat_type, key.mat_index));
    // The row advances even when the header was not drawn, so that everything below keeps its
    // place and matches the rows the input tests.
    y += 3;
    if (!panel.group_expanded[g]) continue;
    for (const itemst *item : panel.type_items) {
      if (!(display_item_key(*item) == key)) continue;
      if (y > lay.list_last) break;
      if (item_list_row_shown(lay, y)) {
        draw_item_list_item_row(lay, y, *item, 0, now);
        // This search is valid only while chosen_items is in ascending order.
        const bool ticked = std::binary_search(panel.chosen_items.begin(), panel.chosen_items.end(), item->id);
        draw_item_list_marker(lay, TS_ASSIGN_TRADE_BUTTON + (ticked ? 0 : 9), y, lay.B - 4);
      }
      y += 3;
    }
  }
  draw_item_list_scroll_bar(lay, panel.item_scroll, panel.item_rows, panel.item_drag);
}
