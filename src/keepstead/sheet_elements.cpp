/*
 * Draws the building blocks of sheets (boxes, icons, tabs, scroll bars) and lays out their text.
 * Boxes and tabs are put together from texture sets stored column by column, with the end pieces
 * at the edges and the middle piece repeated between them. Text pages keep their source strings
 * and the lines wrapped from them, and wrap again only when the width differs from the one last
 * used. Drawing a page therefore runs through the rewrap, the clamping of the scroll position, the
 * visible lines and then the bar.
 */
#include "keepstead/sheet_elements.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>

#include "core/word_wrap.h"
#include "defs/world_raws.h"
#include "keepstead/game.h"
#include "objects/item.h"
#include "render/creature_textures.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "ui/scrollbar.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// Counts rewraps of all pages together; a draw at an unchanged width does not add to it.
std::atomic<int64_t> page_wraps{0};

void put_piece(int32_t row, int32_t column, int32_t texture) {
  gps.set_cursor(row, column);
  gps.set_tile_texture(texture);
}

// Column `c` of a three-row band from x0 to x1 takes the set's first, middle
// or last column piece.
int32_t band_piece_column(int32_t c, int32_t first, int32_t last) {
  if (c == first) return 0;
  if (c == last) return 2;
  return 1;
}

}  // namespace

void sheet_text_pagest::set_sources(std::vector<std::string> text) {
  sources = std::move(text);
  line_lists.assign(sources.size(), sheet_line_listst{});
  // Rewrapping is decided by width alone, so width 0 forces the new text through the parser at the
  // next draw.
  wrap_width = 0;
}

// The result has at most width - 1 characters. At width 10, a text of 12 becomes its first 6
// characters and "..."; at width 4 only 3 characters remain, too few for dots, and the text is
// simply cut.
std::string sheet_cut_text(const std::string &text, int32_t width) {
  if (width <= 0) return std::string();
  if (int32_t(text.size()) < width) return text;
  std::string out = text.substr(0, size_t(width - 1));
  if (width - 1 > 3) out.replace(out.size() - 3, 3, "...");
  return out;
}

std::string sheet_capitalized(std::string text) {
  // The cast matters because toupper is undefined for negative values other than EOF, which a
  // plain char above 127 can become.
  if (!text.empty()) text[0] = char(std::toupper(uint8_t(text[0])));
  return text;
}

void sheet_print(int32_t row, int32_t column, const std::string &text, int8_t fg, bool bright, int8_t bg) {
  gps.set_color(fg, bg, bright);
  gps.set_cursor(row, column);
  gps.print_string(text);
}

void draw_sheet_set(int32_t slot, int32_t top, int32_t left, int32_t bottom, int32_t right) {
  const int32_t *t = interface_graphic(slot);
  if (!t) return;
  for (int32_t y = top; y <= bottom; ++y)
    for (int32_t x = left; x <= right; ++x) {
      const int32_t c = band_piece_column(x, left, right);
      const int32_t r = y == top ? 0 : (y == bottom ? 2 : 1);
      // Three pieces to a column, top to bottom: the bottom right corner is 2 * 3 + 2 = 8.
      put_piece(y, x, t[c * 3 + r]);
      if (screenst::graphics_mode()) gps.put_char(0, 1);
    }
}

// Drawing starts at x0 + 1 and uses only middle and right pieces, leaving column x0 and the left
// edge to the caller.
void draw_sheet_entry_box(int32_t x0, int32_t x1, int32_t row) {
  gps.set_color(7, 0, true);
  const int32_t *t = interface_graphic(TS_BUTTON_RECTANGLE);
  for (int32_t r = 0; r < 3; ++r)
    for (int32_t x = x0 + 1; x <= x1; ++x) {
      put_piece(row + r, x, t[(x == x1 ? 2 : 1) * 3 + r]);
      if (screenst::graphics_mode()) gps.put_char(0, 1);
    }
}

void draw_sheet_plain_box(int32_t left, int32_t x1, int32_t row) {
  gps.set_color(7, 0, true);
  draw_sheet_set(TS_BUTTON_RECTANGLE, row, left, row + 2, x1);
}

void draw_sheet_picture_entry(int32_t well, int32_t x1, int32_t row) {
  gps.set_color(7, 0, true);
  const int32_t *box = interface_graphic(TS_BUTTON_PICTURE_BOX);
  const int32_t *rect = interface_graphic(TS_BUTTON_RECTANGLE);
  for (int32_t r = 0; r < 3; ++r) {
    for (int32_t x = well; x <= x1; ++x) {
      int32_t texture;
      // The first five columns form the picture's well, the rest the entry's rectangle. With well
      // 10 and x1 30, the well's edges are at 10 and 14, the rectangle's middle runs from 15 to 29
      // and its end is at 30.
      if (x < well + 5)
        texture = box[band_piece_column(x, well, well + 4) * 3 + r];
      else
        texture = rect[(x == x1 ? 2 : 1) * 3 + r];
      put_piece(row + r, x, texture);
      if (screenst::graphics_mode()) gps.put_char(0, 1);
    }
  }
}

