#pragma once
// `widgets::table`: rows of cells under a header of column titles. Every
// column is as wide as its widest cell; the standard scroll keys move a cell
// selection and SELECT activates the selected row (or, when the row declines,
// its selected cell). Creators add title widgets to `header`, one row per
// entry to `body` (a container whose children are the cells in column order),
// and draw `selection_marker` through its render callbacks.

#include <cstdint>
#include <memory>

#include "ui/layout.h"

namespace widgets {

class table : public container {
 public:
  table();

  // The selection keys are handled before the children are fed.
  void feed(ui_key_set &keys) override;
  void arrange() override;

  std::shared_ptr<columns_container> header;
  std::shared_ptr<scroll_rows> body;
  std::shared_ptr<widget> selection_marker;  // hidden until the selection first moves
  int32_t selected_row = 0;
  int32_t selected_column = 0;
  uint8_t keys_enabled = 1;

 private:
  void show_marker();
  void place_marker();
};

}  // namespace widgets
