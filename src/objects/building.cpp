#include "objects/building.h"

#include "core/id_vector.h"
#include "defs/d_init.h"
#include "objects/item.h"

buildingst::~buildingst()
{
    clear_owned_pointer_list(contained_items);
}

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

bool buildingst::first_item_check(int32_t level) const
{
    if (contained_items.empty() || !contained_items.front()->item) return true;
    return contained_items.front()->item->is_heat_affected(level);
}

void buildingst::update_item_temperature(uint16_t temperature, bool now, bool contents)
{
    if (!d_init.play_flag(D_INIT_PLAY_TEMPERATURE)) return;
    for (size_t i = contained_items.size(); i-- > 0;) {
        if (i >= contained_items.size()) continue;
        if (itemst *item = contained_items[i]->item) item->set_temperature(temperature, now, contents);
        if (flags & BUILDING_FLAG_REMOVED) break;
    }
}
