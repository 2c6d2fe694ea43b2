// How an item reacts to the tile it has come to lie on: a loose liquid or
// powder soaks in as spatter, and what lands in a chasm, a glowing pit or
// molten rock is gone; an item where a creature could stand stays, and one
// over open space drops.

#include "defs/item_types.h"
#include "objects/item.h"
#include "objects/job_lookups.h"
#include "units/projectile.h"
#include "world/map_block.h"
#include "world/standing.h"
#include "world/tile_operations.h"
#include "world/world.h"

namespace {

bool is_loose_substance(const itemst &item)
{
    const int16_t t = item.get_type();
    return t == ITEM_TYPE_DRINK || t == ITEM_TYPE_LIQUID_MISC || t == ITEM_TYPE_POWDER_MISC;
}

bool is_web_strand(const itemst &item) { return item.get_type() == ITEM_TYPE_THREAD && (item.flags & ITEM_FLAG_WEB); }

// A web strand stretches over a chasm or open pit instead of going in.
bool swallows(uint16_t t, const itemst &item)
{
    if (t == 35 || t == 42) return !is_web_strand(item);
    return t == 259 || t == 260 || t == 67;
}

}  // namespace

bool itemst::settle_on_tile(int16_t x, int16_t y, int16_t z)
{
    if (is_loose_substance(*this)) {
        const int16_t state = get_type() == ITEM_TYPE_POWDER_MISC ? 3 : 1;
        add_spatter(world, x, y, z, get_mat_type(), get_mat_index(), state, 100, false);
        remove_from_play(true, x, y, z, false);
        return true;
    }
    return tile_reaction_to_arriving_item(*this, x, y, z);
}

bool tile_reaction_to_arriving_item(itemst &item, int16_t x, int16_t y, int16_t z)
{
    if (can_stand_at(world, x, y, z, false, 0)) return false;
    if (swallows(world.get_tiletype(x, y, z), item)) {
        item.remove_from_play(true, x, y, z, false);
        return true;
    }
    if (is_web_strand(item) || !could_fall_from(x, y, z)) return false;
    start_item_fall(item, x, y, z);
    return true;
}

void settle_items_at_tile(int16_t x, int16_t y, int16_t z)
{
    map_blockst *block = world.get_map_block(x, y, z);
    if (!block) return;
    // Settling may take items off the list: work from a copy.
    const std::vector<int32_t> ids = block->items;
    for (size_t i = ids.size(); i-- > 0;) {
        itemst *item = find_item_by_id(world.items.all_items, ids[i]);
        if (!item || !(item->flags & ITEM_FLAG_ON_GROUND)) continue;
        if (item->pos.x == x && item->pos.y == y && item->pos.z == z) item->settle_on_tile(x, y, z);
    }
}
