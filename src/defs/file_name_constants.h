#pragma once
// The characters a name typed by the player for a file or folder may not hold,
// and the check a save-folder name must pass before a folder is made from it.
// (The crash reporter keeps the pattern of its own file names.)

#include <set>
#include <string_view>

// < > : " / \ | ? * and nothing else.
extern const std::set<char> filename_forbidden_chars;

inline bool is_filename_forbidden_char(char c) { return filename_forbidden_chars.count(c) != 0; }

// False for a name that is empty, holds a forbidden character, or is made of
// full stops and blanks alone ("." and ".." name the save folder itself and
// its parent, and some file systems drop trailing dots and blanks), so that no
// typed name can reach outside the save folder.
bool save_folder_name_allowed(std::string_view name);
