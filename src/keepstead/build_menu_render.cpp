// Drawing the building menu: its panels side by side over the bottom of the
// interface, the current one bright, earlier ones dark with their chosen
// button lit, a divider between panels.
#include <algorithm>

#include "keepstead/build_menu.h"
#include "keepstead/button_help.h"
#include "keepstead/game.h"
#include "objects/building_kinds.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "ui/nineslice.h"

namespace {

// Help entries of built-in kinds with one entry whatever the subtype; 0 none.
int32_t help_of_type(int32_t type)
{
    // Indexed directly by building type: type 0 gives 436, type 6 gives 399. The 55 entries run in
    // type order, so a new type needs its entry at the matching position, and the range test below
    // keeps -1 and other outside values from reading past the table.
    static const int32_t entries[BUILDING_TYPE_COUNT] = {
        436, 435, 437, 440, 432, 0,   399, 0,   448, 468, 438, 487, 488, 0,   439, 442, 457, 458, 467,
        450, 452, 451, 0,   0,   478, 459, 486, 476, 477, 0,   0,   485, 0,   469, 0,   449, 453, 454,
        455, 456, 472, 473, 474, 470, 471, 443, 441, 0,   433, 434, 475, 447, 444, 445, 446};
    return type >= 0 && type < BUILDING_TYPE_COUNT ? entries[type] : 0;
}

// Kinds whose help differs by subtype are looked up here; every other type falls through to the
// table by type. That table marks a missing entry with 0, which the default branch turns into the
// -1 callers test for.
int32_t help_of_subtype(int32_t type, int32_t subtype)
{
    static const int32_t furnaces[] = {430, 429, 424, 425, 428, 426, 427};
    static const int32_t workshops[] = {402, 420, 409, 403, 404, 407, 405, 401, 406, 408, 416, 411,
                                        417, 413, 418, 415, 412, 421, 422, 419, 400, 414, 423};
    static const int32_t siege_engines[] = {490, 489, 491};
    static const int32_t traps[] = {480, 481, 484, 482, 483, 479};
    // A subtype below 0 or past the end of its table gives -1, so the tables may differ in length.
    auto pick = [subtype](const auto &table) {
        return subtype >= 0 && subtype < int32_t(std::size(table)) ? table[subtype] : -1;
    };
    switch (type) {
    case BUILDING_TYPE_FURNACE: return pick(furnaces);
    case BUILDING_TYPE_WORKSHOP: return pick(workshops);
    case BUILDING_TYPE_SIEGEENGINE: return pick(siege_engines);
    case BUILDING_TYPE_TRAP: return pick(traps);
    case BUILDING_TYPE_CONSTRUCTION:
        // The subtypes with help are sparse, up to 37, so they are listed one by one; 3 and 4, for
        // example, have none.
        switch (subtype) {
        case 0: return 465;
        case 1: return 460;
        case 2: return 462;
        case 5: return 464;
        case 6: return 463;
        case 21: return 466;
        case 37: return 461;
        default: return -1;
        }
    default: {
        const int32_t entry = help_of_type(type);
        return entry != 0 ? entry : -1;
    }
    }
}

} // namespace

int32_t build_menu_button_help(const build_menu_buttonst &button)
{
    // A category decides alone, before any kind is looked at. Category 1 gives 388 and 11 gives
    // 398.
    if (button.category != -1) return button.category >= 1 && button.category <= 11 ? 387 + button.category : -1;
    if (button.custom_type != -1) return BUTTON_HELP_CUSTOM_BUILDING;
    return help_of_subtype(button.building_type, button.building_subtype);
}

