// The settings window's drawing: the frame, the Done button, the tab strip
// and the Announcements page (widgets), the entry lists, and the Video and
// Difficulty tabs. The Audio and Keybindings tabs draw in their own files.
#include <algorithm>

#include "core/enabler.h"
#include "core/init.h"
#include "platform/tick.h"
#include "render/screen.h"
#include "screens/front_end_art.h"
#include "ui/nineslice.h"
#include "screens/list_scroll.h"
#include "screens/settings_interface.h"
#include "screens/world_gen_param.h"

namespace {


// Draws the settings window from the state that the input methods keep, without moving any scroll
// position: each list helper works on local copies. render lays out the widgets, draws the frame
// and then calls the method of the open tab. Video, Game and custom Difficulty share
// render_entry_list, which draws whatever entries holds, at the places entry_layout gives to
// drawing and input alike. Later drawing covers earlier, so overlapping parts depend on the order
// of calls. A resolution of width 0 is the automatic choice and is written as Detect.
std::string resolution_text(int32_t width, int32_t height)
{
    if (width == 0)
        return "Detect";
    return std::to_string(width) + " x " + std::to_string(height);
}

} // namespace

void settings_interfacest::render()
{
    const framest f = frame();
    // The widgets are arranged and frame() is worked out afresh on each draw, so neither keeps
    // positions from an earlier grid size.
    root.arrange();
    draw_nineslice(window_frame(), f.T, f.L, f.B, f.R, 0);
    draw_nineslice(primary_button_frame(), f.T + 2, f.R - 11, f.T + 4, f.R - 4, 0);
    print_text(f.T + 3, f.R - 9, "Done", 7, true);
    root.render(get_tick_count());

    switch (tab) {
    case SETTINGS_TAB_VIDEO: render_video(); break;
    case SETTINGS_TAB_AUDIO: render_audio(); break;
    case SETTINGS_TAB_GAME: render_entry_list(); break;
    case SETTINGS_TAB_KEYBINDINGS: render_keybindings(); break;
    case SETTINGS_TAB_DIFFICULTY: render_difficulty(); break;
    // The Announcements page is a child of the tab strip, so root.render has drawn it already.
    default: break;
    }
}

void settings_interfacest::render_entry_list() const
{
    const framest f = frame();
    const entry_layoutst e = entry_layout();
    int32_t position = entry_scroll;
    bool dragging = entry_scroll_drag;
    list_scrollst list{position, dragging, int32_t(entries.size()), e.N, e.U + 1, e.U + 3 * e.N - 2};
    // The first visible entry comes from the list helper, as it does in feed_entry_list, so drawn
    // rows and clicked rows agree.
    const int32_t first = list.clamped();
    const bool blink_on = get_tick_count() % 1000 < 500;
    std::string value;
    for (int32_t k = 0; k < e.N && first + k < int32_t(entries.size()); ++k) {
        const int32_t i = first + k;
        const world_gen_param_basest &entry = *entries[size_t(i)];
        const int32_t y = e.U + 3 * k;
        draw_nineslice(panel_frame(), y, f.L + 2 + e.shift, y + 2, e.E, 0);
        // A label that would run under the controls is cut short of them.
        const int32_t label_x = f.L + 4 + e.shift;
        // The label's limit is the leftmost control the entry really has: the left arrow, or the
        // value field if there are no arrows.
        const int32_t controls = entry.has_previous_next() ? e.left_arrow : e.value_first;
        // With the label at column 4 and the arrow at 62, 62 - 1 - 4 = 57 characters fit and
        // column 61 stays free. The floor of 0 keeps a negative room from turning into a huge
        // size_t.
        print_text(y + 1, label_x, entry.label.substr(0, size_t(std::max(0, controls - 1 - label_x))), 7, true);
        if (entry.is_toggle()) {
            draw_nineslice(plain_button_frame(), y, e.value_first, y + 2, e.value_last, 0);
            entry.get_text(value);
        } else {
            // On the Game tab only values that can be typed get a field frame; the other tabs
            // frame every value that is not a toggle.
            if (tab != SETTINGS_TAB_GAME || entry.is_text_entry())
                draw_nineslice(text_field_frame(), y, e.value_first, y + 2, e.value_last, 0);
            // The typed text is shown in place of the stored value, which stays unchanged until
            // the edit is confirmed.
            if (editing && editing_index == i)
                value = edit_text + (blink_on ? "_" : "");
            else
                entry.get_text(value);
        }
        print_text(y + 1, e.value_first + 2, value, 3, true);
        // The range stands inside the value field, at its right end, so that
        // it never lies over a frame's edge; typing hides it.
        if (entry.has_range() && !(editing && editing_index == i)) {
            const std::string range =
                "(" + std::to_string(entry.get_minimum()) + " to " + std::to_string(entry.get_maximum()) + ")";
            // Right-aligned, with one column free before the frame. "(0 to 100)" has 10
            // characters, so with value_last at 91 it fills columns 80 to 89.
            print_text(y + 1, e.value_last - 1 - int32_t(range.size()), range, 2, false);
        }
        if (entry.has_previous_next()) {
            draw_nineslice(left_arrow_button(), y, e.left_arrow, y + 2, e.left_arrow + 2, 0);
            draw_nineslice(right_arrow_button(), y, e.right_arrow, y + 2, e.right_arrow + 2, 0);
        }
        if (entry.has_default())
            draw_nineslice(reset_button(), y, e.reset, y + 2, e.reset + 2, 0);
    }
    if (list.scrolls())
        list.render(e.E + 1);
}

