#pragma once
// The pieces every information-sheet body is drawn from: the sheet's
// rectangle and mouse for this frame, the text-cut rule, entry boxes and
// picture wells, icon buttons and their hover help, sub-tab bars, paged lists
// with their scroll bar, and wrapped text pages (coloured markup paragraphs
// and plain pre-wrapped strings). All drawing goes to the screen object.

#include <cstdint>
#include <string>
#include <vector>

#include "keepstead/view_sheet.h"

struct itemst;
struct unitst;

// What a body needs of the frame: the sheet, its rectangle (left, right, top
// and bottom rows inclusive), the frame's time and the mouse cell (-1, -1
// when the mouse is outside the window).
struct sheet_framest {
  view_sheetst *sheet = nullptr;
  int32_t left = 0, right = 0, top = 0, bottom = 0;
  uint32_t time = 0;
  int32_t mouse_col = -1, mouse_row = -1;
  int32_t area_left = 0;  // the first column of the interface area beside the sheet
  // The blink phase: on while the time modulo 1000 is above 499.
  bool blink_on() const { return time % 1000 > 499; }
};

// A text that must fit w columns: w or more characters keep w-1, the last
// three of them turned to dots when that is more than 3.
std::string sheet_cut_text(const std::string &text, int32_t width);
// The first letter raised.
std::string sheet_capitalized(std::string text);

// Prints at (row, column) in the colour.
void sheet_print(int32_t row, int32_t column, const std::string &text, int8_t fg, bool bright, int8_t bg = 0);

// A three-row entry box over columns x0+1 to x1 (x0 is left for the entry's
// text or icon).
void draw_sheet_entry_box(int32_t x0, int32_t x1, int32_t row);
// A box of BUTTON_RECTANGLE pieces from column `left` (its left piece) to x1.
void draw_sheet_plain_box(int32_t left, int32_t x1, int32_t row);
// A three-row band whose first five columns, from `well`, are a picture well;
// the rest of the band to x1 as in an entry box.
void draw_sheet_picture_entry(int32_t well, int32_t x1, int32_t row);
// A unit's or item's picture in the five-column well from (row, well): the
// creature sprite or item texture over 5 x 3 cells in graphics mode, else its
// glyph on the middle row at `glyph_col`.
void unit_entry_icon(const sheet_framest &f, const unitst &u, int32_t row, int32_t well, int32_t glyph_col);
void item_entry_icon(const sheet_framest &f, const itemst &item, int32_t row, int32_t well, int32_t glyph_col);
// A 3 x 3 set stretched over the rectangle (column by column pieces).
void draw_sheet_set(int32_t slot, int32_t top, int32_t left, int32_t bottom, int32_t right);
// A w x h icon of the set at `slot`, stored column by column with `stride`
// pieces a column (0: the height; a 3 x 3 set shown 3 x 2 has stride 3).
void draw_sheet_icon(int32_t slot, int32_t row, int32_t column, int32_t width, int32_t height, int32_t stride = 0);
// A 4 x 3 main interface icon of the kind (interface_icon numbering).
void draw_sheet_main_icon(int32_t kind, int32_t row, int32_t column);
// A picture laid over w x h cells from (row, column), offset in pixels.
void draw_sheet_picture(int32_t texture, int32_t row, int32_t column, int32_t width, int32_t height,
                        int32_t x_offset, int32_t y_offset);
// The hover help of a button over columns c..c+w-1 and rows r..r+h-1; true
// when the mouse was on it.
bool sheet_button_help(const sheet_framest &f, int32_t column, int32_t row, int32_t width, int32_t height,
                       int32_t entry);

// One sub-tab button: its label and first and last columns.
struct sheet_subtabst {
  const char *label;
  int32_t first, last;
  bool hidden = false;
};
// Sub-tab buttons on rows `row` and row+1.
void draw_sheet_subtabs(int32_t row, const sheet_subtabst *tabs, int32_t count, int32_t current);
// A tab of the unit sheet's bar: the same five-piece form in the tab sets.
void draw_sheet_tab(int32_t row, int32_t first, int32_t last, const char *label, bool current, bool subtab);

// A list of `count` entries with room for `visible`: whether the bar shows,
// the right column (two columns left with the bar) and the first shown entry.
struct sheet_paged_listst {
  int32_t count = 0, visible = 0, x1 = 0, first = 0;
  bool bar = false;
};
sheet_paged_listst sheet_paged_list(int32_t count, int32_t visible, int32_t x1, int32_t scroll);
// The vertical bar of a list at `column` over rows top..bottom.
void draw_sheet_scroll_bar(const sheet_framest &f, int32_t position, int32_t count, int32_t page, int32_t top,
                           int32_t bottom, int32_t column, uint8_t flag);

// Parses colour markup ([C:fg:bg:bright], [P], [R], [B]) into lines at the
// list's width, each line at most 768 characters with a colour per character.
void parse_markup_lines(sheet_line_listst &list, const std::string &source);
// Rewraps every paragraph of the page to the width when it was wrapped to
// another; true when it did.
bool rewrap_sheet_text_page(sheet_text_pagest &page, int32_t width);
// A text page drawn in rows first_row to bottom-2 from column left+2; rewraps
// when right-left differs from the page's width plus 7.
void draw_sheet_text_page(const sheet_framest &f, sheet_text_pagest &page, int32_t first_row);
// How many times text pages were rewrapped since the program started.
int64_t sheet_text_page_wraps();
// A plain string wrapped to right-left-6 columns when the width changed.
void wrap_sheet_string(const sheet_framest &f, const std::string &text, std::vector<std::string> &lines,
                       int32_t &width);
