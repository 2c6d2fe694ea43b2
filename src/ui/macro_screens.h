#pragma once
// The two overlay screens of the key macros: MacroScreenLoad, a framed list
// of the saved macro names in the middle of the display whose chosen name
// becomes the active macro, and MacroScreenSave, a text box in which a name
// is typed to save the active macro under. The frame step opens them on top
// of whatever screen is open when LOAD_MACRO or SAVE_MACRO is pressed; both
// draw the screen beneath first.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "ui/viewscreen.h"

class enabler_inputst;

namespace widgets {
class textbox;
}

// A plain list of {display text, value} rows with a selection and paging.
class macro_choice_listst {
 public:
  // Under the row number one past the last (0 for an empty list).
  void add_entry(const std::string &display, const std::string &value);
  // Single steps wrap around the ends; a longer step stops at the end it runs
  // into, except that one taken from an end wraps to the other end.
  void move_selection(int32_t steps);
  // Blanks the inclusive rectangle and draws the rows that fit, scrolled by
  // half pages so the selection shows.
  void draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1);
  // The value of the selected row; empty when that row does not exist.
  std::string selected_value() const;
  // The first row drawn for an area of `rows` rows (the scroll offset).
  int32_t scroll_offset(int32_t rows) const;

  std::map<int32_t, std::pair<std::string, std::string>> entries;
  int32_t selection = 0;
  int32_t page_size = 10;
  int32_t visible_rows = 0;  // rows of the last drawn area
  bool no_highlight = false;
  // Colours (foreground, background) by row offset from the first row drawn;
  // rows without an entry use 7 on 0.
  std::map<int32_t, std::pair<int16_t, int16_t>> row_colors;
};

class MacroScreenLoad : public viewscreenst {
 public:
  // Reads the macro files (list_macros) and lists their names, or the single
  // row "No macros!" when there are none.
  explicit MacroScreenLoad(enabler_inputst &input);

  void feed(ui_key_set &keys) override;
  // Nothing: the screen beneath is not advanced while the list is open.
  void logic() override;
  void render(uint32_t tick) override;

  macro_choice_listst choices;
  int32_t name_width = 10;  // the longest name, at least 10
  int32_t row_count = 1;

 private:
  enabler_inputst &input_;
};

class MacroScreenSave : public viewscreenst {
 public:
  // The text box (48 capital letters) takes the focus.
  explicit MacroScreenSave(enabler_inputst &input);
  ~MacroScreenSave() override;

  void feed(ui_key_set &keys) override;
  // The screen beneath keeps running while a name is typed.
  void logic() override;
  void render(uint32_t tick) override;

  std::shared_ptr<widgets::textbox> name_box;

 private:
  enabler_inputst &input_;
};
