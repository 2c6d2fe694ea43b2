#pragma once
// Appending one line to a text file named relative to the program's roots
// (the logs the definition readers keep, logs/current_entry.txt).

#include <string>

// Opens the file at its preferred root for appending, creating it and its
// folders when missing, and writes the line and a line end; an empty line
// writes nothing.
void append_line_to_file(const std::string &file, const std::string &line);
