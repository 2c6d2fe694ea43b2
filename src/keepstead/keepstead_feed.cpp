// The keepstead screen's input (`keepstead_feed`): what holds the keyboard
// gets the keys first (a queued popup, the settings window, the in-game
// menu), then the keys of every main mode (pause, the sixteen recentre hot
// keys), then the main-mode commands, then a single step and the menu key.

#include <algorithm>

#include "core/enabler.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "input/interface_key_ids.h"
#include "keepstead/callbacks.h"
#include "keepstead/main_input.h"
#include "keepstead/game.h"
#include "keepstead/game_menu_popup.h"
#include "keepstead/keepstead_tick.h"
#include "keepstead/main_view.h"
#include "keepstead/panel_text_entries.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "keepstead/viewscreen_stoutlingmode.h"
#include "render/screen.h"
#include "ui/markup_text_box.h"
#include "world/world.h"

namespace {

// Only looks; the key stays in the set for whatever is fed next.
bool pressed(const ui_key_set &keys, int32_t key) { return keys.count(key) != 0; }

// While a popup waits only its OK button works: the keys go nowhere.
void feed_popup(ui_key_set &keys)
{
    // Cleared before any early return, so a click beside the button uses up the keys as well.
    keys.clear();
    report_listsst &reports = world.reports;
    int32_t left = 0, right = 0;
    get_content_column_range(left, right);
    const int32_t centre = (left + right) / 2;
    int32_t width = 0, height = 0;
    get_display_grid_size(width, height);
    int32_t lines = reports.mega_text ? reports.mega_text->last_line + 1 : 0;
    // The box is the text plus 8 rows, and at least 10 when a figure is shown in graphics mode.
    int32_t n = lines + 8;
    if (screenst::graphics_mode() && reports.mega_figure_id != -1) n = std::max(n, 10);
    const int32_t top = height / 2 - n / 2;
    // The button is 8 columns by 3 rows. With centre 40, height 50 and 5 text lines, n is 13 and
    // top is 19, so it covers columns 37 to 44 and rows 28 to 30.
    const int32_t x1 = (2 * centre + 1) / 2 - 3, x2 = (2 * centre + 1) / 2 + 4;
    const int32_t y1 = top + n - 4, y2 = top + n - 2;
    int32_t column = -1, row = -1;
    gps.get_mouse_pos(column, row);
    if (!enabler.mouse_in_window || !enabler.mouse_left_click || column < x1 || column > x2 || row < y1 || row > y2)
        return;
    // Uses up the click, so that nothing handled later takes it as its own.
    enabler.mouse_left_click = false;
    // The list owns its popups: the front one is deleted before its pointer is erased, and only
    // then is the next one set up.
    delete reports.mega_announcements.front();
    reports.mega_announcements.erase(reports.mega_announcements.begin());
    reports.show_front_mega_announcement();
    // Tested after the erase, so the help opens once the last waiting popup is closed.
    if (reports.mega_announcements.empty() && (plotinfo.keepstead_flags & 0x8)) {
        game.main_interface.help_popup.open = 1;
        game.main_interface.help_popup.topic = 3;
        paused = 1;
    }
    gps.request_redraw(2);
}

} // namespace

bool help_popupst::blocks_pause() const
{
    if (!open) return false;
    // Bit 0x2 of the options lifts the block in both modes; mode 4 is also lifted by flag 0x4.
    // Other modes leave the pause key free.
    if (mode == 3) return !(options & 0x2);
    if (mode == 4) return !(options & 0x2) && !(flags & 0x4);
    return false;
}

void keepstead_feed(viewscreen_stoutlingmodest &screen, ui_key_set &keys)
{
    // Input is dropped, not kept for later, while either request waits.
    if ((plotinfo.autosave_pending || plotinfo.unit_offload_pending) && gametype != 4) {
        keys.clear();
        return;
    }
    game_interfacest &gi = game.main_interface;
    if (!world.reports.mega_announcements.empty()) {
        feed_popup(keys);
        return;
    }
    if (gi.settings.open) {
        gi.settings.feed(keys);
        return;
    }
    if (game.game_menu.open) {
        // Leaving the game for the title ends the keepstead screen.
        if (feed_game_menu_over_play(keys)) screen.state = VIEWSCREEN_REMOVE;
        return;
    }

    // Comes before the pause key, so that a character typed into a panel's text does not also
    // pause the game.
    if (feed_panel_text_entries(keys)) return;

    if (pressed(keys, interface_key::D_PAUSE)) {
        help_popupst &help = gi.help_popup;
        if (!help.blocks_pause()) {
            paused = paused ? 0 : 1;
            if (paused) {
                game.view_refresh_request = 1;
            } else if (help.open && help.mode == 4 && !(help.flags & 0x8)) {
                help.flags |= 0x8;
                gps.request_redraw(2);
            }
        }
        // The key is used up even when the help refused the pause.
        keys.clear();
        return;
    }

    for (int32_t i = 0; i < RECENTER_SLOT_COUNT; ++i) {
        // The slots' keys must have consecutive ids. The keys are not used up here, and with
        // several pressed the view ends at the last stored slot.
        if (!pressed(keys, interface_key::D_HOTKEY1 + i)) continue;
        const recenter_slotst &slot = plotinfo.recenter[i];
        if (slot.x == -1) continue;  // never stored
        recenter_main_view(slot.x, slot.y, slot.z);
    }

    if (stoutlingmode_normal(screen, keys)) return;

    // Has an effect only during a pause, which it lifts as it asks for the single step.
    if (pressed(keys, interface_key::D_ONESTEP) && paused) {
        paused = 0;
        screen.single_step_pending = 1;
    }
    if (pressed(keys, interface_key::OPTIONS)) {
        // Cleared before the hook is called, and also when no hook is set.
        keys.clear();
        if (keepstead_hooks.open_game_menu) keepstead_hooks.open_game_menu(0);
    }
}
