/*
 * Turns a list's scroll state into slider rows, and keys, clicks and drags back into a first
 * visible position. compute_slider() derives the slider rows from the position, the limits, the
 * page and the track; click_at() and render() rely on them, so they must be up to date before
 * either call. configure() and drag_to() refresh them, while feed() and click_at() change only the
 * position, so the bar has to be configured again before it is next drawn.
 */
#include "ui/scrollbar.h"

#include <algorithm>

#include "core/init.h"
#include "input/interface_key_ids.h"
#include "render/screen.h"

void scrollbarst::clear() {
  // The assignment below resets the whole object, so page has to be set aside first.
  const int32_t kept_page = page;
  *this = scrollbarst{};
  page = kept_page;
}

void scrollbarst::configure(int32_t pos, int32_t min, int32_t max, int32_t pg, int32_t top, int32_t bottom) {
  position = pos;
  minimum = min;
  maximum = max;
  page = pg;
  top_row = top;
  bottom_row = bottom;
  compute_slider();
}

// The slider takes the share of the track that the page takes of the list, and both its rows are
// inclusive. For items 0 to 99, a page of 20 and a track from row 5 to 24, position 40 gives
// length 19 * 20 / 100 = 3, start 5 + 20 * 40 / 100 = 13 and end 16, so four rows.
void scrollbarst::compute_slider() {
  const int32_t n = maximum - minimum + 1;
  // An empty range would make the divisions below divide by zero; the slider rows keep their
  // former values.
  if (n <= 0) return;
  const int32_t l = bottom_row - top_row + 1;
  const int32_t last = last_position();
  const int32_t length = std::max(1, (page - 1) * l / n);
  int32_t start = top_row + l * position / n;
  int32_t end = start + length;
  // Integer division rounds down, so the two end positions are set exactly instead of being left
  // to the formula.
  if (position == minimum) {
    start = top_row;
    end = top_row + length;
  }
  if (position == last) {
    end = bottom_row;
    start = bottom_row - length;
  }
  // Away from the ends the slider keeps off the end rows, so it shows that
  // there is more.
  if (start <= top_row && position > minimum) {
    // In the example above, position 1 still works out to row 5 and is moved to row 6.
    start = top_row + 1;
    end = start + length;
  }
  if (end >= bottom_row && position < last) {
    end = bottom_row - 1;
    start = end - length;
  }
  if (start < top_row) {
    start = top_row;
    end = top_row + length;
  }
  if (start > bottom_row) {
    start = bottom_row;
    end = bottom_row + length;
  }
  if (end < top_row) {
    start = top_row - length;
    end = top_row;
  }
  if (end > bottom_row) {
    end = bottom_row;
    start = bottom_row - length;
  }
  if (start == end) {
    if (start < bottom_row) {
      end = start + 1;
      start = end - length;
      if (end >= bottom_row && position < last) {
        const int32_t before = start;
        start = start - 1;
        end = before;
        if (start < top_row) {
          start = top_row;
          end = start + length;
        }
      }
    } else {
      start = end - 1;
      if (start < top_row) start = top_row;
      end = start + length;
    }
  }
  // The shifts above keep the length, so a slider longer than its track is cut here. The upper
  // bound is never below top_row, because std::clamp requires ordered bounds.
  slider_start = std::clamp(start, top_row, std::max(top_row, bottom_row));
  slider_end = std::clamp(end, top_row, std::max(top_row, bottom_row));
}

bool scrollbarst::feed(scrollbarst &bar, ui_key_set &keys, int32_t &out_position, bool &dragging) {
  int32_t step = 0;
  if (keys.count(interface_key::CONTEXT_SCROLL_UP))
    step = -1;
  else if (keys.count(interface_key::CONTEXT_SCROLL_DOWN))
    step = 1;
  else if (keys.count(interface_key::CONTEXT_SCROLL_PAGEUP))
    step = -bar.page;
  else if (keys.count(interface_key::CONTEXT_SCROLL_PAGEDOWN))
    step = bar.page;
  else
    return false;
  keys.clear();
  // A scroll key also ends a drag in progress.
  dragging = false;
  int32_t p = bar.position + step;
  if (step < 0 && p < bar.minimum) p = bar.minimum;
  // With items 0 to 99 and a page of 20, paging down from 70 would reach 90 and stops at 80, where
  // the last item is in view.
  if (step > 0 && p > bar.last_position()) p = bar.last_position();
  bar.position = p;
  out_position = p;
  return true;
}

