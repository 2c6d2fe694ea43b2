#include "keepstead/view_keys.h"

#include "core/enabler.h"
#include "defs/d_init.h"
#include "input/interface_key_ids.h"
#include "keepstead/callbacks.h"
#include "keepstead/game.h"
#include "keepstead/keepstead_tick.h"
#include "keepstead/main_input.h"
#include "keepstead/main_view.h"
#include "keepstead/map_input.h"
#include "keepstead/plotinfo.h"
#include "keepstead/squad_order_delivery.h"
#include "keepstead/stockpile_tools.h"
#include "keepstead/view_controls.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_stockpile.h"
#include "render/screen.h"
#include "ui/cursor_keys.h"
#include "world/world.h"

main_input_result global_view_keys_link(main_input_framest &, ui_key_set &keys)
{
    game_interfacest &gi = game.main_interface;
    if (const main_input_result clicked = squad_map_clicks(); clicked != MAIN_INPUT_GO_ON) return clicked;
    // A plain click on the map shows the sheet of what lies on the tile.
    const bool panels_shut = !gi.all_tasks_panel.open && !gi.info_window.is_open && !gi.building_items_panel.open &&
                             !gi.stocks_panel.open && !gi.trade_panel.open && !gi.display_items_panel.open &&
                             !gi.settings.open;
    if (enabler.mouse_left_click && gi.main_mode == MAIN_MODE_NONE && gi.designation_tool == -1 && panels_shut) {
        int32_t x = 0, y = 0, z = 0;
        if (map_tile_under_mouse(x, y, z)) {
            enabler.mouse_left_click = false;
            cancel_main_mode();
            open_sheet_at_tile(gi.view_sheet, int16_t(x), int16_t(y), int16_t(z));
            if (gi.view_sheet.open || gi.help_popup.blocks_stockpiles()) return MAIN_INPUT_DONE;
            // Nothing to show: a stockpile there is selected in its tool.
            for (buildingst *b : world.building_handler.lists[BUILDING_LIST_STOCKPILE]) {
                if (!b || get_map_tile_byte(*b, x, y, z) == 0) continue;
                close_all_panels(0);
                gi.main_mode = MAIN_MODE_STOCKPILES;
                gi.building_name_entry = 0;
                reset_stockpile_tools();
                select_stockpile(static_cast<building_stockpilest *>(b));
                gps.request_redraw(2);
                break;
            }
            return MAIN_INPUT_DONE;
        }
    }
    if (screenst::graphics_mode()) {
        for (const bool in : {true, false}) {
            if (!keys.count(in ? interface_key::ZOOM_IN : interface_key::ZOOM_OUT)) continue;
            keys.clear();
            zoom_map_view(in);
        }
    }

    int16_t dx = 0, dy = 0, dz = 0;
    bool fast = false;
    read_cursor_keys(dx, dy, dz, true, fast, keys);
    if (dx == 0 && dy == 0 && dz == 0) {
        follow_view_targets();
        return MAIN_INPUT_DONE;
    }
    const help_popupst &help = gi.help_popup;
    if (help.open && ((help.topic == 3 && !(help.flags & 0x1)) || help.topic == 48 ||
                      (help.topic == 49 && !(help.flags & 0x1))))
        dz = 0;
    if (dx == 0 && dy == 0 && dz == 0) return MAIN_INPUT_DONE;
    scrollx += dx * d_init.scroll_speed[fast ? D_INIT_SCROLL_HORIZONTAL_FAST : D_INIT_SCROLL_HORIZONTAL];
    scrolly += dy * d_init.scroll_speed[fast ? D_INIT_SCROLL_VERTICAL_FAST : D_INIT_SCROLL_VERTICAL];
    scrollz += dz;
    plotinfo.followed_unit = -1;
    plotinfo.followed_item = -1;
    if (keepstead_hooks.scroll_view_to_cursor) keepstead_hooks.scroll_view_to_cursor();
    game.view_refresh_request = 1;
    game.view_level_changed = 1;
    return MAIN_INPUT_DONE;
}
