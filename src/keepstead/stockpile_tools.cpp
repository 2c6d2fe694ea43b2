/*
 * Handles clicks in the two stockpile modes and works out container limits. stockpile_tools_input
 * drops a stale selection first, then goes by main_mode; in the stockpiles mode it hands clicks on
 * the selected pile's panel to stockpile_panel_input. Both work on the selection in
 * game.main_interface, a pointer and an id that select_stockpile sets together. Limits come from
 * the number of covered tiles, once when a preset button is pressed and again when a redrawn area
 * is finished.
 */
#include "keepstead/stockpile_tools.h"

#include "core/enabler.h"
#include "keepstead/game.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/main_view.h"
#include "keepstead/toolbars.h"
#include "objects/building_handler.h"
#include "objects/building_stockpile.h"
#include "render/screen.h"

namespace {

// The settings preset of each preset button 0 to 18 (-1: nothing at all) and
// the containers it gets: barrels and bins shared, barrels, bins, or one
// wheelbarrow.
enum class pile_containers { none, shared, barrels, bins, wheelbarrow };
struct preset_buttonst {
    int32_t preset;
    pile_containers containers;
};
// Indexed by button number, so the order here is the order on screen: 0 to 9 run down the left
// column and 10 to 18 down the right.
constexpr preset_buttonst PRESET_BUTTONS[19] = {
    {19, pile_containers::shared},      {7, pile_containers::bins},   {0, pile_containers::none},
    {16, pile_containers::bins},        {9, pile_containers::bins},   {13, pile_containers::bins},
    {8, pile_containers::bins},         {3, pile_containers::none},   {11, pile_containers::bins},
    {1, pile_containers::barrels},      {2, pile_containers::none},   {10, pile_containers::bins},
    {12, pile_containers::bins},        {4, pile_containers::none},   {17, pile_containers::bins},
    {5, pile_containers::wheelbarrow},  {15, pile_containers::bins},  {14, pile_containers::none},
    {-1, pile_containers::none},
};
constexpr int32_t SETTINGS_BUTTON = 19;
constexpr int32_t TUTORIAL_STOCKPILE_TOPIC = 5;
constexpr uint32_t TUTORIAL_STOCKPILE_DONE = 0x2;

// The container limits are int16_t, so a count of 40000 becomes 32767 instead of wrapping to a
// negative number.
int16_t as_count(int32_t n)
{
    return int16_t(n > 32767 ? 32767 : n);
}

// The selection is cleared after the removal, so no later click reaches the removed building
// through the old pointer. With nothing selected no redraw is requested.
void remove_selected_stockpile(game_interfacest &gi)
{
    if (gi.selected_stockpile) {
        gi.selected_stockpile->remove_from_world(false, false, false);
        gps.request_redraw(2);
    }
    select_stockpile(nullptr);
}

// Tests the buttons by position, with p as the panel's left column, and returns true once one is
// hit. The mouse flags are left to the caller, which consumes the click. The pile passed in must
// be the selected one, because the removal button acts on the selection and not on the argument.
bool stockpile_panel_input(game_interfacest &gi, building_stockpilest &pile, int32_t col, int32_t row, int32_t p)
{
    if (cell_in_region(col, row, p + 35, p + 38, 5, 7)) {
        gi.building_name_entry = 1;
        return true;
    }
    if (cell_in_region(col, row, p + 32, p + 35, 11, 13)) {
        pile.stockpile_flags ^= STOCKPILE_FLAG_LINKS_ONLY;
        return true;
    }
    if (cell_in_region(col, row, p + 36, p + 39, 11, 13)) {
        open_stockpile_links_panel(0, pile.id);
        gi.stockpile_panel_target = pile.id;
        return true;
    }
    if (cell_in_region(col, row, p + 36, p + 39, 14, 16)) {
        gi.storage_panel.open = 1;
        gi.storage_panel.layout_mode = 0;
        gi.storage_panel.stockpile_id = pile.id;
        return true;
    }
    if (cell_in_region(col, row, p + 32, p + 35, 8, 10)) {
        // The selection is kept here, so painting goes on with the existing pile; the button for a
        // new stockpile clears it first.
        gi.main_mode = MAIN_MODE_STOCKPILE_PAINT;
        gi.stockpile_repainting = 1;
        return true;
    }
    if (cell_in_region(col, row, p + 36, p + 39, 8, 10)) {
        // The pile is out of the world after this call, so nothing further may use the reference;
        // hence the immediate return.
        remove_selected_stockpile(gi);
        return true;
    }
    // Two columns of ten. Button 12 lies at x = p + 15 and y = 8 + 3 * 2 = 14, so it covers rows
    // 14 to 16.
    for (int32_t button = 0; button < 20; ++button) {
        const int32_t x = button < 10 ? p + 1 : p + 15;
        const int32_t y = 8 + 3 * (button % 10);
        if (!cell_in_region(col, row, x, x + 3, y, y + 2)) continue;
        // Has to be tested before the table is read, as PRESET_BUTTONS ends at index 18.
        if (button == SETTINGS_BUTTON) {
            open_stockpile_settings(gi.stockpile_settings_panel, &pile.settings, &pile, gps.rows);
            gi.stockpile_panel_target = pile.id;
            return true;
        }
        // Only button 0 carries preset 19. Once the done bit is set, further presses skip this and
        // ask for no redraw.
        if (PRESET_BUTTONS[button].preset == 19 && gi.help_popup.open &&
            gi.help_popup.topic == TUTORIAL_STOCKPILE_TOPIC && !(gi.help_popup.flags & TUTORIAL_STOCKPILE_DONE)) {
            gi.help_popup.flags |= TUTORIAL_STOCKPILE_DONE;
            gps.request_redraw(2);
        }
        apply_stockpile_preset_button(pile, button);
        return true;
    }
    return false;
}

} // namespace

