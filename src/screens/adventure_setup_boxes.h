#pragma once
// The boxes of the adventurer creation pages, drawn from the interface
// pieces of the graphics definitions (their character cells in text
// display): panels, buttons in their four looks, list entries with and
// without a picture box, and the short page tabs.

#include <cstdint>

#include "core/enabler.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "ui/nineslice.h"

namespace setup_boxes {

enum button_look : int32_t { BUTTON_NORMAL, BUTTON_CHOSEN, BUTTON_ON, BUTTON_OFF };

// A panel over the rectangle: its cells lose their characters first.
inline void panel(int32_t top, int32_t left, int32_t bottom, int32_t right)
{
  draw_nineslice_horizontal(interface_graphic(TS_HOVER_RECTANGLE), top, left, bottom, right, CLEAR_CELL_CHARACTERS);
}

inline void button(button_look look, int32_t top, int32_t left, int32_t bottom, int32_t right)
{
  static constexpr int32_t slots[4] = {TS_BUTTON_CATEGORY_RECTANGLE, TS_BUTTON_CATEGORY_RECTANGLE_SELECTED,
                                       TS_BUTTON_CATEGORY_RECTANGLE_ON, TS_BUTTON_CATEGORY_RECTANGLE_OFF};
  draw_nineslice_horizontal(interface_graphic(slots[look]), top, left, bottom, right, 0);
}

inline void put_piece(int32_t row, int32_t column, int32_t piece)
{
  gps.set_cursor(row, column);
  gps.set_tile_texture(piece);
  if (screenst::graphics_mode()) gps.put_char(0, 1);
}

// A plain list entry, three rows over columns a..e.
inline void entry(int32_t top, int32_t a, int32_t e, bool selected)
{
  draw_nineslice_horizontal(interface_graphic(selected ? TS_BUTTON_RECTANGLE_SELECTED : TS_BUTTON_RECTANGLE), top, a,
                            top + 2, e, 0);
}

// A list entry with a picture box in columns a..a+4 and the bar to e.
inline void picture_entry(int32_t top, int32_t a, int32_t e, bool selected)
{
  const int32_t *box = interface_graphic(selected ? TS_BUTTON_PICTURE_BOX_SELECTED : TS_BUTTON_PICTURE_BOX);
  const int32_t *bar = interface_graphic(selected ? TS_BUTTON_RECTANGLE_SELECTED : TS_BUTTON_RECTANGLE);
  for (int32_t y = 0; y < 3; ++y) {
    put_piece(top + y, a, box[0 * 3 + y]);
    for (int32_t x = a + 1; x <= a + 3; ++x) put_piece(top + y, x, box[1 * 3 + y]);
    put_piece(top + y, a + 4, box[2 * 3 + y]);
    for (int32_t x = a + 5; x < e; ++x) put_piece(top + y, x, bar[1 * 3 + y]);
    put_piece(top + y, e, bar[2 * 3 + y]);
  }
}

// A plus (add) or minus button of graphic tiles over three columns from
// `column` and three rows from `top`: refused, else pressed or lit under the
// mouse, else plain.
inline void step_button(bool add, int32_t top, int32_t column, bool invalid)
{
  const bool hovered = gps.mouse_row >= top && gps.mouse_row <= top + 2 && gps.mouse_column >= column &&
                       gps.mouse_column <= column + 2;
  int32_t slot = add ? TS_BUTTON_ADD : TS_BUTTON_SUBTRACT;
  if (invalid) slot = add ? TS_BUTTON_ADD_INVALID : TS_BUTTON_SUBTRACT_INVALID;
  else if (hovered && enabler.mouse_left_held) slot = add ? TS_BUTTON_ADD_PRESSED : TS_BUTTON_SUBTRACT_PRESSED;
  else if (hovered) slot = add ? TS_BUTTON_ADD_HOVER : TS_BUTTON_SUBTRACT_HOVER;
  const int32_t *tiles = interface_graphic(slot);
  for (int32_t x = 0; x < 3; ++x)
    for (int32_t y = 0; y < 3; ++y) {
      gps.set_cursor(top + y, column + x);
      gps.set_graphic_tile(tiles[x * 3 + y], false);
    }
}

// A short page tab over columns a..b of rows top and top + 1.
inline void short_tab(int32_t a, int32_t b, bool selected, int32_t top = 13)
{
  const int32_t *tab = interface_graphic(selected ? TS_SHORT_TAB_SELECTED : TS_SHORT_TAB);
  for (int32_t x = a; x <= b; ++x) {
    const int32_t kind = x == a ? 0 : x == a + 1 ? 1 : x == b ? 4 : x == b - 1 ? 3 : 2;
    for (int32_t y = 0; y < 2; ++y) put_piece(top + y, x, tab[kind * 2 + y]);
  }
}

// The name box over rows 9..11 and columns a..a+40: the filter box's first
// column and fill, then the four columns of its name end.
inline void name_box(int32_t a)
{
  const int32_t *filter = interface_graphic(TS_BUTTON_FILTER);
  const int32_t *end = interface_graphic(TS_BUTTON_FILTER_NAME);
  for (int32_t y = 0; y < 3; ++y) {
    put_piece(9 + y, a, filter[0 * 3 + y]);
    for (int32_t x = a + 1; x <= a + 36; ++x) put_piece(9 + y, x, filter[1 * 3 + y]);
    for (int32_t k = 0; k < 4; ++k) put_piece(9 + y, a + 37 + k, end[k * 3 + y]);
  }
}

}  // namespace setup_boxes
