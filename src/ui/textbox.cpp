/*
 * Draws a framed entry field and moves the keyboard focus to or from it. The focus is one pointer
 * in `gview`, so at most one box has it, and focusing a box takes it from another. Nothing here
 * edits `value`.
 */
#include "ui/textbox.h"

#include "core/enabler.h"
#include "core/init.h"
#include "render/screen.h"
#include "ui/interface.h"

namespace widgets {

textbox::textbox(int32_t max_len, uint32_t flags_in) : entry_flags(flags_in), max_length(max_len) {
  // Two columns on the left and four for the right end: for 33 characters the width is 39, with
  // text in columns 2-34 and the end piece in 35-38.
  min_width = max_len + 6;
  min_height = 3;
}

textbox::~textbox() {
  // Otherwise the global pointer would outlive the box.
  if (gview.focused_textbox == this) gview.focused_textbox = nullptr;
}

bool textbox::has_focus() const { return gview.focused_textbox == this; }
void textbox::focus() { gview.focused_textbox = this; }

void textbox::feed(ui_key_set &keys) {
  widget::feed(keys);
  if (flags & WIDGET_FLAG_HOTKEYS) {
    bool hit = false;
    // Every bound key is erased, not just the first found, so none is left to trigger something
    // else.
    for (int32_t k : bound_keys) hit |= keys.erase(k) > 0;
    if (hit) focus();
  }
  if (enabler.mouse_in_grid && enabler.mouse_left_click) {
    // The click stays pending either way, for the widget under the mouse.
    if (is_visible() && rect.contains(gps.mouse_column, gps.mouse_row))
      focus();
    else if (has_focus())
      gview.focused_textbox = nullptr;
  }
}

void textbox::render(uint32_t tick) {
  widget::render(tick);
  if (style == 0 || style == 1) {
    // Filter art: columns 0-5 the plain field, 6-9 the second right end,
    // stored column by column, three rows each.
    const int32_t *art = &init.interface_art[INTERFACE_ART_FILTER];
    // A box taller than three rows repeats the third row of the art.
    auto tile = [art](int32_t column, int32_t row) { return art[column * 3 + (row < 3 ? row : 2)]; };
    const int32_t end_first = style == 0 ? 2 : 6;
    for (int32_t y = rect.y1; y <= rect.y2; ++y) {
      const int32_t r = y - rect.y1;
      gps.set_cursor(y, rect.x1);
      gps.set_tile_texture(tile(0, r));
      for (int32_t x = rect.x1 + 1; x <= rect.x2 - 4; ++x) {
        gps.set_cursor(y, x);
        gps.set_tile_texture(tile(1, r));
        if (screenst::graphics_mode()) gps.put_char(0, 1);
      }
      for (int32_t i = 0; i < 4; ++i) {
        gps.set_cursor(y, rect.x2 - 3 + i);
        gps.set_tile_texture(tile(end_first + i, r));
      }
    }
  }
  gps.set_cursor(rect.y1 + 1, rect.x1 + 2);
  gps.set_color(int8_t(fg), int8_t(bg), bright != 0);
  std::string shown = value;
  // The cursor shows for the first half of every 1000 ticks: at 1250 it is drawn, at 1700 it is
  // not.
  if (has_focus() && tick % 1000 < 500) shown += '_';
  gps.print_string(shown);
}

}  // namespace widgets
