/*
 * Keeps an area building's rectangle and its mask of one byte per tile in step while the area is
 * painted. grow_building_area copies the old mask into a larger one and passes it to
 * set_building_area, which replaces bounds and mask together. The mask is stored row by row from
 * the room's top left corner, and building_area_byte uses the same layout.
 */
#include "keepstead/area_painting.h"

#include <algorithm>

#include "keepstead/main_view.h"
#include "objects/building.h"

void grow_building_area(buildingst &b, int32_t cx1, int32_t cy1, int32_t cx2, int32_t cy2)
{
    const bool had_extents = b.x1 != -30000;
    const int32_t nx1 = had_extents ? std::min(b.x1, cx1) : cx1;
    const int32_t ny1 = had_extents ? std::min(b.y1, cy1) : cy1;
    const int32_t nx2 = had_extents ? std::max(b.x2, cx2) : cx2;
    const int32_t ny2 = had_extents ? std::max(b.y2, cy2) : cy2;
    if (had_extents && b.room.extents && nx1 == b.x1 && ny1 == b.y1 && nx2 == b.x2 && ny2 == b.y2) return;
    const int32_t w = nx2 - nx1 + 1, h = ny2 - ny1 + 1;
    // The trailing parentheses zero the mask, so newly covered tiles start at 0.
    uint8_t *mask = new uint8_t[size_t(w) * size_t(h)]();
    if (b.room.extents) {
        for (int32_t y = 0; y < b.room.height; ++y)
            for (int32_t x = 0; x < b.room.width; ++x) {
                const uint8_t v = b.room.extents[y * b.room.width + x];
                // Shifts old mask columns to the new origin: with room.x 10 and nx1 8, old column
                // 0 lands on column 2.
                const int32_t tx = b.room.x + x - nx1, ty = b.room.y + y - ny1;
                if (v && tx >= 0 && ty >= 0 && tx < w && ty < h) mask[ty * w + tx] = v;
            }
    }
    set_building_area(b, mask, nx1, ny1, nx2, ny2, b.z);
}

uint8_t *building_area_byte(buildingst &b, int32_t x, int32_t y)
{
    if (!b.room.extents) return nullptr;
    const int32_t dx = x - b.room.x, dy = y - b.room.y;
    if (dx < 0 || dy < 0 || dx >= b.room.width || dy >= b.room.height) return nullptr;
    return &b.room.extents[dy * b.room.width + dx];
}

void set_building_area(buildingst &b, uint8_t *mask, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t z)
{
    b.x1 = x1;
    b.y1 = y1;
    b.x2 = x2;
    b.y2 = y2;
    b.centerx = (x1 + x2) / 2;
    b.centery = (y1 + y2) / 2;
    b.z = z;
    // Frees the old mask, so its bytes must be copied out before this call and `mask` must be a
    // different array.
    delete[] b.room.extents;
    b.room.extents = mask;
    b.room.x = x1;
    b.room.y = y1;
    b.room.width = x2 - x1 + 1;
    b.room.height = y2 - y1 + 1;
}

bool store_first_corner(int32_t x, int32_t y, int32_t z)
{
    if (point.x != -30000) return false;
    point.x = x;
    point.y = y;
    point.z = z;
    return true;
}
