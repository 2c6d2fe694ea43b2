#pragma once
// interaction_instancest: one running use of an interaction in the world (a
// curse at work in a region, say). Declared so far: the id, the interaction
// and the region squares it holds.
#include <cstdint>
#include <vector>

struct interaction_instancest {
    int32_t id = -1;
    int32_t interaction_id = -1;
    std::vector<int32_t> region_index;
};
