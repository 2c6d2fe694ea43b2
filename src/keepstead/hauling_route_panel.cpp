// Drawing the hauling routes list of main mode 9.

#include "keepstead/hauling_route_panel.h"

#include <algorithm>
#include <vector>

#include "keepstead/game.h"
#include "keepstead/hauling_tool.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/plotinfo_saved_records.h"
#include "keepstead/sheet_elements.h"
#include "objects/item.h"
#include "platform/tick.h"
#include "render/interface_icons.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "ui/scrollbar.h"
#include "ui/nineslice.h"
#include "units/vehicle.h"
#include "world/world.h"

namespace {

// Draws the hauling tool's list afresh from the parallel row_routes and row_stops, changing none
// of the routes. Starting at tool.scroll, draw_hauling_route_panel gives a list row three grid
// rows from row 10 down, and sends its name through with_cursor and then hauling_field_text. For a
// stop, hauling_stop_vehicle_state matches the route's vehicles against it and yields the icon and
// the fill. The columns and rows used here are the ones hauling_tool_input tests clicks against,
// so a button moved in one place must be moved in the other.
void hauling_text_at(int32_t row, int32_t column, const std::string &text)
{
    gps.set_color(7, 0, true);
    gps.set_cursor(row, column);
    gps.print_string(text);
}

void hauling_button(game_interfacest &gi, int32_t mouse_col, int32_t mouse_row, int32_t row, int32_t column,
                    interface_icon kind, int32_t help, int32_t left)
{
    // The help area is four columns by three rows, the same cells that hauling_tool_input accepts
    // as a click on the button.
    register_button_help(gi, mouse_col, mouse_row, column, column + 3, row, row + 2, help, left + 61, 10,
                         PANEL_GUARD_NONE);
    gps.set_color(7, 0, true);
    draw_sheet_main_icon(int32_t(kind), row, column);
}

std::string with_cursor(const std::string &text, bool editing)
{
    if (!editing) return text;
    // The underscore shows for the first 500 of every 1000 ticks, so it blinks. It becomes part of
    // the text and counts toward the field's width.
    return get_tick_count() % 1000 < 500 ? text + "_" : text;
}

} // namespace

std::string hauling_field_text(const std::string &text, int32_t width)
{
    if (int32_t(text.size()) < width - 2) return text;
    // With width 20, a text of 17 characters comes back whole, while one of 18 keeps 14 of its own
    // and ends in three dots. The lower bound of 0 stops a very narrow field from turning into a
    // huge size_t.
    const int32_t keep = std::max(0, width - 3);
    std::string out = text.substr(0, size_t(keep));
    if (keep >= 4) out.replace(size_t(keep - 3), 3, "...");
    return out;
}

std::string hauling_route_label(const hauling_routest &route)
{
    return route.name.empty() ? "Route " + std::to_string(route.id) : route.name;
}

std::string hauling_stop_label(const hauling_stopst &stop)
{
    return stop.name.empty() ? "Stop " + std::to_string(stop.id) : stop.name;
}

int32_t hauling_fill_percent(int64_t volume, int32_t capacity)
{
    // Rounding up lets a nearly empty cart show something: volume 1 in capacity 300 gives (100 +
    // 299) / 300 = 1. With a capacity below 1, any positive volume ends at 100 after the clamp.
    const int64_t percent = capacity >= 1 ? (volume * 100 + capacity - 1) / capacity : volume * 100;
    return int32_t(std::clamp<int64_t>(percent, 0, 100));
}

int32_t hauling_stop_vehicle_state(const hauling_routest &route, const hauling_stopst &stop, int32_t &fill)
{
    fill = 0;
    int32_t state = HAULING_NO_VEHICLE;
    // The two lists run in parallel: a vehicle id in first_ids, and in second_ids the index in
    // route.stops it is heading for. Going by the shorter one keeps both lookups in range.
    const size_t n = std::min(route.first_ids.size(), route.second_ids.size());
    for (size_t j = 0; j < n; ++j) {
        const int32_t at = route.second_ids[j];
        if (at < 0 || size_t(at) >= route.stops.size() || route.stops[size_t(at)] != &stop) continue;
        const vehiclest *vehicle = find_vehicle_by_id(world.vehicles, route.first_ids[j]);
        itemst *cart = vehicle ? find_item_by_id(world.items.all_items, vehicle->item_id) : nullptr;
        if (!cart) continue;
        // A cart with no speed left still counts as moving until idle_ticks reaches 6, so a brief
        // halt is not reported as trouble.
        const bool moving = vehicle->speed_x || vehicle->speed_y || vehicle->speed_z || vehicle->pending_x ||
                            vehicle->pending_y || vehicle->pending_z || vehicle->idle_ticks < 6;
        const bool here = (cart->flags & ITEM_FLAG_ON_GROUND) && cart->pos.x == stop.x && cart->pos.y == stop.y &&
                          cart->pos.z == stop.z;
        // Being at the stop needs the cart on the ground, on the stop's exact tile and at rest. A
        // cart rolling across that tile is still on its way, and one resting anywhere else is in
        // trouble. The loop goes on after a match, so with several carts for one stop the last
        // decides state and fill.
        state = here && !moving ? HAULING_VEHICLE_AT_STOP : moving ? HAULING_VEHICLE_ON_ITS_WAY : HAULING_VEHICLE_IN_TROUBLE;
        int64_t volume = 0;
        if (cart->flags & ITEM_FLAG_HAS_CONTENTS) {
            std::vector<itemst *> items;
            std::vector<unitst *> units;
            cart->collect_contents(items, units);
            for (const itemst *item : items)
                if (item && item != cart) volume += get_item_stack_volume(*item);
        }
        fill = hauling_fill_percent(volume, cart->get_capacity());
    }
    return state;
}

