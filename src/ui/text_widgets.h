#pragma once
// Leaf widgets that print text into the screen's top grid: `widgets::text`,
// one line at the top-left of its rectangle; `widgets::text_truncated`, one
// line shortened to the widget's width; and `widgets::text_multiline`, the text
// broken into lines of the widget's width, printed one under another.

#include <cstdint>
#include <string>

#include "ui/widget.h"

namespace widgets {

class text : public widget {
 public:
  text();
  explicit text(std::string initial);
  explicit text(const char *initial) : text(std::string(initial ? initial : "")) {}

  void render(uint32_t tick) override;
  // Sets the text; the minimum size becomes its length by one row.
  virtual void set_text(const std::string &value);

  std::string value;          // code page 437
  int16_t fg = 7;
  int16_t bg = 0;
  uint8_t bright = 1;
  int32_t max_length = 0;     // 0 prints the whole text; else it is abbreviated to this
  int32_t cell_flag = 0;

 protected:
  void print_line(const std::string &line, int32_t column, int32_t row) const;
};

// Bits of `text_truncated::truncation_flags`.
enum : uint32_t {
  TRUNCATE_ABBREVIATE = 1,  // abbreviate first
  TRUNCATE_ELLIPSIS = 2,    // end a cut text with "..." (widths above 3)
};

class text_truncated : public text {
 public:
  text_truncated() = default;
  explicit text_truncated(std::string initial);

  // The shown text is worked out afresh from full_text at every arrange:
  // abbreviated, then cut with an ellipsis, then cut, as the flags allow,
  // until it fits the width.
  void arrange() override;
  // Sets both the shown and the full text, leaving the minimum size alone
  // (built with a text, the widget keeps that text's length as its minimum
  // width, so only a creator that lowers it gets a shortened text).
  void set_text(const std::string &value) override;

  std::string full_text;
  uint32_t truncation_flags = 0;
};

class text_multiline : public text {
 public:
  text_multiline() = default;
  explicit text_multiline(std::string initial);

  void render(uint32_t tick) override;
  // Reserves the number of rows the text is expected to need at the width.
  void arrange() override;
  // Leaves the minimum width alone.
  void set_text(const std::string &value) override;

 private:
  int32_t wrap_width() const;
};

// A new, unparented text widget holding a copy of the string.
std::shared_ptr<text> make_text_widget(const char *initial);

}  // namespace widgets
