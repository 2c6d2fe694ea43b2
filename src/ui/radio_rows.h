#pragma once
// `widgets::radio_rows`: a list of exclusive choices. Each row is a framed
// label in an embedded scrolling rows widget; the selected row is drawn with
// the selected-option frame, and choosing a row (click, scroll keys or a
// caller) runs that row's callback.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ui/layout.h"

namespace widgets {

class radio_rows : public widget {
 public:
  using row_callback = std::function<void(widget &)>;

  radio_rows();

  // Scroll keys move the selection first, then the widget's own input, then
  // the rows'.
  void feed(ui_key_set &keys) override;
  void logic() override;
  void render(uint32_t tick) override;
  void arrange() override;

  // Appends a row with the label; its index is the number of rows before it.
  // The first row added is selected at once. Returns the row.
  std::shared_ptr<container> add_entry(const std::string &label, row_callback callback);
  // Clamps the index into the rows, selects that row, runs its callback,
  // scrolls it into view and repaints every row's frame.
  void select(int32_t index);
  // Renames the first row labelled old_label; rows after it are not visited.
  void rename_entry(const std::string &old_label, const std::string &new_label);

  widget *selected_row = nullptr;
  int32_t selected_index = 0;
  scroll_rows rows;
  std::map<int32_t, row_callback> callbacks;
};

}  // namespace widgets
