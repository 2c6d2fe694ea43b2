// The arena definition files: tags, level rows, repeated levels, the second
// file adding to the first, and the error lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/paths.h"
#include "core/support/services_fixtures.h"
#include "world/arena_definitions.h"
#include "world/world.h"

namespace {

TEST(ArenaDefinitions, TagsLevelsAndRows)
{
  arena_listst list;
  // Carries the open arena through the reader. It starts null, so the leading DIMX has nothing to
  // apply to and is logged as unrecognized.
  arena_definitionst *current = nullptr;
  read_arena_lines(list,
                   {"[DIMX:3]", "[ARENA:PIT]", "[DISPLAY_NAME:The pit]", "[DIMX:5][DIMY:3]", "[START_CENTER:2:1:0]",
                    "[MAP_LEVEL]", "#####", "[...]", "", "[REPEAT_LAST_MAP_LEVEL][NOPE:1]", "[ARENA:FLAT][DIMX:70000]",
                    "[START_CENTER:2:1]", "[REPEAT_LAST_MAP_LEVEL]", "[DIMY:0][MAP_LEVEL]", "....", "[ARENA]"},
                   current);
  ASSERT_EQ(list.arenas.size(), 2u);
  const arena_definitionst &pit = *list.arenas[0];
  EXPECT_EQ(pit.display_name, "The pit");
  EXPECT_EQ(pit.width, 5);
  EXPECT_EQ(pit.height, 3);
  EXPECT_EQ(pit.start_center[0], 2);
  EXPECT_EQ(pit.start_center[2], 0);
  ASSERT_EQ(pit.map_levels.size(), 2u);
  // Inside a level a line in brackets can still be a row, and the empty line counts as the third
  // row of DIMY 3.
  EXPECT_EQ(pit.map_levels[0], (std::vector<std::string>{"#####", "[...]", ""}));
  EXPECT_EQ(pit.map_levels[1], pit.map_levels[0]);
  const arena_definitionst &flat = *list.arenas[1];
  EXPECT_EQ(flat.width, 4464);  // 70000 as a signed 16-bit value
  // The tag gave two of its three numbers, so none was stored, not even the first.
  EXPECT_EQ(flat.start_center[0], -30000);
  // The repeat tag came before FLAT had any level to copy and added nothing.
  ASSERT_EQ(flat.map_levels.size(), 1u);
  EXPECT_EQ(flat.map_levels[0], (std::vector<std::string>{"...."}));
  // The closing ARENA tag has no name, so it neither adds an arena nor changes the open one.
  EXPECT_EQ(current, &flat);
  const std::string log = read_text_file("errorlog.txt");
  EXPECT_NE(log.find("Unrecognized arena token: DIMX"), std::string::npos);
  EXPECT_NE(log.find("Unrecognized arena token: NOPE"), std::string::npos);
}

TEST(ArenaDefinitions, PrefsFileAddsToTheDefaults)
{
  const std::filesystem::path root = std::filesystem::current_path() / "arena_roots";
  std::filesystem::create_directories(root / "data/init");
  std::filesystem::create_directories(root / "prefs");
  std::ofstream(root / "data/init/arena.txt") << "[ARENA:A]\n[ARENA:B]\n";
  std::ofstream(root / "prefs/arena.txt") << "[DIMX:9]\n[ARENA:A]\n";
  // Both roots are the same folder, so the default and the prefs file are both found under it.
  set_path_roots(root, root);
  arena_listst &list = world.arenas;
  read_arena_definitions(list);
  set_path_roots({}, {});
  // The second A is appended as its own arena, not merged with the first.
  ASSERT_EQ(list.arenas.size(), 3u);
  EXPECT_EQ(list.arenas[0]->name, "A");
  EXPECT_EQ(list.arenas[1]->width, 9);  // carried over from the first file
  EXPECT_EQ(list.arenas[2]->name, "A");
  // This is the world's own list, so it is emptied for the tests that follow.
  list.arenas.clear();
}

}  // namespace
