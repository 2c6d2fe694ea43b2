#pragma once
// Containers that lay their children out: `widgets::rows_container` stacks
// its visible children top to bottom and `widgets::columns_container` left to
// right, each reporting the total as its minimum size; `widgets::scroll_rows`
// shows as many rows as fit from its first shown row, hides the rest and
// scrolls them with a scroll bar just right of its rectangle.

#include <cstdint>

#include "ui/scrollbar.h"
#include "ui/widget.h"

namespace widgets {

class rows_container : public container {
 public:
  void arrange() override;
  int32_t spacing = 0;  // cells between consecutive children
};

class columns_container : public container {
 public:
  void arrange() override;
  int32_t spacing = 0;
};

class scroll_rows : public rows_container {
 public:
  void arrange() override;
  // The scroll bar takes its keys and clicks before the rows do.
  void feed(ui_key_set &keys) override;
  // The rows, then the bar while there are more rows than fit.
  void render(uint32_t tick) override;

  int32_t first = 0;        // among the active children, the first row shown
  int32_t shown_count = 0;  // rows that fitted at the last arrange
  bool dragging = false;
  scrollbarst scrollbar;
  int8_t scrollbar_style = 1;

  int32_t active_count() const;

 private:
  void handle_scrolling(ui_key_set &keys);
  void rebuild_scrollbar(int32_t active);
};

}  // namespace widgets
