#pragma once
// The geometry the embark preparation draws and hit-tests with: the content
// column, the decorated frame, the bottom bar's slots, the opening choice's
// rows and difficulty summary, and the columns of the citizens, items and
// animals pages. The render and the input both take their positions from
// here, so a click acts on the element drawn under it.

#include <cstdint>
#include <string>
#include <string_view>

// The frame of one grid size.
struct embark_framest {
  int32_t W = 0, H = 0;
  int32_t L = 0, R = 0;     // the content column
  bool decorated = false;   // 120 columns or more
  int32_t n = 10;           // the bar's slot width
  int32_t B = 0;            // the bar's first column
  int32_t M() const { return W / 2; }
  // Three-row entries that fit in a list of the pages.
  int32_t V() const { return (H - 17) / 3; }
  int32_t bar_button_left(int32_t k) const { return B + k * n; }
  int32_t bar_button_right(int32_t k) const { return B + k * n + n - 2; }
};

// The content column of a grid W wide at the interface width percentage.
void embark_content_columns(int32_t W, int32_t percent, int32_t &L, int32_t &R);
// The bar slot width for d = R - L - 11: 28 above 168, else the largest
// width below 28 whose six slots stay under d, never below 10.
int32_t embark_bar_slot_width(int32_t d);
embark_framest embark_frame(int32_t W, int32_t H, int32_t percent);
// The frame of the current grid and interface setting.
embark_framest embark_frame();

// The first entry shown of a list of n entries from `scroll`, so that the
// last page is full and never below 0.
int32_t embark_first_shown(int32_t scroll, int32_t n, int32_t page);

// The opening choice: the two buttons' top rows and the profile list.
struct embark_start_layoutst {
  int32_t r1 = 0, r2 = 0;
  int32_t V = 0;  // profile rows that fit
  int32_t E = 0;  // the profile boxes' right edge
  int32_t K = 0;  // the difficulty summary's first column
  bool custom_shown = false;  // room for "(Custom)"
};
embark_start_layoutst embark_start_layout(const embark_framest &f, int32_t profiles);

// The custom difficulty page.
struct embark_custom_layoutst {
  int32_t V = 0, E = 0;
  int32_t c[8] = {};  // c1 .. c8: step up, value box, step down, default
};
embark_custom_layoutst embark_custom_layout(const embark_framest &f, int32_t entries);

// The citizens page.
struct embark_citizen_layoutst {
  int32_t M = 0, A = 0, K = 0, T = 0;
  bool wide_tabs = false;
  int32_t tab_left[4] = {}, tab_right[4] = {};
};
embark_citizen_layoutst embark_citizen_layout(const embark_framest &f, int32_t skills_in_tab);

// The items page's three lists: "Your Items" a..b, the divider from c, the
// categories d..e and the options f..g; the primed edges leave room for a
// scroll bar.
struct embark_item_layoutst {
  int32_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0;
  int32_t b2 = 0, e2 = 0, g2 = 0;
};
// item_rows counts the text rows of "Your Items", categories the categories
// with an offered option and options the offered options of the selected one.
embark_item_layoutst embark_item_layout(const embark_framest &f, int32_t item_rows, int32_t categories,
                                        int32_t options);

// The animals page: "Your Animals" s..t and "Available Animals" u..v.
struct embark_animal_layoutst {
  int32_t s = 0, t = 0, u = 0, v = 0;
};
embark_animal_layoutst embark_animal_layout(const embark_framest &f, int32_t rows, int32_t options);

// A list text cut to fit before the cost: with S = z - x, a text of S - limit
// characters or more keeps S - limit - 1, its last three turned to "." when
// that is more than 3.
std::string embark_cut_text(std::string_view in, int32_t S, int32_t limit);
