#pragma once
// Tests of the definition readers: a scratch working folder for errorlog.txt,
// a world whose definitions and loader state start empty and are emptied
// again afterwards, the console palette the colour finaliser chooses from, and
// helpers to name fixture content sets and to split file texts into lines.
// Content folders are relative to the program's roots: the install root is
// the folder of the fixture content sets (or the source tree for the shipped
// ones), the per-user root an empty scratch folder.

#include <algorithm>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/paths.h"
#include "core/support/scratch_folder.h"
#include "defs/loading/object_loader.h"
#include "defs/material/material_registry.h"
#include "defs/support/errorlog_capture.h"
#include "defs/support/loaded_definitions.h"
#include "persist/content_sets.h"
#include "render/screen.h"
#include "world/world.h"
#include "test_paths.h"

class definitions_test : public ::testing::Test {
protected:
  definitions_test()
  {
    std::memcpy(saved_palette_, gps.colors, sizeof saved_palette_);
    // The usual console colours: eight plain, then eight bright.
    static const float PALETTE[16][3] = {
        {0, 0, 0},       {0, 0, .5f},     {0, .5f, 0},  {0, .5f, .5f}, {.5f, 0, 0},  {.5f, 0, .5f},
        {.5f, .5f, 0},   {.75f, .75f, .75f}, {.5f, .5f, .5f}, {0, 0, 1},  {0, 1, 0},    {0, 1, 1},
        {1, 0, 0},       {1, 0, 1},       {1, 1, 0},    {1, 1, 1},
    };
    std::memcpy(gps.colors, PALETTE, sizeof PALETTE);
    use_install_root(fixture_root());
    reset_loaded_definitions();
  }
  ~definitions_test() override
  {
    // A saved world's load ends with the graphics, which trades the
    // interface tiles with the live ones in text mode; they go back.
    if (gps.interface_tile_set.holds_textures != saved_tile_swap_)
      gps.interface_tile_set.swap_with_live(gps.texture_indices);
    reset_loaded_definitions();
    std::memcpy(gps.colors, saved_palette_, sizeof saved_palette_);
    set_path_roots({}, {});
  }

  static std::filesystem::path fixture_root() { return std::filesystem::path(DV_TEST_DATA_DIR) / "definitions"; }
  static std::filesystem::path fixture(const std::string &name) { return fixture_root() / name; }
  void use_install_root(const std::filesystem::path &root) { set_path_roots(root, pref_.path()); }
  // The per-user root, where the readers' logs go.
  std::filesystem::path pref_root() const { return pref_.path(); }
  static content_setst content_set(const std::string &id, const std::filesystem::path &folder)
  {
    content_setst set;
    set.id = id;
    set.folder = folder;
    set.name = id;
    return set;
  }
  // The content sets the game ships, from the source tree, in id order.
  static content_set_list shipped_content_sets()
  {
    content_set_list sets;
    for (const auto &entry : std::filesystem::directory_iterator(std::filesystem::path(DV_SOURCE_DIR) / "data/vanilla"))
      if (entry.is_directory())
        sets.push_back(content_set(entry.path().filename().string(),
                                   std::filesystem::path("data/vanilla") / entry.path().filename()));
    std::sort(sets.begin(), sets.end(), [](const content_setst &a, const content_setst &b) { return a.id < b.id; });
    return sets;
  }
  // The lines of a file's text as the reader gets them (no empty lines).
  static std::vector<std::string> lines_of(const std::string &text)
  {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) lines.push_back(line);
    return lines;
  }
  // Runs the staged loader over the sets to its last stage; answers the calls.
  static int32_t load_all(const content_set_list &sets)
  {
    set_active_content_sets(sets);
    int32_t calls = 0;
    while (world.object_load.object_load_stage < OBJECT_LOAD_STAGE_DONE && calls < 100000) {
      load_objects_step();
      ++calls;
    }
    return calls;
  }

  errorlog_capture log;

private:
  float saved_palette_[16][3];
  bool saved_tile_swap_ = gps.interface_tile_set.holds_textures;
  scratch_folder pref_;
};
