#pragma once
// The arena definitions: small hand-made maps named in data/init/arena.txt
// and prefs/arena.txt, each with its size, its start centre and its map
// levels as rows of text, which the arena set-up turns into the local map.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct arena_definitionst {
  std::string name;
  std::string display_name;
  int16_t start_center[3] = {-30000, -30000, -30000};  // x, y, z; -30000 no position
  int16_t width = 144;
  int16_t height = 144;
  std::vector<std::vector<std::string>> map_levels;  // per z level, rows in file order
};

// The world object's arenas and the one chosen for the arena game (-1 none).
struct arena_listst {
  std::vector<std::unique_ptr<arena_definitionst>> arenas;
  int32_t chosen = -1;
};

// Reads the lines of one arena file into the list; the current arena is
// carried between files through `current` (null at the start).
void read_arena_lines(arena_listst &list, const std::vector<std::string> &lines, arena_definitionst *&current);
// Empties the list, then reads data/init/arena.txt and prefs/arena.txt, the
// second adding to the first; a missing file is skipped.
void read_arena_definitions(arena_listst &list);
