/*
 * Each link here takes one step of the input chain: it compares the mouse and keys with its own
 * buttons, or hands them to the open tool, and answers either that the input is used up or that
 * the next link may look at it. The links share the main interface state, chiefly the main mode
 * and the designation tool, and opening one kind of tool first closes the other. The main-mode and
 * designation toolbars are laid out from the same anchor, so their column offsets must stay clear
 * of each other. A press the tutorial refuses is still used up, so no later link acts on it.
 */
#include "keepstead/toolbars.h"

#include "core/enabler.h"
#include "input/interface_key_ids.h"
#include "keepstead/build_menu.h"
#include "keepstead/building_placement_input.h"
#include "keepstead/building_placement_panel.h"
#include "keepstead/burrow_map.h"
#include "keepstead/burrow_tools.h"
#include "keepstead/game.h"
#include "keepstead/info_window.h"
#include "keepstead/main_view.h"
#include "keepstead/plotinfo.h"
#include "keepstead/squads_screen.h"
#include "keepstead/stocks_panel.h"
#include "keepstead/material_choice.h"
#include "keepstead/stockpile_map.h"
#include "keepstead/stockpile_tools.h"
#include "keepstead/zone_map.h"
#include "keepstead/zone_tools.h"
#include "render/screen.h"
#include "world/world.h"

// The result is the larger of the centred column and left + 40: when the centred anchor lies less
// than 12 columns past left + 28, the last of the left-hand information buttons, it gives way to
// the column where that gap is exactly 12. With left 0 and right 119 the centre gives 59 - 24 =
// 35, only 7 past 28, so 40 is returned; with right 159 it gives 55, which stands.
int32_t toolbar_anchor(int32_t left, int32_t right)
{
    const int32_t anchor = (left + right) / 2 - 24;
    return anchor - (left + 28) < 12 ? left + 40 : anchor;
}

bool toolbar_button_pressed(const main_input_framest &frame, ui_key_set &keys, int32_t x, int32_t key)
{
    // Both ends are inclusive, so buttons four columns apart touch without sharing a column: one
    // at 21 covers 21 to 24 and its neighbour starts at 25.
    if (enabler.mouse_left_click && frame.mouse_col >= x && frame.mouse_col <= x + 3 &&
        frame.mouse_row >= frame.grid_rows - 3 && frame.mouse_row <= frame.grid_rows - 1) {
        enabler.mouse_left_click = false;
        return true;
    }
    // The whole key set is emptied, not just this key, so a second hot key pressed in the same
    // frame is dropped too.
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
    // A tool can span several main modes, so each button holds the range from its opening mode to
    // its last one; this relies on the modes of one tool having neighbouring values. The offsets
    // 21 to 38 fill the gap that the designation toolbar leaves between its buttons at 16 and 42.
    static const buttonst buttons[] = {
        {21, interface_key::D_BUILDING, MAIN_MODE_BUILDING_MENU, MAIN_MODE_MATERIAL_CHOICE},
        {25, interface_key::D_STOCKPILES, MAIN_MODE_STOCKPILES, MAIN_MODE_STOCKPILE_PAINT},
        {29, interface_key::D_CIVZONE, MAIN_MODE_ZONES, MAIN_MODE_ZONE_PAINT},
        {34, interface_key::D_BURROWS, MAIN_MODE_BURROWS, MAIN_MODE_BURROW_PAINT},
        {38, interface_key::D_HAULING, MAIN_MODE_HAULING, MAIN_MODE_HAULING},
    };
    const help_popupst &help = gi.help_popup;
    for (const buttonst &button : buttons) {
        if (!toolbar_button_pressed(frame, keys, anchor + button.offset, button.key)) continue;
        // Closing comes before the tutorial test, so an open tool can be put away even while the
        // tutorial would refuse to open it.
        if (gi.main_mode >= button.first_mode && gi.main_mode <= button.last_mode) {
            cancel_main_mode();
            return MAIN_INPUT_DONE;
        }
        // A tutorial step that refuses the tool still takes the click or key.
        const bool refused = button.first_mode == MAIN_MODE_BUILDING_MENU ? help.blocks_building()
                             : button.first_mode == MAIN_MODE_STOCKPILES  ? help.blocks_stockpiles()
                                                                          : help.blocks_interface();
        if (refused) return MAIN_INPUT_DONE;
        close_all_panels(0);
        // A designation tool ends with the panels: opening a tool closes the other.
        cancel_main_mode();
        // The new mode is set only after the old one has been cancelled; the other way round, the
        // cancelling would end the tool just opened.
        gi.main_mode = button.first_mode;
        if (button.first_mode == MAIN_MODE_BUILDING_MENU) gi.build_menu.open();
        if (button.first_mode != MAIN_MODE_BUILDING_MENU) gi.building_name_entry = 0;
        if (button.first_mode == MAIN_MODE_ZONES) reset_zone_tool();
        if (button.first_mode == MAIN_MODE_HAULING) reset_hauling_routes(gi.hauling_tool);
        // The tutorial pages on building and on stockpiles count the button
        // as done.
        const int32_t step_topic = button.first_mode == MAIN_MODE_BUILDING_MENU ? 7
                                   : button.first_mode == MAIN_MODE_STOCKPILES  ? 5
                                                                                : -1;
        // The flag bit is set once per page, and the redraw here is asked for only when it
        // changes.
        if (gi.help_popup.open && gi.help_popup.topic == step_topic && !(gi.help_popup.flags & 0x1)) {
            gi.help_popup.flags |= 0x1;
            gps.request_redraw(2);
        }
        return MAIN_INPUT_DONE;
    }
    return MAIN_INPUT_GO_ON;
}

