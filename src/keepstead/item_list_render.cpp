/*
 * Draws the pieces an item list panel is put together from. A panel first has item_list_layout
 * turn its area and its counts into columns and rows; the frame, the categories, the list rows and
 * the scroll bars then read their positions from that record, while the search box is given its
 * columns directly. List rows and markers are drawn under a temporary clip, so an entry scrolled
 * partly out of the list is cut at its edge.
 */
#include "keepstead/item_list_render.h"

#include <algorithm>

#include "keepstead/item_list_bars.h"
#include "keepstead/sheet_elements.h"
#include "keepstead/status_bar.h"
#include "keepstead/plotinfo.h"
#include "objects/item.h"
#include "objects/item_type_name.h"
#include "render/print_text_at.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "ui/nineslice.h"
#include "ui/scrollbar.h"

namespace {

void item_list_mouse(int32_t &col, int32_t &row)
{
  col = row = -1;
  gps.get_mouse_pos(col, row);
}

// Keeps drawing inside the rows given until the guard goes.
struct item_list_row_clipst {
  // The clip as it was on construction, put back by the destructor. The guard has to be a named
  // local: an unnamed temporary would restore the clip before anything was drawn.
  int32_t saved[4];
  item_list_row_clipst(int32_t top, int32_t bottom)
      : saved{gps.clip_left, gps.clip_right, gps.clip_top, gps.clip_bottom}
  {
    // The rows can only narrow the clip already set, so a caller's tighter limit still holds.
    gps.set_clip(saved[0], saved[1], std::max(top, saved[2]), std::min(bottom, saved[3]));
  }
  ~item_list_row_clipst() { gps.set_clip(saved[0], saved[1], saved[2], saved[3]); }
};

} // namespace

item_list_layoutst item_list_layout(int32_t L, int32_t R, int32_t rows, int32_t categories, int32_t row_count)
{
  // With L 0, R 100 and 50 rows: left 4, right 72, K = 4 + 69 / 3 = 27, A 29 and P 13. The list
  // then covers rows 9 to 44, which is 36 rows or 3 * (P - 1). row_count is therefore compared in
  // grid rows, not in entries.
  item_list_layoutst lay;
  lay.left = L + 4;
  lay.right = R - 28;
  lay.rows = rows;
  lay.P = item_list_page(rows);
  lay.K = lay.left + (lay.right - lay.left + 1) / 3;
  lay.categories_scroll = lay.P < categories;
  // A column that scrolls ends two columns sooner, which leaves room for its bar at Ki + 1; B does
  // the same for the list.
  lay.Ki = lay.categories_scroll ? lay.K - 4 : lay.K - 2;
  lay.A = lay.K + 2;
  lay.list_last = 3 * lay.P + 5;
  lay.list_scrolls = 3 * (lay.P - 1) < row_count;
  lay.B = lay.list_scrolls ? lay.right - 4 : lay.right - 2;
  return lay;
}

void draw_item_list_frame(const item_list_layoutst &lay)
{
  // The frame starts on row 4, so a grid of fewer than 8 rows has no room for it.
  if (lay.rows - 4 < 4) return;
  gps.set_color(7, 0, true);
  draw_nineslice_horizontal(interface_graphic(TS_HOVER_RECTANGLE), 4, lay.left, lay.rows - 4, lay.right,
                            CLEAR_CELL_CHARACTERS);
  for (int32_t row = 5; row < lay.rows - 4; ++row) {
    gps.set_cursor(row, lay.left + 1);
    // The width is held at zero because a negative one would turn into a huge size_t.
    gps.print_string(std::string(size_t(std::max(0, lay.right - lay.left - 1)), ' '));
  }
}

std::string approximate_stock_count(int32_t count)
{
  bool rounded = false;
  const int32_t shown = approximate_to_precision(count, plotinfo.records_progress, 0, rounded);
  return (rounded ? "~" : "") + std::to_string(shown);
}

void draw_item_list_categories(const item_list_layoutst &lay, const std::vector<int16_t> &shown, int16_t current,
                               int32_t scroll, bool dragging, const std::vector<int32_t> *free_counts,
                               const std::vector<int32_t> *held_counts)
{
  const int32_t count = int32_t(shown.size());
  // The scroll is limited for this drawing only. With 20 categories, 13 to a page and a scroll of
  // 15, the first shown is 7; with fewer than a page the inner value goes negative and the outer
  // max makes it 0.
  const int32_t first = std::max(0, std::min(scroll, count - lay.P));
  for (int32_t k = 0; k < lay.P && first + k < count; ++k) {
    const int16_t type = shown[size_t(first + k)];
    const int32_t r = 6 + 3 * k;
    gps.set_color(7, 0, true);
    draw_nineslice_horizontal(
        interface_graphic(type == current ? TS_BUTTON_CATEGORY_RECTANGLE_SELECTED : TS_BUTTON_CATEGORY_RECTANGLE), r,
        lay.left + 2, r + 2, lay.Ki, CLEAR_CELL_CHARACTERS);
    std::string name;
    get_item_type_name(name, type, -1, -1, -1, -1);
    print_text_at(r + 1, lay.left + 4, sheet_capitalized(name), 7, true);
    // Both counts are indexed by item type, so a type outside either vector keeps its name and
    // goes without numbers.
    if (!free_counts || !held_counts || type < 0 || size_t(type) >= free_counts->size() ||
        size_t(type) >= held_counts->size())
      continue;
    const int32_t free = (*free_counts)[size_t(type)], held = (*held_counts)[size_t(type)];
    // No free items prints a dim "None", while no held items leaves the second line blank.
    if (free != 0) print_text_at(r + 1, lay.Ki - 7, approximate_stock_count(free), 7, true);
    else print_text_at(r + 1, lay.Ki - 7, "None", 7, false);
    if (held != 0) print_text_at(r + 2, lay.Ki - 7, approximate_stock_count(held), 4, true);
  }
  if (lay.categories_scroll) {
    int32_t mc = -1, mr = -1;
    item_list_mouse(mc, mr);
    scrollbarst bar;
    bar.clear();
    bar.configure(scroll, 0, count - 1, lay.P, 7, 3 * lay.P + 4);
    scrollbarst::render(bar, mc, mr, lay.Ki + 1, dragging, 0);
  }
}

