#pragma once
// The running mode and game type: which kind of play is on, set by the mode
// screens and read everywhere that behaves differently by mode.
#include <cstdint>

// Values of `gamemode`.
enum : int32_t {
  GAMEMODE_KEEPSTEAD = 0,
  GAMEMODE_ADVENTURE = 1,
  GAMEMODE_NONE = 3,  // the menus and everything else
};

// Values of `gametype` that the code tests.
enum : int32_t {
  GAMETYPE_ARENA = 4,
  GAMETYPE_NONE = 12,  // set when a game ends or a load fails
};

extern int32_t gamemode;
extern int32_t gametype;
// 1 while the running game may be saved from the in-game menu.
extern int32_t gamemode_cansave;
