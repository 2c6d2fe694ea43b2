/*
 * Cleans up loaded buildings and map blocks by checking them against what is really present. One
 * pass strips null pointers out of each building's link lists; the other compares each tile's item
 * bit with the items its block lists. The second looks items up by id in the world's item list, so
 * items and blocks must be in place before it runs.
 */
#include "persist/load/load_fixups.h"

#include <string>
#include <vector>

#include "core/errorlog.h"
#include "core/id_vector.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

// Erases the list's empty entries from the last to the first, one line each.
template <class T>
void drop_empty_entries(std::vector<T *> &list, const buildingst &building, const char *what)
{
    // Walking backwards keeps the indices still to be visited valid after an erase.
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i]) continue;
        std::string line;
        building.get_name(line);
        errorlog_write_string(line + what);
        list.erase(list.begin() + std::ptrdiff_t(i));
    }
}

// True when some item listed by the block lies on the ground at exactly this tile. An id of -1, an
// id that finds no item, or an item that is not on the ground does not count.
bool item_explains_tile(const worldst &world, const map_blockst &block, int16_t x, int16_t y, int16_t z)
{
    for (size_t i = block.items.size(); i-- > 0;) {
        const int32_t id = block.items[i];
        if (id == -1) continue;
        const itemst *item = get_from_global_id_vector(id, world.items.all_items);
        if (item && (item->flags & ITEM_FLAG_ON_GROUND) && item->pos.x == x && item->pos.y == y && item->pos.z == z)
            return true;
    }
    return false;
}

} // namespace

void drop_null_building_links(worldst &world)
{
    std::vector<buildingst *> &all = world.building_handler.all;
    for (size_t i = all.size(); i-- > 0;) {
        // Dereferenced without a test, so the list of all buildings must hold no null entries
        // itself.
        buildingst &building = *all[i];
        drop_empty_entries(building.jobs, building, ": NULL job on building load");
        drop_empty_entries(building.relations, building, ": NULL master on building load");
        // The type test is what makes the static_cast valid; only an activity zone has this third
        // list.
        if (building.get_type() == BUILDING_TYPE_CIVZONE)
            drop_empty_entries(static_cast<building_civzonest &>(building).contained_buildings, building,
                               ": NULL subord on building load");
    }
}

void clear_extra_item_occupancy(worldst &world)
{
    std::vector<map_blockst *> &blocks = world.map_blocks;
    for (size_t b = blocks.size(); b-- > 0;) {
        map_blockst *block = blocks[b];
        if (!block) continue;
        for (int16_t dx = 0; dx < 16; ++dx)
            for (int16_t dy = 0; dy < 16; ++dy) {
                // A reference, so clearing the bit below changes the block itself and leaves the
                // tile's other occupancy bits alone.
                uint32_t &occupancy = block->occupancy[dx][dy];
                if (!(occupancy & OCC_ITEMS)) continue;
                // The block's map position is its corner tile, so a corner x of 48 and dx 5 give
                // map x 53, the scale item positions use.
                const int16_t x = int16_t(block->map_pos.x + dx), y = int16_t(block->map_pos.y + dy);
                const int16_t z = block->map_pos.z;
                if (item_explains_tile(world, *block, x, y, z)) continue;
                occupancy &= ~uint32_t(OCC_ITEMS);
                errorlog_write_string("Site Map:  Extra Item Occupancy " + std::to_string(x) + "," + std::to_string(y) +
                                      "," + std::to_string(z));
            }
    }
}
