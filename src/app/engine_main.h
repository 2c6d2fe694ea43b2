#pragma once
// The program's main routine: brings SDL, the simulation thread, the settings,
// the key bindings, crash reporting, the first screen, the window and the hooks
// library up in order, runs the main loop and takes everything down again.
#include <cstdint>
#include <string>

int engine_main(int argc, char **argv);

// The arguments after the program name as one line: empty ones are skipped, the
// others are followed by a blank and wrapped in double quotes unless they start
// with a dash, so an argument with blanks stays one value.
std::string join_command_line(int argc, const char *const *argv);

// Brings a window size into the display's usable size (0 when unknown: left
// as it is). True, with an error-log line naming WINDOWEDX and/or WINDOWEDY,
// when it had to shrink.
bool fit_window_to_display(int32_t &width, int32_t &height, int32_t display_width, int32_t display_height);

// The data folder is looked for beside the program (then in the per-user
// folder). Empty when found; otherwise the message for the player, naming the
// folder looked in.
std::string missing_data_folder_message();
