// The hauling tool's list, its buttons, and placing and deleting stops.

#include "keepstead/hauling_tool.h"

#include <algorithm>

#include "core/enabler.h"
#include "keepstead/game.h"
#include "keepstead/hauling_panels.h"
#include "keepstead/main_view.h"
#include "keepstead/map_input.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_saved_records.h"
#include "keepstead/stockpile_links_panel.h"
#include "keepstead/stockpile_settings_editor.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_stockpile.h"
#include "objects/item.h"
#include "objects/job.h"
#include "render/screen.h"
#include "ui/scrollbar.h"
#include "units/hauling_departures.h"
#include "world/map_pos.h"
#include "world/path_astar.h"
#include "world/world.h"

namespace {

// Keeps the hauling list's rows in step with the keepstead's routes and turns clicks into changes
// to both. reset_hauling_routes builds the rows, and later edits go through add_row and erase_row.
// Adding a stop takes two clicks: hauling_tool_input records the route in placing_route_id and
// sets placing_stop, then hauling_map_input passes the map click to place_hauling_stop. The rows
// hold plain pointers to routes and stops, so a deletion must drop the rows along with the object.
// After a stop is added or removed, recheck_route_legs must run, since its neighbours' legs change
// too.
constexpr int16_t JOB_TYPE_PUSH_TRACK_VEHICLE = 226, JOB_TYPE_PLACE_TRACK_VEHICLE = 227;
constexpr int32_t HAULED_ITEM_ROLE = 2;

int32_t row_count(const hauling_toolst &tool) { return int32_t(tool.row_routes.size()); }

void add_row(hauling_toolst &tool, hauling_routest *route, hauling_stopst *stop)
{
    // The three lists must grow and shrink together, as one index is used for all of them. The
    // status stays 0 until recheck_route_legs fills it in.
    tool.row_routes.push_back(route);
    tool.row_stops.push_back(stop);
    tool.row_status.push_back(0);
}

void erase_row(hauling_toolst &tool, int32_t r)
{
    tool.row_routes.erase(tool.row_routes.begin() + r);
    tool.row_stops.erase(tool.row_stops.begin() + r);
    tool.row_status.erase(tool.row_status.begin() + r);
}

// The stop is no longer linked from the stockpiles it named.
void unlink_stop_links(hauling_stopst &stop)
{
    // The first of a pair is the building id, and ids that no longer lead to a stockpile are
    // skipped. The piles hold the stop's bare address, so this has to run before the stop is
    // deleted. The stop's own pairs are left as they are.
    for (const auto &link : stop.pairs) {
        auto *pile = dynamic_cast<building_stockpilest *>(find_building(link.first));
        if (!pile) continue;
        auto &stops = pile->linked_stops;
        stops.erase(std::remove(stops.begin(), stops.end(), static_cast<void *>(&stop)), stops.end());
    }
}

// The jobs that place or push a vehicle's cart go with the stop the cart
// was heading for.
void cancel_cart_jobs(int32_t vehicle_id)
{
    // The jobs are gathered first and deleted afterwards, so the walk does not step on from a link
    // whose job has just been deleted.
    std::vector<jobst *> doomed;
    for (job_list_linkst *l = world.job_handler.list.next; l; l = l->next) {
        jobst *job = l->item;
        if (!job || (job->job_type != JOB_TYPE_PUSH_TRACK_VEHICLE && job->job_type != JOB_TYPE_PLACE_TRACK_VEHICLE))
            continue;
        for (const job_item_linkst *link : job->items)
            if (link && link->role == HAULED_ITEM_ROLE && link->item && link->item->get_vehicle_id() == vehicle_id) {
                doomed.push_back(job);
                // One matching item is enough; going on could list the same job twice and delete
                // it twice.
                break;
            }
    }
    for (jobst *job : doomed) delete_job(job);
}

void clamp_scroll_after_removal(hauling_toolst &tool, int32_t rows_before, int32_t removed, int32_t shown)
{
    // Keeps the last page filled. With 20 rows, 1 removed and 15 shown, scroll 5 reaches past the
    // 19 left and becomes 4, while scroll 2 stays put.
    if (tool.scroll + shown >= rows_before - removed) tool.scroll = std::max(0, rows_before - removed - shown);
}

void toggle_renaming(hauling_toolst &tool, int32_t route_id, int32_t stop_id)
{
    // A second press on the same name ends the renaming; a press on another name moves the
    // renaming there without a stop in between.
    if (tool.renaming && tool.renaming_route_id == route_id && tool.renaming_stop_id == stop_id) {
        tool.renaming = false;
        return;
    }
    tool.renaming = true;
    tool.renaming_route_id = route_id;
    tool.renaming_stop_id = stop_id;
}

} // namespace

