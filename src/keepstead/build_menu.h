#pragma once
// The building menu of the keepstead screen: a row of button panels along the
// bottom of the interface, the first holding the building categories, each
// chosen category opening a panel of its entries to the right, the last panel
// the one being chosen in. Offers the records, the panel contents, the shared
// layout (the input and the drawing lay it out alike), the hot keys and clicks
// that choose entries, and the start of placing the chosen kind.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/abstract_interface.h"

// One button of a panel: a category button (category 1 to 11) or a building
// button (category -1 and the kind it places). Both -1 makes a button that
// swallows the click and does nothing.
struct build_menu_buttonst {
    int32_t category = -1;
    int32_t building_type = -1;
    int32_t building_subtype = -1;
    int32_t custom_type = -1;
    int32_t texture = 0;  // picture, 0 none
    std::string label;
    int32_t label_length = 0;
    int32_t hotkey = 0;  // interface key, 0 none
};

// Layout modes of a panel.
enum : int32_t {
    BUILD_MENU_PANEL_FULL = 0,
    BUILD_MENU_PANEL_COLLAPSED = 1,  // one 5-column strip per column of buttons
    BUILD_MENU_PANEL_HIDDEN = 2,
};

struct build_menu_panelst {
    int32_t category = 0;  // 0 the top level
    std::vector<build_menu_buttonst *> buttons;  // owned
    // The area of the last layout; -1 until the first, so that it always
    // reports a change.
    int32_t area_left = -1, area_right = -1, area_top = -1, area_bottom = -1;
    int32_t mode = BUILD_MENU_PANEL_FULL;
    int32_t columns = 0;
    int32_t rows_used = 0;
    int32_t column_width = 0;
    build_menu_buttonst *chosen = nullptr;  // the button whose sub-panel is open

    build_menu_panelst() = default;
    ~build_menu_panelst();
    build_menu_panelst(const build_menu_panelst &) = delete;
    build_menu_panelst &operator=(const build_menu_panelst &) = delete;

    // False when the area is the stored one; otherwise stores it, lays the
    // panel out alone in it and answers true.
    bool set_area(int32_t left, int32_t right, int32_t top, int32_t bottom);
};

// The menu's state on the interface object.
struct build_menust {
    std::vector<build_menu_panelst *> panels;  // owned; the last is the current one
    int32_t rows = 1;           // buttons per column, shared by every panel
    int32_t width = 0;          // the laid-out menu's width in columns
    uint8_t relayout = 1;       // the next layout recomputes the shared figures
    // The kind last chosen, kept for placing the same kind again.
    int32_t chosen_type = -1;
    int32_t chosen_subtype = -1;
    int32_t chosen_custom = -1;

    build_menust() = default;
    ~build_menust();
    build_menust(const build_menust &) = delete;
    build_menust &operator=(const build_menust &) = delete;

    // Frees every panel and asks for a new layout; the chosen kind stays.
    void reset();
    // Pushes a new panel of the category, filled, and asks for a new layout.
    build_menu_panelst *push_panel(int32_t category);
    // Opens the menu afresh on its top panel.
    void open();
};

// Fills an empty panel with the buttons of its category.
void build_menu_fill_panel(build_menu_panelst &panel);

// The menu laid out on a grid of `grid_rows` rows with the interface between
// columns `left` and `right`: the first column of the menu, the row of the
// top buttons, and the rows the panels are sized for (y0 to y1).
struct build_menu_placest {
    int32_t x = 0;
    int32_t top = 0;
    int32_t y0 = 0, y1 = 0;
    bool changed = false;  // some panel's area changed
};
// Lays every panel out (a change of area, or the relayout flag, recomputes
// the shared rows, the columns and the width, collapsing and then hiding
// panels from the first on until the menu fits; the last stays whole).
build_menu_placest layout_build_menu(build_menust &menu, int32_t left, int32_t right, int32_t grid_rows);

// The panel and button of the menu under grid cell (column, row) of a laid
// out menu; false over a hidden panel, a divider or an empty slot.
bool build_menu_button_at(const build_menust &menu, const build_menu_placest &place, int32_t column, int32_t row,
                          int32_t &panel_index, int32_t &button_index);
// The columns of each shown panel, for drawing: calls `slot` for every slot
// (panel index, button index or -1, left column, right column, top row).
template <class SlotFn>
void for_each_build_menu_slot(const build_menust &menu, const build_menu_placest &place, SlotFn slot);

// Chooses a button of panel `panel_index`: opens its category (dropping every
// later panel first), or starts placing its kind; a button with neither does
// nothing.
void choose_build_menu_button(build_menust &menu, size_t panel_index, build_menu_buttonst &button);
// Stores the button's kind as the chosen one and, for a building type 0 to
// 54, starts placing it (main mode 1).
void start_building_placement(build_menust &menu, const build_menu_buttonst &button);

// The menu's input in main mode 0: the current panel's hot keys, then a left
// click on a button. True when it chose (the input is then consumed).
bool build_menu_input(ui_key_set &keys, int32_t mouse_col, int32_t mouse_row, int32_t left, int32_t right,
                      int32_t grid_rows);

template <class SlotFn>
void for_each_build_menu_slot(const build_menust &menu, const build_menu_placest &place, SlotFn slot)
{
    int32_t x = place.x;
    const size_t count = menu.panels.size();
    for (size_t p = 0; p < count; ++p) {
        const build_menu_panelst &panel = *menu.panels[p];
        if (panel.mode == BUILD_MENU_PANEL_HIDDEN) continue;
        const bool collapsed = panel.mode == BUILD_MENU_PANEL_COLLAPSED;
        const int32_t width = collapsed ? 5 : panel.column_width;
        for (int32_t c = 0; c < panel.columns; ++c)
            for (int32_t r = 0; r < menu.rows; ++r) {
                const int32_t index = c * menu.rows + r;
                const int32_t button = index < int32_t(panel.buttons.size()) ? index : -1;
                slot(p, button, x + c * width, x + (c + 1) * width - 1, place.top + 3 * r);
            }
        x += panel.columns * width;
        if (p + 1 < count) x += 1;
    }
}

// The button help entry of a menu button (-1 none): categories 1 to 11 have
// their own, built-in kinds one by type and subtype, custom kinds the entry
// that reads their definition.
int32_t build_menu_button_help(const build_menu_buttonst &button);
// Draws the menu of main mode 0 and registers the help of the button under
// the mouse (column, row; -1 off the grid).
void draw_build_menu(build_menust &menu, int32_t left, int32_t right, int32_t mouse_col, int32_t mouse_row);
