#pragma once
// A 3 x 3 active pen at (4..6, 4..6, 0), every tile in its mask; the caller
// assigns its animals and takes them out of all zones when done.
#include "objects/building_civzone.h"
#include "objects/building_handler.h"

inline building_civzonest *make_test_pen()
{
    auto *pen = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
    pen->type = CIVZONE_TYPE_PEN;
    pen->zone_flags = CIVZONE_FLAG_ACTIVE;
    pen->x1 = pen->room.x = 4;
    pen->y1 = pen->room.y = 4;
    pen->x2 = pen->y2 = 6;
    pen->z = 0;
    pen->room.width = pen->room.height = 3;
    pen->room.extents = new uint8_t[9];
    for (int i = 0; i < 9; ++i) pen->room.extents[i] = 1;
    return pen;
}
