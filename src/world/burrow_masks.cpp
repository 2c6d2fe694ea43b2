/*
 * Answers and changes per-tile facts by finding the map block for a tile and working on its burrow
 * masks, priority event or item list. Map coordinates select the block, and their low four bits
 * the tile within it. Changes to items also mark the block as pending for temperatures.
 */
#include "world/burrow_masks.h"

#include <algorithm>

#include "core/id_vector.h"
#include "world/block_square_events.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

// Bit x of row y, with both reduced to 0..15, so map coordinates can be passed directly: x = 35
// tests bit 3.
bool burrow_mask_has(const block_burrowst &mask, int16_t x, int16_t y) { return (mask.rows[y & 15] >> (x & 15)) & 1; }

}  // namespace

bool tile_in_burrow(worldst &world, int32_t burrow_id, int16_t x, int16_t y, int16_t z)
{
    const map_blockst *b = world.get_map_block(x, y, z);
    return b && b->tile_in_burrow(burrow_id, x & 15, y & 15);
}

// The ids must be in ascending order, because each mask covering the tile is looked up by binary
// search.
bool tile_in_burrows(worldst &world, const std::vector<int32_t> &burrow_ids, int16_t x, int16_t y, int16_t z)
{
    const map_blockst *b = world.get_map_block(x, y, z);
    if (!b || burrow_ids.empty()) return false;
    for (const block_burrowst *mask : b->block_burrows)
        if (mask && burrow_mask_has(*mask, x, y) && std::binary_search(burrow_ids.begin(), burrow_ids.end(), mask->id)) return true;
    return false;
}

bool get_tile_burrows(worldst &world, std::vector<int32_t> &out, int16_t x, int16_t y, int16_t z)
{
    if (const map_blockst *b = world.get_map_block(x, y, z))
        for (const block_burrowst *mask : b->block_burrows)
            if (mask && burrow_mask_has(*mask, x, y)) add_unique_to_binary_vector(mask->id, out);
    return !out.empty();
}

void add_tile_to_burrow(worldst &world, std::vector<burrowst *> &burrows, int32_t burrow_id, int16_t x, int16_t y,
                        int16_t z)
{
    if (map_blockst *b = world.get_map_block(x, y, z)) b->add_tile_to_burrow(burrows, burrow_id, x & 15, y & 15);
}

void remove_tile_from_burrow(worldst &world, std::vector<burrowst *> &burrows, int32_t burrow_id, int16_t x,
                             int16_t y, int16_t z)
{
    if (map_blockst *b = world.get_map_block(x, y, z)) b->remove_tile_from_burrow(burrows, burrow_id, x & 15, y & 15);
}

block_square_event_designation_priorityst *get_designation_priority_event(worldst &world, int16_t x, int16_t y,
                                                                          int16_t z)
{
    const map_blockst *b = world.get_map_block(x, y, z);
    return b ? b->find_designation_priority() : nullptr;
}

void set_designation_priority(worldst &world, int16_t x, int16_t y, int16_t z, int32_t value)
{
    map_blockst *b = world.get_map_block(x, y, z);
    if (!b) return;
    // The event is made only on first use, even if the value is 0; later calls write into the same
    // one.
    block_square_event_designation_priorityst *event = b->find_designation_priority();
    if (!event) {
        event = new block_square_event_designation_priorityst();
        b->block_events.push_back(event);
    }
    event->priority[x & 15][y & 15] = value;
}

void add_item_to_block(worldst &world, int32_t item_id, int16_t x, int16_t y, int16_t z)
{
    map_blockst *b = world.get_map_block(x, y, z);
    if (!b) return;
    // The list is kept in ascending order, which this search needs; a plain push_back would break
    // it.
    auto at = std::lower_bound(b->items.begin(), b->items.end(), item_id);
    if (at == b->items.end() || *at != item_id) b->items.insert(at, item_id);
    // Runs even when the item was already listed.
    b->mark_temperatures_pending();
}

void mark_all_blocks_changed(worldst &world)
{
    // The list may hold null blocks, which are skipped.
    for (map_blockst *b : world.map_blocks)
        if (b) b->flags |= BLOCK_TEMPERATURES_PENDING;
    // This replaces each level's whole value, so its other bits are lost.
    std::fill(world.level_flags.begin(), world.level_flags.end(), 1);
}
