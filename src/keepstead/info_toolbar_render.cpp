#include "keepstead/info_toolbar_render.h"

#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/mode_panel_kit.h"
#include "render/interface_icons.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"

namespace {

void place_button(int32_t column, interface_icon kind, bool blink, uint32_t now)
{
    const int32_t H = gps.rows;
    const uint32_t t = now % 1000;
    for (int32_t c = 0; c < 4; ++c)
        for (int32_t r = 0; r < 3; ++r) {
            gps.set_color(7, 0, true);
            gps.set_cursor(H - 3 + r, column + c);
            gps.set_tile_texture(interface_icon_cell(int32_t(kind), c, r));
            if (screenst::graphics_mode()) gps.put_char(0, 0);
            const int32_t *window = &game.light_sweep_button[c * 6 + r * 2];
            if (!blink || int32_t(t) < window[0] || int32_t(t) > window[1]) continue;
            gps.put_char_top(219, 0);
            gps.set_color(7, 0, true);
        }
}

} // namespace

void draw_info_toolbar(int32_t area_left, int32_t area_right, uint32_t now)
{
    game_interfacest &gi = game.main_interface;
    const help_popupst &help = gi.help_popup;
    const int32_t H = gps.rows;
    int32_t mouse_col = -1, mouse_row = -1;
    gps.get_mouse_pos(mouse_col, mouse_row);
    using namespace interface_key;
    static const int32_t helps[8] = {189, 190, 191, 192, 193, 194, 195, 198};
    static const int32_t hotkeys[8] = {D_UNITLIST, D_JOBLIST, D_LOCATIONS, D_LABOR,
                                       D_ORDERS,   D_NOBLES,  D_ARTLIST,   D_JUSTICE};
    for (int32_t tab = 0; tab < 8; ++tab) {
        const int32_t column = area_left + 4 * tab;
        const bool active = gi.info_window.is_open && gi.info_window.current_tab == uint32_t(tab);
        const interface_icon kind = interface_icon(int32_t(interface_icon::BUTTON_INFO_CREATURES) + tab + (active ? 8 : 0));
        bool blink = false;
        if (help.open && tab == 0) blink = help.topic == 32 && (help.flags & 0x2);
        if (help.open && tab == 3) blink = help.topic == 30 && (help.flags & 0x2) && !(help.flags & 0x4);
        place_button(column, kind, blink, now);
        register_button_help(gi, mouse_col, mouse_row, column, column + 3, H - 3, H - 1, helps[tab], column, H - 5,
                             PANEL_GUARD_NONE, hotkeys[tab]);
    }
    place_button(area_right - 7, interface_icon::BUTTON_SQUADS, false, now);
    register_button_help(gi, mouse_col, mouse_row, area_right - 7, area_right - 4, H - 3, H - 1, 196, area_right - 50,
                         H - 5, PANEL_GUARD_NONE, D_SQUADS);
    place_button(area_right - 3, interface_icon::BUTTON_WORLD, false, now);
    register_button_help(gi, mouse_col, mouse_row, area_right - 3, area_right, H - 3, H - 1, 197, area_right - 50,
                         H - 5, PANEL_GUARD_NONE, D_WORLD);
}

void draw_reports_button(int32_t area_left)
{
    game_interfacest &gi = game.main_interface;
    const int32_t *pieces = interface_graphic(TS_ANNOUNCEMENT_OPEN_FROM_MAIN);
    gps.set_color(7, 0, true);
    for (int32_t c = 0; c < 3; ++c)
        for (int32_t r = 0; r < 3; ++r) {
            gps.set_cursor(r, area_left + c);
            gps.set_tile_texture(pieces[c * 3 + r]);
        }
    int32_t mouse_col = -1, mouse_row = -1;
    gps.get_mouse_pos(mouse_col, mouse_row);
    if (register_button_help(gi, mouse_col, mouse_row, area_left, area_left + 2, 0, 2, 386, 0, 0, PANEL_GUARD_NONE,
                             interface_key::D_ANNOUNCE))
        gi.hover_help_in_corner = 1;
}
