// The reader of the arena definition files.

#include "world/arena_definitions.h"

#include <cstdlib>
#include <fstream>

#include "core/errorlog.h"
#include "core/paths.h"
#include "core/text_helpers.h"

namespace {

// Reads the leading digits only, so "12x" gives 12 and text without a number gives 0.
int16_t number_value(const std::string &text) { return int16_t(std::strtol(text.c_str(), nullptr, 10)); }

// Every line, empty ones too: an empty line may be a map row.
std::vector<std::string> file_lines(const relative_pathst &path)
{
  std::vector<std::string> lines;
  std::ifstream in = open_input_file(path);
  for (std::string line; std::getline(in, line);) {
    // Files with CR LF line ends must give the same map rows as files with LF alone.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

// Works in two modes. Normally each bracket tag on a line is applied to the current arena; after a
// MAP_LEVEL tag whole lines are stored as rows, brackets included, until the level has `height`
// rows. DIMY therefore has to come before the first MAP_LEVEL to count for it.
void read_arena_lines(arena_listst &list, const std::vector<std::string> &lines, arena_definitionst *&current)
{
  std::vector<std::string> *level = current && !current->map_levels.empty() ? &current->map_levels.back() : nullptr;
  bool collecting = false;
  for (const std::string &line : lines) {
    if (collecting && level) {
      level->push_back(line);
      if (int32_t(level->size()) >= current->height) collecting = false;
      continue;
    }
    size_t at = line.find('[');
    while (at != std::string::npos) {
      std::vector<std::string> items;
      const size_t pos = read_bracket_tag(line, at, items);
      at = pos < line.size() ? line.find('[', pos) : std::string::npos;
      const std::string token = items.front();
      if (token.empty()) continue;
      const auto value = [&](size_t i) { return i < items.size() ? items[i] : std::string(); };
      if (token == "ARENA") {
        // An ARENA tag without a name is skipped, so the tags after it still go to the arena
        // before it.
        if (value(1).empty()) continue;
        list.arenas.push_back(std::make_unique<arena_definitionst>());
        // The list holds the arenas by unique_ptr, so this pointer stays good while the vector
        // grows.
        current = list.arenas.back().get();
        current->name = value(1);
        level = nullptr;
        continue;
      }
      if (!current) {
        errorlog_write_string("Unrecognized arena token: " + token);
        continue;
      }
      if (token == "DISPLAY_NAME") {
        if (!value(1).empty()) current->display_name = value(1);
      } else if (token == "DIMX" || token == "DIMY") {
        if (!value(1).empty()) (token == "DIMX" ? current->width : current->height) = number_value(value(1));
      } else if (token == "START_CENTER") {
        // The centre is set only when all three coordinates are given; otherwise it keeps its
        // earlier value.
        if (!value(1).empty() && !value(2).empty() && !value(3).empty())
          for (int i = 0; i < 3; ++i) current->start_center[i] = number_value(value(size_t(i) + 1));
      } else if (token == "MAP_LEVEL") {
        current->map_levels.emplace_back();
        // Adding a level can move the others in memory, so the pointer is taken afresh after each
        // addition.
        level = &current->map_levels.back();
        // A level of no rows or fewer takes exactly the next line.
        collecting = true;
      } else if (token == "REPEAT_LAST_MAP_LEVEL") {
        if (!current->map_levels.empty()) {
          current->map_levels.push_back(current->map_levels.back());
          level = &current->map_levels.back();
        }
      } else {
        errorlog_write_string("Unrecognized arena token: " + token);
      }
    }
  }
}

void read_arena_definitions(arena_listst &list)
{
  list.arenas.clear();
  arena_definitionst *current = nullptr;
  // Since `current` is carried over, tags at the head of the second file that precede any ARENA
  // tag change the last arena of the first.
  read_arena_lines(list, file_lines(relative_pathst(std::filesystem::path("data/init/arena.txt"), true)), current);
  read_arena_lines(list, file_lines(relative_pathst(std::filesystem::path("prefs/arena.txt"), false)), current);
}
