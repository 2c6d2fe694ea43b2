#pragma once
// The world-map drawing's tile buffer record: the pair of 32-bit values the
// drawing hands between its per-square passes. Both are written together so a
// pass never sees one value from this square and one from the last.
#include <cstdint>

struct world_map_tile_buffer {
    int32_t first = 0;
    int32_t second = 0;
};

inline void world_map_buffer_set_pair(world_map_tile_buffer &buffer, int32_t a, int32_t b) {
    buffer.first = a;
    buffer.second = b;
}