// Each panel sees the input only while one of its own modes is open. A panel that does not use the
// input lets it fall through to the end, where the chain goes on.
main_input_result main_mode_panel_link(main_input_framest &frame, ui_key_set &keys)
{
    game_interfacest &gi = game.main_interface;
    if (gi.main_mode == MAIN_MODE_BUILDING_MENU &&
        build_menu_input(keys, frame.mouse_col, frame.mouse_row, frame.left_col, frame.right_col, frame.grid_rows))
        return MAIN_INPUT_DONE;
    if ((gi.main_mode == MAIN_MODE_ZONES || gi.main_mode == MAIN_MODE_ZONE_PAINT) &&
        zone_tools_input(frame.mouse_col, frame.mouse_row, frame.left_col, frame.right_col))
        return MAIN_INPUT_DONE;
    if ((gi.main_mode == MAIN_MODE_BURROWS || gi.main_mode == MAIN_MODE_BURROW_PAINT) &&
        burrow_tools_input(keys, frame.mouse_col, frame.mouse_row, frame.left_col, frame.right_col, frame.grid_rows))
        return MAIN_INPUT_DONE;
    if ((gi.main_mode == MAIN_MODE_STOCKPILES || gi.main_mode == MAIN_MODE_STOCKPILE_PAINT) &&
        stockpile_tools_input(frame.mouse_col, frame.mouse_row, frame.left_col, frame.right_col, frame.grid_rows))
        return MAIN_INPUT_DONE;
    if (gi.main_mode == MAIN_MODE_HAULING) {
        // The hauling tool answers in the chain's own terms, so its result is passed on unchanged.
        const main_input_result used = hauling_tool_input(frame, keys);
        if (used != MAIN_INPUT_GO_ON) return used;
    }
    if (gi.main_mode == MAIN_MODE_MATERIAL_CHOICE) {
        const int32_t used =
            material_choice_input(keys, frame.mouse_col, frame.mouse_row, frame.left_col, frame.right_col,
                                  frame.grid_rows);
        // Zero means the input was not used; 2 asks for the result that also carries a step, and
        // other values mean plainly done.
        if (used) return used == 2 ? MAIN_INPUT_DONE_STEP : MAIN_INPUT_DONE;
    }
    if (gi.main_mode == MAIN_MODE_BUILDING_PLACEMENT &&
        building_placement_options_input(frame.mouse_col, frame.mouse_row, frame.left_col, frame.right_col))
        return MAIN_INPUT_DONE;
    return MAIN_INPUT_GO_ON;
}

