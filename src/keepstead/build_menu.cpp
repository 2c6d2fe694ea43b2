/*
 * Runs the build menu as a row of panels, each opened from a category button in an earlier one.
 * open() starts with the panel of category 0; choosing a category drops the panels after the one
 * clicked and pushes a new one, while choosing a building records it in the menu and hands it to
 * placement. The menu owns its panels and each panel its buttons, so dropping a panel ends the
 * life of its buttons too. Row count, width and panel modes are kept between calls and worked out
 * again when an area changes or relayout is set. Hit testing needs the places from
 * layout_build_menu, which build_menu_input calls first.
 */
#include "keepstead/build_menu.h"

#include <algorithm>

#include "core/enabler.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "objects/building_kinds.h"
#include "objects/building_names.h"
#include "objects/building_placement.h"
#include "render/screen.h"

namespace {

// Upper limit for a column, which is otherwise the longest label plus 6: a longest label of 20
// gives 26, and from 29 on the width stays at 35.
constexpr int32_t MAX_COLUMN_WIDTH = 35;

// A category button's label and hot key.
struct category_rowst {
    // Selects the panel the button opens, matching a case in build_menu_fill_panel. It must not be
    // -1, which choose_build_menu_button reads as "not a category".
    int32_t category;
    const char *label;
    int32_t hotkey;
};

// A building button: the kind and its hot key; the label is the kind's name.
struct building_rowst {
    int32_t type;
    // Passed on unchanged to the naming and placement calls; -1 in the rows whose kind is not
    // split into subtypes here.
    int32_t subtype;
    int32_t hotkey;
};

using namespace interface_key;

// The rows appear as buttons in table order. Numbers 2 to 4 are absent because those panels are
// reached through the workshops panel.
const category_rowst top_categories[] = {
    {1, "Workshops", HOTKEY_BUILDING_WORKSHOP},        {5, "Furniture", HOTKEY_BUILDING_FURNITURE},
    {6, "Doors/hatches", HOTKEY_BUILDING_PORTALS},     {7, "Constructions", HOTKEY_BUILDING_CONSTRUCTION},
    {8, "Machines/fluids", HOTKEY_BUILDING_MACHINE},   {9, "Cages/restraints", HOTKEY_BUILDING_CAGES_CHAINS},
    {10, "Traps", HOTKEY_BUILDING_TRAP},               {11, "Military", HOTKEY_BUILDING_MILITARY},
};

const category_rowst workshop_categories[] = {
    {2, "Furnaces", HOTKEY_BUILDING_FURNACE},
    {3, "Clothing/leather", HOTKEY_BUILDING_WORKSHOPS_CLOTHING_LEATHER},
    {4, "Farming", HOTKEY_BUILDING_FARMING},
};

// The order here is the order of the buttons, not of the subtype numbers, so rows can be moved
// freely but each subtype must stay with its hot key.
const building_rowst workshops[] = {
    {BUILDING_TYPE_WORKSHOP, 0, HOTKEY_BUILDING_WORKSHOP_CARPENTER},
    {BUILDING_TYPE_WORKSHOP, 2, HOTKEY_BUILDING_WORKSHOP_MASON},
    {BUILDING_TYPE_WORKSHOP, 3, HOTKEY_BUILDING_WORKSHOP_CRAFTSMAN},
    {BUILDING_TYPE_WORKSHOP, 4, HOTKEY_BUILDING_WORKSHOP_JEWELER},
    {BUILDING_TYPE_WORKSHOP, 5, HOTKEY_BUILDING_WORKSHOP_METALSMITH},
    {BUILDING_TYPE_WORKSHOP, 6, HOTKEY_BUILDING_WORKSHOP_LAVAMILL},
    {BUILDING_TYPE_WORKSHOP, 7, HOTKEY_BUILDING_WORKSHOP_BOWYER},
    {BUILDING_TYPE_WORKSHOP, 8, HOTKEY_BUILDING_WORKSHOP_MECHANIC},
    {BUILDING_TYPE_WORKSHOP, 9, HOTKEY_BUILDING_WORKSHOP_SIEGE},
    {BUILDING_TYPE_WORKSHOP, 20, HOTKEY_BUILDING_WORKSHOP_ASHERY},
};

const building_rowst furnaces[] = {
    {BUILDING_TYPE_FURNACE, 0, HOTKEY_BUILDING_FURNACE_WOOD},
    {BUILDING_TYPE_FURNACE, 1, HOTKEY_BUILDING_FURNACE_SMELTER},
    {BUILDING_TYPE_FURNACE, 2, HOTKEY_BUILDING_FURNACE_GLASS},
    {BUILDING_TYPE_FURNACE, 3, HOTKEY_BUILDING_FURNACE_KILN},
    {BUILDING_TYPE_FURNACE, 4, HOTKEY_BUILDING_FURNACE_SMELTER_LAVA},
    {BUILDING_TYPE_FURNACE, 5, HOTKEY_BUILDING_FURNACE_GLASS_LAVA},
    {BUILDING_TYPE_FURNACE, 6, HOTKEY_BUILDING_FURNACE_KILN_LAVA},
};

const building_rowst clothing_leather[] = {
    {BUILDING_TYPE_WORKSHOP, 11, HOTKEY_BUILDING_WORKSHOP_LEATHER},
    {BUILDING_TYPE_WORKSHOP, 12, HOTKEY_BUILDING_WORKSHOP_TANNER},
    {BUILDING_TYPE_WORKSHOP, 13, HOTKEY_BUILDING_WORKSHOP_CLOTHES},
    {BUILDING_TYPE_WORKSHOP, 16, HOTKEY_BUILDING_WORKSHOP_LOOM},
    {BUILDING_TYPE_WORKSHOP, 21, HOTKEY_BUILDING_WORKSHOP_DYER},
};

const building_rowst farming[] = {
    {BUILDING_TYPE_FARMPLOT, -1, HOTKEY_BUILDING_FARMPLOT},
    {BUILDING_TYPE_WORKSHOP, 1, HOTKEY_BUILDING_WORKSHOP_FARMER},
    {BUILDING_TYPE_WORKSHOP, 10, HOTKEY_BUILDING_WORKSHOP_BUTCHER},
    {BUILDING_TYPE_WORKSHOP, 14, HOTKEY_BUILDING_WORKSHOP_FISHERY},
    {BUILDING_TYPE_WORKSHOP, 15, HOTKEY_BUILDING_WORKSHOP_STILL},
    {BUILDING_TYPE_WORKSHOP, 17, HOTKEY_BUILDING_WORKSHOP_QUERN},
    {BUILDING_TYPE_WORKSHOP, 22, HOTKEY_BUILDING_WORKSHOP_MILLSTONE},
    {BUILDING_TYPE_WORKSHOP, 19, HOTKEY_BUILDING_WORKSHOP_KITCHEN},
    {BUILDING_TYPE_WORKSHOP, 18, HOTKEY_BUILDING_KENNEL},
    {BUILDING_TYPE_NEST_BOX, -1, HOTKEY_BUILDING_NEST_BOX},
    {BUILDING_TYPE_HIVE, -1, HOTKEY_BUILDING_HIVE},
};

const building_rowst furniture[] = {
    {BUILDING_TYPE_BED, -1, HOTKEY_BUILDING_BED},
    {BUILDING_TYPE_CHAIR, -1, HOTKEY_BUILDING_CHAIR},
    {BUILDING_TYPE_TABLE, -1, HOTKEY_BUILDING_TABLE},
    {BUILDING_TYPE_BOX, -1, HOTKEY_BUILDING_BOX},
    {BUILDING_TYPE_CABINET, -1, HOTKEY_BUILDING_CABINET},
    {BUILDING_TYPE_COFFIN, -1, HOTKEY_BUILDING_COFFIN},
    {BUILDING_TYPE_STATUE, -1, HOTKEY_BUILDING_STATUE},
    {BUILDING_TYPE_SLAB, -1, HOTKEY_BUILDING_SLAB},
    {BUILDING_TYPE_TRACTION_BENCH, -1, HOTKEY_BUILDING_TRACTION_BENCH},
    {BUILDING_TYPE_BOOKCASE, -1, HOTKEY_BUILDING_BOOKCASE},
    {BUILDING_TYPE_DISPLAY_FURNITURE, -1, HOTKEY_BUILDING_DISPLAY_FURNITURE},
    {BUILDING_TYPE_OFFERING_PLACE, -1, HOTKEY_BUILDING_OFFERING_PLACE},
    {BUILDING_TYPE_INSTRUMENT, -1, HOTKEY_BUILDING_INSTRUMENT},
};

const building_rowst portals[] = {
    {BUILDING_TYPE_DOOR, -1, HOTKEY_BUILDING_DOOR},
    {BUILDING_TYPE_HATCH, -1, HOTKEY_BUILDING_HATCH},
};

// Mixes subtypes of the construction kind with building kinds of their own. The track stop is a
// trap by kind (subtype 5) but is offered here and not in the traps table.
const building_rowst constructions[] = {
    {BUILDING_TYPE_CONSTRUCTION, 1, HOTKEY_BUILDING_CONSTRUCTION_WALL},
    {BUILDING_TYPE_CONSTRUCTION, 2, HOTKEY_BUILDING_CONSTRUCTION_FLOOR},
    {BUILDING_TYPE_CONSTRUCTION, 6, HOTKEY_BUILDING_CONSTRUCTION_RAMP},
    {BUILDING_TYPE_CONSTRUCTION, 5, HOTKEY_BUILDING_CONSTRUCTION_STAIR_UPDOWN},
    {BUILDING_TYPE_CONSTRUCTION, 0, HOTKEY_BUILDING_CONSTRUCTION_FORTIFICATION},
    {BUILDING_TYPE_BRIDGE, -1, HOTKEY_BUILDING_BRIDGE},
    {BUILDING_TYPE_ROAD_DIRT, -1, HOTKEY_BUILDING_ROAD_DIRT},
    {BUILDING_TYPE_ROAD_PAVED, -1, HOTKEY_BUILDING_ROAD_PAVED},
    {BUILDING_TYPE_GRATE_WALL, -1, HOTKEY_BUILDING_GRATE_WALL},
    {BUILDING_TYPE_GRATE_FLOOR, -1, HOTKEY_BUILDING_GRATE_FLOOR},
    {BUILDING_TYPE_BARS_VERTICAL, -1, HOTKEY_BUILDING_BARS_VERTICAL},
    {BUILDING_TYPE_BARS_FLOOR, -1, HOTKEY_BUILDING_BARS_FLOOR},
    {BUILDING_TYPE_WINDOW_GLASS, -1, HOTKEY_BUILDING_WINDOW_GLASS},
    {BUILDING_TYPE_WINDOW_GEM, -1, HOTKEY_BUILDING_WINDOW_GEM},
    {BUILDING_TYPE_SUPPORT, -1, HOTKEY_BUILDING_SUPPORT},
    {BUILDING_TYPE_CONSTRUCTION, 21, HOTKEY_BUILDING_CONSTRUCTION_TRACK},
    {BUILDING_TYPE_TRAP, 5, HOTKEY_BUILDING_CONSTRUCTION_TRACK_STOP},
};

const building_rowst machines[] = {
    {BUILDING_TYPE_SCREW_PUMP, -1, HOTKEY_BUILDING_MACHINE_SCREW_PUMP},
    {BUILDING_TYPE_WATER_WHEEL, -1, HOTKEY_BUILDING_MACHINE_WATER_WHEEL},
    {BUILDING_TYPE_WINDMILL, -1, HOTKEY_BUILDING_MACHINE_WINDMILL},
    {BUILDING_TYPE_GEAR_ASSEMBLY, -1, HOTKEY_BUILDING_MACHINE_GEAR_ASSEMBLY},
    {BUILDING_TYPE_AXLE_HORIZONTAL, -1, HOTKEY_BUILDING_MACHINE_AXLE_HORIZONTAL},
    {BUILDING_TYPE_AXLE_VERTICAL, -1, HOTKEY_BUILDING_MACHINE_AXLE_VERTICAL},
    {BUILDING_TYPE_ROLLERS, -1, HOTKEY_BUILDING_MACHINE_ROLLERS},
    {BUILDING_TYPE_WELL, -1, HOTKEY_BUILDING_WELL},
    {BUILDING_TYPE_FLOODGATE, -1, HOTKEY_BUILDING_FLOODGATE},
};

const building_rowst restraints[] = {
    {BUILDING_TYPE_CHAIN, -1, HOTKEY_BUILDING_CHAIN},
    {BUILDING_TYPE_CAGE, -1, HOTKEY_BUILDING_CAGE},
    {BUILDING_TYPE_ANIMALTRAP, -1, HOTKEY_BUILDING_ANIMALTRAP},
};

const building_rowst traps[] = {
    {BUILDING_TYPE_TRAP, 0, HOTKEY_BUILDING_TRAP_STONE},
    {BUILDING_TYPE_TRAP, 2, HOTKEY_BUILDING_TRAP_WEAPON},
    {BUILDING_TYPE_TRAP, 3, HOTKEY_BUILDING_TRAP_LEVER},
    {BUILDING_TYPE_TRAP, 1, HOTKEY_BUILDING_TRAP_TRIGGER},
    {BUILDING_TYPE_TRAP, 4, HOTKEY_BUILDING_TRAP_SPIKE},
};

const building_rowst military[] = {
    {BUILDING_TYPE_WEAPONRACK, -1, HOTKEY_BUILDING_WEAPONRACK},
    {BUILDING_TYPE_ARMORSTAND, -1, HOTKEY_BUILDING_ARMORSTAND},
    {BUILDING_TYPE_ARCHERYTARGET, -1, HOTKEY_BUILDING_ARCHERYTARGET},
    {BUILDING_TYPE_SIEGEENGINE, 1, HOTKEY_BUILDING_SIEGEENGINE_BALLISTA},
    {BUILDING_TYPE_SIEGEENGINE, 0, HOTKEY_BUILDING_SIEGEENGINE_CATAPULT},
};

// Hands the button over to the panel, which deletes it. The label must be final by now: its length
// is taken once, here, and set_area sizes the columns from that number.
void add_button(build_menu_panelst &panel, build_menu_buttonst *button)
{
    button->label_length = int32_t(button->label.size());
    panel.buttons.push_back(button);
}

void add_categories(build_menu_panelst &panel, const category_rowst *rows, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        auto *button = new build_menu_buttonst;
        button->category = rows[i].category;
        button->label = rows[i].label;
        button->hotkey = rows[i].hotkey;
        add_button(panel, button);
    }
}

