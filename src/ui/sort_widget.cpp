/*
 * Supplies what the sort_widget template needs from input and screen. A header's feed claims the
 * click first and then asks for Ctrl and Shift; its render calls one of the two drawing functions,
 * which fall back to text when the first tile is 0.
 */
#include "ui/sort_widget.h"

#include "core/enabler.h"
#include "core/init.h"
#include "input/enabler_input.h"
#include "render/screen.h"
#include "ui/interface_art.h"

namespace widgets {

namespace {

// Without an input object no modifier counts as held, so a click acts as a plain one.
uint8_t modifiers() { return enabler.input ? enabler.input->modifier_state : 0; }

}  // namespace

bool shift_held() { return (modifiers() & 1) != 0; }

bool ctrl_held() { return (modifiers() & 2) != 0; }

// The pending click is one shared flag. It is cleared only after all tests pass, so a click
// elsewhere stays for other widgets, while a claimed one cannot act twice.
bool take_left_click(widget &w) {
  if (!enabler.mouse_in_grid || !w.is_visible() || !enabler.mouse_left_click) return false;
  if (!w.rect.contains(gps.mouse_column, gps.mouse_row)) return false;
  enabler.mouse_left_click = false;
  return true;
}

void draw_sort_mark(int32_t column, int32_t row, bool active, bool descending) {
  const int32_t *tiles = sort_mark_textures(descending, active);
  if (tiles[0] != 0) {
    for (int32_t i = 0; i < 4; ++i) {
      gps.set_cursor(row, column + i);
      gps.set_tile_texture(tiles[i]);
    }
    return;
  }
  gps.set_color(active ? 7 : 0, 0, true);
  gps.set_cursor(row, column);
  gps.print_string(descending ? " ^ " : " v ");
}

void draw_sort_header(int32_t column, int32_t row, int32_t right_column, bool active, bool descending,
                      const std::string &label) {
  draw_sort_mark(column, row, active, descending);
  if (sort_header_bar_textures(true)[0] != 0) {
    const int32_t *bar = sort_header_bar_textures(active);
    gps.set_cursor(row, column + 4);
    gps.set_tile_texture(bar[0]);
    for (int32_t x = column + 5; x <= right_column - 1; ++x) {
      gps.set_cursor(row, x);
      gps.set_tile_texture(bar[1]);
    }
    gps.set_cursor(row, right_column);
    gps.set_tile_texture(bar[2]);
    gps.set_cursor(row, column + 5);
    // Black on the bright bar in graphics display.
    if (active && screenst::graphics_mode())
      gps.set_color(0, 0, false);
    else
      gps.set_color(active ? 7 : 0, 0, true);
  } else {
    // The text mark is three characters wide, so the label follows it directly, two columns
    // further left than on the bar.
    gps.set_cursor(row, column + 3);
    gps.set_color(active ? 7 : 0, 0, true);
  }
  gps.print_string(label);
}

}  // namespace widgets
