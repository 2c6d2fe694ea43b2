#pragma once
// The route of a line construction between two points of the local map
// (a building placed from its start to the cursor, or a track between two
// marked points), found by a best-first search over the map's per-tile search
// stamps with the path finder's movement test and step codes.

#include <cstdint>
#include <memory>
#include <vector>

#include "world/local_map_view.h"

struct open_listst;

// The search's state, kept with the world: the two generation counters, the
// two points with their scaled differences, and the heap of open tiles.
struct route_searchst {
    int32_t cost_generation = 1;     // +2,500,000 a search; from 2,000,000,000 back to 1
    uint16_t visit_generation = 1;   // +160 a search; above 59,999 back to 1
    map_posst start, goal;           // goal: the second point, where the search begins
    int32_t node_count = 0;
    int32_t scaled_dx = 0, scaled_dy = 0, scaled_dz = 0;
    std::unique_ptr<open_listst> heap;

    route_searchst();
    ~route_searchst();
};

// Fills the three lists with the route from the tile after `first` up to and
// including `second`; leaves them empty when there is none. `track_mode`: the
// route must run over ground that takes a track; otherwise over tiles where
// the building being placed may stand.
void find_construction_route(route_searchst &search, map_posst first, map_posst second,
                             std::vector<int16_t> &xs, std::vector<int16_t> &ys,
                             std::vector<int16_t> &zs, bool track_mode);
