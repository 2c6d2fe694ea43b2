/*
 * Points the global screen object at grids owned by a local object, so drawing code can run
 * without a renderer and its cells can be read back. The constructor saves the old state, fills
 * its own storage, aims the grid pointers at it and sets size, clip, cursor, palette and graphics
 * flag; the destructor puts the saved values back. The object must outlive all use of the grids,
 * and nested ones must end in reverse order. Cells lie column by column, and the static helpers
 * read whichever grids are current.
 */
#pragma once
// Gives the global screen object grids of a chosen size (as the renderer's
// relayout would) and restores gps and the settings it touches afterwards.

#include <cstring>
#include <vector>

#include "core/init.h"
#include "render/screen.h"

class scoped_screen {
 public:
  scoped_screen(int32_t columns, int32_t rows, bool graphics = false)
      : saved_main_(gps.main_grid),
        saved_top_(gps.top_grid),
        saved_columns_(gps.columns),
        saved_rows_(gps.rows),
        saved_grid_columns_(init.grid_columns),
        saved_grid_rows_(init.grid_rows),
        saved_flags_(init.display_flags),
        saved_top_in_use_(gps.top_in_use),
        saved_clip_{gps.clip_left, gps.clip_right, gps.clip_top, gps.clip_bottom},
        saved_cursor_{gps.cursor_column, gps.cursor_row} {
    std::memcpy(saved_palette_, gps.palette, sizeof(saved_palette_));
    // The values follow the member order of saved_colors_: foreground, background, bright,
    // use_palette.
    saved_colors_ = {gps.foreground, gps.background, gps.bright, gps.use_palette};
    std::memcpy(saved_rgb_[0], gps.fg_rgb, 3);
    std::memcpy(saved_rgb_[1], gps.bg_rgb, 3);
    const size_t n = size_t(columns) * size_t(rows);
    for (auto *g : {&main_, &top_}) {
      g->cells.assign(n, screen_cellst{});
      for (auto &a : g->arrays) a.assign(n, 0);
    }
    // The vectors must have their final size before this, since resizing them later could move
    // their data and leave the global pointers dangling.
    point(gps.main_grid, main_);
    point(gps.top_grid, top_);
    gps.columns = init.grid_columns = columns;
    gps.rows = init.grid_rows = rows;
    // The clip bounds are inclusive, so a grid 80 columns wide is clipped to 0 to 79.
    gps.set_clip(0, columns - 1, 0, rows - 1);
    gps.set_cursor(0, 0);
    // A palette where every entry is recognisable: entry i is (i, 10 + i, 20 + i).
    for (int i = 0; i < 16; ++i) {
      gps.palette[i][0] = uint8_t(i);
      gps.palette[i][1] = uint8_t(10 + i);
      gps.palette[i][2] = uint8_t(20 + i);
    }
    // This may resize and change the display flags, which is harmless to the restore because
    // saved_flags_ was filled beforehand.
    set_graphics(graphics);
  }

  ~scoped_screen() {
    // The global pointers leave main_ and top_ here, before those members free their vectors at
    // the end of destruction.
    gps.main_grid = saved_main_;
    gps.top_grid = saved_top_;
    gps.columns = saved_columns_;
    gps.rows = saved_rows_;
    init.grid_columns = saved_grid_columns_;
    init.grid_rows = saved_grid_rows_;
    init.display_flags = saved_flags_;
    gps.top_in_use = saved_top_in_use_;
    gps.clip_left = saved_clip_[0];
    gps.clip_right = saved_clip_[1];
    gps.clip_top = saved_clip_[2];
    gps.clip_bottom = saved_clip_[3];
    gps.cursor_column = saved_cursor_[0];
    gps.cursor_row = saved_cursor_[1];
    std::memcpy(gps.palette, saved_palette_, sizeof(saved_palette_));
    gps.foreground = saved_colors_.fg;
    gps.background = saved_colors_.bg;
    gps.bright = saved_colors_.bright;
    gps.use_palette = saved_colors_.use_palette;
    std::memcpy(gps.fg_rgb, saved_rgb_[0], 3);
    std::memcpy(gps.bg_rgb, saved_rgb_[1], 3);
  }

  static void set_graphics(bool on) {
    // An empty flag array has no byte to hold the bit, so it gets eight bytes first.
    if (init.display_flags.byte_count == 0) init.display_flags.resize(8);
    if (on)
      init.display_flags.set_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
    else
      init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
  }

  // With 25 rows, cell (2, 3) is at 2 * 25 + 3 = 53. Nothing checks the range, so x and y must lie
  // inside the current grid.
  static screen_cellst &cell(int32_t x, int32_t y) { return gps.main_grid.cells[x * gps.rows + y]; }
  static screen_cellst &top_cell(int32_t x, int32_t y) { return gps.top_grid.cells[x * gps.rows + y]; }
  static int32_t index(int32_t x, int32_t y) { return x * gps.rows + y; }

  // The characters of one row, for readable comparisons.
  static std::string row_text(int32_t y, int32_t from, int32_t count) {
    std::string s;
    for (int32_t x = from; x < from + count; ++x) s += char(cell(x, y).ch);
    return s;
  }

 private:
  struct storage {
    // Both vectors hold columns * rows entries, and the position in arrays decides which grid
    // pointer it backs: 0 is texture and 5 is flags, as point() assigns them.
    std::vector<screen_cellst> cells;
    std::vector<int32_t> arrays[6];
  };
  static void point(screen_gridst &g, storage &s) {
    g.cells = s.cells.data();
    // One past the last cell, as with an end iterator.
    g.cells_end = s.cells.data() + s.cells.size();
    g.texture = s.arrays[0].data();
    g.lower_texture = s.arrays[1].data();
    g.layered_texture = s.arrays[2].data();
    g.layered_x_offset = s.arrays[3].data();
    g.layered_y_offset = s.arrays[4].data();
    g.flags = s.arrays[5].data();
  }

  storage main_, top_;
  screen_gridst saved_main_, saved_top_;
  int32_t saved_columns_, saved_rows_, saved_grid_columns_, saved_grid_rows_;
  flagarrayst saved_flags_;
  bool saved_top_in_use_;
  int32_t saved_clip_[4];
  int32_t saved_cursor_[2];
  uint8_t saved_palette_[16][3];
  struct {
    int8_t fg, bg;
    bool bright, use_palette;
  } saved_colors_;
  uint8_t saved_rgb_[2][3];
};
