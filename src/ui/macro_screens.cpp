// The macro load and save screens.
#include "ui/macro_screens.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "core/enabler.h"
#include "core/init.h"
#include "input/enabler_input.h"
#include "input/interface_key_ids.h"
#include "render/screen.h"
#include "ui/interface.h"
#include "ui/textbox.h"

namespace {

void request_render() { enabler.flags |= ENABLER_FLAG_RENDER; }

constexpr int32_t SAVE_NAME_LENGTH = 48;

}  // namespace

// ---- macro_choice_listst -----------------------------------------------------

void macro_choice_listst::add_entry(const std::string &display, const std::string &value) {
  // Rows are numbered one past the highest key, so entries added here keep their order and never
  // collide.
  const int32_t row = entries.empty() ? 0 : entries.rbegin()->first + 1;
  entries.emplace(row, std::make_pair(display, value));
}

void macro_choice_listst::move_selection(int32_t steps) {
  // INT32_MIN has no positive counterpart, so negating it below would overflow.
  if (entries.empty() || steps == INT32_MIN) return;
  auto at = entries.find(selection);
  // A selection that matches no entry counts as the first row.
  if (at == entries.end()) at = entries.begin();
  // A step off an end wraps only as the first step of a move, and then ends
  // the move there: a page step from the first row lands on the last.
  const bool forward = steps >= 0;
  const int32_t count = forward ? steps : -steps;
  // In rows 0 to 9, five steps from row 7 reach 8 and 9 and stop there, since the end is met at
  // the third step. Five steps from row 9 meet it at the first step and land on row 0.
  for (int32_t i = 0; i < count; ++i) {
    if (forward) {
      auto next = std::next(at);
      if (next != entries.end()) {
        at = next;
      } else if (i == 0) {
        at = entries.begin();
        break;
      } else {
        break;
      }
    } else {
      if (at != entries.begin()) {
        --at;
      } else if (i == 0) {
        at = std::prev(entries.end());
        break;
      } else {
        break;
      }
    }
  }
  selection = at->first;
}

int32_t macro_choice_listst::scroll_offset(int32_t rows) const {
  if (entries.empty() || rows <= 0) return 0;
  const int32_t n = entries.rbegin()->first + 1;
  // Half a page at a time; an area of one row still moves one row at a time,
  // where half of it would be no step at all and the loop would never end.
  const int32_t step = std::max(rows / 2, 1);
  // With 10 rows and 30 entries, selection 12 scrolls by 5 to an offset of 10, where 12 is no
  // longer beyond 10 + 5. Selection 29 stops at 20, because 20 + 10 already reaches the last
  // entry.
  int32_t s = 0;
  while (selection > s + rows / 2 && s + rows < n) s += step;
  return s;
}

// Both corner pairs are inclusive. The whole area is blanked before the empty check, so an empty
// list still covers what lay beneath it.
void macro_choice_listst::draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
  gps.set_color(0, 0, false);
  for (int32_t y = y0; y <= y1; ++y) {
    gps.set_cursor(y, x0);
    for (int32_t x = x0; x <= x1; ++x) gps.put_char(' ', 1);
  }
  const int32_t rows = y1 - y0 + 1;
  visible_rows = rows;
  if (entries.empty()) return;
  const int32_t s = scroll_offset(rows);
  const int32_t width = x1 - x0 + 1;
  for (auto it = entries.lower_bound(s); it != entries.end() && it->first - s < rows; ++it) {
    const int32_t offset = it->first - s;
    gps.set_cursor(y0 + offset, x0);
    int16_t fg = 7, bg = 0;
    // Colours are looked up by the line within the visible area, not by the entry, so a coloured
    // line stays in place while the list scrolls under it.
    if (auto c = row_colors.find(offset); c != row_colors.end()) {
      fg = c->second.first;
      bg = c->second.second;
    }
    gps.set_color(int8_t(fg), int8_t(bg), it->first == selection && !no_highlight);
    if (width > 0) gps.print_string(it->second.first, width);
  }
}

// Gives an empty string when no entry has the selected row; the load screen then closes without
// choosing a macro.
std::string macro_choice_listst::selected_value() const {
  auto it = entries.find(selection);
  return it == entries.end() ? std::string() : it->second.second;
}

// ---- MacroScreenLoad ---------------------------------------------------------

MacroScreenLoad::MacroScreenLoad(enabler_inputst &input) : input_(input) {
  const std::vector<std::string> names = input_.list_macros();
  if (names.empty()) {
    choices.add_entry("No macros!", "");
    row_count = 1;
  } else {
    row_count = int32_t(names.size());
    for (const std::string &name : names) {
      name_width = std::max(name_width, int32_t(name.size()));
      choices.add_entry(name, name);
    }
  }
  request_render();
}

