// The four record pools as the program starts, and the map-block pool's slots.
#include <gtest/gtest.h>

#include "core/army_controller.h"
#include "core/report.h"
#include "history/army.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

template <class T>
void expect_untouched(record_poolst<T> &pool, const char *what)
{
    EXPECT_TRUE(pool.blocks.empty()) << what;
    EXPECT_TRUE(pool.free_slots.empty()) << what;
    EXPECT_EQ(pool.total_records, 0) << what;
    EXPECT_TRUE(pool.lock.try_lock()) << what;
    pool.lock.unlock();
}

TEST(start_up_pools, every_pool_starts_without_slots_and_unlocked)
{
    expect_untouched(report_pool(), "reports");
    expect_untouched(army_pool(), "armies");
    expect_untouched(army_controller_pool(), "army controllers");
    expect_untouched(map_block_pool(), "map blocks");
    EXPECT_EQ(army_pool().live_list, &world.armies);
    EXPECT_EQ(map_block_pool().live_list, nullptr);
}

TEST(start_up_pools, map_blocks_take_the_lowest_slot_with_a_fresh_header)
{
    map_blockst *first = map_block_pool_take_slot();
    EXPECT_EQ(map_block_pool().total_records, MAP_BLOCK_POOL_SMALLEST_BLOCK);
    EXPECT_EQ(first->pool_slot, 0);
    first->flags = 0x300;
    first->local_feature = 4;
    map_blockst *second = map_block_pool_take_slot();
    EXPECT_EQ(second->pool_slot, 1);

    // A slot given back is handed out again, reset.
    map_block_pool().free_slots.emplace(0, 1);
    map_blockst *again = map_block_pool_take_slot();
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->flags, 0u);
    EXPECT_EQ(again->local_feature, -1);
}

} // namespace