hauling_routest *new_hauling_route()
{
    auto *route = new hauling_routest();
    // The counter is not wound back on deletion, so an id still held by the tool for a deleted
    // route does not come to mean a newer one.
    route->id = plotinfo.hauling_routes.next_id++;
    plotinfo.hauling_routes.list.push_back(route);
    return route;
}

hauling_routest *find_hauling_route(int32_t id)
{
    for (plotinfo_owned_recordst *record : plotinfo.hauling_routes.list)
        if (record && record->id == id) return dynamic_cast<hauling_routest *>(record);
    return nullptr;
}

void reset_hauling_routes(hauling_toolst &tool)
{
    tool.row_routes.clear();
    tool.row_stops.clear();
    tool.row_status.clear();
    for (plotinfo_owned_recordst *record : plotinfo.hauling_routes.list) {
        auto *route = dynamic_cast<hauling_routest *>(record);
        if (!route) continue;
        add_row(tool, route, nullptr);
        for (hauling_stopst *stop : route->stops) add_row(tool, route, stop);
        // This comes after the route's stops have their rows, because the results are written into
        // rows found by stop pointer.
        recheck_route_legs(tool, *route);
    }
    // The scroll position is kept from before the rebuild but held to the last row, or 0 for an
    // empty list.
    tool.scroll = std::clamp(tool.scroll, 0, std::max(0, row_count(tool) - 1));
}

void recheck_route_legs(hauling_toolst &tool, const hauling_routest &route)
{
    const size_t n = route.stops.size();
    for (size_t i = 0; i < n; ++i) {
        const hauling_stopst *stop = route.stops[i];
        if (!stop) continue;
        int32_t status = 0;
        if (n >= 2) {
            // The last stop leads back to the first: three stops give the legs 0 to 1, 1 to 2 and
            // 2 to 0. A route with a single stop has no leg, and its status stays 0.
            const hauling_stopst *next = route.stops[(i + 1) % n];
            // The first departure condition alone sets the direction tested for the leg; a stop
            // without conditions passes -1.
            const int32_t direction = stop->rules.empty() ? -1 : stop->rules.front().values[HAULING_RULE_DIRECTION];
            const map_posst from{stop->x, stop->y, stop->z};
            // The -30000 values just fill the position when the next stop is null. The test below
            // marks such a leg before the path search would use them.
            const map_posst to{next ? next->x : int16_t(-30000), next ? next->y : int16_t(-30000),
                               next ? next->z : int16_t(-30000)};
            if (!next || track_route_exists(world, from, to, direction) != 0) status = 1;
        }
        for (size_t r = 0; r < tool.row_stops.size(); ++r)
            if (tool.row_stops[r] == stop) tool.row_status[r] = status;
    }
}

int32_t find_hauling_row(const hauling_toolst &tool, const hauling_routest *route, const hauling_stopst *stop)
{
    // A route's own row holds a null stop, so passing null finds that row and not one of its
    // stops.
    for (int32_t r = 0; r < row_count(tool); ++r)
        if (tool.row_routes[size_t(r)] == route && tool.row_stops[size_t(r)] == stop) return r;
    return -1;
}