void MacroScreenLoad::feed(ui_key_set &keys) {
  request_render();
  // SELECT and LEAVESCREEN return at once, so scroll keys in the same set no longer move the
  // selection.
  if (keys.count(interface_key::SELECT)) {
    const std::string chosen = choices.selected_value();
    if (!chosen.empty()) input_.choose_macro(chosen);
    state = VIEWSCREEN_REMOVE;
    return;
  }
  if (keys.count(interface_key::LEAVESCREEN)) {
    state = VIEWSCREEN_REMOVE;
    return;
  }
  if (choices.entries.empty()) return;
  const int32_t half_page = choices.page_size / 2;
  if (keys.count(interface_key::STANDARDSCROLL_UP)) choices.move_selection(-1);
  if (keys.count(interface_key::STANDARDSCROLL_DOWN)) choices.move_selection(1);
  if (keys.count(interface_key::STANDARDSCROLL_PAGEUP)) choices.move_selection(-half_page);
  if (keys.count(interface_key::STANDARDSCROLL_PAGEDOWN)) choices.move_selection(half_page);
  if (keys.count(interface_key::OPTIONS)) state = VIEWSCREEN_REMOVE;
}

// The parent's logic is not run from here, unlike in the save screen.
void MacroScreenLoad::logic() {}

void MacroScreenLoad::render(uint32_t tick) {
  if (parent) parent->render(tick);
  const int32_t columns = init.grid_columns;
  const int32_t rows = init.grid_rows;
  // The box is the longest name plus one border cell on each side: with 80 columns and a width of
  // 10, it runs from 40 - 6 = 34 to 45. Clamping keeps the border on the grid when the names are
  // too long or too many.
  const int32_t left = std::max(columns / 2 - (name_width + 2) / 2, 0);
  const int32_t right = std::min(left + name_width + 1, columns - 1);
  const int32_t top = std::max(rows / 2 - (row_count + 2) / 2, 0);
  const int32_t bottom = std::min(top + row_count + 1, rows - 1);

  gps.set_color(0, 3, true);
  for (int32_t y : {top, bottom}) {
    gps.set_cursor(y, left);
    for (int32_t x = left; x <= right; ++x) gps.put_char(' ', 1);
  }
  // The corners were drawn with the top and bottom lines, so the sides cover only the rows between
  // them.
  for (int32_t y = top + 1; y < bottom; ++y) {
    for (int32_t x : {left, right}) {
      gps.set_cursor(y, x);
      gps.put_char(' ', 1);
    }
  }
  // The list gets the inside of the border. If the box was cut at the grid's edge, the list has
  // fewer rows than entries and scrolls.
  choices.draw(left + 1, right - 1, top + 1, bottom - 1);
}

// ---- MacroScreenSave ---------------------------------------------------------

MacroScreenSave::MacroScreenSave(enabler_inputst &input)
    : name_box(std::make_shared<widgets::textbox>(SAVE_NAME_LENGTH, 0u)), input_(input) {
  request_render();
  name_box->style = 1;
  name_box->focus();
  name_box->parent = this;
  name_box->owner = this;
}

// The box clears the focus itself when it goes; it must not outlive the
// screen it points at as its parent.
MacroScreenSave::~MacroScreenSave() {
  name_box->parent = nullptr;
  name_box.reset();
}

void MacroScreenSave::feed(ui_key_set &keys) {
  request_render();
  // SELECT is handled before the box is fed, so the box never sees that key set and the name is
  // saved as it stood. OPTIONS marks the screen for removal, but the box still gets the keys.
  if (keys.count(interface_key::SELECT)) {
    if (!name_box->value.empty()) input_.save_macro(name_box->value);
    state = VIEWSCREEN_REMOVE;
    return;
  }
  if (keys.count(interface_key::OPTIONS)) state = VIEWSCREEN_REMOVE;
  name_box->feed(keys);
}

void MacroScreenSave::logic() {
  if (parent) parent->logic();
  name_box->logic();
}

void MacroScreenSave::render(uint32_t tick) {
  if (parent) parent->render(tick);
  // The box spans the width, 3 cells in from the left and 7 from the right, around the middle row.
  // Setting this and arranging at each draw, before the box renders, lets it follow a changed
  // screen size.
  name_box->anchor_left = 0.0f;
  name_box->anchor_right = 1.0f;
  name_box->anchor_top = 0.5f;
  name_box->anchor_bottom = 0.5f;
  name_box->offset_left = 3;
  name_box->offset_right = -7;
  name_box->offset_top = -1;
  name_box->offset_bottom = 1;
  name_box->arrange();
  name_box->render(tick);
}
