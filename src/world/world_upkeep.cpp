#include "world/world_upkeep.h"

#include <algorithm>
#include <cstddef>

#include "world/map_block.h"
#include "world/walk_groups.h"
#include "world/world.h"
#include "world/world_records.h"

namespace {

constexpr uint32_t DESIGNATION_HIDDEN = 1u << 9, DESIGNATION_SUBTERRANEAN = 1u << 15;
constexpr int32_t TILES_PER_AREA = 2304;  // one 48 x 48 mid-level tile
constexpr size_t TALLY_BLOCKS_PER_STEP = 16;

// The sweep over the map's blocks; the map is known by its block list.
struct underground_tallyst {
    const map_blockst *const *blocks = nullptr;
    size_t block_count = 0;
    size_t next = 0;        // the next block of the running sweep
    int64_t running = 0;    // tiles counted so far in the running sweep
    int64_t settled = -1;   // the last complete sweep; -1 none yet
};
underground_tallyst tally;

int64_t revealed_underground_tiles(const map_blockst &block)
{
    int64_t n = 0;
    for (const auto &column : block.designation)
        for (uint32_t d : column) n += (d & (DESIGNATION_SUBTERRANEAN | DESIGNATION_HIDDEN)) == DESIGNATION_SUBTERRANEAN;
    return n;
}

// A different map (or a changed block list) starts the tally afresh.
void follow_map(const worldst &world)
{
    if (tally.blocks == world.map_blocks.data() && tally.block_count == world.map_blocks.size()) return;
    tally = underground_tallyst{};
    tally.blocks = world.map_blocks.data();
    tally.block_count = world.map_blocks.size();
}

}  // namespace

bool tiles_unconnected(worldst &world, int16_t x1, int16_t y1, int16_t z1, int16_t x2, int16_t y2, int16_t z2)
{
    if (x2 == -30000) return false;
    return get_walk_group(world, x1, y1, z1) != get_walk_group(world, x2, y2, z2);
}

void tick_timed_effects(worldst &world)
{
    for (size_t i = world.effects.size(); i-- > 0;) {
        effect_recordst *effect = world.effects[i];
        if (!effect || effect->kind != EFFECT_KIND_TIMED) continue;
        if (--effect->timer <= 0) world.remove_effect(effect);
    }
}

int32_t revealed_underground_areas(worldst &world)
{
    follow_map(world);
    if (tally.settled < 0) {
        int64_t tiles = 0;
        for (const map_blockst *block : world.map_blocks)
            if (block) tiles += revealed_underground_tiles(*block);
        tally.settled = tiles;
        tally.next = 0;
        tally.running = 0;
    }
    return int32_t(tally.settled / TILES_PER_AREA);
}

void advance_underground_tally(worldst &world)
{
    follow_map(world);
    const size_t end = std::min(tally.block_count, tally.next + TALLY_BLOCKS_PER_STEP);
    for (; tally.next < end; ++tally.next)
        if (const map_blockst *block = world.map_blocks[tally.next]) tally.running += revealed_underground_tiles(*block);
    if (tally.next < tally.block_count) return;
    tally.settled = tally.running;
    tally.next = 0;
    tally.running = 0;
}

void reset_underground_tally() { tally = underground_tallyst{}; }