void draw_item_list_search(int32_t A, int32_t last, const std::string &text, bool typing, uint32_t now)
{
  const int32_t *filter = interface_graphic(TS_BUTTON_FILTER);
  for (int32_t row = 6; row <= 8; ++row)
    for (int32_t col = A; col <= last; ++col) {
      // Piece 0 is the left edge, piece 1 repeats through the middle, and the last four columns
      // take pieces 2 to 5. Each piece has three textures, one per row, so the bottom right cell
      // reads filter[5 * 3 + 2], the 18th entry.
      const int32_t piece = col == A ? 0 : col >= last - 3 ? 2 + (col - (last - 3)) : 1;
      gps.set_cursor(row, col);
      gps.set_color(7, 0, true);
      gps.put_char(' ', 0);
      gps.set_tile_texture(filter[piece * 3 + (row - 6)]);
    }
  if (text.empty() && !typing) {
    print_text_at(7, A + 2, "...", 0, true);
    return;
  }
  // The "_" blinks: it shows during the first 500 of every 1000 counts of now.
  print_text_at(7, A + 2, text + (typing && now % 1000 < 500 ? "_" : ""), 7, true);
}

// The list begins on row 9, so an entry starting at 7 still shows its third line, and one starting
// at 6 shows nothing.
bool item_list_row_shown(const item_list_layoutst &lay, int32_t y) { return y + 2 >= 9 && y <= lay.list_last; }

void draw_item_list_kind_row(const item_list_layoutst &lay, int32_t y, const std::string &name)
{
  const item_list_row_clipst clip(9, lay.list_last);
  gps.set_color(7, 0, true);
  draw_nineslice_horizontal(interface_graphic(TS_BUTTON_CATEGORY_RECTANGLE), y, lay.A, y + 2, lay.B,
                            CLEAR_CELL_CHARACTERS);
  print_text_at(y + 1, lay.A + 2, sheet_capitalized(name), 7, true);
}

void draw_item_list_item_row(const item_list_layoutst &lay, int32_t y, const itemst &item, int32_t indent,
                             uint32_t now)
{
  const item_list_row_clipst clip(9, lay.list_last);
  const int32_t a = lay.A + indent;
  gps.set_color(7, 0, true);
  draw_picture_slot_frame(TS_BUTTON_PICTURE_BOX, TS_BUTTON_RECTANGLE, a, y, lay.B + indent);
  if (screenst::graphics_mode()) {
    draw_sheet_picture(item.get_texture(now), y, a, 5, 3, 2, 2);
  } else {
    item.set_display_color(0);
    gps.set_cursor(y + 1, a + 2);
    gps.put_char(item.get_display_char(), 1);
  }
  std::string name;
  item.get_full_name(name, 0, 0);
  const int32_t width = lay.B - lay.A;
  // With A 29 and B 70 the width is 41: a name of 19 or more characters is cut to 18, the last
  // three of them dots. A cut to three characters or fewer gets no dots, and a width below 23
  // leaves the name uncut, since the new length would be negative.
  if (int32_t(name.size()) >= width - 22 && width - 23 >= 0) {
    name.resize(size_t(width - 23));
    if (width - 23 > 3)
      for (size_t i = name.size() - 3; i < name.size(); ++i) name[i] = '.';
  }
  print_text_at(y + 1, a + 7, name, 7, true);
}

void draw_item_list_scroll_bar(const item_list_layoutst &lay, int32_t scroll, int32_t row_count, bool dragging)
{
  if (!lay.list_scrolls) return;
  int32_t mc = -1, mr = -1;
  item_list_mouse(mc, mr);
  scrollbarst bar;
  bar.clear();
  // The page and track match the layout's list, so the bar covers the same 3 * (P - 1) rows that
  // decided list_scrolls.
  bar.configure(scroll, 0, row_count - 1, 3 * (lay.P - 1), 10, 3 * lay.P + 4);
  scrollbarst::render(bar, mc, mr, lay.B + 1, dragging, 0);
}

void draw_item_list_marker(const item_list_layoutst &lay, int32_t slot, int32_t y, int32_t column)
{
  const item_list_row_clipst clip(9, lay.list_last);
  draw_sheet_icon(slot, y, column, 3, 3);
}

std::string item_kind_heading(int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index)
{
  std::string name;
  get_item_type_name(name, type, subtype, mat_type, mat_index, 2);
  return name;
}
