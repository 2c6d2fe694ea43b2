// The typed fields of the keepstead's panels and of the building sheet, fed
// by the screen before the main-mode commands: the patrol route's name, a
// work order's amount, a workshop's allowance of general orders and a
// building's name on the sheet, and the search texts of the display item
// chooser, the trade screen's two sides, the depot goods panel, the task
// chooser, the stocks panel, the stockpile settings window and the building
// material list, the hauling routes' and stops' names, and a stockpile's
// container limits, and a location's desired counts. SELECT closes a field;
// while one is typed in, the cursor keys never reach the map.
#include "keepstead/panel_text_entries.h"

#include <algorithm>
#include <string>

#include "core/enabler.h"
#include "core/id_vector.h"
#include "input/interface_key_ids.h"
#include "keepstead/depot_goods_panel.h"
#include "keepstead/display_items_panel.h"
#include "keepstead/game.h"
#include "keepstead/hauling_tool.h"
#include "keepstead/info_window_state.h"
#include "keepstead/plotinfo_saved_records.h"
#include "keepstead/material_choice.h"
#include "keepstead/patrol_routes.h"
#include "keepstead/stockpile_settings_editor.h"
#include "keepstead/stockpile_tools.h"
#include "keepstead/stocks_panel.h"
#include "keepstead/task_chooser.h"
#include "keepstead/trade_screen.h"
#include "keepstead/view_sheet.h"
#include "keepstead/work_order.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_stockpile.h"
#include "ui/text_entry.h"
#include "world/world.h"

namespace {

constexpr uint32_t ANY_TEXT = TEXT_ENTRY_ANY | TEXT_ENTRY_LOWER | TEXT_ENTRY_SPACE | TEXT_ENTRY_DIGITS;  // 23
constexpr uint32_t SEARCH_TEXT = TEXT_ENTRY_LOWER | TEXT_ENTRY_SPACE | TEXT_ENTRY_TO_UPPER;        // 11
constexpr uint32_t NUMBER = TEXT_ENTRY_DIGITS;                                                    // 4

void remove_cursor_keys(ui_key_set &keys) {
  for (auto it = keys.begin(); it != keys.end();)
    it = *it >= interface_key::CURSOR_UP && *it <= interface_key::ADV_VIEW_DOWN_Z_FAST ? keys.erase(it) : std::next(it);
}

int32_t number_of(const std::string &text) {
  int64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    n = std::min<int64_t>(n * 10 + (c - '0'), 1000000000);
  }
  return int32_t(n);
}

enum class entry_step { not_taken, ended, goes_on };

// One field of the shape every panel here uses: SELECT closes it, otherwise
// the field is edited; a change runs `changed`, and ends the call unless
// `goes_on`.
template <class Changed>
entry_step feed_field(ui_key_set &keys, std::string &text, int32_t max_length, uint32_t mask, bool &active,
                      Changed changed, bool goes_on = false) {
  if (keys.count(interface_key::SELECT)) {
    keys.clear();
    active = false;
    return entry_step::ended;
  }
  remove_cursor_keys(keys);
  const std::string before = text;
  edit_text_field_typed(text, max_length, mask, keys);
  if (text == before) return entry_step::not_taken;
  keys.clear();
  changed();
  return goes_on ? entry_step::goes_on : entry_step::ended;
}

// The flags kept as bytes take the bool shape for the edit.
template <class Changed>
entry_step feed_field(ui_key_set &keys, std::string &text, int32_t max_length, uint32_t mask, uint8_t &active,
                      Changed changed, bool goes_on = false) {
  bool on = active != 0;
  const entry_step step = feed_field(keys, text, max_length, mask, on, changed, goes_on);
  active = on ? 1 : 0;
  return step;
}

bool ended(entry_step step) { return step == entry_step::ended; }

