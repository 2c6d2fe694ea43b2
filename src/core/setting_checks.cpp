/*
 * Reads a settings file line by line through a callback and words the complaints about bad
 * content. The reader sets the error log's context to the file's path first, so lines logged by
 * the callback, such as those of the two functions below it, fall under that file. The context
 * that was there before is put back at the end.
 */
#include "core/setting_checks.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include "core/errorlog.h"

namespace fs = std::filesystem;

bool read_settings_file(const relative_pathst& rel, const std::function<bool(const std::string& line)>& apply_line) {
  const resolved_pathst found = path_resolve_existing(rel);
  if (!found.found) return false;
  // Saved because the caller may have a context of its own, which has to survive this read.
  const std::string previous_context = errorlog_context();
  errorlog_set_context("In " + found.full_path.string() + ":");

  std::error_code ec;
  std::ifstream in;
  // The error_code overload reports failure without throwing. Anything but a regular file leaves
  // the stream closed and ends in the complaint below. Binary mode keeps the '\r' of CRLF lines on
  // every platform, hence the strip in the loop.
  if (fs::is_regular_file(found.full_path, ec)) in.open(found.full_path, std::ios::in | std::ios::binary);
  if (!in.is_open()) {
    errorlog_write_string("The file could not be read; its settings are left as they were.");
  } else if (in.peek() == std::ifstream::traits_type::eof()) {
    errorlog_write_string("The file is empty; its settings are left as they were.");
  } else {
    bool any_known = false;
    std::string line;
    for (int32_t number = 1; std::getline(in, line); ++number) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (apply_line(line)) any_known = true;
      // A tag without its closing bracket is what a file cut short ends in.
      if (!line.empty() && line[0] == '[' && line.find(']') == std::string::npos)
        errorlog_write_string("Line " + std::to_string(number) + " is cut short: " + line.substr(0, 60));
    }
    if (!any_known) errorlog_write_string("The file holds no setting that the game knows; it may be damaged.");
  }

  if (previous_context.empty()) errorlog_clear_context();
  else errorlog_set_context(previous_context);
  // True means that the file was found, even if it was empty or unreadable.
  return true;
}

int32_t clamp_setting(std::string_view key, int32_t value, int32_t low, int32_t high) {
  const int32_t used = value < low ? low : value > high ? high : value;
  if (used == value) return used;
  // A high of the largest int32_t counts as no upper limit, so the message names the lower bound
  // alone. For 0 to 100, a value of 150 is logged as "outside 0 to 100" and 100 is returned.
  const std::string allowed = high == std::numeric_limits<int32_t>::max()
                                  ? "below the least allowed value, " + std::to_string(low)
                                  : "outside " + std::to_string(low) + " to " + std::to_string(high);
  errorlog_write_string(std::string(key) + ":" + std::to_string(value) + " is " + allowed + "; " +
                        std::to_string(used) + " is used.");
  return used;
}

void report_unknown_setting_word(std::string_view key, std::string_view word) {
  errorlog_write_string(std::string(key) + ":" + std::string(word) +
                        " is not a value this setting knows; the setting is left as it was.");
}