// Buttons made here keep the category a new button starts with. choose_build_menu_button treats a
// button as a building only when that is -1, so the default matters.
void add_buildings(build_menu_panelst &panel, const building_rowst *rows, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        auto *button = new build_menu_buttonst;
        button->building_type = rows[i].type;
        button->building_subtype = rows[i].subtype;
        button->hotkey = rows[i].hotkey;
        // The name has to be written before add_button measures it.
        get_building_type_name(button->label, int16_t(rows[i].type), int16_t(rows[i].subtype), -1, -1);
        add_button(panel, button);
    }
}

// Takes the row count from the array type, so a table can grow or shrink without a count to keep
// in step. It works on real arrays only, not on pointers to rows.
template <size_t N>
void add_categories(build_menu_panelst &panel, const category_rowst (&rows)[N])
{
    add_categories(panel, rows, N);
}

template <size_t N>
void add_buildings(build_menu_panelst &panel, const building_rowst (&rows)[N])
{
    add_buildings(panel, rows, N);
}

// Division rounded up, for a >= 0: 17 buttons in rows of 5 give (17 + 4) / 5 = 4 columns. A
// divisor of zero or less gives 0 instead of a division fault.
int32_t ceil_div(int32_t a, int32_t b) { return b > 0 ? (a + b - 1) / b : 0; }

} // namespace

