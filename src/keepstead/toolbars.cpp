#include "keepstead/toolbars.h"

#include "core/enabler.h"
#include "input/interface_key_ids.h"
#include "keepstead/build_menu.h"
#include "keepstead/building_placement_input.h"
#include "keepstead/building_placement_panel.h"
#include "keepstead/game.h"
#include "keepstead/material_choice.h"
#include "render/screen.h"

int32_t toolbar_anchor(int32_t left, int32_t right)
{
    const int32_t anchor = (left + right) / 2 - 24;
    return anchor - (left + 28) < 12 ? left + 40 : anchor;
}

bool toolbar_button_pressed(const main_input_framest &frame, ui_key_set &keys, int32_t x, int32_t key)
{
    if (enabler.mouse_left_click && frame.mouse_col >= x && frame.mouse_col <= x + 3 &&
        frame.mouse_row >= frame.grid_rows - 3 && frame.mouse_row <= frame.grid_rows - 1) {
        enabler.mouse_left_click = false;
        return true;
    }
    if (!frame.tool_keys_active && keys.count(key)) {
        keys.clear();
        return true;
    }
    return false;
}

main_input_result main_mode_toolbar_link(main_input_framest &frame, ui_key_set &keys)
{
    game_interfacest &gi = game.main_interface;
    const int32_t anchor = toolbar_anchor(frame.left_col, frame.right_col);
    struct buttonst {
        int32_t offset, key, first_mode, last_mode;
    };
    static const buttonst buttons[] = {
        {21, interface_key::D_BUILDING, MAIN_MODE_BUILDING_MENU, MAIN_MODE_MATERIAL_CHOICE},
        {25, interface_key::D_STOCKPILES, MAIN_MODE_STOCKPILES, MAIN_MODE_STOCKPILE_PAINT},
        {29, interface_key::D_CIVZONE, MAIN_MODE_ZONES, MAIN_MODE_ZONE_PAINT},
        {34, interface_key::D_BURROWS, MAIN_MODE_BURROWS, MAIN_MODE_BURROW_PAINT},
        {38, interface_key::D_HAULING, MAIN_MODE_HAULING, MAIN_MODE_HAULING},
    };
    for (const buttonst &button : buttons) {
        if (!toolbar_button_pressed(frame, keys, anchor + button.offset, button.key)) continue;
        if (gi.main_mode >= button.first_mode && gi.main_mode <= button.last_mode) {
            cancel_main_mode();
            return MAIN_INPUT_DONE;
        }
        close_all_panels(0);
        // A designation tool ends with the panels: opening a tool closes the other.
        cancel_main_mode();
        gi.main_mode = button.first_mode;
        if (button.first_mode == MAIN_MODE_BUILDING_MENU) gi.build_menu.open();
        return MAIN_INPUT_DONE;
    }
    return MAIN_INPUT_GO_ON;
}

main_input_result main_mode_panel_link(main_input_framest &frame, ui_key_set &keys)
{
    game_interfacest &gi = game.main_interface;
    if (gi.main_mode == MAIN_MODE_BUILDING_MENU &&
        build_menu_input(keys, frame.mouse_col, frame.mouse_row, frame.left_col, frame.right_col, frame.grid_rows))
        return MAIN_INPUT_DONE;
    if (gi.main_mode == MAIN_MODE_MATERIAL_CHOICE) {
        const int32_t used =
            material_choice_input(frame.mouse_col, frame.mouse_row, frame.left_col, frame.right_col, frame.grid_rows);
        if (used) return used == 2 ? MAIN_INPUT_DONE_STEP : MAIN_INPUT_DONE;
    }
    if (gi.main_mode == MAIN_MODE_BUILDING_PLACEMENT &&
        building_placement_options_input(frame.mouse_col, frame.mouse_row, frame.left_col, frame.right_col))
        return MAIN_INPUT_DONE;
    return MAIN_INPUT_GO_ON;
}

main_input_result map_area_link(main_input_framest &, ui_key_set &keys)
{
    if (game.main_interface.main_mode == MAIN_MODE_BUILDING_PLACEMENT && building_placement_map_input(keys))
        return MAIN_INPUT_DONE;
    return MAIN_INPUT_GO_ON;
}
