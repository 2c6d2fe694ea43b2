#include "ui/table.h"

#include <algorithm>

#include "input/interface_key_ids.h"

namespace widgets {

namespace {

// Cell i of a row that is a container, or null.
widget *cell_of(widget &row, int32_t i) {
  container *c = row.as_container();
  if (!c || i < 0 || size_t(i) >= c->children.size()) return nullptr;
  return c->children[size_t(i)].get();
}

int32_t larger_width(const widget &w) { return std::max(w.min_width, w.width()); }

}  // namespace

table::table() {
  header = add_child<columns_container>();
  header->set_anchor(0);
  header->offset_left = 2;
  header->spacing = 2;

  body = add_child<scroll_rows>();
  body->set_anchor(13);
  body->offset_left = 2;
  body->offset_right = -1;
  body->offset_top = 2;
  body->offset_bottom = -5;
  body->spacing = 1;

  selection_marker = add_child<widget>();
  selection_marker->flags &= ~WIDGET_FLAG_SHOWN;
}

void table::show_marker() { selection_marker->set_shown(true); }

// The marker is laid out against the selected cell (or row) but stays a child
// of the table. Placed afresh before every layout of it, so it never measures
// against a row that has since been removed.
void table::place_marker() {
  selection_marker->parent = this;
  const int32_t rows = int32_t(body->children.size());
  if (rows == 0) return;
  const std::shared_ptr<widget> &row = body->children[size_t(std::clamp(selected_row, 0, rows - 1))];
  if (!row) return;
  widget *target = cell_of(*row, selected_column);
  selection_marker->parent = target ? target : row.get();
}

void table::feed(ui_key_set &keys) {
  const int32_t rows = int32_t(body->children.size());
  if (rows > 0 && keys_enabled) {
    const int32_t columns = int32_t(header->children.size());
    if (keys.erase(interface_key::STANDARDSCROLL_RIGHT)) {
      selected_column = std::min(selected_column + 1, columns - 1);
      show_marker();
    }
    if (keys.erase(interface_key::STANDARDSCROLL_LEFT)) {
      selected_column = std::max(selected_column - 1, 0);
      show_marker();
    }
    if (apply_list_scroll_keys(keys, selected_row, body->shown_count)) {
      selected_row = std::clamp(selected_row, 0, rows - 1);
      show_marker();
    }

    const std::shared_ptr<widget> row = body->children[size_t(std::clamp(selected_row, 0, rows - 1))];
    if (row) {
      place_marker();
      selection_marker->arrange();

      if (keys.count(interface_key::SELECT)) {
        if (row->activate()) {
          keys.erase(interface_key::SELECT);
        } else if (widget *cell = cell_of(*row, selected_column)) {
          if (cell->activate()) keys.erase(interface_key::SELECT);
        }
      }
    }
  }
  container::feed(keys);
}

void table::arrange() {
  if (!header || !body || !selection_marker) {  // while the constructor adds them
    container::arrange();
    return;
  }
  if (children.empty()) {
    add_child(header);
    add_child(body);
  }
  widget::arrange();

  for (size_t i = 0; i < header->children.size(); ++i) {
    const std::shared_ptr<widget> &title = header->children[i];
    if (!title) continue;
    int32_t w = title->min_width;
    for (const auto &row : body->children) {
      if (!row || !row->as_container()) continue;
      row->arrange();
      if (widget *cell = cell_of(*row, int32_t(i))) w = std::max(w, larger_width(*cell));
    }
    title->min_width = w;
  }
  header->arrange();
  // A title of two lines ("Report (Active)") pushes the rows down, so that it
  // never runs into the first of them; one blank row stays between.
  int32_t header_rows = 1;
  for (const auto &title : header->children)
    if (title) header_rows = std::max(header_rows, title->height());
  body->offset_top = header_rows + 1;

  int32_t total = 0;
  for (const auto &row : body->children) {
    if (!row) continue;
    total = std::max(total, larger_width(*row));
    container *c = row->as_container();
    if (!c) continue;
    for (size_t j = 0; j < c->children.size() && j < header->children.size(); ++j) {
      widget *cell = c->children[j].get();
      const widget *title = header->children[j].get();
      if (!cell || !title) continue;
      cell->offset_left = title->offset_left;
      total = std::max(total, larger_width(*cell) + title->offset_left);
    }
  }
  for (const auto &row : body->children)
    if (row) row->min_width = total;
  min_width = std::max(min_width, total);
  body->min_width = std::max(min_width, total);

  widget::arrange();
  place_marker();
  const auto pass = children;
  for (const auto &child : pass)
    if (child) child->arrange();
}

}  // namespace widgets