build_menu_panelst::~build_menu_panelst()
{
    for (build_menu_buttonst *button : buttons)
        delete button;
}

// Fits the panel to an area and tells whether anything changed. The sizes come from the buttons,
// so the panel must be filled first; buttons added later under the same area would not be counted,
// because the early return skips the work.
bool build_menu_panelst::set_area(int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    if (left == area_left && right == area_right && top == area_top && bottom == area_bottom) return false;
    area_left = left;
    area_right = right;
    area_top = top;
    area_bottom = bottom;
    mode = BUILD_MENU_PANEL_FULL;
    // A button is 3 rows high. An area from 30 to 46 gives (46 - 30 - 1) / 3 = 5 buttons per
    // column, and a very low area still gets one.
    const int32_t per_column = std::max(1, (bottom - top - 1) / 3);
    const int32_t count = int32_t(buttons.size());
    columns = ceil_div(count, per_column);
    rows_used = std::min(count, per_column);
    int32_t longest = 0;
    for (const build_menu_buttonst *button : buttons)
        longest = std::max(longest, button->label_length);
    column_width = std::min(MAX_COLUMN_WIDTH, longest + 6);
    return true;
}

build_menust::~build_menust() { reset(); }

// Deletes the panels and with them their buttons, so pointers to either are dead afterwards. The
// relayout flag makes the next layout drop the width and row count kept from the old panels.
void build_menust::reset()
{
    for (build_menu_panelst *panel : panels)
        delete panel;
    panels.clear();
    relayout = 1;
}

