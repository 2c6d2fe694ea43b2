/*
 * Clears the text grid and draws the frame and title of a screen. clear_screen_with_border reads
 * the play state (game mode and panel columns) and hands it to clear_screen_with_border_as, which
 * does all the drawing through the cursor and colour kept in gps. The frame goes down first and
 * the title last, so the title overwrites part of the top row.
 */
#include "render/screen_border.h"

#include <cstring>
#include <string>

#include "core/init.h"
#include "keepstead/side_menu_columns.h"
#include "render/screen.h"
#include "core/game_mode.h"

namespace {

constexpr uint8_t SOLID_BLOCK = 219;

// Character and colours 0 and every drawing array 0, so that whatever the
// renderer drew beneath the grid shows through. The layered offsets stay.
void make_transparent(screen_gridst &g) {
  if (g.cells == nullptr) return;
  const size_t n = size_t(g.cells_end - g.cells);
  for (size_t i = 0; i < n; ++i) {
    screen_cellst &c = g.cells[i];
    c.ch = 0;
    c.fg[0] = c.fg[1] = c.fg[2] = 0;
    c.bg[0] = c.bg[1] = c.bg[2] = 0;
  }
  // These arrays are taken to hold one 32-bit value per cell, so a single byte count serves them
  // all.
  const size_t bytes = n * sizeof(int32_t);
  if (g.texture) std::memset(g.texture, 0, bytes);
  if (g.lower_texture) std::memset(g.lower_texture, 0, bytes);
  if (g.layered_texture) std::memset(g.layered_texture, 0, bytes);
  if (g.flags) std::memset(g.flags, 0, bytes);
}

void put_at(int32_t column, int32_t row, uint8_t ch) {
  gps.set_cursor(row, column);
  gps.put_char(ch, 1);
}

}  // namespace

void clear_screen_with_border_as(const char *title, int8_t mode, bool keepstead_mode,
                                 panel_dividerst dividers) {
  const int32_t w = init.grid_columns;
  const int32_t h = init.grid_rows;

  gps.clear();
  // Mode -1 draws no frame, even in keepstead mode, but a title is still printed afterwards.
  if (mode == -1) {
    make_transparent(gps.main_grid);
    if (gps.top_in_use) make_transparent(gps.top_grid);
  } else if (keepstead_mode) {
    gps.set_clip(0, w - 1, 0, h - 1);
    gps.set_color(0, 0, true);
    gps.set_cursor(0, 0);
    for (int32_t x = 0; x < w; ++x) put_at(x, 0, SOLID_BLOCK);
    for (int32_t y = 1; y <= h - 2; ++y) {
      put_at(0, y, SOLID_BLOCK);
      if (mode == 1) {
        for (int32_t x = 1; x < dividers.first; ++x) put_at(x, y, 0);
        // A divider on column w - 1 would fall on the right border, which is drawn anyway, so that
        // value means no divider.
        if (dividers.first != w - 1) put_at(dividers.first, y, SOLID_BLOCK);
        if (dividers.second != w - 1) put_at(dividers.second, y, SOLID_BLOCK);
      }
      put_at(w - 1, y, SOLID_BLOCK);
    }
    // With a single row the top edge is also the bottom one and has already been drawn.
    if (h >= 2)
      for (int32_t x = 0; x < w; ++x) put_at(x, h - 1, SOLID_BLOCK);
  }

  if (title == nullptr) return;
  std::string text = title;
  if (w >= 2 && text.size() > size_t(w - 2)) {
    // A padded title stays padded at both ends after the cut.
    text.resize(size_t(w - 2));
    if (!text.empty() && text[0] == ' ' && w - 3 >= 0) text[size_t(w - 3)] = ' ';
    if (text.size() > 1 && text[1] == ' ' && w - 4 >= 0) text[size_t(w - 4)] = ' ';
  }
  const int32_t length = int32_t(text.size());
  // Centres the title: with w = 80 and 10 characters it starts at 39 - 4 = 35 and ends at column
  // 44.
  gps.set_cursor(0, (w - 1) / 2 - (length - 1) / 2);
  if (keepstead_mode)
    gps.set_color(0, 7, false);
  else
    gps.set_color(7, 0, true);
  gps.print_string(text, 77);
}

void clear_screen_with_border(const char *title, int8_t mode) {
  const bool keepstead_mode = gamemode == GAMEMODE_KEEPSTEAD;
  // A layout the keepstead screen does not know keeps both dividers on the
  // last column: no inner dividers.
  int16_t first = int16_t(init.grid_columns - 1);
  int16_t second = first;
  if (keepstead_mode && mode == 1) get_side_menu_columns(first, second);
  clear_screen_with_border_as(title, mode, keepstead_mode, panel_dividerst{first, second});
}
