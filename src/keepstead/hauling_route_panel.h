#pragma once
// The hauling routes list as main mode 9 draws it at the left of the
// interface area: the add button (or, while a stop is placed, how to place
// it), each route's row and its stops' rows with their buttons, where the
// route's vehicle is and how full, and the scroll bar. Nothing of it is
// drawn while the stockpile settings window is open.

#include <cstdint>
#include <string>

struct game_interfacest;
struct hauling_routest;
struct hauling_stopst;

// A row's name in a field `width` columns wide: a text of width - 2 or more
// characters is cut to width - 3, its last three dots when that leaves at
// least four.
std::string hauling_field_text(const std::string &text, int32_t width);
// "Route " / "Stop " and the id for an unnamed one.
std::string hauling_route_label(const hauling_routest &route);
std::string hauling_stop_label(const hauling_stopst &stop);
// A cart's fill: (volume x 100 + capacity - 1) / capacity, volume x 100 for
// a capacity below 1; never above 100.
int32_t hauling_fill_percent(int64_t volume, int32_t capacity);

// The route's vehicle at this stop: -1 none heads for it, else 0 at the
// stop, 1 moving to it, 2 in trouble.
enum hauling_vehicle_state : int32_t {
    HAULING_NO_VEHICLE = -1,
    HAULING_VEHICLE_AT_STOP = 0,
    HAULING_VEHICLE_ON_ITS_WAY = 1,
    HAULING_VEHICLE_IN_TROUBLE = 2,
};
// Also answers the cart's fill when a vehicle heads for the stop.
int32_t hauling_stop_vehicle_state(const hauling_routest &route, const hauling_stopst &stop, int32_t &fill);

void draw_hauling_route_panel(game_interfacest &gi, int32_t left);