void draw_hauling_route_panel(game_interfacest &gi, int32_t left)
{
    if (gi.stockpile_settings_panel.open) return;
    hauling_toolst &tool = gi.hauling_tool;
    const int32_t h = gps.rows;
    int32_t mouse_col = -1, mouse_row = -1;
    gps.get_mouse_pos(mouse_col, mouse_row);
    if (h - 4 >= 4) draw_panel_box(4, h - 4, left + 4, left + 59);
    if (tool.placing_stop) {
        hauling_text_at(7, left + 6, "Click a tile to position the stop.");
        hauling_text_at(8, left + 6, "Building track stops is recommended!");
    } else {
        draw_nineslice_horizontal(interface_graphic(TS_HORIZONTAL_OPTION_CONFIRM), 6, left + 40, 8, left + 56, CLEAR_CELL_CHARACTERS);
        hauling_text_at(7, left + 42, "Add new route");
    }
    const int32_t shown = hauling_rows_shown(h);
    const int32_t n = int32_t(tool.row_routes.size());
    // The list gives up two columns when the scroll bar is needed. The buttons are placed back
    // from this edge, so they shift with it.
    const int32_t e = shown >= n ? left + 57 : left + 55;
    using ic = interface_icon;
    for (int32_t j = tool.scroll; j >= 0 && j < tool.scroll + shown && j < n; ++j) {
        // With scroll 4, list row 6 starts at grid row 10 + 3 * 2 = 16.
        const int32_t r = 10 + 3 * (j - tool.scroll);
        const hauling_routest *route = tool.row_routes[size_t(j)];
        const hauling_stopst *stop = tool.row_stops[size_t(j)];
        if (!route) continue;
        if (stop) {
            const bool editing = tool.renaming && tool.renaming_route_id == route->id && tool.renaming_stop_id == stop->id;
            const std::string text = with_cursor(editing ? stop->name : hauling_stop_label(*stop), editing);
            hauling_text_at(r + 1, left + 7, hauling_field_text(text, (e - 31) - (left + 7)));
            int32_t fill = 0;
            const int32_t state = hauling_stop_vehicle_state(*route, *stop, fill);
            if (state != HAULING_NO_VEHICLE) {
                const ic icon = state == HAULING_VEHICLE_AT_STOP      ? ic::HAULING_VEHICLE_GOOD
                                : state == HAULING_VEHICLE_ON_ITS_WAY ? ic::HAULING_VEHICLE_MOVING
                                                                      : ic::HAULING_VEHICLE_TROUBLED;
                hauling_button(gi, mouse_col, mouse_row, r, e - 29, icon, 186 + state, left);
                const std::string percent = std::to_string(fill) + "%";
                // The percentage is right-aligned to end in column e - 22: "5%" starts at e - 23
                // and "100%" at e - 25, just clear of the vehicle icon.
                hauling_text_at(r + 1, e - 22 - int32_t(percent.size()) + 1, percent);
            }
            hauling_button(gi, mouse_col, mouse_row, r, e - 20, ic::HAULING_STOP_ITEMS, 181, left);
            hauling_button(gi, mouse_col, mouse_row, r, e - 16, ic::HAULING_STOP_LINKS, 182, left);
            hauling_button(gi, mouse_col, mouse_row, r, e - 12, ic::HAULING_STOP_CONDITIONS, 183, left);
            hauling_button(gi, mouse_col, mouse_row, r, e - 8, ic::HAULING_RENAME_STOP, 184, left);
            hauling_button(gi, mouse_col, mouse_row, r, e - 4, ic::HAULING_DELETE_STOP, 185, left);
        } else {
            const bool editing = tool.renaming && tool.renaming_route_id == route->id && tool.renaming_stop_id == -1;
            const std::string text = with_cursor(editing ? route->name : hauling_route_label(*route), editing);
            hauling_text_at(r + 1, left + 6, hauling_field_text(text, (e - 14) - (left + 6)));
            hauling_button(gi, mouse_col, mouse_row, r, e - 16, ic::HAULING_ADD_STOP, 177, left);
            hauling_button(gi, mouse_col, mouse_row, r, e - 12, ic::HAULING_ADD_VEHICLE, 178, left);
            hauling_button(gi, mouse_col, mouse_row, r, e - 8, ic::HAULING_RENAME_ROUTE, 179, left);
            hauling_button(gi, mouse_col, mouse_row, r, e - 4, ic::HAULING_DELETE_ROUTE, 180, left);
        }
    }
    if (shown < n) {
        scrollbarst bar;
        bar.clear();
        // The bar runs one row in from both ends of the list: with 15 rows shown the list covers
        // 10 to 54 and the bar 11 to 53. hauling_tool_input configures its bar with the same
        // numbers.
        bar.configure(tool.scroll, 0, n - 1, shown, 11, shown * 3 + 8);
        scrollbarst::render(bar, mouse_col, mouse_row, e + 1, tool.scroll_drag, 0);
    }
}
