#include "keepstead/game.h"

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