// A work order's amount and a workshop's allowance, typed on the sheet.
bool feed_sheet_entries(ui_key_set &keys, view_sheetst &sheet) {
  if (!sheet.open || sheet.kind != VIEW_SHEET_BUILDING) return false;
  buildingst *b = find_building(sheet.id);
  if (sheet.order_amount_edit) {
    const entry_step step = feed_field(keys, sheet.order_amount_text, 4, NUMBER, sheet.order_amount_edit, [&] {
      const int32_t at = work_order_index(sheet.order_amount_order_id);
      if (at < 0) return;
      work_orderst &order = *world.work_orders[size_t(at)];
      order.amount_left = order.amount_total = int16_t(std::clamp(number_of(sheet.order_amount_text), 0, 9999));
    });
    if (ended(step)) return true;
  }
  if (sheet.general_orders_edit && b) {
    const entry_step step = feed_field(keys, sheet.general_orders_text, 2, NUMBER, sheet.general_orders_edit, [&] {
      if (workshop_profilest *profile = b->get_profile())
        profile->profile_value3 = std::clamp(number_of(sheet.general_orders_text), 0, 99);
    });
    if (ended(step)) return true;
  }
  if (sheet.building_name_edit && b) {
    if (ended(feed_field(keys, b->name, 30, ANY_TEXT, sheet.building_name_edit, [] {}))) return true;
  }
  return false;
}

// A work order's amount and workshop limit, typed on the info window's
// orders page; the order is looked up by id as it may be gone meanwhile.
bool feed_work_order_entries(ui_key_set &keys, info_interfacest &window) {
  if (!window.is_open || window.current_tab != 4) return false;
  work_orders_pagest &page = window.work_orders;
  work_order_conditions_pagest &conditions = page.conditions;
  if (conditions.open && conditions.editing_value) {
    const entry_step step = feed_field(keys, conditions.value_text, 7, NUMBER, conditions.editing_value, [&] {
      work_orderst *order = conditions.order();
      const int32_t at = conditions.value_condition;
      if (!order || at < 0 || size_t(at) >= order->item_conditions.size()) return;
      order->item_conditions[size_t(at)]->value = std::max(0, number_of(conditions.value_text));
      conditions.refresh_satisfied();
    });
    if (ended(step)) return true;
  }
  // The open chooser's filter takes what is typed and the erase key; every
  // other key (the list's scrolling, SELECT, leaving) is left to the page.
  const bool typed = enabler.last_text_input[0] != 0 || keys.count(interface_key::STRING_A000);
  if (conditions.open && conditions.chooser >= 0 && typed && !keys.count(interface_key::SELECT) &&
      !keys.count(interface_key::LEAVESCREEN)) {
    bool typing = true;
    const entry_step step = feed_field(keys, conditions.filter, 30, SEARCH_TEXT, typing,
                                       [&] { conditions.apply_chooser_filter(); });
    if (ended(step)) return true;
  }
  if (page.editing_amount) {
    const entry_step step = feed_field(keys, page.amount_text, 4, NUMBER, page.editing_amount, [&] {
      const int32_t at = work_order_index(page.amount_order);
      if (at < 0) return;
      work_orderst &order = *world.work_orders[size_t(at)];
      order.amount_left = order.amount_total = int16_t(std::clamp(number_of(page.amount_text), 0, 9999));
    });
    if (ended(step)) return true;
  }
  if (page.editing_workshops) {
    const entry_step step = feed_field(keys, page.workshops_text, 3, NUMBER, page.editing_workshops, [&] {
      const int32_t at = work_order_index(page.workshops_order);
      if (at >= 0) world.work_orders[size_t(at)]->max_workshops = std::clamp(number_of(page.workshops_text), 0, 999);
    });
    if (ended(step)) return true;
  }
  return false;
}

}  // namespace

