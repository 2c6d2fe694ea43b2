// The location assignment panel's input: the keepstead's locations (a click
// ties the zone to one, its right end opens its details), the five buttons
// that make a new one, the temple's dedication and the guildhall's
// profession sub-lists, and taking the zone out of its location.

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "history/abstract_building.h"
#include "keepstead/game.h"
#include "keepstead/location_panels.h"
#include "keepstead/location_value.h"
#include "keepstead/main_input.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/panel_drags.h"
#include "keepstead/plotinfo.h"
#include "objects/building_civzone.h"
#include "render/screen.h"
#include "screens/list_scroll.h"

namespace {

constexpr int32_t ASSIGN_LEAVE_SOUND = 9002;

// Rows and columns are inclusive; `right` is the last column of the entries, not of the scroll
// bar.
struct list_geometryst {
    int32_t top, bottom, right;
};

// Entries are three rows tall. When more exist than fit, `right` gives up two columns to the
// scroll bar: with x2 at 60 it is 59 without a bar, and 57 with one in columns 58 and 59.
list_geometryst list_geometry(int32_t top, int32_t bottom, int32_t x2, int32_t count)
{
    list_geometryst g{top, bottom, x2 - 1};
    if (count > (bottom - top + 1) / 3) g.right = x2 - 3;
    return g;
}

list_scrollst scroll_of(const list_geometryst &g, int32_t &scroll, bool &dragging, int32_t count)
{
    // Only whole entries count: rows 14 to 30 are 17 rows, so 5 entries show on rows 14 to 28. The
    // last two arguments are then 15 and 27, one row in from each end.
    const int32_t visible = (g.bottom - g.top + 1) / 3;
    return list_scrollst{scroll, dragging, count, visible, g.top + 1, g.top + 3 * visible - 2};
}

void close_panel(location_assign_panelst &panel)
{
    panel.open = 0;
    gps.request_redraw(2);
}

// The shown row under the mouse, -1 none.
int32_t row_at(const list_geometryst &g, const list_scrollst &list, int32_t row)
{
    // The bound uses whole visible entries, so leftover rows at the bottom match nothing. With top
    // 14 and the list scrolled to 2, row 19 gives 2 + 5 / 3 = 3. Columns are not checked here;
    // callers do that.
    if (row < g.top || row >= g.top + 3 * list.visible) return -1;
    const int32_t entry = list.clamped() + (row - g.top) / 3;
    return entry < list.count ? entry : -1;
}

// `done` means the list used the keys, `dragged` that a bar drag is under way, and `go_on` that
// the caller should look at clicks.
enum class list_step { done, dragged, go_on };

list_step scroll_step(const list_scrollst &list_in, int32_t x1, int32_t x2, int32_t y1, int32_t y2,
                      const main_input_framest &frame, ui_key_set &keys)
{
    list_scrollst list = list_in;
    if (enabler.mouse_in_grid && list.scrolls() && cell_in_region(frame.mouse_col, frame.mouse_row, x1, x2, y1, y2) &&
        list.feed_keys(keys))
        return list_step::done;
    // A running drag clears both mouse buttons, so the held button is not also taken as a click on
    // whatever lies under the mouse.
    if (list.dragging) {
        enabler.mouse_left_click = false;
        enabler.mouse_right_click = false;
        list.continue_drag();
        return list_step::dragged;
    }
    return list_step::go_on;
}

bool scroll_bar_click(list_scrollst &list, const list_geometryst &g, int32_t col, int32_t row)
{
    // The bar fills the two columns that `list_geometry` took from the entries. Without the
    // `scrolls()` test, a short list would answer clicks at its right edge.
    if (!list.scrolls() || col < g.right + 1 || col > g.right + 2 || row < g.top || row > g.top + 3 * list.visible - 1)
        return false;
    list.click(row);
    return true;
}

// Serves both the profession and the deity list, with `guild` choosing the entries, scroll state
// and open flag. Scrolling comes first, then a left click is tried against the outside, the leave
// button, the bar and the entries in turn.
main_input_result sublist_input(location_assign_panelst &panel, bool guild, int32_t x1, int32_t x2, int32_t y1,
                                int32_t y2, const main_input_framest &frame, ui_key_set &keys)
{
    const int32_t count = guild ? int32_t(panel.professions.size()) : int32_t(panel.deity_kinds.size());
    const list_geometryst g = list_geometry(y1 + 4, y2 - 1, x2, count);
    list_scrollst list = guild ? scroll_of(g, panel.guild_scroll, panel.guild_dragging, count)
                               : scroll_of(g, panel.deity_scroll, panel.deity_dragging, count);
    const list_step step = scroll_step(list, x1, x2, y1, y2, frame, keys);
    if (step == list_step::done) return MAIN_INPUT_DONE;
    if (step == list_step::dragged) return MAIN_INPUT_GO_ON;
    if (!(enabler.mouse_in_grid && enabler.mouse_left_click)) return MAIN_INPUT_GO_ON;
    const int32_t col = frame.mouse_col, row = frame.mouse_row;
    enabler.mouse_left_click = false;
    // A click outside closes the whole panel, whereas the leave button below closes only the
    // sub-list and returns to the locations.
    if (!cell_in_region(col, row, x1, x2, y1, y2)) {
        close_panel(panel);
        return MAIN_INPUT_DONE;
    }
    if (cell_in_region(col, row, x2 - 12, x2 - 1, y1 + 1, y1 + 3)) {
        dispatchSoundEvent(ASSIGN_LEAVE_SOUND);
        (guild ? panel.guild_list_open : panel.deity_list_open) = 0;
        return MAIN_INPUT_DONE;
    }
    if (scroll_bar_click(list, g, col, row)) return MAIN_INPUT_DONE;
    const int32_t entry = col >= x1 + 1 && col <= g.right ? row_at(g, list, row) : -1;
    if (entry >= 0) {
        // The entry's index goes to `create_location` as the choice. The panel closes only if that
        // call returns true; otherwise the sub-list stays open.
        if (create_location(panel, guild ? ABSTRACT_BUILDING_GUILDHALL : ABSTRACT_BUILDING_TEMPLE, entry)) close_panel(panel);
        return MAIN_INPUT_DONE;
    }
    enabler.mouse_right_click = false;
    return MAIN_INPUT_GO_ON;
}

// Where the list of locations lies: below the buttons, three rows lower
// while the zone shown already names a location.
list_geometryst locations_geometry(const location_assign_panelst &panel, const location_panel_rectst &rect)
{
    const building_civzonest *zone = panel.layout_mode == 0 ? game.main_interface.selected_zone : nullptr;
    const int32_t buttons_top = panel.locations.empty() ? rect.y1 + 10 : rect.y1 + 4;
    const int32_t shift = zone && zone->site_structure_id != -1 ? 3 : 0;
    // The list starts ten rows below the first button row, after three rows of buttons three rows
    // tall and one free row. With y1 at 5, some locations, and a zone that has one, the buttons
    // begin at 9 + 3 = 12 and the list at 22. The input handler below works out the same button
    // position itself, so the two must change together.
    return list_geometry(buttons_top + 10 + shift, rect.y2 - 1, rect.x2, int32_t(panel.locations.size()));
}

}  // namespace