void settings_interfacest::render_video() const
{
    const framest f = frame();
    // Without any modes the display controls give way to a message, but the entries below are
    // still drawn.
    if (fullscreen_widths.empty()) {
        print_text(f.T + 3, f.L + 2, "No fullscreen resolutions detected.", 7, true);
    } else {
        const bool full = enabler.fullscreen;
        draw_nineslice(full ? unselected_button_frame() : selected_button_frame(), f.T + 5, f.L + 2, f.T + 7, f.L + 35, 0);
        print_text(f.T + 6, f.L + 4, "Windowed", 7, true);
        draw_nineslice(full ? selected_button_frame() : unselected_button_frame(), f.T + 8, f.L + 2, f.T + 10, f.L + 35, 0);
        print_text(f.T + 9, f.L + 4, "Fullscreen", 7, true);
        draw_nineslice(panel_frame(), f.T + 11, f.L + 4, f.T + 13, f.L + 35, 0);
        print_text(f.T + 12, f.L + 6, "Resolution:", 7, true);
        const std::string current = resolution_text(init.fullscreen_x, init.fullscreen_y);
        // The text ends at L + 31, one column short of the drop-down button. "1920 x 1080" has 11
        // characters and starts at L + 21.
        print_text(f.T + 12, f.L + 32 - int32_t(current.size()), current, 7, true);
        draw_nineslice(dropdown_button(), f.T + 11, f.L + 33, f.T + 13, f.L + 35, 0);
    }
    // The open resolution list starts at T + 11 and reaches over the entries, which start at T +
    // 15, so the entries must be drawn first.
    render_entry_list();
    if (fullscreen_widths.empty() || !resolution_list_open)
        return;

    const int32_t n = resolution_rows();
    int32_t position = resolution_scroll;
    bool dragging = resolution_scroll_drag;
    list_scrollst list{position, dragging, int32_t(fullscreen_widths.size()), n, f.T + 12, f.T + 3 * n + 9};
    // The rows end two columns earlier when the scroll bar needs L + 34 and L + 35.
    const int32_t X = list.scrolls() ? f.L + 33 : f.L + 35;
    const int32_t first = list.clamped();
    for (int32_t k = 0; k < n && first + k < int32_t(fullscreen_widths.size()); ++k) {
        const int32_t w = fullscreen_widths[size_t(first + k)], h = fullscreen_heights[size_t(first + k)];
        // Both sizes must match, since several modes can share a width. The Detect row holds 0 and
        // 0 and is marked when the settings do too.
        const bool chosen = w == init.fullscreen_x && h == init.fullscreen_y;
        const int32_t y = f.T + 11 + 3 * k;
        draw_nineslice(chosen ? selected_button_frame() : unselected_button_frame(), y, f.L + 22, y + 3, X, 0);
        const std::string text = resolution_text(w, h);
        print_text(y + 1, X - 1 - int32_t(text.size()), text, 7, true);
    }
    // The list's bar, which its input already serves.
    if (list.scrolls())
        list.render(f.L + 34);
}

void settings_interfacest::render_difficulty() const
{
    // Only a window opened in this context has loaded a difficulty to show.
    if (context != SETTINGS_CONTEXT_KEEPSTEAD)
        return;
    const framest f = frame();
    // The custom view replaces the preset buttons entirely; its entries start at T + 9, below this
    // heading.
    if (custom_difficulty_open) {
        print_text(f.T + 6, f.L + 4, "Custom settings", 7, true);
        draw_button_columns(primary_button_frame(), f.T + 5, f.L + 40, f.L + 47);
        print_text(f.T + 6, f.L + 42, "Done", 7, true);
        render_entry_list();
        return;
    }
    const auto button = [](bool selected, int32_t y, int32_t x1, int32_t x2, const char *label, int32_t label_x) {
        draw_button_columns(selected ? selected_button_frame() : unselected_button_frame(), y, x1, x2);
        print_text(y + 1, label_x, label, 7, true);
    };
    // The button boxes below must match the table in feed_difficulty, which tests clicks against
    // the same columns.
    const int32_t enemy = difficulty.enemy_preset, economy = difficulty.economy_preset;
    print_text(f.T + 6, f.L + 2, "Enemies:", 7, true);
    button(enemy == DIFFICULTY_ENEMY_OFF, f.T + 5, f.L + 12, f.L + 16, "Off", f.L + 13);
    button(enemy == DIFFICULTY_ENEMY_NORMAL, f.T + 5, f.L + 18, f.L + 25, "Normal", f.L + 19);
    button(enemy == DIFFICULTY_ENEMY_HARD, f.T + 5, f.L + 27, f.L + 32, "Hard", f.L + 28);
    // With custom values no preset button is lit, so this word tells the player what is in force.
    if (enemy == DIFFICULTY_ENEMY_CUSTOM)
        print_text(f.T + 6, f.L + 35, "(Custom)", 2, true);
    print_text(f.T + 10, f.L + 2, "Economy:", 7, true);
    button(economy == DIFFICULTY_ECONOMY_NORMAL, f.T + 9, f.L + 12, f.L + 19, "Normal", f.L + 13);
    button(economy == DIFFICULTY_ECONOMY_HARD, f.T + 9, f.L + 21, f.L + 26, "Hard", f.L + 22);
    if (economy == DIFFICULTY_ECONOMY_CUSTOM)
        print_text(f.T + 10, f.L + 29, "(Custom)", 2, true);
    draw_button_columns(panel_frame(), f.T + 13, f.L + 2, f.L + 18);
    print_text(f.T + 14, f.L + 3, "Custom settings", 7, true);
}
