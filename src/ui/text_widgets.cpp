/*
 * Prints strings in the widget's colours, all through print_line(). Plain text fixes its minimum
 * size when it is set; the truncated kind recomputes `value` from `full_text` at each arrange; the
 * multi-line kind reserves rows in arrange() and breaks its lines only when rendering.
 */
#include "ui/text_widgets.h"

#include <algorithm>
#include <vector>

#include "core/text_helpers.h"
#include "core/word_wrap.h"
#include "render/screen.h"

namespace widgets {

text::text() { min_height = 1; }

text::text(std::string initial) {
  min_height = 1;
  text::set_text(initial);
}

void text::set_text(const std::string &new_value) {
  value = new_value;
  min_width = int32_t(value.size());
  min_height = 1;
}

void text::print_line(const std::string &line, int32_t column, int32_t row) const {
  gps.set_cursor(row, column);
  gps.set_color(int8_t(fg), int8_t(bg), bright != 0);
  gps.print_string_top(line, max_length, cell_flag);
}

void text::render(uint32_t tick) {
  widget::render(tick);
  print_line(value, rect.x1, rect.y1);
}

text_truncated::text_truncated(std::string initial) : text(initial), full_text(std::move(initial)) {}

void text_truncated::set_text(const std::string &new_value) {
  value = new_value;
  full_text = new_value;
}

void text_truncated::arrange() {
  widget::arrange();
  // An empty or inverted rectangle shows nothing (and must not loop forever).
  const int32_t w = std::max({min_width, rect.width(), 0});
  // Starting from the full text lets letters cut earlier come back when the widget grows.
  value = full_text;
  uint32_t steps = truncation_flags;
  // Each pass either uses up one flag or cuts to w, so the loop ends. With only the ellipsis flag
  // and w = 8, "Woodcutter" is cut to "Woodcutt" and becomes "Woodc...".
  while (int32_t(value.size()) > w) {
    if (steps & TRUNCATE_ABBREVIATE) {
      steps &= ~TRUNCATE_ABBREVIATE;
      abbreviate_string(value, w);
    } else if ((steps & TRUNCATE_ELLIPSIS) && w > 3) {
      steps &= ~TRUNCATE_ELLIPSIS;
      value.resize(size_t(w));
      value.replace(size_t(w) - 3, 3, "...");
    } else {
      value.resize(size_t(w));
    }
  }
}

text_multiline::text_multiline(std::string initial) { value = std::move(initial); }

void text_multiline::set_text(const std::string &new_value) {
  if (&new_value == &value) return;
  value = new_value;
}

int32_t text_multiline::wrap_width() const { return std::max(min_width, rect.width()); }

void text_multiline::arrange() {
  widget::arrange();
  const int32_t w = wrap_width();
  const int32_t len = int32_t(value.size());
  // An estimate from length alone: at width 20, 45 characters reserve 45 / 20 + 1 = 3 rows, and 20
  // characters reserve 1. The second arrange applies the new height.
  min_height = (w > 0 && len > w) ? len / w + 1 : 1;
  widget::arrange();
}

void text_multiline::render(uint32_t tick) {
  widget::render(tick);
  std::vector<std::string> lines;
  split_display_lines(value, wrap_width(), lines);
  for (size_t i = 0; i < lines.size(); ++i) print_line(lines[i], rect.x1, rect.y1 + int32_t(i));
}

std::shared_ptr<text> make_text_widget(const char *initial) { return std::make_shared<text>(initial); }

}  // namespace widgets
