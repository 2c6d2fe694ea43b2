#pragma once
// The scroll bar of a list drawn straight into the grid: the bar is rebuilt
// from the list's position before each use, and the three mouse uses (scroll
// keys over the list, the slider drag, clicks on the bar's columns) write the
// position back. The bar's arrows stand on the rows just before and after its
// track.

#include <cstdint>

#include "ui/abstract_interface.h"
#include "ui/scrollbar.h"

struct list_scrollst {
    int32_t &position;
    bool &dragging;
    int32_t count;     // entries in the list
    int32_t visible;   // entries shown at once
    int32_t top_row;   // first and last row of the bar's track
    int32_t bottom_row;

    bool scrolls() const { return count > visible; }
    // The position kept within 0 .. count - visible.
    int32_t clamped() const;
    scrollbarst bar() const;

    // The scroll keys move the list; true when one did.
    bool feed_keys(ui_key_set &keys);
    // While dragging: follows the mouse row while the left button is held over
    // the grid, else ends the drag.
    void continue_drag();
    // A click on the bar's columns: arrows step, the track pages, the slider
    // starts a drag.
    void click(int32_t mouse_row);
    // Draws the bar at the column, highlighted under the mouse.
    void render(int32_t column, int8_t style = 0) const;
};

// The keyboard cursor of a list of `count` entries showing `page` at once:
// ADVENTURE_LIST_SCROLL_UP and _DOWN move one entry, wrapping from the last
// to the first and back; _PAGEUP and _PAGEDOWN move a page, clamped to the
// list, and wrap only from the first or last entry. True when a key moved it
// (or would have, on a list of one).
bool feed_list_cursor_keys(const ui_key_set &keys, int32_t &cursor, int32_t count, int32_t page);
