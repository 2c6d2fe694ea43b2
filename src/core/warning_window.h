#pragma once
// The warning window of the services on this floor: the error log's window for
// each error line (DISPLAY_ALL_ERRORLOGS) and the path code's non-fatal
// file-system errors. The interface area registers its warning modal at
// start-up; until then, and in programs without an interface, a warning goes
// to the platform message box (standard error without a display).

#include <string>

using warning_window_fn = void (*)(const std::string &text);

// Set once at start-up; null puts the platform message box back.
void register_warning_window(warning_window_fn window);
void show_warning_window(const std::string &text);