main_input_result map_area_link(main_input_framest &frame, ui_key_set &keys)
{
    if (game.main_interface.main_mode == MAIN_MODE_BUILDING_PLACEMENT && building_placement_map_input(keys))
        return MAIN_INPUT_DONE;
    // The mode is read after the placement tool has had its turn, so a mode changed there is the
    // one tested below. Only the placement tool is handed the key set.
    const int32_t mode = game.main_interface.main_mode;
    if ((mode == MAIN_MODE_ZONES || mode == MAIN_MODE_ZONE_PAINT) && zone_map_input(frame.narrow_naming))
        return MAIN_INPUT_DONE;
    if ((mode == MAIN_MODE_BURROWS || mode == MAIN_MODE_BURROW_PAINT) && burrow_map_input()) return MAIN_INPUT_DONE;
    if ((mode == MAIN_MODE_STOCKPILES || mode == MAIN_MODE_STOCKPILE_PAINT) && stockpile_map_input())
        return MAIN_INPUT_DONE;
    if (mode == MAIN_MODE_HAULING && hauling_map_input()) return MAIN_INPUT_DONE;
    return MAIN_INPUT_GO_ON;
}

info_toolbar_hooksst info_toolbar_hooks;

void open_info_window_tab(uint32_t tab)
{
    info_interfacest &window = game.main_interface.info_window;
    // A second press on the button of the tab already shown leaves the window open, unlike the
    // tool buttons, which close their tool.
    if (window.is_open && window.current_tab == tab) return;
    open_info_window(tab);
    gps.request_redraw(2);
}

main_input_result info_toolbar_link(main_input_framest &frame, ui_key_set &keys)
{
    game_interfacest &gi = game.main_interface;
    const int32_t left = frame.left_col, right = frame.right_col;
    struct buttonst {
        int32_t x, key;
    };
    // The order carries meaning: the first eight positions are passed on as the window's tab
    // numbers, position 8 is squads and 9 is the world. The table is built on each call because
    // its columns follow the frame's edges.
    const buttonst buttons[] = {
        {left, interface_key::D_UNITLIST},      {left + 4, interface_key::D_JOBLIST},
        {left + 8, interface_key::D_LOCATIONS}, {left + 12, interface_key::D_LABOR},
        {left + 16, interface_key::D_ORDERS},   {left + 20, interface_key::D_NOBLES},
        {left + 24, interface_key::D_ARTLIST},  {left + 28, interface_key::D_JUSTICE},
        {right - 7, interface_key::D_SQUADS},   {right - 3, interface_key::D_WORLD},
    };
    // Every button is tested (and consumes its click or key) before the
    // first pressed one acts.
    int32_t pressed = -1;
    // The press test stands left of the && so that it runs even after a button has been found.
    // With a click on the first button and the hot key of the third in one frame, both are used up
    // and the first one wins.
    for (int32_t i = 0; i < 10; ++i)
        if (toolbar_button_pressed(frame, keys, buttons[i].x, buttons[i].key) && pressed == -1) pressed = i;
    if (pressed == -1) return MAIN_INPUT_GO_ON;
    if (gi.help_popup.blocks_interface()) return MAIN_INPUT_DONE;
    // Squads toggles its screen, while the world button only opens; without a hook its press is
    // used up and nothing happens.
    if (pressed < 8) {
        open_info_window_tab(uint32_t(pressed));
    } else if (pressed == 8) {
        if (gi.squads_panel.open) close_squads_screen(gi);
        else open_squads_screen(gi, world.squads, plotinfo.group_id);
        gps.request_redraw(2);
    } else if (info_toolbar_hooks.open_world_screen) {
        info_toolbar_hooks.open_world_screen();
        gps.request_redraw(2);
    }
    return MAIN_INPUT_DONE;
}

// The higher numbers belong to earlier groups in pairs, such as 23 and 24 to the dig group, so a
// group is not one unbroken range. Tool -1, meaning none, is in no group, so with no tool active a
// button always opens. A new tool must be added here, or its button will not close it.
bool designation_tool_in_group(int32_t tool, int32_t first)
{
    switch (first) {
    case 0: return (tool >= 0 && tool <= 6) || tool == 23 || tool == 24;
    case 7: return tool == 7 || tool == 25 || tool == 26;
    case 8: return tool == 8 || tool == 27 || tool == 28;
    case 9: return (tool >= 9 && tool <= 12) || tool == 29 || tool == 30;
    case 14: return tool >= 14 && tool <= 21;
    case 31: return tool >= 31 && tool <= 34;
    case 35: return tool == 35;
    default: return false;
    }
}

