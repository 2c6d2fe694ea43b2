/*
 * Draws the open stocks panel from state the input side has prepared: frame, categories and filter
 * box first, then group and item rows with their icons, and the scroll bar last. Rows are placed
 * by walking the groups in the same order and the same steps of three as stocks_panel_input does
 * for clicks, so the two walks must be changed together.
 */
#include <string>

#include "keepstead/game.h"
#include "keepstead/item_list_render.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/sheet_render.h"
#include "keepstead/stocks_panel.h"
#include "objects/item.h"
#include "objects/item_deep_queries.h"
#include "render/screen.h"
#include "render/texture_indices.h"

namespace {

// Help entries of the item icons, left to right; a group's four icons take
// the last four.
constexpr int32_t STOCK_ICON_HELP[6] = {205, 206, 207, 208, 209, 210};

// Takes the item numbering 0 to 5 for both kinds of row. Help is registered only when all three
// rows of the line lie between row 9 and the end of the list.
void stock_icon_help(const item_list_layoutst &lay, int32_t icon, int32_t y, int32_t mouse_col, int32_t mouse_row)
{
  const int32_t x = lay.B - 19 + 3 * icon;
  if (y < 9 || y + 2 > lay.list_last) return;
  register_button_help(game.main_interface, mouse_col, mouse_row, x, x + 2, y, y + 2, STOCK_ICON_HELP[icon], x, y,
                       PANEL_GUARD_NONE);
}

// A group's icon: the lit tile while every item has the designation, the
// plain one while some lack it, none when no item takes it.
int32_t stock_group_icon_slot(int32_t flags, int32_t all_bit, int32_t some_bit, int32_t lit, int32_t plain)
{
  if (flags & all_bit) return lit;
  if (flags & some_bit) return plain;
  return -1;
}

} // namespace

void render_stocks_panel(const stocks_panelst &panel, int32_t left, int32_t right, uint32_t now)
{
  const item_list_layoutst lay =
      item_list_layout(left, right, gps.rows, int32_t(panel.categories.size()), panel.line_count);
  draw_item_list_frame(lay);
  draw_item_list_categories(lay, panel.categories, panel.category, panel.category_scroll, panel.category_drag,
                            &panel.free_counts, &panel.held_counts);
  draw_item_list_search(lay.A, lay.right - 2, panel.filter, panel.filter_entry, now);
  int32_t mouse_col = -1, mouse_row = -1;
  gps.get_mouse_pos(mouse_col, mouse_row);
  // A filter that hides all groups leaves line_count at 0, so neither rows nor a scroll bar are
  // drawn.
  if (panel.items.empty() || panel.line_count <= 0) return;

  // Scrolling counts grid rows. With group_scroll at 6 the first line starts at 3 and the third at
  // 9, the top of the list.
  int32_t y = 9 - panel.group_scroll;
  for (size_t g = 0; g < panel.group_type.size() && y <= lay.list_last; ++g) {
    if (!panel.group_shown[g]) continue;
    // Guards only the drawing; y advances for lines out of view as well, so the ones below keep
    // their places.
    if (item_list_row_shown(lay, y)) {
      draw_item_list_kind_row(lay, y, item_kind_heading(int16_t(panel.group_type[g]), -1,
                                                        int16_t(panel.group_mat_type[g]), panel.group_mat_index[g]));
      const int32_t f = panel.group_flags[g];
      const int32_t slots[4] = {
          stock_group_icon_slot(f, STOCK_ALL_FORBIDDEN, STOCK_SOME_UNFORBIDDEN, TS_STOCKS_FORBID_ACTIVE, TS_STOCKS_FORBID),
          stock_group_icon_slot(f, STOCK_ALL_DUMPED, STOCK_SOME_UNDUMPED, TS_STOCKS_DUMP_ACTIVE, TS_STOCKS_DUMP),
          stock_group_icon_slot(f, STOCK_ALL_MELTED, STOCK_SOME_UNMELTED, TS_STOCKS_MELT_ACTIVE, TS_STOCKS_MELT),
          stock_group_icon_slot(f, STOCK_ALL_HIDDEN, STOCK_SOME_SHOWN, TS_STOCKS_HIDE_ACTIVE, TS_STOCKS_HIDE),
      };
      for (int32_t k = 0; k < 4; ++k) {
        if (slots[k] < 0) continue;
        // lay.B - 13 is lay.B - 19 + 3 * 2, so a group's icons share columns with item icons 2 to
        // 5, and the help call adds 2 to match.
        draw_item_list_marker(lay, slots[k], y, lay.B - 13 + 3 * k);
        stock_icon_help(lay, k + 2, y, mouse_col, mouse_row);
      }
    }
    y += 3;
    if (!panel.group_expanded[g]) continue;
    for (itemst *item : stock_group_items(panel, g)) {
      // y stays past list_last after this break, so the loop over the groups ends too.
      if (y > lay.list_last) break;
      if (item_list_row_shown(lay, y)) {
        draw_item_list_item_row(lay, y, *item, 0, now);
        const uint32_t fl = item->flags;
        // A slot of -1 is skipped without moving the others: an item that cannot be melted leaves
        // a gap, and its hide icon stays at lay.B - 4.
        const int32_t slots[6] = {
            TS_STOCKS_RECENTER,
            TS_STOCKS_VIEW_ITEM,
            (fl & ITEM_FLAG_FORBID) ? TS_STOCKS_FORBID_ACTIVE : TS_STOCKS_FORBID,
            (fl & ITEM_FLAG_ARTIFACT) ? -1 : (fl & ITEM_FLAG_DUMP) ? TS_STOCKS_DUMP_ACTIVE : TS_STOCKS_DUMP,
            !item_is_meltable(*item) ? -1 : (fl & ITEM_FLAG_MELT) ? TS_STOCKS_MELT_ACTIVE : TS_STOCKS_MELT,
            (fl & ITEM_FLAG_HIDDEN) ? TS_STOCKS_HIDE_ACTIVE : TS_STOCKS_HIDE,
        };
        for (int32_t k = 0; k < 6; ++k) {
          if (slots[k] < 0) continue;
          draw_item_list_marker(lay, slots[k], y, lay.B - 19 + 3 * k);
          stock_icon_help(lay, k, y, mouse_col, mouse_row);
        }
      }
      y += 3;
    }
  }
  draw_item_list_scroll_bar(lay, panel.group_scroll, panel.line_count, panel.group_drag);
}
