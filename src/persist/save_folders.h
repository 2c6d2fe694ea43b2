#pragma once
// Save folders on disk: emptying the working folder save/current of its files,
// and removing one listed save or world folder. The synchronisation of
// save/current into a save folder is in persist/save/folder_sync.h.

#include <filesystem>
#include <string>

// Deletes every regular file (and every link, as a link) below the folder,
// recursively; the folders themselves stay. Failures go to the error log.
void clear_folder_files(const std::filesystem::path &folder);
// The same for a folder relative to the roots, in its preferred root: every
// save and export ends with it on "save/current", after the folder
// synchronisation. Empty subfolders stay; a missing folder is no error.
void clear_working_folder(const std::string &relative_folder);

// Removes a save folder with everything in it, given the full path the listing
// found it at. Only a folder directly inside save/ of one of the two roots is
// removed, never save/ itself, and a link is removed as a link without
// following it. False, with the reason in `error`, when nothing was removed.
bool remove_save_folder(const std::filesystem::path &folder_path, std::string &error);
