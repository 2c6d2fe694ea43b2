#pragma once
// Opening the in-game menu in a mode (what it offers) and drawing its main
// box over the host screen. The menu's input and per-frame step are
// `game_menust::feed` and `game_menust::logic`.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/abstract_interface.h"

struct game_menust;

// Menu modes the opener fills.
enum : uint32_t {
    GAME_MENU_MODE_KEEPSTEAD = 0,
    GAME_MENU_MODE_KEEPSTEAD_ENDED = 1,
    GAME_MENU_MODE_KEEPSTEAD_GUIDES = 2,
    GAME_MENU_MODE_SAVE_FOLDER = 3,        // may go back to the game
    GAME_MENU_MODE_SAVE_FOLDER_FINAL = 4,
    GAME_MENU_MODE_LEAVE_OR_CONTINUE = 5,  // the embark screens' leave key
    GAME_MENU_MODE_ADVENTURE = 6,
    GAME_MENU_MODE_SAVE_FOLDER_ADVENTURE = 7,
    GAME_MENU_MODE_SAVE_FOLDER_ADVENTURE_FINAL = 8,
    GAME_MENU_MODE_ADVENTURER_RETIRED = 9,
    GAME_MENU_MODE_ADVENTURE_ENDED = 10,
    GAME_MENU_MODE_ADVENTURE_GUIDES = 11,
    GAME_MENU_MODE_COUNT = 12,
};

// Opens the menu in the mode with everything it showed before cleared, and
// fills its title, message lines and entries for the running game: the play
// menus offer retiring, abandoning or succumbing by the keepstead's situation,
// the end modes show the ending, the folder modes one entry per folder of the
// running world's timeline. A mode of 12 or more opens it with no entries.
void open_game_menu(game_menust &menu, uint32_t mode);

// Feeds the open in-game menu over a play screen, whose keys it takes all of;
// true when what the menu did ends the play or asks for the title, so the
// host screen leaves.
bool feed_game_menu_over_play(ui_key_set &keys);

// Whether the adventure menu offers retiring here rather than ending the
// game: no night attack under way, a site that takes the retiree, none of
// another's goods carried (or inside what is carried), and the adventurer, or
// else a companion of the party, still able to stand.
bool adventurer_may_retire_here();
// The wording of the adventure menu's way to end the game: giving in to the
// night while a night attack is under way, else to starvation (noting goods
// carried that belong to a building of a site that would take a retiree),
// and "Finish Game" when nobody of the party is left to go on.
const char *adventure_end_label();

// The folders under save/ whose save (not a manual or automatic copy) or
// exported world belongs to the running world's timeline, saves first, each
// name once.
void list_timeline_folders(std::vector<std::string> &folders);

// The label of an entry code ("" for codes whose wording this menu does not
// hold).
const char *game_menu_entry_label(const game_menust &menu, int32_t code, int32_t argument);

// Draws `game.game_menu` between the interface columns left and right: its
// text lines and one button per entry, centred on the grid.
void render_game_menu(uint32_t tick, int32_t left, int32_t right);
