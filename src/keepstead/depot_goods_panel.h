#pragma once
// The depot goods panel: every good in a trade depot, on its way there, or
// free to be carried there, by item category and kind. Marks are kept in the
// entries; nothing in the world changes until the panel closes, and every
// way of closing it commits them (bring jobs made or cancelled, goods let
// out of the depot).

#include <cstdint>
#include <string>
#include <vector>

#include "keepstead/interface_panel.h"
#include "ui/abstract_interface.h"

struct building_tradedepotst;
struct itemst;
struct main_input_framest;
enum main_input_result : int32_t;

// A listed good. States: 3 in the depot, 2 being brought, 0 elsewhere;
// marking flips s to 1 - s, and 1 or more counts as marked for the depot.
struct goods_entryst {
  itemst *item = nullptr;
  int32_t distance = 0;  // walking distance from the depot, -30000 unreached
  int8_t state = 0;
  bool mandated = false;
  int32_t value = 0;
  bool expanded = false;
  int32_t contained_count = 0;
  int32_t sort_key = 0;
};

struct goods_kindsst {
  std::vector<int16_t> type, subtype, mat_type;
  std::vector<int32_t> mat_index, count;
  void clear();
};

struct building_items_panelst : interface_panelst {
  building_tradedepotst *depot = nullptr;
  std::vector<int16_t> all_categories, categories;
  int16_t category = -1;  // kept from one opening to the next
  int32_t category_scroll = 0, row_scroll = 0;
  bool category_drag = false, row_drag = false;
  std::string search_text;
  bool search_entry_active = false;
  std::vector<goods_entryst *> entries;  // owned
  goods_kindsst goods_kinds;
  int32_t row_count = 0;
  std::vector<goods_entryst *> shown_entries;
  std::vector<int32_t> kind_subtype, kind_material_type, kind_material_index, kind_count;
  std::vector<bool> kind_expanded, kind_matching;
  std::vector<int32_t> kind_choice;  // 1 all marked, 2 not all
  bool sort_by_distance = true, group_by_state = true, hide_mandated = false;

  building_items_panelst() = default;
  ~building_items_panelst();
  building_items_panelst(const building_items_panelst &) = delete;
  building_items_panelst &operator=(const building_items_panelst &) = delete;
};

// Whether an item may be carried to the depot as goods; loose things
// (vermin, seeds, drink, ...) only with `allow_loose`.
bool item_is_movable_goods(const itemst &item, bool allow_loose);

void clear_goods_entries(std::vector<goods_entryst *> &entries);
void open_depot_goods_panel(building_items_panelst &panel, building_tradedepotst &depot);
// Commits the marks and closes; harmless on a closed panel.
void close_building_items_panel(building_items_panelst &panel);

// The list upkeep: categories matching the search, the kinds and sorted
// entries of the chosen category, the rows, and the kinds' mark summaries.
void filter_goods_categories(building_items_panelst &panel);
void select_goods_category(building_items_panelst &panel);
void layout_goods_rows(building_items_panelst &panel);
void refresh_goods_choice_flags(building_items_panelst &panel);

main_input_result depot_goods_panel_input(main_input_framest &frame, ui_key_set &keys);

// The kind of the current category an item belongs to, -1 for none.
int32_t goods_entry_kind(const building_items_panelst &panel, const itemst &item);
// The items directly inside an item.
std::vector<itemst *> goods_contents(const itemst &item);
// The keepstead's appraisal level: values and the value sort need one above 0.
int32_t goods_appraisal_level();
// Draws the open panel over the area columns `left` to `right`.
void render_depot_goods_panel(const building_items_panelst &panel, int32_t left, int32_t right, uint32_t now);
