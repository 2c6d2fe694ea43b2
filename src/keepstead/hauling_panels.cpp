// The hauling stop conditions panel and the route vehicle choice.

#include "keepstead/hauling_panels.h"

#include <algorithm>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "keepstead/game.h"
#include "keepstead/hauling_tool.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/panel_drags.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_saved_records.h"
#include "objects/item.h"
#include "render/screen.h"
#include "screens/list_scroll.h"
#include "units/hauling_departures.h"
#include "units/vehicle.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// Handles the input and state changes of two hauling panels: the departure conditions of one stop
// and the choice of the vehicle serving a route. Opening a panel resets its state and stores ids
// only, so each frame's link function finds the route and stop again before it touches them. A
// link first handles leaving, then scrolling and dragging, then left clicks tested against fixed
// cell positions. The list helpers build a scroll view over the panel's own scroll fields, shared
// by the links and the drag followers. Edits go straight into the stop's rules or the route's
// vehicle lists.
constexpr int32_t HAULING_PANEL_LEAVE_SOUND = 9002;
// Cart items carried, inside something, forbidden, marked for dumping or
// melting or built in are not offered.
constexpr uint32_t CART_UNAVAILABLE = (1u << 4) | (1u << 5) | (1u << 10) | (1u << 11) | (1u << 15) | (1u << 16) |
                                      (1u << 19) | (1u << 21) | (1u << 22) | (1u << 23);
constexpr uint32_t CART_UNAVAILABLE2 = 1u << 3;

// Closing works without looking up the route or stop, so a panel whose target has vanished can
// still be left. The right click and the keys are used up here, so the press that closes the panel
// is not acted on again by a later reader.
bool left_panel(const main_input_framest &frame, ui_key_set &keys, interface_panelst &panel)
{
    if (!frame.leave_pressed(keys)) return false;
    dispatchSoundEvent(HAULING_PANEL_LEAVE_SOUND);
    enabler.mouse_right_click = false;
    keys.clear();
    panel.open = 0;
    gps.request_redraw(2);
    return true;
}

// Gives null when no stop has the id; null entries in the list are skipped.
hauling_stopst *stop_of(hauling_routest &route, int32_t id)
{
    for (hauling_stopst *stop : route.stops)
        if (stop && stop->id == id) return stop;
    return nullptr;
}

bool in(const main_input_framest &f, int32_t x1, int32_t x2, int32_t y1, int32_t y2)
{
    return cell_in_region(f.mouse_col, f.mouse_row, x1, x2, y1, y2);
}

// Scroll keys over the panel, then a drag in progress; true when the frame
// is taken.
bool scroll_step(list_scrollst &list, const main_input_framest &f, ui_key_set &keys, int32_t x1, int32_t x2, int32_t y1,
                 int32_t y2)
{
    // Scroll keys count only while the pointer is over the panel and the list is longer than its
    // page. A drag, by contrast, goes on wherever the pointer has moved, and takes the frame
    // before any button is tested.
    if (enabler.mouse_in_grid && list.scrolls() && in(f, x1, x2, y1, y2) && list.feed_keys(keys)) return true;
    if (list.dragging) {
        list.continue_drag();
        return true;
    }
    return false;
}

// The vehicle choice lists the candidates from row 8 down to row 37.
constexpr int32_t VEHICLE_LIST_TOP = 8;
// Three rows per candidate: (37 - 8 + 1) / 3 = 10 candidates at a time.
constexpr int32_t VEHICLE_LIST_VISIBLE = (37 - VEHICLE_LIST_TOP + 1) / 3;

list_scrollst vehicle_list(vehicle_choice_panelst &panel)
{
    // The scroll and drag fields belong to the panel, so they last from frame to frame while this
    // view is built anew. The bar runs from row 9 to row 8 + 30 - 2 = 36, the rows the drawing
    // uses.
    return {panel.scroll, panel.scroll_drag, int32_t(panel.candidates.size()), VEHICLE_LIST_VISIBLE,
            VEHICLE_LIST_TOP + 1, VEHICLE_LIST_TOP + 3 * VEHICLE_LIST_VISIBLE - 2};
}

