#pragma once
// A fixture for the title screen and the settings window: a grid of a chosen
// size, two scratch path roots, the loadable save versions, no open screens
// or windows, a music player without sound, and every global it touches put
// back afterwards. Grid contents are read back as the player sees them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/musicsound.h"
#include "core/enabler.h"
#include "core/init.h"
#include "core/support/services_fixtures.h"
#include "core/version.h"
#include "defs/d_init.h"
#include "input/enabler_input.h"
#include "keepstead/game.h"
#include "render/support/screen_fixture.h"
#include "ui/support/grid_reading.h"
#include "ui/support/ui_fixture.h"

// A text file's lines, without their line ends.
inline std::vector<std::string> file_lines(const std::filesystem::path &path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class front_end_fixture : public ui_fixture {
 protected:
  void SetUp() override {
    ui_fixture::SetUp();
    saved_d_init_ = d_init;
    saved_version_ = version;
    saved_min_version_ = min_load_version;
    version = CURRENT_SAVE_VERSION;
    min_load_version = OLDEST_LOADABLE_VERSION;
    saved_main_thread_ = enabler.main_thread_id;
    // The frame-cap setters then act at once instead of waiting for a main loop.
    enabler.main_thread_id = current_thread_id();
    saved_bindings_ = enabler.input->key_bindings;
    saved_displays_ = enabler.input->key_displays;
    saved_repeats_ = enabler.input->key_repeat_modes;
    saved_show_fps_ = gps.show_fps;
    game.main_interface.settings.clear();
    game.main_interface.settings.binding_categories.clear();
    game.main_interface.mods.clear();
    musicsound.set_backend(nullptr);
    init.media_flags.set_flag(INIT_MEDIA_FLAG_SOUND_OFF);
    screen_ = std::make_unique<scoped_screen>(160, 60);
    init.grid_columns = 160;
    init.grid_rows = 60;
  }

  void TearDown() override {
    game.main_interface.settings.clear();
    game.main_interface.settings.root.clear_children();
    game.main_interface.mods.clear();
    musicsound.set_backend(nullptr);
    enabler.input->key_capture_active = false;
    enabler.input->key_bindings = saved_bindings_;
    enabler.input->key_displays = saved_displays_;
    enabler.input->key_repeat_modes = saved_repeats_;
    while (enabler.zoom_commands.try_take()) {
    }
    gps.show_fps = saved_show_fps_;
    enabler.main_thread_id = saved_main_thread_;
    version = saved_version_;
    min_load_version = saved_min_version_;
    d_init = saved_d_init_;
    ui_fixture::TearDown();
    screen_.reset();
  }

  // A grid of another height (the width stays 160).
  void set_grid_rows(int32_t rows) {
    // The old grid puts back what it found before the new one is made.
    screen_.reset();
    screen_ = std::make_unique<scoped_screen>(160, rows);
    init.grid_columns = 160;
    init.grid_rows = rows;
  }

  // Renders the top screen as the render step does.
  static void render_top() {
    blank_grids();
    viewscreenst *top = get_top_screen();
    top->render(0);
    top->widget_container.render(0);
  }

  // A left click at a cell, handed to the top screen as the frame step does.
  static void click_top(int32_t column, int32_t row) {
    click_at(column, row);
    ui_key_set none;
    get_top_screen()->feed(none);
    enabler.mouse_left_click = false;
  }

  static void press_top(int32_t key) {
    ui_key_set keys{key};
    get_top_screen()->feed(keys);
  }

  scratch_roots roots_;
  scratch_working_folder cwd_;

 private:
  std::unique_ptr<scoped_screen> screen_;
  play_settingsst saved_d_init_;
  int32_t saved_version_ = 0, saved_min_version_ = 0;
  uint64_t saved_main_thread_ = 0;
  std::multimap<input_matchst, int32_t> saved_bindings_;
  std::map<int32_t, key_display_set> saved_displays_;
  std::map<int32_t, int32_t> saved_repeats_;
  bool saved_show_fps_ = false;
};
