// The pooled stores: lowest free slot first, the load-time reservation and
// slots that no live record holds.
#include <gtest/gtest.h>

#include "core/random.h"
#include "core/record_pool.h"
#include "history/nemesis.h"
#include "history/site_population.h"
#include "keepstead/game.h"
#include "persist/load/empty_records.h"
#include "world/map_event_lists.h"
#include "world/pooled_stores.h"
#include "world/world.h"

namespace {

// The nemesis pool and the world's list are globals shared between tests. Clearing both before and
// after each test makes slot numbers start from 0 and leaves nothing behind for other tests. The
// list is emptied first, while the pool it points into still stands.
struct nemesis_pool_test : testing::Test {
    nemesis_pool_test() { reset(); }
    ~nemesis_pool_test() override { reset(); }
    static void reset()
    {
        world.nemesis.all.clear();
        nemesis_pool_clear();
    }
};

} // namespace

TEST_F(nemesis_pool_test, TakesTheLowestFreeSlotFromBlocksOfFiveHundred)
{
    EXPECT_EQ(nemesis_pool_take_slot(), 0u);
    // The first request on an empty pool adds a whole block, so 500 records exist although one
    // slot is taken.
    EXPECT_EQ(nemesis_pool().total_records, 500);
    EXPECT_EQ(nemesis_pool().blocks.size(), 1u);
    EXPECT_EQ(nemesis_pool_take_slot(), 1u);
    // Slots 0 to 9 are now in use. Releasing 7 and then 3 shows that the lowest number wins, not
    // the order of release: 3 comes back first and 7 goes to the next new record.
    for (int i = 2; i < 10; ++i) nemesis_pool_take_slot();
    nemesis_pool_release_slot(7);
    nemesis_pool_release_slot(3);
    EXPECT_EQ(nemesis_pool_take_slot(), 3u);
    nemesis_recordst *record = nemesis_pool_new_record();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->pool_slot, 7);
    EXPECT_EQ(record->id, -1);
}

TEST_F(nemesis_pool_test, ASlotNoLiveRecordHoldsIsFreedAndClearedBeforeReuse)
{
    std::vector<nemesis_recordst *> taken;
    // Takes the whole first block, so the next request finds no free slot.
    for (int i = 0; i < 500; ++i) taken.push_back(nemesis_pool_new_record());
    // Being in the world's list is what marks a record as live. Slot 5 is left out, so it counts
    // as taken but has no holder.
    for (nemesis_recordst *record : taken)
        if (record->pool_slot != 5) world.nemesis.all.push_back(record);
    // A value other than the default, so that a reused record that was not rebuilt would show it.
    taken[5]->unit_id = 42;
    nemesis_recordst *again = nemesis_pool_new_record();
    EXPECT_EQ(again, taken[5]);
    EXPECT_EQ(again->pool_slot, 5);
    EXPECT_EQ(again->unit_id, -1) << "the old record is destroyed first";
    EXPECT_EQ(nemesis_pool().total_records, 500) << "no growth while a slot could be recovered";
}

TEST(RecordPool, ReservingForALoadGrowsOnceToTheTarget)
{
    record_poolst<int32_t> pool(500);
    // The first block is made as large as the target: 600 records in one block, not a block of 500
    // and a second one. The same call again finds room enough and changes nothing.
    pool_reserve_for_load(pool, 100 + 500);
    EXPECT_EQ(pool.total_records, 600);
    EXPECT_EQ(pool.blocks.size(), 1u);
    pool_reserve_for_load(pool, 100 + 500);
    EXPECT_EQ(pool.total_records, 600);
    EXPECT_EQ(pool.blocks.size(), 1u);
    // A pool already holding more grows to at least twice its size.
    pool_reserve_for_load(pool, 700);
    // The target of 700 is above the 600 held, but doubling gives 1200, and the larger number is
    // used.
    EXPECT_EQ(pool.total_records, 1200);
}

// The empty records the space allocation reader and the map generator make.
TEST(empty_records, ConstructorsAppendFreshRecordsWithTheirDefaults)
{
    game.reset_game_state(0);
    // A fixed seed makes the 400 draws repeatable; the matching pop below takes this generator off
    // again.
    push_random_seed(77);
    for (int i = 0; i < 400; ++i) {
        const wave_sourcest *source = new_wave_source(world);
        EXPECT_LE(source->countdown, 49);
        const wavest *wave = new_wave(world);
        EXPECT_GE(wave->step_countdown, 40);
        EXPECT_LE(wave->step_countdown, 47);
        EXPECT_EQ(wave->life, 120);
    }
    pop_random_generator();
    ASSERT_EQ(world.wave_sources.size(), 400u);
    EXPECT_NE(world.wave_sources[0], world.wave_sources[1]) << "two calls, two records, in the order made";

    const tomb_triggerst *box = new_zone_box_record(world);
    // The returned pointer must be the last entry of the world's list, which shows that the record
    // was appended and not just created.
    EXPECT_EQ(world.zone_box_records.back(), box);
    EXPECT_EQ(box->pos, (map_posst{-1, -1, -1}));
    const local_populationst *group = new_local_population(world);
    EXPECT_EQ(group->count, POPULATION_UNLIMITED);
    EXPECT_EQ(group->key.square_x, -1);
    // After this reset the pointers gathered above must not be used, as the world's lists have
    // been emptied.
    game.reset_game_state(0);
    EXPECT_TRUE(world.wave_sources.empty());
}