// The stop's departure conditions, seven rows each, from row 13 to row 37.
constexpr int32_t CONDITION_LIST_TOP = 13;
// 25 rows at seven each give 3 whole conditions; the 4 rows left over stay unused.
constexpr int32_t CONDITION_LIST_VISIBLE = (37 - CONDITION_LIST_TOP + 1) / 7;

list_scrollst condition_list(hauling_stop_conditions_panelst &panel, const hauling_stopst &stop)
{
    return {panel.scroll,
            panel.scroll_drag,
            int32_t(stop.rules.size()),
            CONDITION_LIST_VISIBLE,
            CONDITION_LIST_TOP + 1,
            CONDITION_LIST_TOP + 7 * CONDITION_LIST_VISIBLE - 2};
}

} // namespace

// The stop has to be found again because the length of the scrolled list is its current number of
// conditions.
void follow_stop_conditions_drag()
{
    hauling_stop_conditions_panelst &panel = game.main_interface.hauling_stop_conditions_panel;
    if (!panel.open || !panel.scroll_drag) return;
    hauling_routest *route = find_hauling_route(panel.route_id);
    hauling_stopst *stop = route ? stop_of(*route, panel.stop_id) : nullptr;
    // A stop removed meanwhile leaves nothing to drag.
    if (!stop) {
        panel.scroll_drag = false;
        return;
    }
    condition_list(panel, *stop).continue_drag();
}

void follow_vehicle_choice_drag()
{
    vehicle_choice_panelst &panel = game.main_interface.vehicle_choice_panel;
    if (panel.open && panel.scroll_drag) vehicle_list(panel).continue_drag();
}

// With these values stop_condition_summary reads "Guide north immediately when empty of desired
// items".
hauling_stop_rulest new_stop_condition()
{
    hauling_stop_rulest rule;
    rule.values[HAULING_RULE_TIME] = 0;
    rule.values[HAULING_RULE_DIRECTION] = 0;
    rule.values[HAULING_RULE_MODE] = STOP_CONDITION_GUIDE;
    rule.values[HAULING_RULE_PERCENT] = 0;
    rule.values[HAULING_RULE_FLAGS] = 1 | STOP_CONDITION_DESIRED_ITEMS;
    return rule;
}

void open_stop_conditions_panel(int32_t route_id, int32_t stop_id)
{
    hauling_stop_conditions_panelst &panel = game.main_interface.hauling_stop_conditions_panel;
    // Starting from a fresh panel drops the scroll position and any drag left from the stop shown
    // before.
    panel = hauling_stop_conditions_panelst{};
    panel.open = 1;
    panel.route_id = route_id;
    panel.stop_id = stop_id;
    gps.request_redraw(2);
}

// The list is a snapshot taken at opening: carts that become free later appear only when the panel
// is opened again.
void open_vehicle_choice_panel(int32_t route_id)
{
    vehicle_choice_panelst &panel = game.main_interface.vehicle_choice_panel;
    panel = vehicle_choice_panelst{};
    panel.open = 1;
    panel.route_id = route_id;
    // "No vehicle" comes first, so the list has an entry even when no cart is free.
    panel.candidates.push_back(-1);
    for (const vehiclest *v : world.vehicles) {
        if (!v || v->kind != 0) continue;
        const itemst *cart = find_item_by_id(world.items.all_items, v->item_id);
        if (!cart || (cart->flags & CART_UNAVAILABLE) || (cart->flags2 & CART_UNAVAILABLE2)) continue;
        int16_t x = 0, y = 0, z = 0;
        cart->get_map_position(x, y, z);
        // An x of -30000 marks a cart without a place on the map.
        if (x == -30000) continue;
        panel.candidates.push_back(v->id);
    }
    gps.request_redraw(2);
}

