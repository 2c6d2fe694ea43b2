#pragma once
// The two panels the hauling routes list opens: a stop's departure
// conditions (add, time, movement, direction, fill test, delete) and the
// choice of the one vehicle that serves a route. Both find their route and
// stop again by id every frame: one removed meanwhile leaves the panel
// reacting only to leaving.

#include <cstdint>
#include <string>
#include <vector>

#include "keepstead/interface_panel.h"
#include "keepstead/main_input.h"

struct hauling_routest;
struct hauling_stop_rulest;

struct hauling_stop_conditions_panelst : interface_panelst {
    int32_t context = 0;
    int32_t route_id = -1;
    int32_t stop_id = -1;
    int32_t scroll = 0;
    bool scroll_drag = false;
};

struct vehicle_choice_panelst : interface_panelst {
    int32_t context = 0;
    // Vehicle ids; -1 stands for "no vehicle". Kept as ids, found again on
    // the click, so a vehicle gone meanwhile is simply not chosen.
    std::vector<int32_t> candidates;
    int32_t route_id = -1;
    int32_t scroll = 0;
    bool scroll_drag = false;
};

// A new departure condition: guide north, at once, when at most 0 percent
// of the desired items is held (both flag bits set).
hauling_stop_rulest new_stop_condition();

void open_stop_conditions_panel(int32_t route_id, int32_t stop_id);
// Opens the vehicle choice of a route with "no vehicle" and every cart that
// lies free on the map.
void open_vehicle_choice_panel(int32_t route_id);
// Makes the vehicle (-1 none) the route's only one, taking it from any other
// route.
void choose_route_vehicle(hauling_routest &route, int32_t vehicle_id);

// A condition in words: "Push off east in 2 days when at least 75% of any
// items".
std::string stop_condition_summary(const hauling_stop_rulest &rule);
// Draw the open panels over the area columns `left` to `right`; a panel whose
// route or stop is gone closes instead.
void render_stop_conditions_panel(int32_t left, int32_t right);
void render_vehicle_choice_panel(int32_t left, int32_t right, uint32_t now);

main_input_result hauling_stop_conditions_link(main_input_framest &frame, ui_key_set &keys);
main_input_result vehicle_choice_link(main_input_framest &frame, ui_key_set &keys);
