/*
 * Prints the binding text of an interface key through one helper that sets the hint colour and
 * restores the old one, for the main grid, the top grid and a widget that takes its width from the
 * same text it prints.
 */
#include "ui/keybinding_display.h"

#include <cstring>
#include <string>

#include "core/enabler.h"
#include "input/enabler_input.h"
#include "render/screen.h"

namespace {

// Prints in the key-hint colour and puts every print colour back afterwards.
template <class Print>
void print_in_key_colour(Print print) {
  // The print colour is spread over palette indices, a bright flag, a palette switch and two RGB
  // triples. All are saved together, since restoring only some would leave the caller a mixed
  // colour.
  const int8_t fg = gps.foreground;
  const int8_t bg = gps.background;
  const bool bright = gps.bright;
  const bool use_palette = gps.use_palette;
  uint8_t fg_rgb[3];
  uint8_t bg_rgb[3];
  std::memcpy(fg_rgb, gps.fg_rgb, 3);
  std::memcpy(bg_rgb, gps.bg_rgb, 3);

  gps.set_color(2, 0, true);
  print();

  gps.foreground = fg;
  gps.background = bg;
  gps.bright = bright;
  gps.use_palette = use_palette;
  std::memcpy(gps.fg_rgb, fg_rgb, 3);
  std::memcpy(gps.bg_rgb, bg_rgb, 3);
}

}  // namespace

void draw_keybinding(int32_t key) {
  print_in_key_colour([key] { gps.print_string(enabler.input->key_binding_display(key)); });
}

void draw_keybinding_top(int32_t key, int32_t cell_value) {
  print_in_key_colour([key, cell_value] { gps.print_string_top(enabler.input->key_binding_display(key), 0, cell_value); });
}

namespace widgets {

void keybinding_display::arrange() {
  min_width = int32_t(enabler.input->key_binding_display(key).size());
  widget::arrange();
}

void keybinding_display::render(uint32_t tick) {
  widget::render(tick);
  gps.set_cursor(rect.y1, rect.x1);
  draw_keybinding(key);
}

}  // namespace widgets