// Keeps both sides of the link in step: the routes' vehicle lists and each vehicle's route_id. If
// vehicle 7 moves from route 2 to route 5, which vehicle 9 served, route 2 loses 7, route 5 holds
// only 7, vehicle 7 gets route_id 5 and vehicle 9 gets -1.
void choose_route_vehicle(hauling_routest &route, int32_t vehicle_id)
{
    if (vehicle_id != -1) {
        for (plotinfo_owned_recordst *record : plotinfo.hauling_routes.list) {
            auto *other = dynamic_cast<hauling_routest *>(record);
            if (!other) continue;
            // Walking backwards keeps the indexes still to be visited valid after an erase.
            for (size_t j = other->first_ids.size(); j-- > 0;) {
                if (other->first_ids[j] != vehicle_id) continue;
                other->first_ids.erase(other->first_ids.begin() + std::ptrdiff_t(j));
                // The two lists run in parallel, so the entry at the same index goes too; the test
                // covers a second list that is shorter.
                if (j < other->second_ids.size()) other->second_ids.erase(other->second_ids.begin() + std::ptrdiff_t(j));
            }
        }
    }
    route.first_ids.clear();
    route.second_ids.clear();
    if (vehicle_id != -1) {
        route.first_ids.push_back(vehicle_id);
        route.second_ids.push_back(0);
    }
    // The carts know the route they serve, as the route knows its carts.
    for (vehiclest *vehicle : world.vehicles) {
        if (!vehicle) continue;
        if (vehicle->id == vehicle_id) vehicle->route_id = route.id;
        else if (vehicle->route_id == route.id) vehicle->route_id = -1;
    }
}

main_input_result hauling_stop_conditions_link(main_input_framest &frame, ui_key_set &keys)
{
    game_interfacest &gi = game.main_interface;
    hauling_stop_conditions_panelst &panel = gi.hauling_stop_conditions_panel;
    if (!panel.open) return MAIN_INPUT_GO_ON;
    if (left_panel(frame, keys, panel)) return MAIN_INPUT_DONE;
    hauling_routest *route = find_hauling_route(panel.route_id);
    hauling_stopst *stop = route ? stop_of(*route, panel.stop_id) : nullptr;
    if (!stop) return MAIN_INPUT_GO_ON;

    // These bounds, the button offsets and the row steps repeat those of
    // render_stop_conditions_panel; moving a control means changing both places.
    const int32_t x1 = frame.left_col + 60, x2 = frame.right_col - 32, y1 = 4, y2 = 38, b = x1 + 2;
    std::vector<hauling_stop_rulest> &rules = stop->rules;
    const int32_t count = int32_t(rules.size());
    const int32_t top = CONDITION_LIST_TOP, visible = CONDITION_LIST_VISIBLE;
    list_scrollst list = condition_list(panel, *stop);
    // A scroll bar takes two more columns at the right, which moves the delete buttons left with
    // the edge of the boxes.
    const int32_t e = list.scrolls() ? x2 - 4 : x2 - 2;
    if (scroll_step(list, frame, keys, x1, x2, y1, y2)) return MAIN_INPUT_DONE;
    if (enabler.mouse_in_grid && enabler.mouse_left_click) {
        // Clearing the click keeps it from being acted on a second time in the same frame.
        auto consume = [] {
            enabler.mouse_left_click = false;
            return MAIN_INPUT_DONE;
        };
        if (list.scrolls() && in(frame, e + 1, e + 2, top, top + 7 * visible - 1)) {
            list.click(frame.mouse_row);
            return consume();
        }
        if (in(frame, b, b + 3, y1 + 5, y1 + 7)) {
            // A new condition goes to the end of the list, and the scroll position stays where it
            // was.
            rules.push_back(new_stop_condition());
            recheck_route_legs(gi.hauling_tool, *route);
            return consume();
        }
        if (in(frame, x2 - 14, x2 - 2, y1 + 1, y1 + 2)) {
            panel.open = 0;
            gps.request_redraw(2);
            return consume();
        }
        const int32_t first = list.clamped();
        for (int32_t i = first; i < count && i < first + visible; ++i) {
            // With the list scrolled to 2, condition 4 starts at row 13 + 7 * 2 = 27 and its
            // buttons lie in rows 30 to 32.
            const int32_t r = top + 7 * (i - first);
            int32_t *v = rules[size_t(i)].values;
            auto button = [&](int32_t offset) { return in(frame, b + offset, b + offset + 3, r + 3, r + 5); };
            if (in(frame, e - 4, e - 1, r, r + 2)) {
                // Erasing shifts the later conditions and leaves v pointing at the wrong one or
                // past the end, so this branch returns without using it again.
                rules.erase(rules.begin() + i);
                // Deleting one of 5 conditions at scroll 2 leaves 4, so the scroll drops to 4 - 3
                // = 1 and the page stays full.
                panel.scroll = std::clamp(panel.scroll, 0, std::max(0, int32_t(rules.size()) - visible));
                return consume();
            }
            if (button(0)) v[HAULING_RULE_TIME] += TICKS_PER_DAY;
            else if (button(12)) {
                // A remainder shorter than a day goes to 0 rather than below it.
                if (v[HAULING_RULE_TIME] > 0) v[HAULING_RULE_TIME] = std::max(0, v[HAULING_RULE_TIME] - TICKS_PER_DAY);
            } else if (button(17)) v[HAULING_RULE_MODE] = (v[HAULING_RULE_MODE] + 1) % 3;
            else if (button(21)) {
                v[HAULING_RULE_DIRECTION] = (v[HAULING_RULE_DIRECTION] + 1) % 4;
                // The rule's item lists do not outlive a change of direction; they are emptied
                // before the route's legs are checked again.
                for (auto &items : rules[size_t(i)].lists) items.clear();
                recheck_route_legs(gi.hauling_tool, *route);
            } else if (button(30)) v[HAULING_RULE_FLAGS] ^= 1;
            else if (button(34)) v[HAULING_RULE_PERCENT] = std::min(100, v[HAULING_RULE_PERCENT] + 25);
            else if (button(44)) v[HAULING_RULE_PERCENT] = std::max(0, v[HAULING_RULE_PERCENT] - 25);
            else if (button(48)) v[HAULING_RULE_FLAGS] ^= STOP_CONDITION_DESIRED_ITEMS;
            else continue;
            // Reached only when a button of this condition was hit; otherwise the loop tries the
            // next one shown.
            return consume();
        }
    }
    return swallow_panel_clicks(frame, x1, x2, y1, y2);
}

