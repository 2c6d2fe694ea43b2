#pragma once
// The program's main routine: brings SDL, the simulation thread, the settings,
// the key bindings, crash reporting, the first screen, the window and the hooks
// library up in order, runs the main loop and takes everything down again.
#include <string>

int engine_main(int argc, char **argv);

// The arguments after the program name as one line: empty ones are skipped, the
// others are followed by a blank and wrapped in double quotes unless they start
// with a dash, so an argument with blanks stays one value.
std::string join_command_line(int argc, const char *const *argv);