void reset_stockpile_tools()
{
    game_interfacest &gi = game.main_interface;
    select_stockpile(nullptr);
    gi.stockpile_paint_rectangle = 1;
    gi.stockpile_erase = 0;
    gi.stockpile_repainting = 0;
    gi.stockpile_panel_left = 0;
    gi.stockpile_panel_target = -1;
}

// The id is kept beside the pointer so that check_stockpile_selection can look the building up
// without following the pointer. A null selection goes with the id -1.
void select_stockpile(building_stockpilest *pile)
{
    game_interfacest &gi = game.main_interface;
    gi.selected_stockpile = pile;
    gi.selected_stockpile_id = pile ? pile->id : -1;
}

void check_stockpile_selection()
{
    game_interfacest &gi = game.main_interface;
    if (!gi.selected_stockpile) return;
    // The remembered pointer is only compared, not followed, since its record may be gone. A
    // failed lookup and an id that now belongs to another record both end the selection.
    const buildingst *found = find_building(gi.selected_stockpile_id);
    if (found != static_cast<const buildingst *>(gi.selected_stockpile)) select_stockpile(nullptr);
}

// Walks the bounding rectangle with both corners included. One from (2, 3) to (4, 4) has 3 * 2 = 6
// cells, and the count is lower when the drawn area leaves some of them out.
int32_t stockpile_tile_count(const building_stockpilest &pile)
{
    int32_t n = 0;
    for (int32_t y = pile.y1; y <= pile.y2; ++y)
        for (int32_t x = pile.x1; x <= pile.x2; ++x)
            if (pile.covers_tile_or_neighbour(x, y, pile.z, false)) ++n;
    return n;
}

void apply_stockpile_preset_button(building_stockpilest &pile, int32_t button)
{
    if (button < 0 || button >= 19) return;
    const preset_buttonst &preset = PRESET_BUTTONS[button];
    // Cleared first so that nothing of the earlier settings survives under the new preset. Button
    // 18 has preset -1 and stops at the clearing.
    pile.settings.clear_all();
    if (preset.preset >= 0) pile.settings.enable_category(preset.preset);
    const int32_t t = stockpile_tile_count(pile);
    // All limits start from zero, so each case below sets only the containers it grants.
    pile.max_barrels = pile.max_bins = pile.max_wheelbarrows = 0;
    switch (preset.containers) {
    case pile_containers::shared:
        // 9 tiles give 9 / 2 = 4 barrels and 4 + 1 = 5 bins, which together make up the tile
        // count.
        pile.max_barrels = as_count(t / 2);
        pile.max_bins = as_count(t / 2 + t % 2);
        pile.max_wheelbarrows = 1;
        break;
    case pile_containers::barrels: pile.max_barrels = as_count(t); break;
    case pile_containers::bins: pile.max_bins = as_count(t); break;
    case pile_containers::wheelbarrow: pile.max_wheelbarrows = 1; break;
    case pile_containers::none: break;
    }
}

