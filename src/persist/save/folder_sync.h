#pragma once
// `sync_save_folder`: turns the working folder save/current into the save
// folder save/<name> without ever leaving a half-written save folder behind.
// The new content is gathered in save/<name>_tmp (the side files of the folder
// the world came from, then everything of save/current) and only then renamed
// into place. Every path lies under the preferred root. The working folder is
// emptied afterwards with clear_working_folder (persist/save_folders.h).

#include <string>

// is_game_save: a game in play (world.sav kept, world.dat dropped), else an
// exported world (the other way round). Problems before anything is replaced
// show a warning and stop; listing, copying and deleting errors in the
// working folder are raised as std::filesystem::filesystem_error. True when
// save/<name> now holds the new content.
bool sync_save_folder(const std::string &name, bool is_game_save);
