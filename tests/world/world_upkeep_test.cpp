// World upkeep: the connectivity test between two tiles, the count-down
// of timed effects and the sweeping tally of revealed underground ground.
#include <gtest/gtest.h>

#include "support/local_map.h"
#include "world/map_block.h"
#include "world/walk_groups.h"
#include "world/world_records.h"
#include "world/world_upkeep.h"

namespace {

// Checks three pieces of world upkeep on small maps of uniform floor. Connectivity compares walk
// groups set by hand, and effects are ticked once to see which expire. The underground tally keeps
// its progress and last answer between calls, outside the map, so its fixture resets it before and
// after each test.
class world_upkeep : public local_map_test {
protected:
    world_upkeep() { make_map(2, 2, 1, TILETYPE_LAYER_FLOOR_1); }
    ~world_upkeep() override
    {
        // The effects were allocated by effect() and the world outlives the fixture, so those left
        // over are freed here.
        for (effect_recordst *e : world.effects) delete e;
        world.effects.clear();
    }
    static effect_recordst *effect(int16_t kind, int32_t timer)
    {
        auto *e = new effect_recordst();
        e->kind = kind;
        e->timer = timer;
        world.effects.push_back(e);
        return e;
    }
};

}  // namespace

TEST_F(world_upkeep, WithoutASecondTileNothingIsUnconnected)
{
    EXPECT_FALSE(tiles_unconnected(world, 1, 1, 0, -30000, -30000, -30000));
    EXPECT_FALSE(tiles_unconnected(world, -5, -5, 0, -30000, 4, 0));
    get_walk_group(world, 1, 1, 0);  // settles the groups before they are set by hand
    set_walk_group(world, 1, 1, 0, 3);
    set_walk_group(world, 20, 20, 0, 4);
    set_walk_group(world, 2, 2, 0, 3);
    EXPECT_TRUE(tiles_unconnected(world, 1, 1, 0, 20, 20, 0));
    EXPECT_FALSE(tiles_unconnected(world, 1, 1, 0, 2, 2, 0));
}

TEST_F(world_upkeep, OnlyTimedEffectsRunOut)
{
    effect(2, 1);
    effect_recordst *lasting = effect(2, 3);
    effect_recordst *other = effect(5, 1);
    tick_timed_effects(world);
    // The kind 2 effect with timer 1 reached zero and was removed, so its pointer was not kept.
    // The kind 5 effect is not counted down, and the order of the rest is kept.
    ASSERT_EQ(world.effects.size(), 2u);
    EXPECT_EQ(lasting->timer, 2);
    EXPECT_EQ(other->timer, 1);
    EXPECT_EQ(world.effects[1], other);
}

namespace {

// 4 x 8 blocks of one level: 32 blocks, two steps of the sweep.
class underground_tally : public local_map_test {
protected:
    underground_tally()
    {
        make_map(4, 8, 1, TILETYPE_LAYER_FLOOR_1);
        reset_underground_tally();
    }
    ~underground_tally() override { reset_underground_tally(); }
    static void mark_all(uint32_t bits)
    {
        for (map_blockst *b : world.map_blocks)
            for (auto &column : b->designation)
                for (uint32_t &d : column) d |= bits;
    }
};

}  // namespace

TEST_F(underground_tally, RevealedGroundIsCountedWholeFirstThenBySweeps)
{
    // Bit 15 makes a tile count: 32 x 256 = 8192 tiles, and 8192 / 2304 rounds down to 3.
    mark_all(1u << 15);
    // 32 blocks of 256 tiles are 3 areas of 2304, and a part.
    EXPECT_EQ(revealed_underground_areas(world), 3);
    // Bit 9 takes every tile out of the count, but the stored answer stays until a sweep is
    // complete.
    mark_all(1u << 9);
    EXPECT_EQ(revealed_underground_areas(world), 3);
    advance_underground_tally(world);
    EXPECT_EQ(revealed_underground_areas(world), 3) << "a sweep half done keeps the last answer";
    advance_underground_tally(world);
    EXPECT_EQ(revealed_underground_areas(world), 0);
}

TEST_F(underground_tally, ANewMapIsCountedAfresh)
{
    mark_all(1u << 15);
    EXPECT_EQ(revealed_underground_areas(world), 3);
    // No reset and no sweep step comes between, so the tally itself must notice the new map, whose
    // tiles lack bit 15.
    make_map(3, 3, 2, TILETYPE_LAYER_FLOOR_1);
    EXPECT_EQ(revealed_underground_areas(world), 0);
}