bool feed_panel_text_entries(ui_key_set &keys) {
  game_interfacest &gi = game.main_interface;
  squad_route_panelst &routes = gi.patrol_route_panel;
  if (routes.open && routes.name_entry && ended(feed_field(keys, routes.name, 30, ANY_TEXT, routes.name_entry, [] {})))
    return true;
  if (feed_sheet_entries(keys, gi.view_sheet)) return true;
  if (feed_work_order_entries(keys, gi.info_window)) return true;

  item_holder_panelst &display = gi.display_items_panel;
  if (display.open && display.filter_active) {
    const entry_step step = feed_field(keys, display.filter_text, 76, SEARCH_TEXT, display.filter_active, [&] {
      filter_display_types(display);
      const auto &shown = display.shown_types;
      if (std::find(shown.begin(), shown.end(), display.selected_type) == shown.end())
        display.selected_type = !shown.empty() ? shown.front()
                                : !display.type_order.empty() ? display.type_order.front() : int16_t(-1);
      select_display_type(display);
    });
    if (ended(step)) return true;
  }
  trade_panelst &trade = gi.trade_panel;
  for (int32_t side = 0; side < 2 && trade.open; ++side) {
    if (!trade.filter_active[side]) continue;
    const entry_step step = feed_field(keys, trade.filter_text[side], 76, SEARCH_TEXT, trade.filter_active[side], [&] {
      apply_trade_filter(trade, side);
      trade.scroll[side] = 0;
    });
    if (ended(step)) return true;
  }
  building_items_panelst &goods = gi.building_items_panel;
  if (goods.open && goods.search_entry_active) {
    const entry_step step = feed_field(keys, goods.search_text, 76, SEARCH_TEXT, goods.search_entry_active, [&] {
      filter_goods_categories(goods);
      const auto &shown = goods.categories;
      if (std::find(shown.begin(), shown.end(), goods.category) == shown.end())
        goods.category = !shown.empty() ? shown.front()
                         : !goods.all_categories.empty() ? goods.all_categories.front() : int16_t(-1);
      select_goods_category(goods);
    });
    if (ended(step)) return true;
  }
  task_chooser_panelst &tasks = gi.all_tasks_panel;
  if (tasks.open && tasks.filter_entry) {
    const entry_step step =
        feed_field(keys, tasks.filter, 76, SEARCH_TEXT, tasks.filter_entry, [&] { filter_task_list(tasks); }, true);
    if (ended(step)) return true;
  }
  stocks_panelst &stocks = gi.stocks_panel;
  if (stocks.open && stocks.filter_entry) {
    if (ended(feed_field(keys, stocks.filter, 76, SEARCH_TEXT, stocks.filter_entry, [&] { select_stock_category(stocks); })))
      return true;
  }
  // A stockpile's container limit: the digits typed, never above its tiles.
  storage_panelst &storage = gi.storage_panel;
  uint8_t *limit_flags[3] = {&storage.editing_barrels, &storage.editing_bins, &storage.editing_wheelbarrows};
  for (int32_t i = 0; i < 3 && storage.open; ++i) {
    if (!*limit_flags[i]) continue;
    auto *pile = dynamic_cast<building_stockpilest *>(find_building(storage.stockpile_id));
    int16_t *limits[3] = {pile ? &pile->max_barrels : nullptr, pile ? &pile->max_bins : nullptr,
                          pile ? &pile->max_wheelbarrows : nullptr};
    const entry_step step = feed_field(keys, storage.number_text, 5, NUMBER, *limit_flags[i], [&] {
      if (!limits[i]) return;
      *limits[i] = int16_t(std::min(number_of(storage.number_text), std::min(stockpile_tile_count(*pile), 32767)));
    });
    if (ended(step)) return true;
  }
  // A location's desired count: up to three digits times the count's unit.
  location_details_panelst &location = gi.location_details_panel;
  if (location.open && location.number_target) {
    bool active = true;
    const entry_step step =
        feed_field(keys, location.number_text, 3, NUMBER, active, [&] { take_location_count_digits(location); });
    if (!active) location.number_target = nullptr;
    if (ended(step)) return true;
  }
  hauling_toolst &hauling = gi.hauling_tool;
  if (gi.main_mode == MAIN_MODE_HAULING && hauling.renaming) {
    // The route's name, or one of its stops'; a record gone meanwhile ends the typing.
    std::string *name = nullptr;
    if (hauling_routest *route = find_hauling_route(hauling.renaming_route_id)) {
      if (hauling.renaming_stop_id == -1) name = &route->name;
      for (hauling_stopst *stop : route->stops)
        if (stop && stop->id == hauling.renaming_stop_id) name = &stop->name;
    }
    if (!name) hauling.renaming = false;
    else if (ended(feed_field(keys, *name, 30, ANY_TEXT, hauling.renaming, [] {}))) return true;
  }
  if (gi.main_mode == MAIN_MODE_MATERIAL_CHOICE && gi.material_filter_open) {
    if (ended(feed_field(keys, gi.material_filter, 76, SEARCH_TEXT, gi.material_filter_open, material_filter_changed)))
      return true;
  }
  stockpile_settings_interfacest &pile_settings = gi.stockpile_settings_panel;
  if (pile_settings.open && pile_settings.search_active) {
    const entry_step step = feed_field(keys, pile_settings.search, 76, SEARCH_TEXT, pile_settings.search_active, [&] {
      stockpile_settings_filter(pile_settings);
      pile_settings.entry_scroll = 0;
    });
    if (ended(step)) return true;
  }
  return false;
}
