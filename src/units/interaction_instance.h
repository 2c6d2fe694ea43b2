#pragma once
// interaction_instancest: one running use of an interaction in the world (a
// curse at work in a region, say): the id, the interaction, two values and
// the region squares it holds, with its save record.
#include <cstdint>
#include <vector>

class compressed_filest;

struct interaction_instancest {
    int32_t id = -1;
    int32_t interaction_id = -1;
    int32_t values[2] = {-1, -1};
    std::vector<int32_t> region_index;

    // Four int32, then the region list.
    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};
