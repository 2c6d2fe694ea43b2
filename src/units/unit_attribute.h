#pragma once
// unit_attribute: one mental or physical attribute of a unit, its value with
// the counters that raise it by use and lower it by disuse.

#include <cstdint>

struct unit_attribute {
    int32_t value = 1000;
    int32_t max_value = 2000;
    int32_t improve_counter = 0;
    int32_t unused_counter = 0;  // idle ticks
    int32_t rust = 0;
    int32_t rust_counter = 0;
    int32_t demotion_counter = 0;
};