// Fills the panel before adding it, so the layout finds its buttons in place. The returned pointer
// stays owned by the menu and lasts until reset() or until choose_build_menu_button drops the
// panel.
build_menu_panelst *build_menust::push_panel(int32_t category)
{
    auto *panel = new build_menu_panelst;
    panel->category = category;
    build_menu_fill_panel(*panel);
    panels.push_back(panel);
    relayout = 1;
    return panel;
}

void build_menust::open()
{
    reset();
    push_panel(0);
}

// Appends to whatever the panel already holds, so filling the same panel twice would double its
// buttons. A category without a case leaves the panel empty.
void build_menu_fill_panel(build_menu_panelst &panel)
{
    switch (panel.category) {
    case 0: {
        add_categories(panel, top_categories);
        // A one-row array rather than a single value, so that the array overload of add_buildings
        // can take it.
        const building_rowst depot[] = {{BUILDING_TYPE_TRADEDEPOT, -1, HOTKEY_BUILDING_TRADEDEPOT}};
        add_buildings(panel, depot);
        break;
    }
    case 1:
        add_categories(panel, workshop_categories);
        add_buildings(panel, workshops);
        break;
    case 2: add_buildings(panel, furnaces); break;
    case 3: add_buildings(panel, clothing_leather); break;
    case 4: add_buildings(panel, farming); break;
    case 5: add_buildings(panel, furniture); break;
    case 6: add_buildings(panel, portals); break;
    case 7: add_buildings(panel, constructions); break;
    case 8: add_buildings(panel, machines); break;
    case 9: add_buildings(panel, restraints); break;
    case 10: add_buildings(panel, traps); break;
    case 11: add_buildings(panel, military); break;
    default: break;
    }
}

