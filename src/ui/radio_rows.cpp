/*
 * Keeps a list of rows of which one is selected, inside an embedded rows widget that it feeds,
 * lays out and draws itself. Clicks, scroll keys and the adding of the first row go through
 * select, which runs the row's callback, scrolls and repaints the frames. Callbacks are held by
 * row index, so the rows have to keep the order in which they were added.
 */
#include "ui/radio_rows.h"

#include <algorithm>

#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "ui/nineslice.h"
#include "ui/text_widgets.h"

namespace widgets {

namespace {

const int32_t *row_frame(bool selected) {
  return interface_graphic(selected ? TS_HORIZONTAL_OPTION_ACTIVE : TS_HORIZONTAL_OPTION_INACTIVE);
}

}  // namespace

radio_rows::radio_rows() {
  // rows is a member and not a child, so its parent is set by hand and the four passes below have
  // to forward to it.
  rows.parent = this;
  rows.set_anchor(13);
}

std::shared_ptr<container> radio_rows::add_entry(const std::string &label, row_callback callback) {
  const int32_t index = int32_t(rows.children.size());
  auto row = rows.add_child<container>();
  row->min_height = 3;
  row->set_anchor(9);
  row->offset_right = -1;
  if (auto slice = row->add_child_named<nineslice_horizontal>("Slice", row_frame(false))) slice->set_anchor(13);
  if (auto text_widget = row->add_child_named<text>("Text", label)) {
    text_widget->set_anchor(7);
    text_widget->offset_left = 2;
    text_widget->fg = 7;
    text_widget->bg = 0;
    text_widget->bright = 1;
  }
  // Stored before the select(0) below, which would otherwise find no callback for the first row.
  // That callback therefore runs before add_entry returns.
  callbacks[index] = std::move(callback);
  row->add_activation_callback([this, index](widget &) {
    select(index);
    return true;
  });
  if (index == 0) select(0);
  return row;
}

void radio_rows::select(int32_t index) {
  // With no rows, an index of 3 becomes -1 and then 0, and the call ends before a callback runs.
  index = std::max(std::min(index, int32_t(rows.children.size()) - 1), 0);
  selected_index = index;
  if (rows.children.empty()) return;
  selected_row = rows.children[size_t(index)].get();
  auto it = callbacks.find(index);
  if (it != callbacks.end() && it->second && selected_row) it->second(*selected_row);

  const int32_t shown = rows.shown_count;
  const int32_t old_first = rows.first;
  if (shown > 0) {
    // With 5 rows shown from row 0, selecting row 7 sets first to 3, so that rows 3 to 7 are in
    // view.
    if (index < rows.first)
      rows.first = index;
    else if (index >= rows.first + shown)
      rows.first = index - shown + 1;
  } else {
    rows.first = 0;
  }
  // Nothing else lays the rows out again, so a row scrolled into view would
  // otherwise stay hidden until the next change of the list.
  if (rows.first != old_first) rows.arrange();

  for (const auto &row : rows.children) {
    container *c = row ? row->as_container() : nullptr;
    if (!c) continue;
    if (auto slice = std::dynamic_pointer_cast<nineslice>(c->find_widget("Slice")))
      slice->textures = row_frame(row.get() == selected_row);
  }
}

void radio_rows::rename_entry(const std::string &old_label, const std::string &new_label) {
  for (const auto &row : rows.children) {
    container *c = row ? row->as_container() : nullptr;
    if (!c) continue;
    auto label = c->add_child_named<text>("Text", new_label);
    if (label && label->value == old_label) {
      label->set_text(new_label);
      return;
    }
  }
}

void radio_rows::feed(ui_key_set &keys) {
  // A copy, so that selected_index changes through select, together with the callback and the
  // frames.
  int32_t index = selected_index;
  if ((flags & WIDGET_FLAG_HOTKEYS) && apply_list_scroll_keys(keys, index, rows.shown_count)) select(index);
  widget::feed(keys);
  rows.feed(keys);
}

void radio_rows::logic() {
  widget::logic();
  rows.logic();
}

void radio_rows::render(uint32_t tick) {
  widget::render(tick);
  rows.render(tick);
}

void radio_rows::arrange() {
  widget::arrange();
  rows.arrange();
}

}  // namespace widgets
