#pragma once
// What the settings readers say about a file they cannot fully use: one line
// naming the file before the first complaint about it, a file that is empty,
// cannot be read or holds no setting at all, a value brought into the range
// the settings window offers, and a word a key does not know. Every line goes
// to errorlog.txt; the setting keeps a usable value and start-up goes on.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/paths.h"

// Reads the settings file `rel` line by line into `apply_line`, which answers
// whether the line held a setting it knows. While the file is read, the first
// complaint about it is preceded by a line naming the file. A file that is in
// neither root is no complaint and gives false; one that is empty, cannot be
// read or has no line that `apply_line` knows is reported, and so is a tag
// line without its closing bracket (a file cut short).
bool read_settings_file(const relative_pathst& rel, const std::function<bool(const std::string& line)>& apply_line);

// `value`, read for `key`, brought into low to high; outside, one line names
// the key, the value read and the value used.
int32_t clamp_setting(std::string_view key, int32_t value, int32_t low, int32_t high);

// One line for a word that `key` does not know; the caller leaves the setting
// as it was.
void report_unknown_setting_word(std::string_view key, std::string_view word);
