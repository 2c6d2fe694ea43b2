#pragma once
// Applying the active designation tool to a box of tiles on the keepstead
// map: digging and its stair kinds, removing constructions, felling,
// gathering, smoothing, engraving, fortifications and carved tracks, the
// blueprint conversions, traffic, erasing orders and the eight item orders;
// then the job list is brought in line with the changed orders.

#include <cstdint>

// Applies the order kind of `game.main_interface.designation_tool` (0 to 35)
// to every tile of the box between the two corners, whatever their order,
// on every level between their z values; then the closing pass over the
// jobs, and a job assignment pass over the new orders is asked for.
void designate_box(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2);
