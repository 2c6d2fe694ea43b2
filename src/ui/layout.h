#pragma once
// Containers that lay their children out: `widgets::widget_stack` shows only
// its last child, with deferred pop and replace requests;
// `widgets::rows_container` stacks its visible children top to bottom and
// `widgets::columns_container` left to right, each reporting the total as its
// minimum size; `widgets::scroll_rows` shows as many rows as fit from its first
// shown row, hides the rest and scrolls them with a scroll bar just right of its
// rectangle. `apply_list_scroll_keys` steps a list index by the standard keys.

#include <cstdint>

#include "ui/scrollbar.h"
#include "ui/widget.h"

// The first of STANDARDSCROLL_UP, _DOWN, _PAGEUP, _PAGEDOWN found in the set
// moves the index by -1, +1, -page or +page (unclamped) and is erased. True
// when one was.
bool apply_list_scroll_keys(ui_key_set &keys, int32_t &index, int32_t page);

namespace widgets {

// Bits of `widget_stack::requests`.
enum : uint8_t {
  WIDGET_STACK_POP = 1,   // take the last child off
  WIDGET_STACK_HIDE = 2,  // hide the whole stack
};

class widget_stack : public container {
 public:
  // The requests are carried out first, then only the last child (whatever
  // its flags) and the stack's own widget operations run.
  void feed(ui_key_set &keys) override;
  void logic() override;
  void render(uint32_t tick) override;
  // Only the last child (and its children) stay shown.
  void arrange() override;

  uint8_t requests = 0;
  std::shared_ptr<widget> replacement;  // takes the place of every child

 private:
  void apply_requests();
};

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
