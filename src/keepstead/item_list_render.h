#pragma once
// The drawing the keepstead's item list panels share (stocks, depot goods,
// display items): the framed window split into a category column and a
// list, the category buttons with their optional counts, the search box, the
// kind and item rows and the two scroll bars. Every position matches the
// panels' input: category button k on rows 6 + 3k, list rows from row 9 to
// 3P + 5, the list's last column B (two less while it scrolls).

#include <cstdint>
#include <string>
#include <vector>

struct itemst;

struct item_list_layoutst {
  int32_t left = 0, right = 0;  // the window's columns
  int32_t rows = 0;             // the grid's height
  int32_t P = 0;                // category buttons per page
  int32_t K = 0;                // the category column's right boundary
  int32_t Ki = 0;               // a category button's last column
  int32_t A = 0;                // the list's first column
  int32_t B = 0;                // the list rows' last column
  int32_t list_last = 0;        // the last list row (3P + 5)
  bool categories_scroll = false, list_scrolls = false;
};

// The layout for the area columns L and R, `categories` shown categories
// and a list of `row_count` rows.
item_list_layoutst item_list_layout(int32_t L, int32_t R, int32_t rows, int32_t categories, int32_t row_count);

// The frame over rows 4 to H - 4, every cell inside cleared.
void draw_item_list_frame(const item_list_layoutst &lay);

// The category buttons from `scroll` on (the current one lit) with their
// type names, and the column's scroll bar. With counts (free, held; indexed
// by item type) each button carries them on its first and second row.
void draw_item_list_categories(const item_list_layoutst &lay, const std::vector<int16_t> &shown, int16_t current,
                               int32_t scroll, bool dragging, const std::vector<int32_t> *free_counts,
                               const std::vector<int32_t> *held_counts);

// A count as exactly as the keepstead's records allow, "~" before a rounded one.
std::string approximate_stock_count(int32_t count);

// The search box over rows 6 to 8, columns A to `last`.
void draw_item_list_search(int32_t A, int32_t last, const std::string &text, bool typing, uint32_t now);

// Whether a three-row list row starting at `y` has a row inside the list.
bool item_list_row_shown(const item_list_layoutst &lay, int32_t y);
// A kind row at `y`: the category box and its name.
void draw_item_list_kind_row(const item_list_layoutst &lay, int32_t y, const std::string &name);
// An item row at `y`, `indent` columns in: the picture box, the picture or
// character, and the full name cut to the row.
void draw_item_list_item_row(const item_list_layoutst &lay, int32_t y, const itemst &item, int32_t indent,
                             uint32_t now);
// The list's scroll bar, when it scrolls.
void draw_item_list_scroll_bar(const item_list_layoutst &lay, int32_t scroll, int32_t row_count, bool dragging);

// A 3 x 3 marker from the tile set at `slot`, clipped to the list rows.
void draw_item_list_marker(const item_list_layoutst &lay, int32_t slot, int32_t y, int32_t column);
// A kind's name as its heading shows it (plural).
std::string item_kind_heading(int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index);
