#pragma once
// `scrollbarst`: the two-column vertical scroll bar of scrolling lists. A list
// rebuilds it from its own state before each use, hands it the keys and the
// mouse, and reads the new first position back.

#include <cstdint>

#include "ui/abstract_interface.h"

// A list's first visible entry kept in 0 .. count - visible; a list shorter
// than its view starts at 0 (where a plain clamp would be undefined).
inline int32_t clamp_list_scroll(int32_t value, int32_t count, int32_t visible) {
  const int32_t last = count - visible;
  if (value > last) value = last;
  return value < 0 ? 0 : value;
}

struct scrollbarst {
  int32_t position = 0;      // first visible item
  int32_t minimum = 0;
  int32_t maximum = 0;       // highest item index
  int32_t page = 0;          // items visible at once
  int32_t top_row = 0;       // first row of the track; the up arrow sits above it
  int32_t bottom_row = 0;    // last row of the track; the down arrow sits below it
  int32_t slider_start = 0;  // computed
  int32_t slider_end = 0;

  // Every field 0 except page.
  void clear();
  void configure(int32_t position, int32_t minimum, int32_t maximum, int32_t page, int32_t top_row,
                 int32_t bottom_row);
  void compute_slider();
  // The highest first position: maximum - page + 1.
  int32_t last_position() const { return maximum - page + 1; }

  // The CONTEXT_SCROLL keys, the first found only; handling one empties the
  // whole key set. True when one was handled.
  static bool feed(scrollbarst &bar, ui_key_set &keys, int32_t &out_position, bool &dragging);
  static void drag_to(scrollbarst &bar, int32_t mouse_row);
  // Arrows step, the track pages, the slider starts a drag.
  static void click_at(scrollbarst &bar, int32_t mouse_row, int32_t &out_position, bool &dragging);
  // Draws the bar in column and column + 1.
  static void render(const scrollbarst &bar, int32_t mouse_column, int32_t mouse_row, int32_t column,
                     bool dragging, int8_t style);
};
