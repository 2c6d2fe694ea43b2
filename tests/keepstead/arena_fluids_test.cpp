// The arena's fluid tools on a small map.
#include <gtest/gtest.h>

#include "defs/material/material_registry.h"
#include "keepstead/arena_tools.h"
#include "world/support/local_map.h"

namespace {

struct ArenaFluids : local_map_test {
    ArenaFluids() { make_map(2, 2, 8, TILETYPE_LAYER_FLOOR_1); }
};

TEST_F(ArenaFluids, ARectangleOverLevelsAndSnowOnWater)
{
    paint_arena_fluid_box(world, 12, 10, 10, 5, 11, 10, 3);
    for (int16_t z = 2; z <= 6; ++z)
        EXPECT_EQ(map_get_liquid_depth(world, 10, 10, z), z >= 3 && z <= 5 ? 7 : 0) << z;
    EXPECT_EQ(map_get_liquid_depth(world, 11, 10, 4), 7);
    EXPECT_EQ(map_get_liquid_depth(world, 10, 11, 4), 0);

    // Snow on the water adds nothing; on a dry floor it lies.
    apply_arena_fluid(world, 14, 10, 10, 4);
    auto snow = [](int16_t x, int16_t y) {
        return block_at(x, y, 4)->get_material_spatter_amount(x & 15, y & 15, MATERIAL_TYPE_WATER, -1, 3);
    };
    EXPECT_EQ(snow(10, 10), 0);
    apply_arena_fluid(world, 14, 20, 20, 4);
    EXPECT_EQ(snow(20, 20), 100);

    // Remove takes the liquid and the spatter.
    apply_arena_fluid(world, 16, 10, 10, 4);
    apply_arena_fluid(world, 16, 20, 20, 4);
    EXPECT_EQ(map_get_liquid_depth(world, 10, 10, 4), 0);
    EXPECT_EQ(snow(20, 20), 0);
}

} // namespace