void scrollbarst::drag_to(scrollbarst &bar, int32_t mouse_row) {
  if (mouse_row <= bar.top_row) {
    bar.position = bar.minimum;
  } else if (mouse_row >= bar.bottom_row) {
    bar.position = std::max(bar.maximum - bar.page + 1, bar.minimum);
  } else {
    // Only rows strictly inside the track come here, so the divisor cannot be zero. With items 0
    // to 99, a page of 20 and a track from 5 to 24, the range is 80 and row 13 gives 80 * 8 / 20 =
    // 32.
    const int32_t range = std::max(0, bar.maximum - bar.page - bar.minimum + 1);
    int32_t p = bar.minimum + range * (mouse_row - bar.top_row) / (bar.bottom_row - bar.top_row + 1);
    p = std::min(p, bar.last_position());
    // The minimum is applied last, so it wins when the list is shorter than the page and
    // last_position() lies below it.
    bar.position = std::max(p, bar.minimum);
  }
  bar.compute_slider();
}

void scrollbarst::click_at(scrollbarst &bar, int32_t mouse_row, int32_t &out_position, bool &dragging) {
  dragging = false;
  int32_t p = bar.position;
  if (mouse_row == bar.top_row - 1) {
    p = std::max(p - 1, bar.minimum);
  } else if (mouse_row == bar.bottom_row + 1) {
    p = std::min(p + 1, bar.last_position());
  } else if (mouse_row >= bar.slider_start && mouse_row <= bar.slider_end) {
    // Grabbing the slider leaves the position as it is; drag_to() does the moving.
    dragging = true;
  } else if (mouse_row > bar.slider_end) {
    p = std::min(p + bar.page, bar.last_position());
  } else {
    p = std::max(p - bar.page, bar.minimum);
  }
  bar.position = p;
  out_position = p;
}

namespace {

// The scroll-bar run of the interface art, by element: the arrows and track
// of the left and right columns, hovered arrows, then the slider pieces in a
// normal and a highlighted shade.
enum scroll_piece : int32_t {
  SLIDER_SHORT_TOP,
  SLIDER_SHORT_BOTTOM,
  SLIDER_TOP_END,
  SLIDER_BOTTOM_END,
  SLIDER_MIDDLE,
  SLIDER_SINGLE_CENTRE,
  SLIDER_UPPER_CENTRE,
  SLIDER_LOWER_CENTRE,
};

int32_t art(int32_t element) { return init.interface_art[INTERFACE_ART_SCROLLBAR + element]; }

// Each side has its up arrow, track and down arrow in a run of three, so side 1 uses elements 3, 4
// and 5. Hovered arrows are apart from these, at 6 and 7 for up and 10 and 11 for down.
int32_t arrow_up(int side, bool hovered) { return art(hovered ? 6 + side : 3 * side); }
int32_t track(int side) { return art(3 * side + 1); }
int32_t arrow_down(int side, bool hovered) { return art(hovered ? 10 + side : 3 * side + 2); }

int32_t slider_piece(scroll_piece piece, int side, bool lit) {
  switch (piece) {
    case SLIDER_SHORT_TOP:
      return art(14 + (lit ? 4 : 0) + 2 * side);
    case SLIDER_SHORT_BOTTOM:
      return art(15 + (lit ? 4 : 0) + 2 * side);
    case SLIDER_TOP_END:
    case SLIDER_BOTTOM_END:
    case SLIDER_MIDDLE:
    case SLIDER_SINGLE_CENTRE: {
      // Columns 6-9 of the sheet, four elements each (rows 0, 3, 2, 1): the
      // first pair of columns holds the ends, the second the middle pieces.
      const int32_t pair = (piece == SLIDER_TOP_END || piece == SLIDER_BOTTOM_END) ? 0 : 1;
      const bool first_of_pair = piece == SLIDER_TOP_END || piece == SLIDER_MIDDLE;
      const int32_t column = 2 * pair + side;
      const int32_t row_slot = first_of_pair ? (lit ? 3 : 0) : (lit ? 2 : 1);
      // A lit bottom end on side 1 has column 1 and slot 2, so element 22 + 4 + 2 = 28; an unlit
      // middle on side 0 has column 2 and slot 0, so element 30.
      return art(22 + 4 * column + row_slot);
    }
    case SLIDER_UPPER_CENTRE:
    case SLIDER_LOWER_CENTRE: {
      const int32_t lower = piece == SLIDER_LOWER_CENTRE ? 1 : 0;
      return art(38 + (lit ? 4 : 0) + 2 * side + lower);
    }
  }
  return 0;
}

void put_pair(int32_t column, int32_t row, scroll_piece piece, bool lit) {
  for (int side = 0; side < 2; ++side) {
    gps.set_cursor(row, column + side);
    gps.set_graphic_tile(slider_piece(piece, side, lit), false);
  }
}

}  // namespace