void draw_sheet_icon(int32_t slot, int32_t row, int32_t column, int32_t width, int32_t height, int32_t stride) {
  const int32_t *t = interface_graphic(slot);
  if (!t) return;
  // The stride is the number of cells stored per column, which may exceed the rows drawn: with
  // stride 3 and height 2, column 1 starts at cell 3. Zero or less means that the columns are
  // packed.
  if (stride <= 0) stride = height;
  for (int32_t c = 0; c < width; ++c)
    for (int32_t r = 0; r < height; ++r) {
      gps.set_cursor(row + r, column + c);
      gps.set_graphic_tile(t[c * stride + r], false);
    }
}

void draw_sheet_main_icon(int32_t kind, int32_t row, int32_t column) {
  for (int32_t c = 0; c < 4; ++c)
    for (int32_t r = 0; r < 3; ++r) {
      gps.set_cursor(row + r, column + c);
      gps.set_graphic_tile(interface_icon_cell(kind, c, r), false);
    }
}

void unit_entry_icon(const sheet_framest &, const unitst &u, int32_t row, int32_t well, int32_t glyph_col) {
  if (screenst::graphics_mode()) {
    draw_sheet_picture(get_creature_sprite(world.raws.creatures, "", u.race, u.caste, -1, -1, u.profession, 0, &u), row, well, 5, 3, 2, 2);
  } else {
    u.select_display_colors(0);
    // In text mode a single character stands on the middle row of the three-row entry.
    gps.set_cursor(row + 1, glyph_col);
    gps.put_char(u.get_display_char(), 1);
  }
}

void item_entry_icon(const sheet_framest &f, const itemst &item, int32_t row, int32_t well, int32_t glyph_col) {
  if (screenst::graphics_mode()) {
    draw_sheet_picture(item.get_texture(f.time), row, well, 5, 3, 2, 2);
  } else {
    item.set_display_color(0);
    gps.set_cursor(row + 1, glyph_col);
    gps.put_char(item.get_display_char(), 1);
  }
}

void draw_sheet_picture(int32_t texture, int32_t row, int32_t column, int32_t width, int32_t height,
                        int32_t x_offset, int32_t y_offset) {
  // Texture 0 stands for no picture, and the cells keep what was drawn before.
  if (texture == 0) return;
  gps.set_cursor(row, column);
  gps.fill_layered_rect(texture, x_offset, y_offset, width, height, true);
}

bool sheet_button_help(const sheet_framest &f, int32_t column, int32_t row, int32_t width, int32_t height,
                       int32_t entry) {
  // Both ends are inclusive: column 10 with width 4 covers 10 to 13. Outside the button the help
  // state is left as it was, so an earlier button's help survives.
  if (f.mouse_col < column || f.mouse_col > column + width - 1 || f.mouse_row < row ||
      f.mouse_row > row + height - 1)
    return false;
  game_interfacest &gi = game.main_interface;
  gi.hover_help_index = entry;
  gi.hover_help_pos[0] = 0;
  gi.hover_help_pos[1] = 0;
  gi.hover_help_in_corner = 1;
  return true;
}

void draw_sheet_tab(int32_t row, int32_t first, int32_t last, const char *label, bool current, bool subtab) {
  const int32_t *set = subtab ? interface_graphic(current ? TS_SHORT_SUBTAB_SELECTED : TS_SHORT_SUBTAB)
                              : interface_graphic(current ? TS_TAB_SELECTED : TS_TAB);
  for (int32_t r = 0; r < 2; ++r)
    for (int32_t x = first; x <= last; ++x) {
      int32_t piece = 2;
      // The order settles narrow tabs: one three columns wide takes pieces 0, 1 and 4, because the
      // left end is tested first and the last column before the one beside it.
      if (x == first) piece = 0;
      else if (x == first + 1) piece = 1;
      else if (x == last) piece = 4;
      else if (x == last - 1) piece = 3;
      // Two pieces to a column here, one for each row of the tab.
      put_piece(row + r, x, set ? set[piece * 2 + r] : 0);
    }
  const std::string text = label;
  if (screenst::graphics_mode()) {
    if (current) {
      if (subtab) gps.set_fg_rgb(0, 44, 70);
      else gps.set_fg_rgb(70, 44, 0);
    } else {
      gps.set_fg_rgb(255, 255, 255);
    }
    gps.set_bg_rgb(0, 0, 0);
    gps.set_cursor(row, first + 2);
    // The label is printed twice, its upper half on the first row and its lower half on the
    // second, so that it sits across both. It is not cut to the tab's width.
    gps.print_string_top(text, 0, SCREEN_FLAG_UPPER_HALF);
    gps.set_cursor(row + 1, first + 2);
    gps.print_string_top(text, 0, SCREEN_FLAG_LOWER_HALF);
  } else {
    gps.set_color(7, 0, current);
    gps.set_cursor(row + 1, first + 2);
    gps.print_string(text);
  }
}

