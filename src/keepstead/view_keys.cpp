#include "keepstead/view_keys.h"

#include "defs/d_init.h"
#include "input/interface_key_ids.h"
#include "keepstead/callbacks.h"
#include "keepstead/game.h"
#include "keepstead/keepstead_tick.h"
#include "keepstead/main_view.h"
#include "keepstead/map_input.h"
#include "keepstead/plotinfo.h"
#include "keepstead/squad_order_delivery.h"
#include "keepstead/view_controls.h"
#include "render/screen.h"
#include "ui/cursor_keys.h"

main_input_result global_view_keys_link(main_input_framest &, ui_key_set &keys)
{
    game_interfacest &gi = game.main_interface;
    if (const main_input_result clicked = squad_map_clicks(); clicked != MAIN_INPUT_GO_ON) return clicked;
    if (plain_map_click()) return MAIN_INPUT_DONE;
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
