// The arena's fluid tools on a small map.
#include <gtest/gtest.h>

#include "defs/d_init.h"
#include "defs/material/material_registry.h"
#include "input/interface_key_ids.h"
#include "keepstead/arena_tools.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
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

// The keyboard's rectangle: the first SELECT stores its own corner on the
// level shown, the second paints every level between; a first corner the
// mouse left is not used by the keyboard.
TEST_F(ArenaFluids, TheKeyboardCursorKeepsItsOwnCorner)
{
    game_interfacest &gi = game.main_interface;
    gi.clear_selection_anchor();
    gi.main_mode = 12;
    gi.paint_rectangle_mode = 1;
    d_init.play_flags.set_flag(D_INIT_PLAY_KEYBOARD_CURSOR);
    point = map_cursorst{20, 20, 4};
    cursor = map_cursorst{10, 10, 0};
    scrollz = 5;
    ui_key_set keys{interface_key::SELECT, interface_key::LEAVESCREEN};
    EXPECT_FALSE(arena_fluid_tool(keys));
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(keyboard_selection_start.z, 5);
    EXPECT_EQ(map_get_liquid_depth(world, 10, 10, 5), 0);

    cursor = map_cursorst{11, 10, 0};
    scrollz = 3;
    keys = {interface_key::SELECT};
    EXPECT_TRUE(arena_fluid_tool(keys));
    for (int16_t z = 2; z <= 6; ++z)
        EXPECT_EQ(map_get_liquid_depth(world, 11, 10, z), z >= 3 && z <= 5 ? 7 : 0) << z;
    EXPECT_EQ(map_get_liquid_depth(world, 20, 20, 4), 0);
    // Painting clears both first corners.
    EXPECT_EQ(point.x, -30000);
    EXPECT_EQ(keyboard_selection_start.x, -30000);

    d_init.play_flags.clear_flag(D_INIT_PLAY_KEYBOARD_CURSOR);
    cursor = map_cursorst{};
    scrollz = 0;
    gi.paint_rectangle_mode = 0;
    gi.main_mode = MAIN_MODE_NONE;
}

} // namespace
