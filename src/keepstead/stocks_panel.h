#pragma once
// The stocks panel: the keepstead's items by category, gathered in the right
// column into groups of one item type and material; groups expand to their
// items, and icons zoom to an item, open its sheet, or set and clear the
// forbid, dump, melt and hide designations of one item or a whole group.

#include <cstdint>
#include <string>
#include <vector>

#include "keepstead/interface_panel.h"
#include "ui/abstract_interface.h"

struct itemst;
struct main_input_framest;
enum main_input_result : int32_t;

// Summary bits of a group: all forbidden / dumped / melted / hidden, then
// at least one not forbidden / dumped / melted / hidden (of the items the
// designation applies to).
enum : int32_t {
  STOCK_ALL_FORBIDDEN = 1, STOCK_ALL_DUMPED = 2, STOCK_ALL_MELTED = 4, STOCK_ALL_HIDDEN = 8,
  STOCK_SOME_UNFORBIDDEN = 16, STOCK_SOME_UNDUMPED = 32, STOCK_SOME_UNMELTED = 64, STOCK_SOME_SHOWN = 128,
};

struct stocks_panelst : interface_panelst {
  std::vector<int16_t> categories;  // item types
  int16_t category = -1;
  int32_t category_scroll = 0;
  int32_t group_scroll = 0;  // in grid rows
  bool category_drag = false, group_drag = false;
  std::string filter;
  bool filter_entry = false;
  int32_t line_count = 0;
  std::vector<itemst *> items;  // the category's items, by group
  std::vector<int32_t> group_type, group_mat_type, group_mat_index, group_counts;
  std::vector<bool> group_expanded, group_shown;
  std::vector<int32_t> group_flags;
  // Summed stack sizes by item type, taken at opening: items free for use,
  // and items unavailable or inside a building.
  std::vector<int32_t> free_counts, held_counts;
};

// Opens the panel on every item type in name order, the first chosen, its
// filter empty and both columns at their tops.
void open_stocks_panel(stocks_panelst &panel);
// Fills the right column for `category` from the items in play, applies the
// filter and starts it from the top.
void select_stock_category(stocks_panelst &panel);
// Recounts the rows after a group was expanded or collapsed.
void layout_stock_groups(stocks_panelst &panel);
// Recomputes the groups' summary bits and the rows after designations changed.
void refresh_stock_groups(stocks_panelst &panel);

main_input_result stocks_panel_input(main_input_framest &frame, ui_key_set &keys);
// The items of group `group`, in list order.
std::vector<itemst *> stock_group_items(const stocks_panelst &panel, size_t group);
// Whether the item is free for the keepstead's use: none of the flags that
// take it out of use, and not carried by a unit outside the civilisation.
bool stock_item_available(const itemst &item);
// Draws the open panel over the area columns `left` to `right`.
void render_stocks_panel(const stocks_panelst &panel, int32_t left, int32_t right, uint32_t now);
