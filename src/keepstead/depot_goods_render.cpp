#include <string>
#include <vector>

#include "defs/converters/appraised_value.h"
#include "keepstead/depot_goods_panel.h"
#include "keepstead/game.h"
#include "keepstead/item_list_render.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/sheet_elements.h"
#include "objects/item.h"
#include "render/interface_icons.h"
#include "render/print_text_at.h"
#include "render/screen.h"
#include "render/texture_indices.h"

namespace {

// The 3 x 3 markers of the trade tile block, in their order.
constexpr int32_t DEPOT_MARK_SELECTED = 0, DEPOT_MARK_NOT_SELECTED = 1, DEPOT_MARK_IN_DEPOT = 2, DEPOT_MARK_BEING_BROUGHT = 3,
                  DEPOT_MARK_PROHIBITED = 4;

int32_t depot_mark_slot(int32_t mark) { return TS_ASSIGN_TRADE_BUTTON + 9 * mark; }

int32_t depot_icon(interface_icon kind) { return int32_t(kind); }

void depot_contains_line(const itemst &item, int32_t row, int32_t column)
{
  if (!(item.flags & ITEM_FLAG_HAS_CONTENTS)) return;
  const size_t n = goods_contents(item).size();
  if (n == 0) return;
  print_text_at(row, column, "Contains " + std::to_string(n) + (n == 1 ? " item" : " items"), 6, true);
}

void depot_value_line(int32_t value, int32_t level, int32_t row, int32_t column)
{
  if (level <= 0) return;
  std::string text;
  format_appraised_value(text, value, level - 1);
  print_text_at(row, column, "Value: " + text, 6, true);
}

void depot_header_help(const item_list_layoutst &lay, int32_t column, int32_t entry, int32_t mouse_col, int32_t mouse_row)
{
  (void)lay;
  register_button_help(game.main_interface, mouse_col, mouse_row, column, column + 3, 6, 8, entry, column, 6,
                       PANEL_GUARD_NONE);
}

} // namespace

void render_depot_goods_panel(const building_items_panelst &panel, int32_t left, int32_t right, uint32_t now)
{
  const item_list_layoutst lay =
      item_list_layout(left, right, gps.rows, int32_t(panel.categories.size()), panel.row_count);
  const int32_t B = lay.B;
  draw_item_list_frame(lay);
  draw_item_list_categories(lay, panel.categories, panel.category, panel.category_scroll, panel.category_drag,
                            nullptr, nullptr);
  draw_item_list_search(lay.A, B - 20, panel.search_text, panel.search_entry_active, now);

  int32_t mouse_col = -1, mouse_row = -1;
  gps.get_mouse_pos(mouse_col, mouse_row);
  const int32_t level = goods_appraisal_level();
  draw_sheet_main_icon(depot_icon(panel.hide_mandated ? interface_icon::ASSIGN_TRADE_CULLING_MANDATES_ON
                                                : interface_icon::ASSIGN_TRADE_CULLING_MANDATES_OFF),
                       6, B - 18);
  depot_header_help(lay, B - 18, 201, mouse_col, mouse_row);
  if (level > 0) {
    draw_sheet_main_icon(depot_icon(panel.sort_by_distance ? interface_icon::ASSIGN_TRADE_SORT_BY_DISTANCE_ON
                                                     : interface_icon::ASSIGN_TRADE_SORT_BY_DISTANCE_OFF),
                         6, B - 14);
    depot_header_help(lay, B - 14, 202, mouse_col, mouse_row);
    draw_sheet_main_icon(depot_icon(panel.sort_by_distance ? interface_icon::ASSIGN_TRADE_SORT_BY_VALUE_OFF
                                                     : interface_icon::ASSIGN_TRADE_SORT_BY_VALUE_ON),
                         6, B - 10);
    depot_header_help(lay, B - 10, 203, mouse_col, mouse_row);
  }
  draw_sheet_main_icon(depot_icon(interface_icon::SELECT_ALL), 6, B - 5);
  depot_header_help(lay, B - 5, 204, mouse_col, mouse_row);

  if (panel.shown_entries.empty() || panel.row_count <= 0) {
    draw_item_list_scroll_bar(lay, panel.row_scroll, panel.row_count, panel.row_drag);
    return;
  }
  int32_t y = 9 - panel.row_scroll;
  for (size_t k = 0; k < panel.kind_subtype.size() && y <= lay.list_last; ++k) {
    if (!panel.kind_matching[k]) continue;
    if (item_list_row_shown(lay, y)) {
      draw_item_list_kind_row(lay, y, item_kind_heading(panel.category, int16_t(panel.kind_subtype[k]),
                                                        int16_t(panel.kind_material_type[k]),
                                                        panel.kind_material_index[k]));
      if (k < panel.kind_choice.size() && panel.kind_choice[k] != 0)
        draw_item_list_marker(lay, depot_mark_slot(panel.kind_choice[k] == 1 ? DEPOT_MARK_SELECTED : DEPOT_MARK_NOT_SELECTED), y,
                              B - 4);
    }
    y += 3;
    if (!panel.kind_expanded[k]) continue;
    for (const goods_entryst *entry : panel.shown_entries) {
      if (!entry || !entry->item || goods_entry_kind(panel, *entry->item) != int32_t(k)) continue;
      if (y > lay.list_last) break;
      const itemst &item = *entry->item;
      if (item_list_row_shown(lay, y)) {
        draw_item_list_item_row(lay, y, item, 0, now);
        if (entry->distance == -30000) print_text_at(y + 1, B - 25, "Inaccessible", 4, true);
        else print_text_at(y + 1, B - 25, "Distance: " + std::to_string(entry->distance), 2, true);
        depot_contains_line(item, y + 2, lay.A + 7);
        depot_value_line(entry->value, level, y + 2, B - 25);
        if (entry->mandated) draw_item_list_marker(lay, depot_mark_slot(DEPOT_MARK_PROHIBITED), y, B - 10);
        if (entry->state == 3) draw_item_list_marker(lay, depot_mark_slot(DEPOT_MARK_IN_DEPOT), y, B - 7);
        else if (entry->state == 1 || entry->state == 2)
          draw_item_list_marker(lay, depot_mark_slot(DEPOT_MARK_BEING_BROUGHT), y, B - 7);
        draw_item_list_marker(lay, depot_mark_slot(entry->state < 1 ? DEPOT_MARK_NOT_SELECTED : DEPOT_MARK_SELECTED), y, B - 4);
      }
      y += 3;
      if (!entry->expanded) continue;
      for (const itemst *inside : goods_contents(item)) {
        if (y > lay.list_last) break;
        if (item_list_row_shown(lay, y)) {
          draw_item_list_item_row(lay, y, *inside, 2, now);
          depot_contains_line(*inside, y + 2, lay.A + 9);
          depot_value_line(inside->get_value_with_contents(nullptr), level, y + 2, B - 25);
          if (inside->is_export_banned()) draw_item_list_marker(lay, depot_mark_slot(DEPOT_MARK_PROHIBITED), y, B - 10);
        }
        y += 3;
      }
    }
  }
  draw_item_list_scroll_bar(lay, panel.row_scroll, panel.row_count, panel.row_drag);
}
