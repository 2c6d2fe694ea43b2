// World upkeep: the connectivity test between two tiles and the count-down
// of timed effects.
#include <gtest/gtest.h>

#include "support/local_map.h"
#include "world/walk_groups.h"
#include "world/world_records.h"
#include "world/world_upkeep.h"

namespace {

class world_upkeep : public local_map_test {
protected:
    world_upkeep() { make_map(2, 2, 1, TILETYPE_LAYER_FLOOR_1); }
    ~world_upkeep() override
    {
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
    ASSERT_EQ(world.effects.size(), 2u);
    EXPECT_EQ(lasting->timer, 2);
    EXPECT_EQ(other->timer, 1);
    EXPECT_EQ(world.effects[1], other);
}