// Gives the panels a common row count, adds up their widths and narrows the earlier ones until the
// row fits. With 50 grid rows the buttons lie between row 30 (50 * 3 / 5) and row 46 (50 - 4).
build_menu_placest layout_build_menu(build_menust &menu, int32_t left, int32_t right, int32_t grid_rows)
{
    build_menu_placest place;
    place.y0 = grid_rows * 3 / 5;
    place.y1 = grid_rows - 4;
    // Each panel has to get the area, so the loop goes on after the first change.
    for (build_menu_panelst *panel : menu.panels)
        if (panel->set_area(left + 4, right - 3, place.y0, place.y1)) place.changed = true;
    // The number of columns from left + 4 to right - 3, both included: 0 and 100 give 4 to 97,
    // which is 94.
    const int32_t available = right - left - 6;
    if (place.changed || menu.relayout) {
        menu.relayout = 0;
        // The tallest panel sets the row count for the whole menu. Starting from 1 keeps the
        // divisor below valid even when every panel is empty.
        menu.rows = 1;
        for (const build_menu_panelst *panel : menu.panels)
            menu.rows = std::max(menu.rows, panel->rows_used);
        int32_t width = 0;
        for (size_t p = 0; p < menu.panels.size(); ++p) {
            build_menu_panelst &panel = *menu.panels[p];
            panel.columns = ceil_div(int32_t(panel.buttons.size()), menu.rows);
            panel.mode = BUILD_MENU_PANEL_FULL;
            width += panel.columns * panel.column_width;
            // One column of space between neighbours, none after the last.
            if (p + 1 < menu.panels.size()) width += 1;
        }
        // The current panel always stays whole; the ones before it give way
        // from the first on, first to strips of pictures, then altogether.
        const size_t earlier = menu.panels.empty() ? 0 : menu.panels.size() - 1;
        // A collapsed panel takes 5 columns. With 94 available and two panels of 2 and 3 columns,
        // each 22 wide, the width is 44 + 1 + 66 = 111; collapsing the first leaves 111 - 44 + 5 =
        // 72, which fits.
        for (size_t p = 0; p < earlier && width > available; ++p) {
            build_menu_panelst &panel = *menu.panels[p];
            panel.mode = BUILD_MENU_PANEL_COLLAPSED;
            width = width - panel.columns * panel.column_width + 5;
        }
        // This loop does work only if the one above ran through all earlier panels, so each panel
        // hidden here is already a strip. That is why 6 is the right amount: 5 for the strip and 1
        // for the gap after it.
        for (size_t p = 0; p < earlier && width > available; ++p) {
            menu.panels[p]->mode = BUILD_MENU_PANEL_HIDDEN;
            width -= 6;
        }
        menu.width = width;
    }
    // Halves the spare width to centre the row: 94 available and 72 used give 11.
    place.x = (available - menu.width) / 2;
    // Stacks the rows upward from the bottom edge: 5 rows above y1 = 46 start at 46 - 15 + 1 = 32,
    // and the last of them ends on 46.
    place.top = place.y1 - 3 * menu.rows + 1;
    return place;
}

