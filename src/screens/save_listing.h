#pragma once
// The lists of saved games and exported worlds: every folder under save/ in
// both roots whose world.sav (a game) or world.dat (an exported world) has a
// readable header of a loadable version. Folders whose header is damaged are
// named together in one warning window. The title screen sorts and groups the
// entries (viewscreen_titlest::sort_save_lists).

#include <memory>
#include <vector>

struct region_headerst;
struct save_game_headerst;

// Appends one entry per readable save folder, in the order the folders are met
// (preferred root first); the vector is not cleared.
void list_save_headers(std::vector<std::unique_ptr<save_game_headerst>> &saves);
// Inserts one entry per readable exported world, keeping the vector ascending
// by identity title, then timeline name (an equal entry goes after the others).
void list_world_headers(std::vector<std::unique_ptr<region_headerst>> &worlds);