void draw_build_menu(build_menust &menu, int32_t left, int32_t right, int32_t mouse_col, int32_t mouse_row)
{
    // Besides having nothing to draw, an empty list would make the unsigned size() - 1 below wrap
    // round.
    if (menu.panels.empty()) return;
    // The layout must come first: it settles the modes, column counts and widths that both the
    // slot walk and the divider loop read.
    const build_menu_placest place = layout_build_menu(menu, left, right, gps.rows);
    game_interfacest &gi = game.main_interface;
    const size_t last = menu.panels.size() - 1;
    for_each_build_menu_slot(menu, place, [&](size_t p, int32_t index, int32_t x1, int32_t x2, int32_t y1) {
        const build_menu_panelst &panel = *menu.panels[p];
        const build_menu_buttonst *button = index >= 0 ? panel.buttons[size_t(index)] : nullptr;
        // A slot is three rows high, so one with its top at row 10 answers to rows 10 to 12.
        if (button && mouse_col >= x1 && mouse_col <= x2 && mouse_row >= y1 && mouse_row <= y1 + 2) {
            const int32_t entry = build_menu_button_help(*button);
            if (entry != -1) gi.hover_help_index = entry;
            if (entry == BUTTON_HELP_CUSTOM_BUILDING) {
                // All custom kinds share one help entry, so the kind itself is handed over beside
                // it.
                gi.hover_help_subject[0] = button->building_type;
                gi.hover_help_subject[1] = button->building_subtype;
                gi.hover_help_subject[2] = button->custom_type;
            }
            gi.hover_help_hotkey = button->hotkey;
            gi.hover_help_pos[0] = x1;
            // The help follows the button's left column but the menu's top row, so it stays at one
            // height for all buttons of a column.
            gi.hover_help_pos[1] = place.y0 - 2;
            gi.hover_help_in_corner = 0;
        }
        const bool current = p == last;
        const bool chosen = button && panel.chosen == button;
        const int32_t box = current ? TS_BUTTON_PICTURE_BOX : chosen ? TS_BUTTON_PICTURE_BOX_LIGHT : TS_BUTTON_PICTURE_BOX_DARK;
        const int32_t bar = current ? TS_BUTTON_RECTANGLE : chosen ? TS_BUTTON_RECTANGLE_LIGHT : TS_BUTTON_RECTANGLE_DARK;
        // Slots past the last button get the plain bar, which fills a short column to full height.
        // The return leaves only this slot's callback.
        if (!button) {
            draw_nineslice_horizontal(interface_graphic(bar), y1, x1, y1 + 2, x2, 0);
            return;
        }
        draw_picture_slot_frame(box, bar, x1, y1, x2);
        if (button->texture != 0) {
            gps.set_cursor(y1, x1);
            gps.fill_layered_rect(button->texture, 2, 2, 5, 3, false);
        }
        // A collapsed slot is just the five columns of its picture; the label starts right after
        // them and has no room there.
        if (panel.mode == BUILD_MENU_PANEL_FULL) {
            gps.set_color(button->category != -1 ? 3 : 7, 0, current || chosen);
            gps.set_cursor(y1 + 1, x1 + 5);
            gps.print_string(button->label);
        }
    });
    // Dividers after every shown panel but the last.
    int32_t x = place.x;
    const int32_t *divider = interface_graphic(TS_BUTTON_RECTANGLE_DIVIDER);
    for (size_t p = 0; p < menu.panels.size(); ++p) {
        const build_menu_panelst &panel = *menu.panels[p];
        if (panel.mode == BUILD_MENU_PANEL_HIDDEN) continue;
        // This repeats the slot walk's arithmetic and must stay in step with it. A collapsed panel
        // of two columns starting at 10 covers 10 to 19, its divider stands at 20 and the next
        // shown panel starts at 21.
        x += panel.columns * (panel.mode == BUILD_MENU_PANEL_COLLAPSED ? 5 : panel.column_width);
        if (p == last) break;
        const int32_t column[9] = {divider[0], divider[1], divider[2], divider[0], divider[1],
                                   divider[2], divider[0], divider[1], divider[2]};
        draw_nineslice_horizontal(column, place.top, x, place.y1, x, 0);
        x += 1;
    }
}
