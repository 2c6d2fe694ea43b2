#pragma once
// Opening the in-game menu in a mode (what it offers) and drawing its main
// box over the host screen. The menu's input and per-frame step are
// `game_menust::feed` and `game_menust::logic`.

#include <cstdint>

struct game_menust;

// Menu modes the opener fills.
enum : uint32_t {
    GAME_MENU_MODE_LEAVE_OR_CONTINUE = 5,  // the embark screens' leave key
    GAME_MENU_MODE_COUNT = 12,
};

// Opens the menu in the mode with everything it showed before cleared.
// Mode 5 offers "Return to title menu" and "Continue"; a mode of 12 or more
// opens it with no entries.
void open_game_menu(game_menust &menu, uint32_t mode);

// The label of an entry code ("" for codes whose wording this menu does not
// hold).
const char *game_menu_entry_label(const game_menust &menu, int32_t code, int32_t argument);

// Draws `game.game_menu` between the interface columns left and right: its
// text lines and one button per entry, centred on the grid.
void render_game_menu(uint32_t tick, int32_t left, int32_t right);
