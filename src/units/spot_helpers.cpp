/*
 * Finds the tile a siege engine is worked from and runs the item checks around a tile at once.
 * Both engine kinds share one table of steps, the catapult entering it two places further on. The
 * item refresh first gathers the blocks, then walks their items.
 */
#include "units/spot_helpers.h"

#include <algorithm>
#include <vector>

#include "keepstead/keepstead_tick.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

constexpr int16_t OPERATING_DX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int16_t OPERATING_DY[8] = {0, 1, 1, 1, 0, -1, -1, -1};

// z is set before the range test, so a bad direction still yields the engine's level.
void operating_tile(const building_siegeenginest &engine, int16_t &x, int16_t &y, int16_t &z, int32_t direction)
{
    z = (int16_t)engine.z;
    if (direction < 0 || direction > 7) return;
    x = (int16_t)(engine.centerx + OPERATING_DX[direction]);
    y = (int16_t)(engine.centery + OPERATING_DY[direction]);
}

}  // namespace

void get_ballista_operating_tile(const building_siegeenginest &engine, int16_t &x, int16_t &y, int16_t &z,
                                 int32_t direction)
{
    operating_tile(engine, x, y, z, direction);
}

void get_catapult_operating_tile(const building_siegeenginest &engine, int16_t &x, int16_t &y, int16_t &z,
                                 int32_t direction)
{
    // A bad direction is passed on unchanged, because the modulo would turn it into a good one: 8
    // would become 2. A catapult facing 7 uses step 1.
    operating_tile(engine, x, y, z, direction < 0 || direction > 7 ? direction : (direction + 2) % 8);
}

void refresh_item_checks_near(int16_t x, int16_t y, int16_t z)
{
    std::vector<map_blockst *> blocks;
    for (int16_t dz = -1; dz <= 1; ++dz)
        for (int16_t dy = -1; dy <= 1; ++dy)
            for (int16_t dx = -1; dx <= 1; ++dx) {
                map_blockst *block = world.get_map_block((int16_t)(x + dx), (int16_t)(y + dy), (int16_t)(z + dz));
                // Neighbouring tiles often share a block; listing it once keeps its items from
                // being checked again for each tile.
                if (block && std::find(blocks.begin(), blocks.end(), block) == blocks.end()) blocks.push_back(block);
            }
    for (map_blockst *block : blocks) {
        // The check may move items between blocks: walk a copy of the ids.
        const std::vector<int32_t> ids = block->items;
        for (int32_t id : ids)
            if (itemst *item = find_item_by_id(world.items.all_items, id)) run_item_periodic_check(*item);
    }
}
