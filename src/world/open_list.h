#pragma once
// The path search's frontier: a fixed-size binary min-heap of tiles by key
// (the smallest at index 0; entry 1 is the root's only child, entry k has the
// children 2k and 2k + 1), and the per-tile search marks kept in the blocks.

#include <cstdint>
#include <memory>
#include <vector>

#include "world/map_pos.h"

inline constexpr int32_t OPEN_LIST_CAPACITY = 80000;

struct open_list_entryst {
    int32_t key = 0;
    int32_t second_key = 0;  // the search's distance estimate
    int16_t x = 0, y = 0, z = 0;
};

// Preallocated: pushing and popping allocate nothing.
struct open_listst {
    open_list_entryst entries[OPEN_LIST_CAPACITY];
    int32_t count = 0;
};

// The shared point buffer: four arrays of positions with a count each. Route
// reading, the lines and the short floods fill array 0; the full walk-group
// relabelling uses arrays 0 and 1 as frontiers, the incremental update 2 and
// 3. A caller reads what it needs before the next search overwrites it.
inline constexpr int32_t POINT_BUFFER_SIZE = 120000;
struct point_bufferst {
    map_posst entries[4][POINT_BUFFER_SIZE];
    int32_t count[4] = {0, 0, 0, 0};
};

// The route search's state, kept by the world (`worldst::path_state`): the
// open list (made at the first search), the route's first tile and the goal
// where the search begins, the number of tiles expanded, and the point
// differences scaled so that the largest is 85. The two generations live
// beside it in the world; a search is never re-entered.
struct path_statest {
    std::unique_ptr<open_listst> heap;
    map_posst start, goal;
    int32_t node_count = 0;
    int32_t scale_x = 0, scale_y = 0, scale_z = 0;

    std::unique_ptr<point_bufferst> point_storage;
    // Standability of tiles as the running unit search asked it, by tile
    // index: the search's stamp (`stand_search`, advanced by every unit
    // search) times 2, plus 1 when the tile was standable; other stamps are
    // from earlier searches (derived scratch, never saved).
    std::vector<uint16_t> stand_marks;
    uint16_t stand_search = 0;
    // While a unit search runs, the movement flags its marks answer for:
    // every standing test of the move rules with those flags is asked of
    // the marks (the map does not change during a search). 0 outside one.
    uint32_t stand_flags = 0;
    // The number the next new walk group receives; only grows between full
    // relabellings (derived, never saved).
    int32_t next_walk_group = 1;

    open_listst &open_list();
    // Made at first use, like the open list.
    point_bufferst &points();
};

// Adds an entry; a full list drops it without notice. Among equal keys the
// smaller second key (the estimate) comes first; entries equal in both are
// not swapped, so the earlier one stays nearer the root.
void open_list_push(open_listst &list, int16_t x, int16_t y, int16_t z, int32_t key,
                    int32_t second_key);
// Removes the entry at the index (the root for the search): the last entry
// takes its place and sinks towards the smaller child while that is smaller.
void open_list_pop(open_listst &list, int32_t index);

// The tile's search mark in its map block; 0 outside the map or where no
// block exists.
uint16_t tile_search_mark(int32_t x, int32_t y, int32_t z);
// Stores the mark; nothing outside the map or where no block exists.
void set_tile_search_mark(int32_t x, int32_t y, int32_t z, uint16_t mark);