void delete_hauling_route(hauling_toolst &tool, hauling_routest &route, int32_t grid_rows)
{
    // The route's vehicles are free once it goes; so is every stop's link.
    route.first_ids.clear();
    route.second_ids.clear();
    // The links must go while the stops still exist, since the stockpiles hold their addresses.
    for (hauling_stopst *stop : route.stops)
        if (stop) unlink_stop_links(*stop);
    auto &routes = plotinfo.hauling_routes.list;
    routes.erase(std::remove(routes.begin(), routes.end(), static_cast<plotinfo_owned_recordst *>(&route)),
                 routes.end());
    const int32_t before = row_count(tool);
    int32_t removed = 0;
    // Going from the end lets rows be erased without shifting the ones still to be looked at.
    for (int32_t r = before - 1; r >= 0; --r)
        if (tool.row_routes[size_t(r)] == &route) {
            erase_row(tool, r);
            ++removed;
        }
    // Renaming and placing refer to the route by id, so both are ended here, while route.id can
    // still be read.
    if (tool.renaming && tool.renaming_route_id == route.id) tool.renaming = false;
    if (tool.placing_stop && tool.placing_route_id == route.id) tool.placing_stop = false;
    delete &route;
    // The route is gone by now, so the scroll fix works from the row counts alone.
    clamp_scroll_after_removal(tool, before, removed, hauling_rows_shown(grid_rows));
}

void delete_hauling_stop(hauling_toolst &tool, hauling_routest &route, hauling_stopst &stop, int32_t grid_rows)
{
    const auto found = std::find(route.stops.rbegin(), route.stops.rend(), &stop);
    if (found == route.stops.rend()) return;
    // Turns the reverse position into a plain index: with the stop at index 2, rend() - found is
    // 3, giving 2. A stop that is not on the route has already returned above with nothing
    // changed.
    const int32_t i = int32_t(route.stops.rend() - found) - 1;
    unlink_stop_links(stop);
    route.stops.erase(route.stops.begin() + i);
    const int32_t remaining = int32_t(route.stops.size());
    for (int32_t j = int32_t(route.second_ids.size()) - 1; j >= 0; --j) {
        int32_t &at = route.second_ids[size_t(j)];
        // Vehicles are pointed at the right stops again after the gap closes. When stop 2 of 0 to
        // 3 goes, a vehicle bound for 3 now has index 2, one bound for 2 falls back to 1 and loses
        // its cart jobs, and one bound for 0 is untouched. When stop 0 goes, its vehicles wrap
        // round to the last remaining stop.
        if (at == i) {
            if (size_t(j) < route.first_ids.size()) cancel_cart_jobs(route.first_ids[size_t(j)]);
            --at;
            if (at < 0) at = std::max(0, remaining - 1);
        } else if (at > i) {
            --at;
        }
    }
    const int32_t before = row_count(tool);
    // The row is looked up and the renaming checked before the delete, as both need the stop's
    // address or id.
    const int32_t r = find_hauling_row(tool, &route, &stop);
    if (r >= 0) erase_row(tool, r);
    if (tool.renaming && tool.renaming_route_id == route.id && tool.renaming_stop_id == stop.id) tool.renaming = false;
    delete &stop;
    if (r >= 0) clamp_scroll_after_removal(tool, before, 1, hauling_rows_shown(grid_rows));
    // The stop before the deleted one now leads to a different stop, so its old status no longer
    // holds.
    recheck_route_legs(tool, route);
    // A route without stops keeps no vehicles.
    if (route.stops.empty()) {
        route.first_ids.clear();
        route.second_ids.clear();
    }
}

