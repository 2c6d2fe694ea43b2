#pragma once
// The stockpile links panel: the give-to and take-from links of one
// stockpile (mode 0), one workshop (mode 1) or one hauling-route stop (mode
// 2), each removable in both directions, and the buttons that start
// choosing a new partner on the map; `link_stockpile_at` completes the
// choice from the map side. While a partner is being chosen the interface's
// `stockpile_links_picking` is set.

#include <cstdint>
#include <vector>

#include "keepstead/interface_panel.h"
#include "keepstead/main_input.h"

struct buildingst;

struct stockpile_links_panelst : interface_panelst {
    int32_t layout_mode = 0;  // 0 a stockpile, 1 a workshop, 2 a route stop
    int32_t building_id = -1;
    int32_t route_id = -1, stop_id = -1;
    int32_t scroll = 0;
    bool dragging = false;
    int32_t choose_kind = 0;  // the link being chosen: 0 take from, 1 give to, 2 exchange with
};

// Opens the panel on a stockpile (mode 0) or a workshop (mode 1).
void open_stockpile_links_panel(int32_t mode, int32_t building_id);

// The rows of the panel's building: its links in the order take from
// workshops, give to workshops, take from stockpiles, give to stockpiles.
// `list` is the links list each row comes from (3, 2, 1, 0).
struct stockpile_link_rowst {
    buildingst *building = nullptr;
    int32_t list = -1;
};
void stockpile_link_rows(buildingst &owner, std::vector<stockpile_link_rowst> &out);
// Removes the link of a row from both buildings; nothing for a workshop's
// rows of its third and fourth lists.
void remove_stockpile_link(int32_t mode, buildingst &owner, const stockpile_link_rowst &row);

// Completes the link being chosen with the stockpile or building at the
// tile and ends the choice; false when nothing there can be linked.
bool link_stockpile_at(int32_t x, int32_t y, int32_t z);

main_input_result stockpile_links_panel_link(main_input_framest &frame, ui_key_set &keys);
// Draws the open panel over the area columns `left` to `right`: while a
// partner is being chosen only the prompt and "Cancel".
void render_stockpile_links_panel(int32_t left, int32_t right);