main_input_result designation_toolbar_link(main_input_framest &frame, ui_key_set &keys)
{
    game_interfacest &gi = game.main_interface;
    const int32_t anchor = toolbar_anchor(frame.left_col, frame.right_col);
    struct buttonst {
        int32_t offset, key, first;
    };
    // The last number serves twice: it names the group for designation_tool_in_group and is the
    // tool the button opens.
    static const buttonst buttons[] = {
        {0, interface_key::D_DESIGNATE_DIG, 0},     {4, interface_key::D_DESIGNATE_CHOP, 7},
        {8, interface_key::D_DESIGNATE_GATHER, 8},  {12, interface_key::D_DESIGNATE_SMOOTH, 9},
        {47, interface_key::D_DESIGNATE_ITEMS, 14}, {42, interface_key::D_DESIGNATE_TRAFFIC, 31},
        {16, interface_key::D_DESIGNATE_ERASE, 35},
    };
    for (const buttonst &button : buttons) {
        if (!toolbar_button_pressed(frame, keys, anchor + button.offset, button.key)) continue;
        help_popupst &help = gi.help_popup;
        const bool refused = button.first == 0   ? help.blocks_dig_tool()
                             : button.first == 7 ? help.blocks_chop_tool()
                                                 : help.blocks_interface();
        // Here the refusal is tested before the toggle, so a refused press leaves the current tool
        // as it was, open or not.
        if (refused) return MAIN_INPUT_DONE;
        if (designation_tool_in_group(gi.designation_tool, button.first)) {
            gi.designation_tool = -1;
        } else {
            close_all_panels(0);
            cancel_main_mode();
            gi.designation_tool = button.first;
            // The tutorial's stairway step starts digging with the up/down
            // stairway; its chopping step counts the button as done.
            if (button.first == 0 && help.open && help.topic == 4 && !(help.flags & 0x10)) {
                // Tool 3 is in group 0 as well, so a second press on the dig button still closes
                // it.
                gi.designation_tool = 3;
                if (!(help.flags & 0x1)) help.flags |= 0x1;
            }
            if (button.first == 7 && help.open && help.topic == 6 && !(help.flags & 0x1)) help.flags |= 0x1;
            // The traffic cost boxes start closed.
            if (button.first == 31)
                for (uint8_t &editing : gi.traffic_cost_editing) editing = 0;
        }
        // The map point goes back to its default on opening and on closing, so a place picked with
        // one tool is not carried into the next.
        point = map_cursorst{};
        gps.request_redraw(2);
        return MAIN_INPUT_DONE;
    }
    return MAIN_INPUT_GO_ON;
}

main_input_result stocks_button_link(main_input_framest &frame, ui_key_set &keys)
{
    game_interfacest &gi = game.main_interface;
    // The button covers eight columns, left + 65 to left + 72, and slides left by whatever the
    // strip lacks of 80 columns. With left 0 and right 119 the strip is 119 - 37 - 16 = 66, so the
    // button moves 14 columns to 51 through 58.
    int32_t s0 = frame.left_col + 16 + 49, s1 = frame.left_col + 16 + 56;
    const int32_t strip = frame.right_col - 37 - (frame.left_col + 16);
    if (strip < 80) {
        s0 -= 80 - strip;
        s1 -= 80 - strip;
    }
    const bool clicked = enabler.mouse_left_click && frame.mouse_col >= s0 && frame.mouse_col <= s1 &&
                         frame.mouse_row >= 0 && frame.mouse_row <= 2;
    // The click is taken before the tutorial is asked, so a refused click goes no further either.
    if (clicked) enabler.mouse_left_click = false;
    if (!clicked && !(keys.count(interface_key::D_STOCKS) && !frame.tool_keys_active)) return MAIN_INPUT_GO_ON;
    if (gi.help_popup.blocks_interface()) return MAIN_INPUT_DONE;
    if (gi.stocks_panel.open) {
        gi.stocks_panel.open = 0;
    } else {
        close_all_panels(0);
        open_stocks_panel(gi.stocks_panel);
    }
    gps.request_redraw(2);
    return MAIN_INPUT_DONE;
}
