#pragma once
// Freakish weather of a material (blood rain, a fall of slime) over single
// world squares, kept by the weather step beside the rain and snow grid;
// units standing in the open there are caught in it.

#include <cstdint>
#include <vector>

struct material_weatherst {
    int16_t mat_type = -1;
    int32_t mat_index = -1;
    int32_t x = -1, y = -1;  // world square
};

// Transient: the weather step sets it afresh; a load starts it empty.
extern std::vector<material_weatherst> material_weather;