// Finds the button under a cell by walking the same slots the layout describes, so place must
// belong to the menu's current layout. When nothing is hit the two indices keep the values they
// came with.
bool build_menu_button_at(const build_menust &menu, const build_menu_placest &place, int32_t column, int32_t row,
                          int32_t &panel_index, int32_t &button_index)
{
    bool found = false;
    for_each_build_menu_slot(menu, place, [&](size_t p, int32_t button, int32_t x1, int32_t x2, int32_t y1) {
        // The walk goes on after a hit, so this guard keeps the first match. A negative button
        // marks a slot with no button to choose.
        if (found || button < 0) return;
        if (column >= x1 && column <= x2 && row >= y1 && row <= y1 + 2) {
            panel_index = int32_t(p);
            button_index = button;
            found = true;
        }
    });
    return found;
}

// Opens the panel of a category button or starts placing a building; a button that is neither does
// nothing. The button must belong to the panel at panel_index: that panel survives, while the ones
// after it are deleted before the button's category is read again.
void choose_build_menu_button(build_menust &menu, size_t panel_index, build_menu_buttonst &button)
{
    if (panel_index >= menu.panels.size()) return;
    if (button.category != -1) {
        menu.panels[panel_index]->chosen = &button;
        // With workshops and furnaces open, choosing Furniture in the first panel deletes both,
        // last one first, and leaves the new panel directly after the first.
        while (menu.panels.size() > panel_index + 1) {
            delete menu.panels.back();
            menu.panels.pop_back();
        }
        menu.push_panel(button.category);
    } else if (button.building_type != -1) {
        start_building_placement(menu, button);
    }
}

// Records the choice in the menu, then switches the main mode and sets up the build request. The
// panels are left open.
void start_building_placement(build_menust &menu, const build_menu_buttonst &button)
{
    menu.chosen_type = button.building_type;
    menu.chosen_subtype = button.building_subtype;
    menu.chosen_custom = button.custom_type;
    // A kind outside the valid range stops here: the choice is recorded, but the main mode and the
    // build request stay as they were.
    if (button.building_type < 0 || button.building_type >= BUILDING_TYPE_COUNT) return;
    game.main_interface.main_mode = MAIN_MODE_BUILDING_PLACEMENT;
    buildreq.start_building_kind(button.building_type, int16_t(button.building_subtype), button.custom_type);
}

// Handles one round of input, hot keys before the mouse, and returns true when a button was
// chosen. Hot keys reach the last panel only, so the same key can serve in several panels, while a
// click can also choose in an earlier panel that is still shown.
bool build_menu_input(ui_key_set &keys, int32_t mouse_col, int32_t mouse_row, int32_t left, int32_t right,
                      int32_t grid_rows)
{
    build_menust &menu = game.main_interface.build_menu;
    // No panels means the menu is closed. The check also protects the size() - 1 below, which
    // would wrap around on an empty list.
    if (menu.panels.empty()) return false;
    const build_menu_placest place = layout_build_menu(menu, left, right, grid_rows);
    const size_t current = menu.panels.size() - 1;
    // A hot key of 0 means the button has none. Returning right after the choice leaves the loop
    // before the changed panel list could matter, and clearing the keys keeps the same press from
    // being used again.
    for (build_menu_buttonst *button : menu.panels[current]->buttons)
        if (button->hotkey != 0 && keys.count(button->hotkey)) {
            keys.clear();
            choose_build_menu_button(menu, current, *button);
            return true;
        }
    if (!enabler.mouse_left_click) return false;
    int32_t panel_index = -1, button_index = -1;
    if (!build_menu_button_at(menu, place, mouse_col, mouse_row, panel_index, button_index)) return false;
    // The click is used up only when it hit a button; after a miss it remains set for whatever
    // handles input next.
    enabler.mouse_left_click = false;
    choose_build_menu_button(menu, size_t(panel_index), *menu.panels[size_t(panel_index)]->buttons[size_t(button_index)]);
    return true;
}
