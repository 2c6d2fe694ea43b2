#pragma once
// nemesis_recordst: the link between a historical figure and the unit that stands
// for it on the local map.

#include <cstdint>

struct history_figurest;
struct unitst;

struct nemesis_recordst {
    int32_t id = -1;
    int32_t unit_id = -1;
    history_figurest *figure = nullptr;
    unitst *unit = nullptr;
    int64_t pool_slot = 0;  // not saved
};
