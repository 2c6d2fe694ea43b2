#pragma once
// The preference files that the settings window writes when it closes:
// prefs/init.txt, prefs/d_init.txt, prefs/announcements.txt, and the portable
// marker prefs/portable.txt. Every file is written whole to a ".partial"
// sibling and then moved over the old one, so an interrupted or failed write
// never damages a settings file. A file that cannot be written (read-only or
// full folder) switches between the install folder and the per-user folder
// (portable mode), is written again there and the player is told; the later
// files of the same save go to the new root too.

#include <string>

// Each answers whether its file was written and moved into place.
bool save_init_file();
bool save_d_init_file();
bool save_announcements_file();
// The marker follows portable mode: written while it is on, removed from the
// install folder while it is off, so that the next start reads the settings
// from the root they were written to.
bool save_portable_marker();

// How a writer tells the player about a failure: a message box without a
// title of its own (tests replace it).
extern void (*preference_message)(const std::string &text);