void draw_sheet_subtabs(int32_t row, const sheet_subtabst *tabs, int32_t count, int32_t current) {
  for (int32_t i = 0; i < count; ++i) {
    // A hidden tab is skipped but keeps its index, so current still counts through the whole
    // array.
    if (tabs[i].hidden) continue;
    draw_sheet_tab(row, tabs[i].first, tabs[i].last, tabs[i].label, i == current, true);
  }
}

sheet_paged_listst sheet_paged_list(int32_t count, int32_t visible, int32_t x1, int32_t scroll) {
  sheet_paged_listst list;
  list.count = count;
  list.visible = std::max(0, visible);
  // The bar appears only when entries do not fit, and it takes two columns from them: 40 entries
  // in 12 rows with x1 = 100 leave entries ending at 98.
  list.bar = list.visible < count;
  list.x1 = list.bar ? x1 - 2 : x1;
  // An empty range (fewer entries than rows) starts at 0; std::clamp would be
  // undefined there.
  list.first = clamp_list_scroll(scroll, count, list.visible);
  return list;
}

void draw_sheet_scroll_bar(const sheet_framest &f, int32_t position, int32_t count, int32_t page, int32_t top,
                           int32_t bottom, int32_t column, uint8_t flag) {
  scrollbarst bar;
  // The positions run from 0 to count - 1, so count is the number of lines or entries, not the
  // last index.
  bar.configure(position, 0, count - 1, page, top, bottom);
  scrollbarst::render(bar, f.mouse_col, f.mouse_row, column, flag != 0, 0);
}

// Appends to list.lines and reads list.width, so the caller empties the first and sets the second
// beforehand. Each line keeps one colour byte per character, and the two must stay equally long
// because drawing passes them side by side.
void parse_markup_lines(sheet_line_listst &list, const std::string &source) {
  constexpr size_t MAX_LINE = 768;
  // At least 1, since a width of 0 would keep the splitting loop below from ever advancing.
  const int32_t width = std::max<int32_t>(1, std::min<int32_t>(list.width, int32_t(MAX_LINE)));
  // Bits 0 to 2 hold the foreground, 3 to 5 the background and 6 the brightness. The start value
  // is 71, and "C:4:0:1" gives 4 + 64 = 68.
  uint8_t color = 7 | (1 << 6);
  sheet_text_linest line;
  auto end_line = [&] {
    list.lines.push_back(std::move(line));
    line = sheet_text_linest{};
  };
  // A word goes on the line in hand when it fits after a space, else starts
  // the next line; a word longer than the width is split across lines.
  auto add_word = [&](const std::string &word, const std::vector<uint8_t> &colors) {
    const size_t w = size_t(width);
    if (!line.text.empty()) {
      if (line.text.size() + 1 + word.size() <= w) {
        line.text += ' ';
        // The joining space needs a colour too and takes that of the word's first character;
        // flush_word never passes an empty word.
        line.colors.push_back(colors[0]);
        line.text += word;
        line.colors.insert(line.colors.end(), colors.begin(), colors.end());
        return;
      }
      end_line();
    }
    size_t at = 0;
    // At width 10 a word of 23 characters fills two lines and leaves 3 characters on the line in
    // hand, where the next word may join them. A word of exactly 10 is not split.
    while (word.size() - at > w) {
      line.text.assign(word, at, w);
      line.colors.assign(colors.begin() + long(at), colors.begin() + long(at + w));
      end_line();
      at += w;
    }
    line.text.assign(word, at, std::string::npos);
    line.colors.assign(colors.begin() + long(at), colors.end());
  };
  std::string word;
  std::vector<uint8_t> word_colors;
  auto flush_word = [&] {
    if (!word.empty()) add_word(word, word_colors);
    word.clear();
    word_colors.clear();
  };
  for (size_t i = 0; i < source.size();) {
    const char ch = source[i];
    // Doubled brackets are tested before tags, or "[[" would be read as the start of one.
    if (ch == '[' && i + 1 < source.size() && source[i + 1] == '[') {
      word += '[';
      word_colors.push_back(color);
      i += 2;
      continue;
    }
    if (ch == ']' && i + 1 < source.size() && source[i + 1] == ']') {
      word += ']';
      word_colors.push_back(color);
      i += 2;
      continue;
    }
    if (ch == '[') {
      const size_t close = source.find(']', i);
      if (close == std::string::npos) break;  // an unclosed tag ends the text
      const std::string tag = source.substr(i + 1, close - i - 1);
      i = close + 1;
      if (tag.rfind("C:", 0) == 0) {
        int fg = 7, bg = 0, br = 1;
        // Only a tag with all three numbers changes the colour. The word in hand is not ended, so
        // one word can carry several colours without being broken.
        if (std::sscanf(tag.c_str(), "C:%d:%d:%d", &fg, &bg, &br) == 3)
          color = uint8_t((fg & 7) | ((bg & 7) << 3) | ((br & 1) << 6));
      } else if (tag == "P" || tag == "R" || tag == "B") {
        // A break ends the line in hand; a blank line adds an empty one.
        flush_word();
        // Breaks in a row add no empty lines, as the line in hand is already empty; only "B"
        // pushes one, so "a[B]b" gives three lines.
        if (!line.text.empty()) end_line();
        if (tag == "B") end_line();
      }
      continue;
    }
    if (ch == ' ') {
      flush_word();
    } else {
      word += ch;
      word_colors.push_back(color);
    }
    ++i;
  }
  // The last word and line have no space or break after them, so they are pushed out here, also
  // when an unclosed tag stopped the loop.
  flush_word();
  if (!line.text.empty()) end_line();
}

