#pragma once
// Hauling route departures: once a keepstead tick every route's cart that
// rests at its current stop is sent on when one of the stop's departure
// conditions holds, and a cart found elsewhere is brought back to its stop.
// Both go through jobs the cart's haulers take; the cart itself then rolls
// by the vehicle physics (units/vehicle.h).

#include <cstdint>

struct hauling_stop_rulest;

// The values of a departure condition, in the order the stop keeps them.
enum : int32_t {
  HAULING_RULE_TIME = 0,        // ticks the cart must have waited
  HAULING_RULE_DIRECTION = 1,   // 0 north, 1 south, 2 east, 3 west
  HAULING_RULE_MODE = 2,        // 0 push off, 1 ride, 2 guide
  HAULING_RULE_PERCENT = 3,     // 0, 25, 50, 75 or 100
  HAULING_RULE_FLAGS = 4,       // bit 0 "at most", bit 1 desired items only
};

// How full a cart is, in whole percent rounded up: one unit of volume in a
// capacity of 1000 already counts as 1 percent. Computed wide; a capacity
// below 1 counts as 1.
int32_t cart_fill_percent(int64_t volume, int32_t capacity);
// Whether the condition sends the cart off after `waited` ticks at the stop,
// with the cart `all_percent` full and `desired_percent` full of what the
// stop wants. "When full" (at least 100) already holds at 90 percent.
bool departure_condition_holds(const hauling_stop_rulest &rule, int32_t waited, int32_t all_percent,
                               int32_t desired_percent);
// The pass over every hauling route of the keepstead.
void advance_hauling_routes();