bool place_hauling_stop(hauling_toolst &tool, int32_t x, int32_t y, int32_t z)
{
    if (!tool.placing_stop) return false;
    // A click off the map is taken, but placing stays on and the player can click again.
    if (x < 0 || y < 0 || x >= world.map_size_x || y >= world.map_size_y) return true;
    hauling_routest *route = find_hauling_route(tool.placing_route_id);
    if (!route || find_hauling_row(tool, route, nullptr) < 0) {
        // The route went while the stop was being placed: placing ends.
        tool.placing_stop = false;
        return true;
    }
    // The new id is above every id still on the route: stops 1, 2 and 5 start it at 4, and the
    // loop raises it to 6.
    int32_t id = int32_t(route->stops.size()) + 1;
    for (const hauling_stopst *s : route->stops)
        if (s) id = std::max(id, s->id + 1);
    auto *stop = new hauling_stopst();
    stop->id = id;
    stop->x = int16_t(x);
    stop->y = int16_t(y);
    stop->z = int16_t(z);
    // The three conditions pair time 0 with 100 percent, 16800 with 50 and 33600 with 0. They
    // share direction 0, and the first of them is the one recheck_route_legs reads.
    for (int32_t timer : {0, 16800, 33600}) {
        hauling_stop_rulest rule;
        rule.values[HAULING_RULE_TIME] = timer;
        rule.values[HAULING_RULE_DIRECTION] = 0;
        rule.values[HAULING_RULE_MODE] = STOP_CONDITION_GUIDE;
        rule.values[HAULING_RULE_PERCENT] = timer == 0 ? 100 : timer == 16800 ? 50 : 0;
        rule.values[HAULING_RULE_FLAGS] = STOP_CONDITION_DESIRED_ITEMS;
        stop->rules.push_back(rule);
    }
    // A stop placed on a named track stop takes its name.
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_TRAP]) {
        // A building counts only if its centre is the clicked tile. The search ends at the first
        // such building even when it has no name, and the stop then stays unnamed.
        if (!b || b->centerx != x || b->centery != y || b->z != z) continue;
        if (!b->name.empty()) stop->name = b->name;
        break;
    }
    route->stops.push_back(stop);
    add_row(tool, route, stop);
    recheck_route_legs(tool, *route);
    tool.placing_stop = false;
    return true;
}

bool hauling_map_input()
{
    game_interfacest &gi = game.main_interface;
    if (!enabler.mouse_left_click) return false;
    int32_t x = 0, y = 0, z = 0;
    if (!map_tile_under_mouse(x, y, z)) return false;
    // An open links panel comes first: the click then links a stockpile or is left alone, and it
    // does not place a stop even if one is pending.
    if (gi.stockpile_links_panel.open) {
        if (!gi.stockpile_links_picking) return false;
        enabler.mouse_left_click = false;
        link_stockpile_at(x, y, scrollz);
        return true;
    }
    if (!gi.hauling_tool.placing_stop) return false;
    // The click is cleared before the stop is placed, so that input handled later does not act on
    // it again. The level comes from scrollz rather than from the z found under the mouse.
    enabler.mouse_left_click = false;
    place_hauling_stop(gi.hauling_tool, x, y, scrollz);
    gps.request_redraw(2);
    return true;
}