// Continues a drag on whichever list is showing, without touching keys or clicks. The geometry is
// rebuilt on each call and has to match that of the input functions, or the bar would move
// differently under the mouse.
void follow_location_assign_drag(const main_input_framest &frame)
{
    location_assign_panelst &panel = game.main_interface.location_assign_panel;
    if (!panel.open) return;
    const location_panel_rectst rect = location_assign_rect(frame.left_col, frame.right_col);
    if (panel.guild_list_open || panel.deity_list_open) {
        const bool guild = panel.guild_list_open != 0;
        const int32_t count = guild ? int32_t(panel.professions.size()) : int32_t(panel.deity_kinds.size());
        const list_geometryst g = list_geometry(rect.y1 + 4, rect.y2 - 1, rect.x2, count);
        (guild ? scroll_of(g, panel.guild_scroll, panel.guild_dragging, count)
               : scroll_of(g, panel.deity_scroll, panel.deity_dragging, count))
            .continue_drag();
        return;
    }
    scroll_of(locations_geometry(panel, rect), panel.scroll, panel.dragging, int32_t(panel.locations.size()))
        .continue_drag();
}

main_input_result location_assign_panel_link(main_input_framest &frame, ui_key_set &keys)
{
    game_interfacest &gi = game.main_interface;
    location_assign_panelst &panel = gi.location_assign_panel;
    const location_panel_rectst rect = location_assign_rect(frame.left_col, frame.right_col);
    const int32_t x1 = rect.x1, x2 = rect.x2, y1 = rect.y1, y2 = rect.y2;
    // Leaving goes back one level: an open sub-list closes first, and only the next press closes
    // the panel. The keys are cleared so that the same press is not acted on again.
    if (frame.leave_pressed(keys)) {
        dispatchSoundEvent(ASSIGN_LEAVE_SOUND);
        enabler.mouse_right_click = false;
        keys.clear();
        if (panel.guild_list_open) panel.guild_list_open = 0;
        else if (panel.deity_list_open) panel.deity_list_open = 0;
        else panel.open = 0;
        gps.request_redraw(2);
        return MAIN_INPUT_DONE;
    }
    // An open sub-list takes over the input completely, so the buttons and locations behind it
    // cannot be clicked.
    if (panel.guild_list_open) return sublist_input(panel, true, x1, x2, y1, y2, frame, keys);
    if (panel.deity_list_open) return sublist_input(panel, false, x1, x2, y1, y2, frame, keys);

    // Only layout mode 0 works on the selected zone; in other modes `zone` is null, so the removal
    // button does not answer and nothing shifts down.
    building_civzonest *zone = panel.layout_mode == 0 ? gi.selected_zone : nullptr;
    const int32_t zone_location = zone ? zone->site_structure_id : -1;
    const int32_t buttons_top = panel.locations.empty() ? y1 + 10 : y1 + 4;
    const int32_t shift = zone_location != -1 ? 3 : 0;
    const int32_t count = int32_t(panel.locations.size());
    const list_geometryst g = locations_geometry(panel, rect);
    list_scrollst list = scroll_of(g, panel.scroll, panel.dragging, count);
    const list_step step = scroll_step(list, x1, x2, y1, y2, frame, keys);
    if (step == list_step::done) return MAIN_INPUT_DONE;
    if (step == list_step::dragged) return MAIN_INPUT_GO_ON;
    if (!(enabler.mouse_in_grid && enabler.mouse_left_click)) return MAIN_INPUT_GO_ON;
    const int32_t col = frame.mouse_col, row = frame.mouse_row;
    enabler.mouse_left_click = false;
    if (!cell_in_region(col, row, x1, x2, y1, y2)) {
        close_panel(panel);
        return MAIN_INPUT_DONE;
    }
    if (cell_in_region(col, row, x2 - 12, x2 - 1, y1 + 1, y1 + 3)) {
        dispatchSoundEvent(ASSIGN_LEAVE_SOUND);
        close_panel(panel);
        return MAIN_INPUT_DONE;
    }
    const int32_t middle = (x1 + x2) / 2;
    // The button exists only while the zone has a location, and it occupies the three rows that
    // `shift` adds. The pair of -1 ids takes the zone out of its location.
    if (zone && zone_location != -1 && cell_in_region(col, row, middle - 18, middle + 18, buttons_top, buttons_top + 2)) {
        assign_zone_to_location(-1, -1);
        close_panel(panel);
        return MAIN_INPUT_DONE;
    }
    const int32_t b = buttons_top + shift;
    struct create_buttonst {
        int32_t x1, x2, row, kind;
    };
    const create_buttonst buttons[] = {
        {x1 + 2, x1 + 18, b, ABSTRACT_BUILDING_INN_TAVERN},   // "New inn/tavern"
        {x2 - 18, x2 - 2, b, ABSTRACT_BUILDING_TEMPLE},       // "New temple"
        {x1 + 2, x1 + 18, b + 3, ABSTRACT_BUILDING_LIBRARY},  // "New library"
        {x2 - 18, x2 - 2, b + 3, ABSTRACT_BUILDING_GUILDHALL},  // "New guildhall"
        {x1 + 2, x1 + 18, b + 6, ABSTRACT_BUILDING_HOSPITAL},   // "New hospital"
    };
    for (const create_buttonst &button : buttons) {
        if (!cell_in_region(col, row, button.x1, button.x2, button.row, button.row + 2)) continue;
        // These two kinds need a further choice, so the click only opens their sub-list;
        // `sublist_input` creates the location once an entry is clicked. The other kinds are
        // created at once, with -1 for no entry.
        if (button.kind == ABSTRACT_BUILDING_TEMPLE || button.kind == ABSTRACT_BUILDING_GUILDHALL) {
            (button.kind == ABSTRACT_BUILDING_TEMPLE ? panel.deity_list_open : panel.guild_list_open) = 1;
            panel.sublist_row = -1;
            return MAIN_INPUT_DONE;
        }
        if (create_location(panel, button.kind, -1)) close_panel(panel);
        return MAIN_INPUT_DONE;
    }
    if (scroll_bar_click(list, g, col, row)) return MAIN_INPUT_DONE;
    const int32_t entry = row_at(g, list, row);
    if (entry >= 0 && col >= x1 + 1 && col <= g.right) {
        abstract_buildingst *location = panel.locations[size_t(entry)];
        // The last five columns of an entry open its details: with `right` at 57, columns up to 52
        // choose the location and 53 to 57 show details.
        if (col <= g.right - 5) {
            // Outside layout mode 0 no zone is tied, but the location zones are still refreshed
            // and the panel closes.
            if (panel.layout_mode == 0 && location) assign_zone_to_location(location->id, plotinfo.site_id);
            refresh_site_location_zones();
            close_panel(panel);
            return MAIN_INPUT_DONE;
        }
        if (location) open_location_details(gi.location_details_panel, 1, location);
        return MAIN_INPUT_DONE;
    }
    // A click inside the panel that hit nothing has already been used up; the right button is
    // cleared as well before input goes on.
    enabler.mouse_right_click = false;
    return MAIN_INPUT_GO_ON;
}
