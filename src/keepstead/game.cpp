#include "keepstead/game.h"

#include "render/screen.h"

gamest game;

void request_button_help(game_interfacest &gi, int32_t index, int32_t hotkey)
{
    gi.hover_help_index = index;
    for (int32_t &key : gi.hover_help_subject)
        key = -1;
    gi.hover_help_pos[0] = 0;
    gi.hover_help_pos[1] = 0;
    gi.hover_help_hotkey = hotkey;
    gi.hover_help_in_corner = 1;
}

void game_interfacest::reset(int32_t mode)
{
    recenter_flags = 0;
    recenter_counter = 0;
    for (int16_t &c : recenter_pos)
        c = -30000;
    if (mode == 1)
        return;

    reset_view_sheet_state(view_sheet);
    view_sheet.open = false;
    view_sheet.list_scroll = 0;
    job_details = job_details_interfacest{};
    // The colour table is built once at start-up and does not depend on a game.
    const symbol_color_table colors = symbol_chooser.colors;
    symbol_chooser = symbol_chooser_interfacest{};
    symbol_chooser.colors = colors;
    main_mode = 0;
    main_mode_value = 4000;
    hover_help_index = -1;
    for (int32_t &key : hover_help_subject)
        key = -1;
    hover_help_hotkey = 0;
    hover_help_in_corner = 0;
    hover_help_pos[0] = hover_help_pos[1] = 0;
    hover_help_shown = 0;
    hover_help_since = 0;
    entities.clear();
    gps.request_redraw(2);
}
