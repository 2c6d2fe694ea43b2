/*
 * Decides whether a save-folder name may be used, in one scan whose starting flag also turns down
 * an empty name.
 */
#include "defs/file_name_constants.h"

const std::set<char> filename_forbidden_chars = {'<', '>', ':', '"', '/', '\\', '|', '?', '*'};

bool save_folder_name_allowed(std::string_view name)
{
  bool only_dots_and_blanks = true;
  for (char c : name) {
    if (is_filename_forbidden_char(c)) return false;
    if (c != '.' && c != ' ') only_dots_and_blanks = false;
  }
  return !only_dots_and_blanks;
}
