#pragma once
// The corner buttons of the keepstead screen (the first link of its input):
// pause, play, the game menu and its help page, the hot keys, the view jumps
// to the surface and to the deepest revealed level, the fluid-number and
// ramp toggles and the zoom. Their cells move with the arena, and the ramp
// and zoom buttons exist only in graphics display.

#include <cstdint>

#include "keepstead/main_input.h"

enum corner_button : int32_t {
    CORNER_PAUSE,
    CORNER_PLAY,
    CORNER_GAME_MENU,
    CORNER_HELP,
    CORNER_HOT_KEYS,
    CORNER_SURFACE,
    CORNER_DEEPEST,
    CORNER_FLUID_NUMBERS,
    CORNER_RAMPS,
    CORNER_ZOOM_IN,
    CORNER_ZOOM_OUT,
    CORNER_BUTTON_COUNT
};

// The button's cells for the frame; false when it does not exist there.
bool corner_button_cells(corner_button button, const main_input_framest &frame, bool arena, bool graphics,
                         int32_t &x1, int32_t &x2, int32_t &y1, int32_t &y2);

main_input_result corner_buttons_link(main_input_framest &frame, ui_key_set &keys);

// The ending of every jump of the view: no follow, no cursor, the view kept
// in the map and refreshed.
void reset_view_after_jump();
