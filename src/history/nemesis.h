#pragma once
// nemesis_recordst: the link between a historical figure and the unit that stands
// for it on the local map.

#include <cstdint>

#include "core/flagarray.h"

struct history_figurest;
struct unitst;

struct nemesis_recordst {
    int32_t id = -1;
    int32_t unit_id = -1;
    history_figurest *figure = nullptr;
    unitst *unit = nullptr;
    // The chunk file that stores the unit off the map, and its place there.
    int32_t unit_chunk_id = -1;
    int16_t unit_chunk_index = -1;  // 0..99
    flagarrayst flags;
    int64_t pool_slot = 0;  // not saved
};
