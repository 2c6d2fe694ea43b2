#pragma once
// The bottom toolbars of the keepstead screen: the main-mode toolbar
// (buildings, stockpiles, zones, burrows, hauling) between the two halves of
// the designation toolbar. Each button is four columns over the grid's last
// three rows and has a hot key; the button of the active tool closes it.

#include <cstdint>
#include <functional>

#include "keepstead/main_input.h"

// The designation toolbar's left edge: centred, or at left + 40 when the
// interface is too narrow for the information toolbar beside it.
int32_t toolbar_anchor(int32_t left, int32_t right);

// Whether the button at column `x` (four wide, the grid's last three rows) is
// pressed: a left click on it (consumed) or its key while no tool owns the
// keyboard (the key set then cleared).
bool toolbar_button_pressed(const main_input_framest &frame, ui_key_set &keys, int32_t x, int32_t key);

// The main-mode toolbar's link of the input chain.
main_input_result main_mode_toolbar_link(main_input_framest &frame, ui_key_set &keys);
// The open main-mode tool's own panel: the building menu in main mode 0.
main_input_result main_mode_panel_link(main_input_framest &frame, ui_key_set &keys);
// The map under the mouse given to the open main-mode tool.
main_input_result map_area_link(main_input_framest &frame, ui_key_set &keys);

// Opens the info window on a tab, closing it first when it showed another;
// nothing when it already shows the tab.
void open_info_window_tab(uint32_t tab);
// The information toolbar's link: the eight tabs of the info window at the
// left, the squads and world buttons at the right.
main_input_result info_toolbar_link(main_input_framest &frame, ui_key_set &keys);
// Hooks for the screens the information toolbar opens beyond the info window
// and the squads screen.
struct info_toolbar_hooksst {
    std::function<void()> open_world_screen;
};
extern info_toolbar_hooksst info_toolbar_hooks;

// Whether the designation tool belongs to the group whose first tool is
// `first` (dig 0, chop 7, gather 8, smooth 9, items 14, traffic 31, erase 35).
bool designation_tool_in_group(int32_t tool, int32_t first);
// The designation toolbar's link: each group's button opens its first tool,
// or closes the tool of its group.
main_input_result designation_toolbar_link(main_input_framest &frame, ui_key_set &keys);

// The stocks button of the top strip (and its key, left in the key set):
// opens or closes the stocks panel.
main_input_result stocks_button_link(main_input_framest &frame, ui_key_set &keys);
