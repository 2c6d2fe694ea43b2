// The four record pools as the program starts, which is also how every test
// of this program leaves them (support/record_pools.h): run as one process,
// this fails after any test that keeps slots.
#include <gtest/gtest.h>

#include "history/army.h"
#include "history/army_controller.h"
#include "keepstead/report.h"
#include "world/pooled_stores.h"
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

} // namespace
