#pragma once
// Showing a file or folder in the desktop's file manager. The desktop opener
// (xdg-open) cannot select an item, so the folder that holds the item is opened.
// It is started directly with an argument vector, never through a shell, so no
// character of the path is interpreted.

#include <string>

// Returns false when the opener could not be started (for example, it is not
// installed); the opener's own outcome is not waited for.
bool show_in_file_manager(const std::string &item_path);
