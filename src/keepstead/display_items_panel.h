#pragma once
// The display item panel: a full-height chooser in which the player picks,
// by item type, items to put on display in a pedestal or display case. The
// choices are kept as item ids; closing the panel, whatever closes it, puts
// every chosen item on display in the building.

#include <cstdint>
#include <string>
#include <vector>

#include "keepstead/interface_panel.h"
#include "ui/abstract_interface.h"

struct building_display_furniturest;
struct itemst;
struct main_input_framest;
enum main_input_result : int32_t;

// One kind of eligible item: type, subtype and material (a figure's body
// material keyed under the plain creature material of the figure's race).
struct display_item_keyst {
  int16_t type = -1, subtype = -1, mat_type = -1;
  int32_t mat_index = -1;
  bool operator<(const display_item_keyst &o) const;
  bool operator==(const display_item_keyst &o) const;
};

struct display_item_groupst {
  display_item_keyst key;
  int32_t count = 0;  // summed stack sizes
};

struct item_holder_panelst : interface_panelst {
  building_display_furniturest *display_building = nullptr;
  std::vector<int32_t> chosen_items;  // ascending ids
  std::vector<int16_t> type_order;    // every item type, by name
  std::vector<int16_t> shown_types;
  int16_t selected_type = -1;
  int32_t type_scroll = 0, item_scroll = 0;
  bool type_drag = false, item_drag = false;
  std::string filter_text;
  uint8_t filter_active = 0;
  std::vector<int32_t> free_count, building_count;  // by item type
  std::vector<itemst *> candidates;                 // ordered by key
  std::vector<display_item_groupst> candidate_groups;
  std::vector<itemst *> type_items;                  // the candidates of selected_type
  std::vector<display_item_groupst> type_groups;
  std::vector<bool> group_expanded, group_shown;
  int32_t item_rows = 0;
};

// Items made of a historical figure's own body material (types 219 to 418,
// the index naming the figure) are grouped under the plain creature material
// of the figure's race; -1 and -1 when the figure is not found.
void group_figure_material(int16_t item_type, int16_t &mat_type, int32_t &mat_index);
// The grouping key of an item.
display_item_keyst display_item_key(const itemst &item);
// Whether a container the item is in is carried by someone outside the
// keepstead's people, whose goods neither the stocks nor a display may take.
bool item_held_by_outsider(const itemst &item);
// Whether the item may be put on display in the building.
bool item_eligible_for_display(const itemst &item, const building_display_furniturest &building);

void open_display_item_panel(item_holder_panelst &panel, building_display_furniturest &building);
// Puts the chosen items on display (taking them from any other display) and
// closes; nothing when the panel is not open.
void close_item_holder_panel(item_holder_panelst &panel);

// The list upkeep of the panel: types matching the filter, the items and
// groups of the selected type, and the height of the item list.
void filter_display_types(item_holder_panelst &panel);
void select_display_type(item_holder_panelst &panel);
void count_display_rows(item_holder_panelst &panel);

main_input_result display_item_panel_input(main_input_framest &frame, ui_key_set &keys);
// Draws the open panel over the area columns `left` to `right`.
void render_display_items_panel(const item_holder_panelst &panel, int32_t left, int32_t right, uint32_t now);
