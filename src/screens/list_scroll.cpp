/*
 * Ties a list's scroll position to a temporary scrollbarst and moves a separate keyboard cursor.
 * Drawing and mouse input build a fresh bar from the clamped position, and the result lands in the
 * position and drag flag that the struct holds by reference. The cursor function touches neither,
 * so its caller must bring the cursor into view.
 */
#include "screens/list_scroll.h"

#include <algorithm>

#include "core/enabler.h"
#include "input/interface_key_ids.h"
#include "render/screen.h"

// The inner max keeps the upper bound from dropping below 0, which std::clamp requires: 20 entries
// with 8 visible allow 0 to 12, and 5 with 8 allow only 0.
int32_t list_scrollst::clamped() const { return std::clamp(position, 0, std::max(0, count - visible)); }

scrollbarst list_scrollst::bar() const
{
    scrollbarst b;
    b.configure(clamped(), 0, std::max(0, count - 1), std::max(1, visible), top_row, bottom_row);
    return b;
}

bool list_scrollst::feed_keys(ui_key_set &keys)
{
    scrollbarst b = bar();
    return scrollbarst::feed(b, keys, position, dragging);
}

void list_scrollst::continue_drag()
{
    if (!dragging)
        return;
    if (enabler.mouse_in_grid && enabler.mouse_left_held) {
        scrollbarst b = bar();
        scrollbarst::drag_to(b, gps.mouse_row);
        // drag_to changes only the local bar, so its position has to be copied back.
        position = b.position;
    } else {
        dragging = false;
    }
}

void list_scrollst::click(int32_t mouse_row)
{
    scrollbarst b = bar();
    scrollbarst::click_at(b, mouse_row, position, dragging);
}

void list_scrollst::render(int32_t column, int8_t style) const
{
    const int32_t mx = enabler.mouse_in_grid ? gps.mouse_column : -1;
    const int32_t my = enabler.mouse_in_grid ? gps.mouse_row : -1;
    scrollbarst::render(bar(), mx, my, column, dragging, style);
}

bool feed_list_cursor_keys(const ui_key_set &keys, int32_t &cursor, int32_t count, int32_t page)
{
    if (count <= 0)
        return false;
    page = std::max(1, page);
    const int32_t last = count - 1;
    if (keys.count(interface_key::ADVENTURE_LIST_SCROLL_UP)) {
        cursor = cursor <= 0 ? last : cursor - 1;
    } else if (keys.count(interface_key::ADVENTURE_LIST_SCROLL_DOWN)) {
        cursor = cursor >= last ? 0 : cursor + 1;
    } else if (keys.count(interface_key::ADVENTURE_LIST_SCROLL_PAGEUP)) {
        // With 10 entries and a page of 4, the cursor goes from 2 to 0, and the next press wraps
        // to 9.
        cursor = cursor <= 0 ? last : std::max(0, cursor - page);
    } else if (keys.count(interface_key::ADVENTURE_LIST_SCROLL_PAGEDOWN)) {
        cursor = cursor >= last ? 0 : std::min(last, cursor + page);
    } else {
        return false;
    }
    return true;
}