// The limits already set decide the split, and wheelbarrows are left alone. A shared pile redrawn
// to 1 tile gets 0 barrels and 1 bin, so a later call treats it as one with bins alone.
void fit_stockpile_containers(building_stockpilest &pile, int32_t tiles)
{
    if (pile.max_barrels >= 1 && pile.max_bins >= 1) {
        pile.max_barrels = as_count(tiles / 2);
        pile.max_bins = as_count(tiles / 2 + tiles % 2);
    } else if (pile.max_barrels > 0) {
        pile.max_barrels = as_count(tiles);
        pile.max_bins = 0;
    } else if (pile.max_bins > 0) {
        pile.max_barrels = 0;
        pile.max_bins = as_count(tiles);
    }
}

bool stockpile_tools_input(int32_t col, int32_t row, int32_t left, int32_t right, int32_t grid_rows)
{
    game_interfacest &gi = game.main_interface;
    // Comes before the click test, so a stale selection is dropped on frames without a click too,
    // and the code below can follow the pointer.
    check_stockpile_selection();
    if (!enabler.mouse_left_click) return false;
    const int32_t c = toolbar_anchor(left, right) + 25;
    const int32_t h = grid_rows;
    const int32_t p = gi.stockpile_panel_left ? left + 4 : right - 70;
    auto consume = [] {
        enabler.mouse_left_click = false;
        return true;
    };
    auto swallow = [&] {
        enabler.mouse_right_click = false;
        return consume();
    };
    auto back_to_stockpiles = [&] {
        gi.main_mode = MAIN_MODE_STOCKPILES;
        gi.building_name_entry = 0;
    };

    if (gi.main_mode == MAIN_MODE_STOCKPILES) {
        if (cell_in_region(col, row, c, c + 3, h - 6, h - 4)) {
            select_stockpile(nullptr);
            gi.main_mode = MAIN_MODE_STOCKPILE_PAINT;
            gi.stockpile_repainting = 0;
            gi.stockpile_panel_left = 1;
            point = map_cursorst{};
            return consume();
        }
        building_stockpilest *pile = gi.selected_stockpile;
        // A selected pile that covers no tile has no panel to click, so the click passes on.
        if (pile && stockpile_tile_count(*pile) > 0) {
            if (stockpile_panel_input(gi, *pile, col, row, p)) return consume();
            if (enabler.mouse_in_grid && cell_in_region(col, row, p, p + 40, 4, 41)) return swallow();
        }
        return false;
    }
    if (gi.main_mode != MAIN_MODE_STOCKPILE_PAINT) return false;
    // These are the cells that begin a new stockpile in the other mode; the mode test above keeps
    // the two meanings apart.
    if (cell_in_region(col, row, c, c + 3, h - 6, h - 4)) {
        gi.stockpile_paint_rectangle = 1;
        return consume();
    }
    if (cell_in_region(col, row, c + 4, c + 7, h - 6, h - 4)) {
        gi.stockpile_paint_rectangle = 0;
        return consume();
    }
    if (cell_in_region(col, row, c + 8, c + 11, h - 6, h - 4)) {
        gi.stockpile_erase = !gi.stockpile_erase;
        return consume();
    }
    // Finishing needs at least one covered tile. Without one the mode stays, and a click on the
    // grid is swallowed by the panel test at the end. The limits are fitted before the mode
    // changes back, so the pile's panel returns with numbers that match the new area.
    if (cell_in_region(col, row, p + 30, p + 39, 5, 7)) {
        building_stockpilest *pile = gi.selected_stockpile;
        const int32_t t = pile ? stockpile_tile_count(*pile) : 0;
        if (t > 0) {
            fit_stockpile_containers(*pile, t);
            back_to_stockpiles();
            return consume();
        }
    }
    if (cell_in_region(col, row, c + 12, c + 15, h - 6, h - 4)) {
        remove_selected_stockpile(gi);
        back_to_stockpiles();
        return consume();
    }
    if (enabler.mouse_in_grid && cell_in_region(col, row, p, p + 40, 4, 10)) return swallow();
    return false;
}
