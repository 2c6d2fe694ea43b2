/*
 * Builds push buttons on the widget base: clicks and bound keys arrive through its activation
 * callbacks, and each render draws the base first and the button over it. The general button asks
 * its callbacks for frame and label on every render, while the picture buttons differ just in icon
 * size and cell lookup function.
 */
#include "ui/buttons.h"

#include "render/screen.h"
#include "ui/interface_art.h"
#include "ui/nineslice.h"

namespace widgets {

better_button::better_button(bool *flag) {
  get_label = [flag] { return std::string(*flag ? "Yes" : "No"); };
  get_nineslice = [] { return intro_button_textures(1); };
  on_click = [flag] { *flag = !*flag; };
  get_state = [flag] { return *flag; };
}

void better_button::feed(ui_key_set &keys) {
  // Installed at the first feed, not at construction, so that callbacks the creator adds in
  // between take its place.
  if (activation_callbacks.empty()) {
    add_activation_callback([this](widget &) {
      if (on_click) on_click();
      return true;
    });
  }
  widget::feed(keys);
}

void better_button::render(uint32_t tick) {
  widget::render(tick);
  if (get_nineslice)
    if (const int32_t *table = get_nineslice()) draw_nineslice(table, rect.y1, rect.x1, rect.y2, rect.x2, 0);
  if (!get_label) return;
  const std::string label = get_label();
  if (label.empty()) return;
  // Both halvings round down: over columns 10 to 19, "Yes" starts at 14 - 1 = 13.
  gps.set_cursor((rect.y1 + rect.y2) / 2, (rect.x1 + rect.x2) / 2 - int32_t(label.size()) / 2);
  gps.set_color(7, 0, true);
  gps.print_string(label);
}

picture_button::picture_button(int32_t icon_kind, int32_t columns, int32_t rows, cell_lookup lookup)
    : kind(icon_kind), icon_columns_(columns), icon_rows_(rows), lookup_(lookup) {
  // The render writes the whole icon without looking at x2 or y2, so the minimum size is the
  // icon's.
  min_width = columns;
  min_height = rows;
}

void picture_button::render(uint32_t tick) {
  widget::render(tick);
  for (int32_t c = 0; c < icon_columns_; ++c) {
    for (int32_t r = 0; r < icon_rows_; ++r) {
      gps.set_cursor(rect.y1 + r, rect.x1 + c);
      gps.set_graphic_tile(lookup_(kind, c, r), false);
    }
  }
}

interface_main_button::interface_main_button(int32_t icon_kind)
    : picture_button(icon_kind, 4, 3, interface_icon_cell) {}

interface_small_button::interface_small_button(int32_t icon_kind)
    : picture_button(icon_kind, 2, 2, small_button_cell) {}

interface_pets_livestock_button::interface_pets_livestock_button(int32_t icon_kind)
    : picture_button(icon_kind, 3, 3, pets_livestock_cell) {}

}  // namespace widgets
