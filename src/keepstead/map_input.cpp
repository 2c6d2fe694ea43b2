/*
 * Turns mouse positions into map tiles and acts on clicks that no tool claims. plain_map_click
 * goes through map_tile_under_mouse, which adds the view's corner to the tile found by
 * view_tile_under_mouse, and then either opens a sheet or switches to the stockpile tool.
 */
#include "keepstead/map_input.h"

#include <algorithm>

#include "core/enabler.h"
#include "keepstead/game.h"
#include "keepstead/main_input.h"
#include "keepstead/main_view.h"
#include "keepstead/view_sheet.h"
#include "keepstead/stockpile_tools.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_stockpile.h"
#include "render/screen.h"
#include "world/world.h"

bool view_tile_under_mouse(const map_mousest &mouse, bool graphics, int32_t zoom, int32_t view_width,
                           int32_t view_height, int32_t &tx, int32_t &ty)
{
    if (mouse.pixel_x < 0 || mouse.pixel_y < 0) return false;
    if (graphics) {
        // Zoom 128 gives 32 pixels, so pixel 100 falls in tile 3. A zoom below 4 rounds down to 0,
        // and the check that follows prevents a division by zero.
        const int32_t tile = zoom * 32 / 128;
        if (tile <= 0) return false;
        tx = mouse.pixel_x / tile;
        ty = mouse.pixel_y / tile;
    } else {
        tx = mouse.column;
        ty = mouse.row;
        if (tx < 0 || ty < 0) return false;
    }
    return tx < view_width && ty < view_height;
}

bool map_tile_under_mouse(int32_t &x, int32_t &y, int32_t &z)
{
    map_mousest mouse;
    gps.get_mouse_pos(mouse.column, mouse.row);
    gps.get_precise_mouse_pos(mouse.pixel_x, mouse.pixel_y);
    int32_t width = 0, height = 0;
    get_display_grid_size(width, height);
    int32_t tx = 0, ty = 0;
    if (!view_tile_under_mouse(mouse, screenst::graphics_mode(), gps.map_zoom, width, height, tx, ty)) return false;
    x = tx + scrollx;
    y = ty + scrolly;
    z = scrollz;
    return true;
}

bool hover_look_due(int16_t x, int16_t y, int16_t z, uint32_t now)
{
    game_interfacest &gi = game.main_interface;
    if (now - gi.hover_look_time < 500u && gi.hover_look_tile[0] == x && gi.hover_look_tile[1] == y &&
        gi.hover_look_tile[2] == z)
        return false;
    gi.hover_look_time = now;
    gi.hover_look_tile[0] = x;
    gi.hover_look_tile[1] = y;
    gi.hover_look_tile[2] = z;
    gps.request_redraw(2);
    return true;
}

bool over_top_toolbar_strip(int32_t column, int32_t row, int32_t left, int32_t right)
{
    // With left 0 and right 120 the strip covers columns 16 to 83, both included.
    return column >= left + 16 && column <= right - 37 && row >= 0 && row <= 3;
}

void rectangle_levels(int32_t first_z, int32_t second_z, bool burrow, int32_t &z1, int32_t &z2)
{
    if (!burrow) {
        z1 = z2 = second_z;
        return;
    }
    z1 = std::min(first_z, second_z);
    z2 = std::max(first_z, second_z);
}

bool plain_map_click()
{
    game_interfacest &gi = game.main_interface;
    if (gi.main_mode != MAIN_MODE_NONE || gi.designation_tool != -1) return false;
    if (gi.all_tasks_panel.open || gi.info_window.is_open || gi.building_items_panel.open || gi.stocks_panel.open ||
        gi.trade_panel.open || gi.display_items_panel.open || gi.settings.open)
        return false;
    if (!enabler.mouse_left_click) return false;
    int32_t x = 0, y = 0, z = 0;
    if (!map_tile_under_mouse(x, y, z)) return false;
    // The click is taken only once a tile is known; each earlier return leaves it for other code.
    enabler.mouse_left_click = false;
    // No tool is active at this point, so what this clears is leftover state: a pending corner,
    // the building request and the arena panels.
    cancel_main_mode();
    if (!gi.help_popup.blocks_zone_tool()) open_sheet_at_tile(gi.view_sheet, int16_t(x), int16_t(y), int16_t(z));
    // The click is already used up, so the answer is true even when no sheet opened and no
    // stockpile is found.
    if (gi.view_sheet.open || gi.help_popup.blocks_stockpiles()) return true;
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_STOCKPILE]) {
        // Null entries are skipped, and where stockpiles overlap the first in list order wins
        // because the loop ends after it.
        if (!b || get_map_tile_byte(*b, int16_t(x), int16_t(y), int16_t(z)) == 0) continue;
        close_all_panels(0);
        gi.main_mode = MAIN_MODE_STOCKPILES;
        gi.view_sheet.building_name_edit = false;
        reset_stockpile_tools();
        select_stockpile(static_cast<building_stockpilest *>(b));
        gps.request_redraw(2);
        break;
    }
    return true;
}
