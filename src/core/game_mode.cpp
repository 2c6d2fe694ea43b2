#include "core/game_mode.h"

int32_t gamemode = GAMEMODE_NONE;
int32_t gametype = -1;
