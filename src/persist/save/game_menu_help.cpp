// The "Information and guides" view of the in-game menu: its two topic lists
// (tutorials and guides), their scroll bars, and opening the help popup.
#include "persist/save/game_menu.h"

#include <algorithm>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "render/screen.h"
#include "ui/scrollbar.h"

namespace {

// Built anew on each call around references to the menu's own fields, so writing `first` or `held`
// through it changes the menu itself and one loop can serve both lists.
struct help_listst {
    bool guide;
    std::vector<int32_t> &topics;
    int32_t &first;
    bool &held;
};

// feed_help and help_logic both build the bar from the same layout, so a drag is measured on the
// same track as the click that began it.
scrollbarst list_bar(const help_list_layoutst &at, int32_t count, int32_t first)
{
    scrollbarst bar;
    bar.configure(first, 0, count - 1, at.visible, at.y1 + 5, at.y2 - 1);
    return bar;
}

} // namespace

help_list_layoutst help_list_layout(bool guide, int32_t left, int32_t right, int32_t grid_rows, int32_t text_rows)
{
    help_list_layoutst at{};
    const int32_t width = right - left + 1;
    // Columns beyond 124 are split in thirds, and each list moves inwards by one third. With left
    // 0 and right 153 the width is 154 and the shift 10: tutorials stand at columns 15 to 55,
    // guides at 74 to 114.
    const int32_t shift = width > 124 ? (width - 124) / 3 : 0;
    at.x1 = guide ? right - 69 - shift : left + 5 + shift;
    at.x2 = guide ? right - 29 - shift : left + 45 + shift;
    at.y1 = text_rows > 0 ? text_rows + 12 : 8;
    at.y2 = grid_rows - 4;
    // With 60 grid rows and no text, y1 is 8 and y2 is 56, so entries fill rows 12 to 56 and 15
    // fit. A grid too short for the list gives 0 rather than a negative count.
    at.visible = std::max(0, (at.y2 - (at.y1 + 4) + 1) / 3);
    return at;
}

int32_t tutorial_popup_topic(int32_t id)
{
    // Ids 3 to 10 become 22 to 29 and ids 49 to 51 become 53 to 55; other ids pass through
    // unchanged.
    if (id >= 3 && id <= 10) return id + 19;
    if (id >= 49 && id <= 51) return id + 4;
    return id;
}

bool game_menust::feed_help(ui_key_set &keys, int32_t x, int32_t y, int32_t left, int32_t right)
{
    if ((enabler.mouse_in_window && enabler.mouse_right_click) || keys.count(interface_key::LEAVESCREEN)) {
        // The click and the keys are both used up here, so the input that closed the menu cannot
        // act again on what lies under it.
        enabler.mouse_right_click = false;
        dispatchSoundEvent(SOUND_EVENT_TEXT_ENTRY_DONE);
        open = false;
        gps.request_redraw(2);
        keys.clear();
        return true;
    }
    help_listst lists[] = {{false, tutorial_topics, tutorial_first_row, tutorial_slider_held},
                           {true, guide_topics, guide_first_row, guide_slider_held}};
    for (help_listst &list : lists) {
        const help_list_layoutst at = help_list_layout(list.guide, left, right, gps.rows, help_text_rows);
        const int32_t count = int32_t(list.topics.size());
        const bool has_bar = count > at.visible;
        // Clamped before the mouse test, because a changed grid height or text block alters how
        // many entries fit even when the mouse is elsewhere.
        list.first = clamp_list_scroll(list.first, count, at.visible);
        const bool over = x >= at.x1 && x <= at.x2 && y >= at.y1 && y <= at.y2;
        if (!over) continue;
        if (has_bar) {
            scrollbarst bar = list_bar(at, count, list.first);
            int32_t position = list.first;
            if (scrollbarst::feed(bar, keys, position, list.held)) {
                list.first = clamp_list_scroll(position, count, at.visible);
                return true;
            }
            // With a bar present, the last two columns belong to it, so a click there scrolls and
            // does not open the entry beside it.
            if (enabler.mouse_left_click && x >= at.x2 - 1) {
                enabler.mouse_left_click = false;
                scrollbarst::click_at(bar, y, position, list.held);
                list.first = clamp_list_scroll(position, count, at.visible);
                return true;
            }
        }
        if (!enabler.mouse_left_click || y < at.y1 + 4) continue;
        // With y1 at 8, a click on row 19 gives (19 - 12) / 3 = 2; if the list is scrolled to 4,
        // entry 6 opens.
        const int32_t k = (y - (at.y1 + 4)) / 3;
        const int32_t entry = list.first + k;
        if (k >= at.visible || entry >= count) continue;
        enabler.mouse_left_click = false;
        const int32_t topic = list.topics[size_t(entry)];
        help_popupst &popup = game.main_interface.help_popup;
        open = false;
        gps.request_redraw(2);
        if (!list.guide) {
            popup.open_topic(tutorial_popup_topic(topic));
            popup.from_guide_list = false;
        } else {
            popup.open_topic(topic);
            popup.from_guide_list = true;
            std::vector<int32_t> &read = popup.read_guide_topics;
            // The read topics stay sorted and free of duplicates, which this binary search relies
            // on.
            const auto at_topic = std::lower_bound(read.begin(), read.end(), topic);
            if (at_topic == read.end() || *at_topic != topic) read.insert(at_topic, topic);
        }
        return true;
    }
    return false;
}

void game_menust::help_logic()
{
    help_listst lists[] = {{false, tutorial_topics, tutorial_first_row, tutorial_slider_held},
                           {true, guide_topics, guide_first_row, guide_slider_held}};
    for (help_listst &list : lists) {
        if (!list.held) continue;
        if (!enabler.mouse_in_window || !enabler.mouse_left_held) {
            list.held = false;
            continue;
        }
        const help_list_layoutst at = help_list_layout(list.guide, fed_left, fed_right, gps.rows, help_text_rows);
        const int32_t count = int32_t(list.topics.size());
        scrollbarst bar = list_bar(at, count, list.first);
        // Just the mouse row counts, so the drag goes on when the pointer strays sideways off the
        // bar.
        scrollbarst::drag_to(bar, gps.mouse_row);
        list.first = clamp_list_scroll(bar.position, count, at.visible);
    }
}
