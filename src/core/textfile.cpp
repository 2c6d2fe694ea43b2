/*
 * Loads a text file as trimmed, non-blank lines and merges 16-bit value lists without repeats.
 */
#include "core/textfile.h"

#include <fstream>
#include <unordered_set>

void read_text_file_lines(std::vector<std::string>& lines, const std::filesystem::path& path) {
  lines.clear();
  std::ifstream in(path);
  if (!in.is_open()) return;
  std::string line;
  while (std::getline(in, line)) {
    // Trailing white space only; a carriage return from a CR LF file goes too.
    size_t end = line.find_last_not_of(" \t\n\v\f\r");
    if (end == std::string::npos) continue;
    line.resize(end + 1);
    lines.push_back(std::move(line));
    // A moved-from string has no guaranteed content, so it is emptied before reuse.
    line.clear();
  }
}

void append_unique_values(std::vector<int16_t>& values, const std::vector<int16_t>& other) {
  // Appended values join the set too: {1, 2} with {2, 3, 3} gives {1, 2, 3}.
  std::unordered_set<int16_t> present(values.begin(), values.end());
  for (int16_t v : other) {
    if (present.insert(v).second) values.push_back(v);
  }
}
