#include "screens/list_scroll.h"

#include <algorithm>

#include "core/enabler.h"
#include "render/screen.h"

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
