/*
 * Tests tiles against a 7 by 7 mask, and saves and loads the mask with its centre; the writer and
 * the reader must keep the same order.
 */
#include "units/local_area_mask.h"

#include <cstdlib>

#include "core/compressed_file.h"

bool local_area_maskst::contains(int32_t tile_x, int32_t tile_y, int32_t tile_z) const
{
    if (x == -30000 || tile_z != z)
        return false;
    const int32_t dx = tile_x - x, dy = tile_y - y;
    if (std::abs(dx) > 3 || std::abs(dy) > 3)
        return false;
    // Adding 3 turns offsets of -3 to 3 into 0 to 6: dx = 1 and dy = -2 give 4 + 7 * 1 = 11.
    return mask[(dx + 3) + 7 * (dy + 3)] != 0;
}

bool local_area_mask_write(const local_area_maskst &m, compressed_filest &file)
{
    // The write stands before `ok` in the loop, so one failed byte doesn't skip the rest.
    bool ok = true;
    for (uint8_t b : m.mask)
        ok = file.write_byte(b) && ok;
    return file.write_int16(m.x) && file.write_int16(m.y) && file.write_int16(m.z) && ok;
}

bool local_area_mask_read(local_area_maskst &m, compressed_filest &file)
{
    for (uint8_t &b : m.mask)
        if (!file.read_byte(b))
            return false;
    return file.read_int16(m.x) && file.read_int16(m.y) && file.read_int16(m.z);
}