main_input_result vehicle_choice_link(main_input_framest &frame, ui_key_set &keys)
{
    game_interfacest &gi = game.main_interface;
    vehicle_choice_panelst &panel = gi.vehicle_choice_panel;
    if (!panel.open) return MAIN_INPUT_GO_ON;
    if (left_panel(frame, keys, panel)) return MAIN_INPUT_DONE;
    hauling_routest *route = find_hauling_route(panel.route_id);
    if (!route || panel.candidates.empty()) return MAIN_INPUT_GO_ON;

    const int32_t x1 = frame.left_col + 60, x2 = frame.right_col - 32, y1 = 4, y2 = 38;
    const int32_t count = int32_t(panel.candidates.size());
    const int32_t top = VEHICLE_LIST_TOP, visible = VEHICLE_LIST_VISIBLE;
    list_scrollst list = vehicle_list(panel);
    const int32_t e = list.scrolls() ? x2 - 3 : x2 - 1;
    if (scroll_step(list, frame, keys, x1, x2, y1, y2)) return MAIN_INPUT_DONE;
    if (enabler.mouse_in_grid && enabler.mouse_left_click) {
        // Unlike in the conditions panel, a left click anywhere on the grid is used up here, even
        // one outside the panel.
        enabler.mouse_left_click = false;
        if (list.scrolls() && in(frame, e + 1, e + 2, top, top + 3 * visible - 1)) {
            list.click(frame.mouse_row);
            return MAIN_INPUT_DONE;
        }
        const int32_t first = list.clamped();
        if (in(frame, x1 + 1, e, top, top + 3 * visible - 1)) {
            // Each candidate covers three rows: at scroll 4, a click on row 15 gives 4 + (15 - 8)
            // / 3 = 6.
            const int32_t at = first + (frame.mouse_row - top) / 3;
            if (at < count) {
                const int32_t id = panel.candidates[size_t(at)];
                // A vehicle gone since the list was made is not chosen.
                if (id == -1 || find_vehicle_by_id(world.vehicles, id)) choose_route_vehicle(*route, id);
                // The panel closes even when the vehicle was gone and the route stayed as it was;
                // a click below the last candidate leaves it open.
                panel.open = 0;
                gps.request_redraw(2);
            }
        }
        return MAIN_INPUT_DONE;
    }
    return swallow_panel_clicks(frame, x1, x2, y1, y2);
}