void scrollbarst::render(const scrollbarst &bar, int32_t mouse_column, int32_t mouse_row, int32_t column,
                         bool dragging, int8_t) {
  // The screen object keeps no second scroll-bar set; every style draws from
  // the interface art.
  const bool mouse_on_bar = mouse_column == column || mouse_column == column + 1;
  // The track and arrows go down first, over one row more than the track at each end, and the
  // slider is drawn over them.
  for (int side = 0; side < 2; ++side) {
    for (int32_t row = bar.top_row - 1; row <= bar.bottom_row + 1; ++row) {
      const bool hovered = mouse_on_bar && mouse_row == row;
      int32_t texture = track(side);
      if (row == bar.top_row - 1)
        texture = arrow_up(side, hovered);
      else if (row == bar.bottom_row + 1)
        texture = arrow_down(side, hovered);
      gps.set_cursor(row, column + side);
      gps.set_tile_texture(texture);
      if (screenst::graphics_mode()) {
        gps.set_cursor(row, column + side);
        gps.put_char(0, 1);
      }
    }
  }

  // A drag keeps the slider lit wherever the mouse goes; hovering lights it from any track row,
  // but not from the arrows.
  const bool lit = dragging || (mouse_on_bar && mouse_row >= bar.top_row && mouse_row <= bar.bottom_row);
  const int32_t start = bar.slider_start;
  const int32_t end = bar.slider_end;
  // Ends at most one row apart leave no room for a centre, so the two short pieces are used.
  if (end - 1 <= start) {
    put_pair(column, start, SLIDER_SHORT_TOP, lit);
    put_pair(column, end, SLIDER_SHORT_BOTTOM, lit);
    return;
  }
  const int32_t middle = (start + end) / 2;
  // An even distance means an odd number of rows and one centre row: 13 to 17 has it at 15. Rows
  // 13 to 16 have a centre of two halves, at 14 and 15.
  const bool even = (end - start) % 2 == 0;
  for (int32_t row = start; row <= end; ++row) {
    scroll_piece piece = SLIDER_MIDDLE;
    if (row == start)
      piece = SLIDER_TOP_END;
    else if (row == end)
      piece = SLIDER_BOTTOM_END;
    else if (even && row == middle)
      piece = SLIDER_SINGLE_CENTRE;
    else if (!even && row == middle)
      piece = SLIDER_UPPER_CENTRE;
    else if (!even && row == middle + 1)
      piece = SLIDER_LOWER_CENTRE;
    put_pair(column, row, piece, lit);
  }
}
