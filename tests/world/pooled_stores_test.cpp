// Pooled stores: growth, the lowest free slot first, release and reuse,
// reservation and the clear, on a store of plain records and on the
// map-block store.

#include <gtest/gtest.h>

#include "support/local_map.h"
#include "world/pooled_stores.h"

namespace {

// The smallest record the store can be tried with: the slot it was given, and a value that tells
// which record it is.
struct pooled {
  int32_t contents = 0;
  int64_t pool_slot = 0;
};

// Takes a slot and fills in the record, since the slot number is handed back separately and the
// caller has to store it. The contents are the slot plus 100, so slot 3 holds 103 and can be
// recognised later.
uint64_t take(record_poolst<pooled> &pool, bool *reused = nullptr)
{
  uint64_t slot;
  bool was_used;
  pooled *p = pool_take_slot(pool, slot, was_used);
  p->pool_slot = (int64_t)slot;
  p->contents = (int32_t)slot + 100;
  if (reused) *reused = was_used;
  return slot;
}

}  // namespace

TEST(PooledStores, GrowFromOneThousandThenDouble)
{
  record_poolst<pooled> pool(1000);
  EXPECT_EQ(take(pool), 0u);
  EXPECT_EQ(pool.blocks.size(), 1u);
  for (int i = 1; i < 1000; ++i) take(pool);
  // The 1001st record needs a second block. Each new block is as large as the store so far: 1000,
  // then 1000 for a total of 2000, then 2000 more.
  EXPECT_EQ(take(pool), 1000u);
  EXPECT_EQ(pool.blocks.back().count, 1000);
  for (int i = 1001; i < 2000; ++i) take(pool);
  EXPECT_EQ(take(pool), 2000u);
  EXPECT_EQ(pool.blocks.back().count, 2000);
}

TEST(PooledStores, ReleasedSlotsComeBackLowestFirstWithTheirOldRecords)
{
  record_poolst<pooled> pool(8);
  for (int i = 0; i < 8; ++i) take(pool);
  pool_release_slot(pool, 5);
  pool_release_slot(pool, 2);
  // Releasing a slot twice must not list it twice, or two later takes would share one record.
  pool_release_slot(pool, 2);
  EXPECT_EQ(pool.free_slots.size(), 2u);
  EXPECT_EQ(pool.free_slots.at(2), 1);
  bool reused = false;
  EXPECT_EQ(take(pool, &reused), 2u);
  EXPECT_TRUE(reused) << "the old record must be destroyed before the slot is used";
  EXPECT_EQ(take(pool, &reused), 5u);
  EXPECT_TRUE(reused);
  // Refilling the two gaps used no new block; the total counts room, not records in use.
  EXPECT_EQ(pool.total_records, 8);
}

TEST(PooledStores, ReserveGrowsToAtLeastTwiceTheStore)
{
  record_poolst<pooled> pool(1000);
  take(pool);
  pool_reserve(pool, 900);
  EXPECT_EQ(pool.total_records, 1000);
  // The new size is the larger of the request and twice the store: 1500 against 2000 gives 2000,
  // and below 5000 against 4000 gives 5000. The earlier 900 already fitted.
  pool_reserve(pool, 1500);
  EXPECT_EQ(pool.total_records, 2000);
  pool_reserve(pool, 5000);
  EXPECT_EQ(pool.total_records, 5000);
}

TEST(PooledStores, ClearDestroysLiveAndReleasedRecordsOnly)
{
  record_poolst<pooled> pool(10);
  for (int i = 0; i < 4; ++i) take(pool);
  // A released slot keeps its old record until it is reused, so the clear must destroy 101 as
  // well. Slots 4 to 9 never held a record and must be passed over.
  pool_release_slot(pool, 1);
  std::vector<int32_t> destroyed;
  pool_clear<pooled>(pool, [&](pooled &p) { destroyed.push_back(p.contents); });
  EXPECT_EQ(destroyed, (std::vector<int32_t>{100, 101, 102, 103}));
  EXPECT_TRUE(pool.blocks.empty());
  EXPECT_TRUE(pool.free_slots.empty());
  EXPECT_EQ(pool.total_records, 0);
}

TEST(PooledStores, RecordsMadeOutsideTheStoreAreKnownAsSuch)
{
  record_poolst<pooled> pool(4);
  take(pool);
  take(pool);
  pooled *second = pool_slot_address(pool, 1);
  uint64_t slot = 99;
  EXPECT_TRUE(pool_owns_record(pool, second, slot));
  EXPECT_EQ(slot, 1u);
  pooled outside;
  // The outside record's pool_slot is 0, which is a real slot here, so the number alone cannot
  // prove ownership.
  EXPECT_FALSE(pool_owns_record(pool, &outside, slot));
  EXPECT_EQ(pool_slot_address(pool, 4), nullptr);
}

using MapBlockStore = fresh_record_pools;

TEST_F(MapBlockStore, TakenBlocksHaveAFreshHeaderAndReusedOnesLoseTheirEvents)
{
  map_blockst *b = map_block_new();
  EXPECT_EQ(map_block_pool().total_records, MAP_BLOCK_POOL_SMALLEST_BLOCK);
  EXPECT_EQ(b->pool_slot, 0);
  EXPECT_EQ(map_block_new()->pool_slot, 1);
  // These values stand in for a used block, so that each check after the reuse can only pass if
  // that field was reset.
  b->flags = 0xFF;
  b->local_feature = 3;
  b->block_events.push_back(new block_square_event_grassst());
  b->items.push_back(17);
  uint64_t slot = (uint64_t)b->pool_slot;
  map_block_pool_release_slot(slot);
  map_blockst *again = map_block_new();
  ASSERT_EQ(again, b) << "the lowest free slot is the one just released";
  EXPECT_EQ(again->flags, 0u);
  EXPECT_EQ(again->local_feature, -1);
  EXPECT_EQ(again->global_feature, -1);
  EXPECT_TRUE(again->block_events.empty());
  EXPECT_TRUE(again->items.empty());
  EXPECT_EQ((uint64_t)again->pool_slot, slot);
  map_block_pool_release_slot(slot);
}