main_input_result hauling_tool_input(main_input_framest &frame, ui_key_set &keys)
{
    game_interfacest &gi = game.main_interface;
    hauling_toolst &tool = gi.hauling_tool;
    const int32_t col = frame.mouse_col, row = frame.mouse_row, left = frame.left_col, h = frame.grid_rows;
    const bool over_panel = enabler.mouse_in_grid && cell_in_region(col, row, left + 4, left + 59, 4, h - 4);
    // Clicks on the panel that hit nothing are dropped here so they do not reach the map behind
    // it. Those outside the panel stay set for other handlers.
    auto swallow = [&] {
        if (over_panel) enabler.mouse_left_click = enabler.mouse_right_click = false;
        return MAIN_INPUT_GO_ON;
    };
    if (gi.stockpile_links_panel.open) return MAIN_INPUT_GO_ON;
    // While one of these windows is open the list takes no input. This also keeps its delete
    // buttons from freeing a stop whose settings are being edited.
    if (gi.vehicle_choice_panel.open || gi.stockpile_settings_panel.open || gi.hauling_stop_conditions_panel.open)
        return MAIN_INPUT_GO_ON;
    // A stop being placed for a route that went meanwhile is given up.
    if (tool.placing_stop && !find_hauling_route(tool.placing_route_id)) tool.placing_stop = false;
    // While a stop is being placed the list's buttons are dead, and a click beyond the panel is
    // left for hauling_map_input.
    if (tool.placing_stop) return swallow();

    const int32_t rows = row_count(tool);
    const int32_t shown = hauling_rows_shown(h);
    const bool scrolls = rows > shown;
    const int32_t right = scrolls ? left + 55 : left + 57;
    scrollbarst bar;
    // These match the bar as drawn. The lower bounds keep the range and page valid with an empty
    // list or a very short grid.
    bar.configure(tool.scroll, 0, std::max(0, rows - 1), std::max(1, shown), 11, 10 + 3 * shown - 2);
    if (enabler.mouse_in_grid && scrolls && cell_in_region(col, row, left + 4, left + 59, 9, h - 4) &&
        scrollbarst::feed(bar, keys, tool.scroll, tool.scroll_drag))
        return MAIN_INPUT_DONE;
    // A drag is followed before any button is tested, so moving across the list does not press
    // things. It ends once the button is released or the mouse leaves the grid.
    if (tool.scroll_drag) {
        if (enabler.mouse_in_grid && enabler.mouse_left_held) {
            scrollbarst::drag_to(bar, row);
            tool.scroll = bar.position;
        } else {
            tool.scroll_drag = false;
        }
        return MAIN_INPUT_GO_ON;
    }
    if (!(enabler.mouse_in_grid && enabler.mouse_left_click)) return swallow();
    auto consume = [] {
        enabler.mouse_left_click = false;
        return MAIN_INPUT_DONE;
    };
    if (scrolls && cell_in_region(col, row, right + 1, right + 2, 10, 9 + 3 * shown)) {
        tool.scroll_drag = false;
        scrollbarst::click_at(bar, row, tool.scroll, tool.scroll_drag);
        return consume();
    }
    if (cell_in_region(col, row, left + 40, left + 56, 6, 8)) {
        hauling_routest *route = new_hauling_route();
        add_row(tool, route, nullptr);
        // Scrolls so the new row is the last one visible: with 15 rows before and 15 shown, scroll
        // becomes 1.
        tool.scroll = std::max(0, rows + 1 - shown);
        gps.request_redraw(2);
        return consume();
    }
    for (int32_t k = 0; k < shown; ++k) {
        const int32_t r = tool.scroll + k;
        if (r < 0 || r >= rows) break;
        const int32_t y = 10 + 3 * k;
        if (row < y || row > y + 2) continue;
        hauling_routest *route = tool.row_routes[size_t(r)];
        hauling_stopst *stop = tool.row_stops[size_t(r)];
        if (!route) continue;
        // A button is four columns wide, and the offsets are four apart, so neighbours do not
        // overlap. With right at left + 57, offset 16 covers left + 41 to left + 44.
        auto hit = [&](int32_t offset) { return col >= right - offset && col <= right - offset + 3; };
        if (!stop) {
            if (hit(16)) {
                tool.placing_stop = true;
                tool.placing_route_id = route->id;
                return consume();
            }
            if (hit(12)) {
                open_vehicle_choice_panel(route->id);
                return consume();
            }
            if (hit(8)) {
                toggle_renaming(tool, route->id, -1);
                return consume();
            }
            if (hit(4)) {
                // The route and its rows are gone after this call, so the handler must return
                // without going back to the loop, whose rows and route are out of date.
                delete_hauling_route(tool, *route, h);
                gps.request_redraw(2);
                return consume();
            }
            // The buttons below belong to stops and use the stop pointer, which is null on a
            // route's row.
            continue;
        }
        if (hit(20)) {
            // The window is given the stop's own settings rather than a copy made here, so the
            // stop has to outlive it.
            open_stockpile_settings(gi.stockpile_settings_panel, &stop->settings, nullptr, h);
            return consume();
        }
        if (hit(16)) {
            open_stockpile_links_panel(2, -1);
            gi.stockpile_links_panel.route_id = route->id;
            gi.stockpile_links_panel.stop_id = stop->id;
            gi.highlight_x = -30000;
            return consume();
        }
        if (hit(12)) {
            open_stop_conditions_panel(route->id, stop->id);
            return consume();
        }
        if (hit(8)) {
            toggle_renaming(tool, route->id, stop->id);
            return consume();
        }
        if (hit(4)) {
            delete_hauling_stop(tool, *route, *stop, h);
            gps.request_redraw(2);
            return consume();
        }
    }
    return swallow();
}