bool rewrap_sheet_text_page(sheet_text_pagest &page, int32_t width) {
  if (width == page.wrap_width) return false;
  // Brings the lists level with the sources in case the two differ in number.
  page.line_lists.resize(page.sources.size());
  for (size_t i = 0; i < page.sources.size(); ++i) {
    sheet_line_listst &list = page.line_lists[i];
    list.lines.clear();
    list.width = width;
    parse_markup_lines(list, page.sources[i]);
  }
  page.wrap_width = width;
  ++page_wraps;
  return true;
}

void draw_sheet_text_page(const sheet_framest &f, sheet_text_pagest &page, int32_t first_row) {
  const int32_t L = f.left, R = f.right, Y = f.bottom;
  // The width leaves room for the bar whether or not it is shown: with L = 0 and R = 60, text
  // fills columns 2 to 54 and the bar stands at 57. A bar coming or going thus needs no new wrap.
  rewrap_sheet_text_page(page, R - L - 7);
  // The rows from first_row to Y - 2, both included: 10 to 38 make 29.
  const int32_t P = Y - 2 - first_row + 1;
  int32_t S = 0;
  for (const sheet_line_listst &list : page.line_lists) S += int32_t(list.lines.size());
  if (S == 0 || P <= 0) return;
  const int32_t limit = P < S ? R - 4 : R - 2;
  page.scroll = clamp_list_scroll(page.scroll, S, P);
  // Lines scrolled off the top get rows above first_row; they are counted but not printed.
  int32_t row = first_row - page.scroll;
  for (const sheet_line_listst &list : page.line_lists) {
    for (const sheet_text_linest &line : list.lines) {
      // This leaves only the inner loop. Row no longer changes, so the lists that follow stop at
      // their first line.
      if (row > Y - 2) break;
      if (row >= first_row) {
        gps.set_cursor(row, L + 2);
        gps.print_colored(line.text.c_str(), line.colors.data());
      }
      ++row;
    }
  }
  // The track leaves out the first and last text rows, one at each end of the bar.
  if (P < S) draw_sheet_scroll_bar(f, page.scroll, S, P, first_row + 1, first_row + P - 2, limit + 1, page.scroll_flag);
}

int64_t sheet_text_page_wraps() { return page_wraps.load(); }

void wrap_sheet_string(const sheet_framest &f, const std::string &text, std::vector<std::string> &lines,
                       int32_t &width) {
  // Only the width is compared, so a caller with a new text has to pass a width that no longer
  // matches. A span of 60 columns wraps at 54.
  if (f.right - f.left == width + 6) return;
  width = f.right - f.left - 6;
  lines.clear();
  owned_string_list wrapped;
  word_wrap_text(wrapped, text, width);
  // The strings are copied because the wrapped list goes out of scope at the end of the call.
  for (const std::string *line : wrapped) lines.push_back(*line);
}
