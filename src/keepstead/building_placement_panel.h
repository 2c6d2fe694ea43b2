#pragma once
// The panels of main mode 1 while a building is positioned: the prompt box at
// the upper left (what a click does, how the materials will be chosen,
// whether to keep placing, why the building cannot stand under the mouse)
// and, for kinds with settings, the settings panel at the right. Offers their
// drawing and the input of their buttons.

#include <cstdint>
#include <string>
#include <vector>

// Whether the kind has a settings panel, and its rectangle.
bool placement_settings_panel(int32_t area_right, int32_t &x1, int32_t &x2, int32_t &y1, int32_t &y2);

// The prompt box's layout: whether "Use last material" is offered and the
// rows of the keep-building toggle and of the first reason line.
struct placement_prompt_layoutst {
    bool last_material = false;
    bool stair_warning = false;
    int32_t toggle_top = 14;
    int32_t reasons_top = 18;
    int32_t bottom = 18;
};
placement_prompt_layoutst placement_prompt_layout();

// The prompt's first line: the lead text and the building's name.
void placement_prompt_texts(const char *&lead, std::string &name);

// A settings button of the kind: its first cell (offsets from the panel's
// left column X and from row 0) and whether its value is the current one.
struct settings_buttonst {
    int32_t dx, row;
    bool lit;
};
std::vector<settings_buttonst> orientation_buttons();
// The explaining lines of the kind's settings panel.
std::vector<std::string> orientation_texts();
// The pressure plate's minecart weight label: "Any" for 2000, else the
// number and the weight sign.
std::string plate_cart_weight_text(int32_t weight);
// Whether the pressure plate's creature list shows a scroll bar, and its
// first shown row.
bool plate_list_scrolls(int32_t rows);
int32_t plate_list_first_row(int32_t scroll, int32_t rows);

// Draws the panels of main mode 1 for the mouse over the map tile (x, y) on
// the level shown, or without the prompt when `over_map` is false.
void draw_building_placement(int32_t area_left, int32_t area_right, bool over_map, int32_t x, int32_t y);

// The prompt box's buttons and the settings panel's: true when the frame's
// handling ends (a button pressed, or the pointer over the settings panel).
bool building_placement_options_input(int32_t mouse_col, int32_t mouse_row, int32_t left, int32_t right);
