#pragma once
// Choosing the items a placed building is made of (main mode 2): the list of
// the current requirement's choices beside the map, groups opened into their
// single items, choosing and unchoosing, the done button, and moving on to
// the next requirement or finishing the building.

#include <cstdint>

#include "ui/abstract_interface.h"

// The list's place in the panel for the grid and the building's position.
struct material_choice_layoutst {
    int32_t list_left = 0, list_right = 0;  // C1, C2 (scroll bar excluded)
    int32_t panel_right = 0;                // the outer right column
    int32_t visible_rows = 0;
    int32_t list_rows = 0;
    bool scrollable = false;
};
material_choice_layoutst material_choice_layout(int32_t left, int32_t right, int32_t grid_rows);

// The input of main mode 2: 0 the chain goes on, 1 handled, 2 handled and an
// advance that skips the feed's one-step and menu keys. The scroll keys move
// a list longer than the panel while the pointer is over it.
int32_t material_choice_input(ui_key_set &keys, int32_t mouse_col, int32_t mouse_row, int32_t left, int32_t right,
                              int32_t grid_rows);
// The material filter's text changed: the shown choices follow it and the
// list's scroll stays within them.
void material_filter_changed();

// Chooses one item of the choice, advancing when that satisfies a
// requirement without a separate maximum; true when it advanced.
bool material_choose_one(int32_t choice_index, bool &chose);
// The next requirement, or the building finished; true when placing ended
// or restarted.
bool advance_material_requirement();

// Draws the material list of main mode 2: the panel, the filter row, each
// shown choice with its count chosen of available, and the done button
// while it is offered.
void render_building_material_choice(int32_t left, int32_t right);
