#include "objects/building.h"

void buildingst::get_name(std::string &out) const
{
    out = name;
}

bool buildingst::covers_tile(int32_t tx, int32_t ty) const
{
    if (room.extents) {
        int32_t dx = tx - room.x, dy = ty - room.y;
        if (dx < 0 || dy < 0 || dx >= room.width || dy >= room.height) return false;
        return room.extents[dy * room.width + dx] != 0;
    }
    return tx >= x1 && tx <= x2 && ty >= y1 && ty <= y2;
}
