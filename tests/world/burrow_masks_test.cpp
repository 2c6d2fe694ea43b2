// The map-wide burrow, priority and block-item bookkeeping: tiles asked by
// local coordinates, no-ops off the map.
#include <gtest/gtest.h>

#include "support/local_map.h"
#include "world/block_square_events.h"
#include "world/burrow_masks.h"
#include "world/map_block.h"

namespace {

class burrow_masks : public local_map_test {
protected:
    // Two by two blocks on two levels, so local x and y run from 0 to 31 and z is 0 or 1.
    burrow_masks() { make_map(2, 2, 2, TILETYPE_LAYER_FLOOR_1); }
    std::vector<burrowst *> burrows;  // none named: the blocks' masks alone
};

}  // namespace

TEST_F(burrow_masks, TilesJoinAndLeaveBurrowsByMapPosition)
{
    // x = 20 lies in the second block across, at column 20 - 16 = 4, so the call has to find the
    // block as well as the tile within it.
    add_tile_to_burrow(world, burrows, 7, 20, 3, 1);
    add_tile_to_burrow(world, burrows, 4, 20, 3, 1);
    EXPECT_TRUE(tile_in_burrow(world, 7, 20, 3, 1));
    EXPECT_FALSE(tile_in_burrow(world, 7, 21, 3, 1));
    EXPECT_FALSE(tile_in_burrow(world, 7, 20, 3, 0));
    // One matching id is enough. The empty list below matches nothing.
    EXPECT_TRUE(tile_in_burrows(world, {1, 7, 9}, 20, 3, 1));
    EXPECT_FALSE(tile_in_burrows(world, {}, 20, 3, 1));
    EXPECT_FALSE(tile_in_burrows(world, {5}, 20, 3, 1));

    // The list already holds 4, one of the tile's two burrows. Only 7 may be added, without a
    // second 4.
    std::vector<int32_t> ids{4};
    EXPECT_TRUE(get_tile_burrows(world, ids, 20, 3, 1));
    EXPECT_EQ(ids, (std::vector<int32_t>{4, 7}));

    remove_tile_from_burrow(world, burrows, 7, 20, 3, 1);
    EXPECT_FALSE(tile_in_burrow(world, 7, 20, 3, 1));
    // Off the map nothing happens.
    add_tile_to_burrow(world, burrows, 7, -1, 3, 1);
    EXPECT_FALSE(tile_in_burrow(world, 7, -1, 3, 1));
    std::vector<int32_t> none;
    EXPECT_FALSE(get_tile_burrows(world, none, 500, 3, 0));
}

TEST_F(burrow_masks, APriorityRecordIsMadeOnFirstUse)
{
    // Asking never makes a record; only setting a priority does.
    EXPECT_EQ(get_designation_priority_event(world, 5, 6, 0), nullptr);
    set_designation_priority(world, 5, 6, 0, 4000);
    auto *event = get_designation_priority_event(world, 5, 6, 0);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->priority[5][6], 4000);
    // The same numbers swapped, which pins down the index order as x first and then y.
    EXPECT_EQ(event->priority[6][5], 0);
    set_designation_priority(world, 7, 6, 0, 2000);
    // Both tiles lie in the first block, so they must share one record.
    EXPECT_EQ(get_designation_priority_event(world, 7, 6, 0), event);
    set_designation_priority(world, -3, 6, 0, 1);  // off the map: nothing
}

TEST_F(burrow_masks, ItemsAreListedOnceAndMarkTheirBlockAndLevel)
{
    map_blockst *b = world.get_map_block(3, 3, 1);
    ASSERT_NE(b, nullptr);
    // Cleared here and on the next line, so the marks checked below can only come from adding
    // items.
    b->flags = 0;
    world.level_flags.assign(world.level_flags.size(), 0);
    add_item_to_block(world, 9, 3, 3, 1);
    add_item_to_block(world, 9, 3, 3, 1);
    add_item_to_block(world, 2, 3, 3, 1);
    // Added as 9, 9, 2 and kept in rising order with no repeats.
    EXPECT_EQ(b->items, (std::vector<int32_t>{2, 9}));
    EXPECT_TRUE(b->flags & BLOCK_TEMPERATURES_PENDING);
    EXPECT_EQ(world.level_flags[1], 5);
    EXPECT_EQ(world.level_flags[0], 0);

    mark_all_blocks_changed(world);
    for (const map_blockst *block : world.map_blocks) EXPECT_TRUE(block->flags & BLOCK_TEMPERATURES_PENDING);
    // Level 1 held 5 before this call, so the expected 1 means that the flags are overwritten and
    // not merged with the old ones.
    for (int32_t f : world.level_flags) EXPECT_EQ(f, 1);
}
