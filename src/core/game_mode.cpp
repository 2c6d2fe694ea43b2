/*
 * Holds the running mode globals, starting with no mode and saving off.
 */
#include "core/game_mode.h"

int32_t gamemode = GAMEMODE_NONE;
int32_t gametype = -1;
int32_t gamemode_cansave = 0;
