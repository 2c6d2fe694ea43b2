#pragma once
// Appends one line to a text file named relative to the program's folders:
// the object readers' log of an object marked LOG_CURRENT_ENTRY
// (logs/current_entry.txt) and the colour key of site map exports. The file is
// opened, written and closed for each line.

#include <string>
#include <string_view>

// Nothing happens for an empty line. Otherwise the line and a line end go to
// the end of the file (made when missing) under the install folder in portable
// mode and under the per-user folder otherwise; the folder must exist. A line
// that cannot be written is reported in the error log.
void append_line_to_file(std::string_view relative_name, const std::string &line);
