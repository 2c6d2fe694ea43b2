/*
 * Swaps the interface's global state for fixed values around each test. SetUp copies the globals
 * into members before it overwrites them, and TearDown closes what the test left open before it
 * copies them back. A derived fixture therefore calls this SetUp before its own work and this
 * TearDown after it. The static helpers only change the mouse state or the screen stack; a test
 * still has to feed a widget or run a frame for anything to react.
 */
#pragma once
// A fixture for interface tests: a known grid and mouse, no open screens, and
// every global it touches put back afterwards.

#include <gtest/gtest.h>

#include "core/enabler.h"
#include "core/init.h"
#include "render/screen.h"
#include "ui/interface.h"
#include "ui/modals.h"
#include "ui/viewscreen.h"

// A parent with a fixed rectangle.
struct fixed_parent : abstract_interfacest {
  interface_rectst r;
  explicit fixed_parent(interface_rectst rect) : r(rect) {}
  void get_rect(interface_rectst &out) override { out = r; }
  void feed(ui_key_set &) override {}
  void logic() override {}
  void render(uint32_t) override {}
};

// A screen that records what happens to it.
struct probe_screenst : viewscreenst {
  // Without a counter the screen simply does not report its deletion.
  explicit probe_screenst(int *deleted = nullptr) : deleted_count(deleted) {}
  ~probe_screenst() override {
    if (deleted_count) ++*deleted_count;
  }
  void refresh() override {
    ++refreshes;
    // The base call keeps the real effect, so tests can check the redraw level as well as the
    // count.
    viewscreenst::refresh();
  }
  int *deleted_count;
  int refreshes = 0;
};

class ui_fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_columns_ = init.grid_columns;
    saved_rows_ = init.grid_rows;
    saved_percentage_ = init.max_interface_percentage;
    saved_gamemode_ = gamemode;
    saved_redraw_ = gps.redraw_level;
    saved_mouse_column_ = gps.mouse_column;
    saved_mouse_row_ = gps.mouse_row;
    saved_in_grid_ = enabler.mouse_in_grid;
    saved_click_ = enabler.mouse_left_click;
    saved_held_ = enabler.mouse_left_held;
    // Only the lowest screen is saved: the screens above hang from it, so the whole stack is set
    // aside and later hooked back by this one link.
    saved_bottom_ = gview.view.child;
    saved_focus_ = gview.focused_textbox;
    gview.focused_textbox = nullptr;
    gview.view.child = nullptr;
    gview.view.widget_container.clear_children();
    // The test thread plays the simulation thread: it runs the widgets.
    claim_interface_thread();

    init.grid_columns = 120;
    init.grid_rows = 50;
    init.max_interface_percentage = 100;
    gamemode = GAMEMODE_NONE;
    // A pointer outside the grid keeps widgets from being hovered until a test places it.
    set_mouse(-1, -1, false);
    enabler.mouse_left_click = false;
    enabler.mouse_left_held = false;
  }

  void TearDown() override {
    // Screens the test left open go, top first.
    while (gview.view.child) {
      // The top is found by following the links, so each screen is unlinked before it is deleted.
      // This loop has to finish before the saved stack is hooked back, or it would delete those
      // screens too.
      viewscreenst *top = get_top_screen();
      unlink_viewscreen(top);
      delete top;
    }
    gview.view.widget_container.clear_children();
    gview.view.child = saved_bottom_;
    gview.focused_textbox = saved_focus_;
    init.grid_columns = saved_columns_;
    init.grid_rows = saved_rows_;
    init.max_interface_percentage = saved_percentage_;
    gamemode = saved_gamemode_;
    gps.redraw_level = saved_redraw_;
    gps.mouse_column = saved_mouse_column_;
    gps.mouse_row = saved_mouse_row_;
    enabler.mouse_in_grid = saved_in_grid_;
    enabler.mouse_left_click = saved_click_;
    enabler.mouse_left_held = saved_held_;
  }

  static void set_mouse(int32_t column, int32_t row, bool in_grid = true) {
    gps.mouse_column = column;
    gps.mouse_row = row;
    enabler.mouse_in_grid = in_grid;
  }

  static void click_at(int32_t column, int32_t row) {
    set_mouse(column, row);
    // Leaves the click pending; tests check this flag to see whether a widget has taken it.
    enabler.mouse_left_click = true;
  }

  // Opens a screen on top and returns it.
  static probe_screenst *open_screen(int *deleted = nullptr) {
    auto *s = new probe_screenst(deleted);
    // The stack now holds the screen and TearDown deletes it if it is still there. A test that
    // deletes it earlier must unlink it first.
    add_viewscreen(s, VIEWSCREEN_ON_TOP, nullptr);
    return s;
  }

 private:
  int32_t saved_columns_ = 0, saved_rows_ = 0, saved_percentage_ = 0, saved_gamemode_ = 0;
  int16_t saved_redraw_ = 0;
  int32_t saved_mouse_column_ = 0, saved_mouse_row_ = 0;
  bool saved_in_grid_ = false, saved_click_ = false, saved_held_ = false;
  viewscreenst *saved_bottom_ = nullptr;
  widgets::textbox *saved_focus_ = nullptr;
};
