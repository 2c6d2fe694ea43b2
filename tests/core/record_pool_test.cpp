/*
 * Checks that a record pool hands out slots in order, reuses released ones before growing, and
 * doubles its size when it does grow. After taking a slot the caller stamps its number into the
 * record; a slot counts as released once its record has left the live list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/record_pool.h"

namespace {

struct pooled {
    int32_t id = -1;
    int32_t contents = 0;
    int64_t pool_slot = 0;
};

uint64_t take(record_poolst<pooled> &pool, bool *reused_out = nullptr)
{
    uint64_t slot;
    bool reused;
    pooled *p = pool_take_slot(pool, slot, reused);
    p->pool_slot = (int64_t)slot;
    if (reused_out) *reused_out = reused;
    return slot;
}

TEST(RecordPool, GrowsFromItsSmallestBlockThenDoubles)
{
    record_poolst<pooled> pool(250);
    EXPECT_EQ(take(pool), 0u);
    EXPECT_EQ(pool.total_records, 250);
    for (int i = 1; i < 250; ++i) take(pool);
    // Slots 0 to 249 are taken, so this one needs a new block: 250 + 250 = 500, and later 500 +
    // 500 = 1000.
    EXPECT_EQ(take(pool), 250u);
    EXPECT_EQ(pool.total_records, 500);
    for (int i = 251; i < 500; ++i) take(pool);
    EXPECT_EQ(take(pool), 500u);
    EXPECT_EQ(pool.total_records, 1000);
    EXPECT_EQ(pool.blocks.size(), 3u);
}

TEST(RecordPool, ReleasedSlotsReturnThroughTheLiveListBeforeGrowing)
{
    record_poolst<pooled> pool(4);
    std::vector<pooled *> live;
    pool.live_list = &live;
    for (int i = 0; i < 4; ++i) {
        uint64_t slot;
        bool reused;
        pooled *p = pool_take_slot(pool, slot, reused);
        p->pool_slot = (int64_t)slot;
        p->contents = 100 + i;
        live.push_back(p);
    }
    // Slots 1 and 3 are released: out of the live list, not in the free map.
    live.erase(live.begin() + 3);
    // Index 3 went first because erasing index 1 first would have shifted slot 3 down to index 2.
    live.erase(live.begin() + 1);
    bool reused = false;
    uint64_t slot;
    pooled *again = pool_take_slot(pool, slot, reused);
    EXPECT_EQ(slot, 1u);
    EXPECT_TRUE(reused) << "the old contents must be destroyed before reuse";
    EXPECT_EQ(again->contents, 101);
    EXPECT_EQ(pool.total_records, 4) << "no growth while released slots exist";
    EXPECT_EQ(pool.free_slots.size(), 1u);

    // A rebuild never duplicates a slot the map already holds.
    pool_rebuild_free_slots(pool, live);
    // Slot 1 was taken again but not put back on the live list, so the rebuild counts it as free
    // beside slot 3.
    EXPECT_EQ(pool.free_slots.size(), 2u);
    pool_rebuild_free_slots(pool, live);
    EXPECT_EQ(pool.free_slots.size(), 2u);
}

}  // namespace
