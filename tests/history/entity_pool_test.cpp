// The entity store: slots handed out lowest first, growth by at least 500,
// lazy reclaim of entities that left the world's list, the load reservation,
// and the ids and filing of a new entity.
#include <gtest/gtest.h>

#include <vector>

#include "core/dated_reference.h"
#include "history/entity.h"
#include "history/entity_pool.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

// The entity list, the store and the id counters are global, so each test starts with the first
// two empty and ends with the counters put back.
struct entity_pool_test : testing::Test {
    int32_t saved_civ = next_civ_global_id, saved_chunk = next_unitchunk_global_id;

    entity_pool_test() { forget(); }
    ~entity_pool_test() override
    {
        forget();
        next_civ_global_id = saved_civ;
        next_unitchunk_global_id = saved_chunk;
    }
    static void forget()
    {
        // The list goes first, while the entities it points at still have their storage.
        world.entities.clear();
        entity_pool_clear();
    }
};

}  // namespace

TEST_F(entity_pool_test, AnEmptyStoreGrowsByOneBlockAndHandsOutTheLowestSlots)
{
    historical_entityst *first = allocate_entity();
    // Allocation does not list the entity. The caller does, and being listed is what later keeps a
    // slot from being reclaimed.
    world.entities.push_back(first);
    historical_entityst *second = allocate_entity();
    world.entities.push_back(second);
    EXPECT_EQ(first->pool_slot, 0);
    EXPECT_EQ(second->pool_slot, 1);
    EXPECT_EQ(entity_pool().total_records, ENTITY_POOL_SMALLEST_BLOCK);
    EXPECT_EQ(entity_pool().blocks.size(), 1u);
    EXPECT_EQ(first->id, -1) << "the caller gives the id";
}

TEST_F(entity_pool_test, ASlotLeftByAnEntityIsReclaimedOnlyWhenTheStoreRunsOutAndIsDestroyedFirst)
{
    // Filling one whole block leaves no free slot, so the next allocation has to look for entities
    // that are no longer in the world's list.
    std::vector<historical_entityst *> taken;
    for (int i = 0; i < ENTITY_POOL_SMALLEST_BLOCK; ++i) {
        historical_entityst *entity = allocate_entity();
        entity->id = i;
        world.entities.push_back(entity);
        taken.push_back(entity);
    }
    historical_entityst *gone = taken[7];
    // Something to destroy: the list and the flags would show through if the new entity were built
    // over the old one's remains.
    gone->knowledge.push_back(new dated_referencest());
    gone->flags = 0x400;
    world.entities.erase(world.entities.begin() + 7);

    historical_entityst *again = allocate_entity();
    EXPECT_EQ(again, gone) << "the lowest reclaimed slot";
    EXPECT_EQ(again->pool_slot, 7);
    EXPECT_TRUE(again->knowledge.empty()) << "the old entity is destroyed before the new one is built";
    EXPECT_EQ(again->flags, 0u);
    EXPECT_EQ(entity_pool().total_records, ENTITY_POOL_SMALLEST_BLOCK) << "no growth while a slot comes free";
    world.entities.insert(world.entities.begin() + 7, again);

    // With every slot listed the store doubles.
    historical_entityst *grown = allocate_entity();
    // The first slot of the new block follows the old block's last one, so its number equals the
    // old total.
    EXPECT_EQ(grown->pool_slot, ENTITY_POOL_SMALLEST_BLOCK);
    EXPECT_EQ(entity_pool().total_records, 2 * ENTITY_POOL_SMALLEST_BLOCK);
    // This entity was not added to the world's list, so the test gives its slot back by hand.
    entity_pool_release(grown);
}

TEST_F(entity_pool_test, ALoadReservesOnceForItsEntitiesAndFiveHundredMore)
{
    entity_pool_reserve_for_load(100);
    // 100 entities and 500 more make 600; the second call finds that room already there and adds
    // no block.
    EXPECT_EQ(entity_pool().total_records, 600);
    entity_pool_reserve_for_load(100);
    EXPECT_EQ(entity_pool().total_records, 600);
    EXPECT_EQ(entity_pool().blocks.size(), 1u);
}

TEST_F(entity_pool_test, ANewEntityTakesItsIdsFromTheCountersAndIsFiledById)
{
    historical_entityst *low = allocate_entity();
    low->id = 2;
    historical_entityst *high = allocate_entity();
    high->id = 9;
    world.entities = {low, high};
    next_civ_global_id = 5;
    next_unitchunk_global_id = 40;

    historical_entityst *made = create_entity();
    EXPECT_EQ(made->id, 5);
    EXPECT_EQ(made->unit_chunk_id, 40);
    EXPECT_EQ(made->unit_chunk_counter, 0);
    EXPECT_EQ(next_civ_global_id, 6);
    EXPECT_EQ(next_unitchunk_global_id, 41);
    // Id 5 is filed between 2 and 9, not at the end, as the list is kept in id order.
    EXPECT_EQ(world.entities, (std::vector<historical_entityst *>{low, made, high}));

    // A counter behind the list must not leave the entity unlisted, where a
    // reclaim would destroy it in use.
    next_civ_global_id = 9;
    // The counter says 9, which is taken, so the new entity gets the last listed id plus one, 10,
    // and the counter moves on to 11.
    historical_entityst *late = create_entity();
    EXPECT_EQ(late->id, 10);
    EXPECT_EQ(next_civ_global_id, 11);
    EXPECT_EQ(world.entities.back(), late);
}
