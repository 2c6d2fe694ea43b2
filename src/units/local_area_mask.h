#pragma once
// local_area_maskst: a small area of up to 7 x 7 tiles around a centre, used
// by the events that work on a small area (performances, play): a flag per
// tile and the centre, whose x of -30000 means the area is not set.

#include <cstdint>

class compressed_filest;

struct local_area_maskst {
    uint8_t mask[49] = {};  // row by row: (dx + 3) + 7 * (dy + 3)
    int16_t x = -30000, y = -30000, z = -30000;

    // Whether the tile lies in the area: same level, within 3 of the centre
    // on both axes, and its flag set.
    bool contains(int32_t tile_x, int32_t tile_y, int32_t tile_z) const;
};

// The 49 flags one by one, then x, y and z as 16-bit values.
bool local_area_mask_write(const local_area_maskst &m, compressed_filest &file);
bool local_area_mask_read(local_area_maskst &m, compressed_filest &file);
