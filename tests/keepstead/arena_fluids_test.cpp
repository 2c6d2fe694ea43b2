// The arena's fluid tools on a small map.
#include <gtest/gtest.h>

#include "defs/d_init.h"
#include "defs/material/material_registry.h"
#include "input/interface_key_ids.h"
#include "keepstead/arena_tools.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "defs/plant_raw.h"
#include "world/plant.h"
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

// The tree tool: a body shortened near the map's top, and the tile the
// mouse clicks at the level shown; a kind the world does not list plants
// nothing.
struct ArenaTrees : local_map_test {
    plant_rawst *oak = nullptr;
    ArenaTrees()
    {
        make_map(2, 2, 8, TILETYPE_OPEN_SPACE);
        oak = new plant_rawst();
        oak->flags.resize(88);
        world.raws.plants.plants.push_back(oak);
    }
    ~ArenaTrees() override
    {
        while (!world.plants.empty()) delete world.plants.back();
        game.main_interface.arena_tree_panel = arena_tree_panelst{};
        game.main_interface.main_mode = MAIN_MODE_NONE;
    }
};

TEST_F(ArenaTrees, ABodyFitsUnderTheMapsTop)
{
    plantst *tree = plant_arena_tree(world, oak, 0, 10, 10, 4);
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(tree->tree, nullptr);
    EXPECT_EQ(tree->tree->level_count, 4);
    EXPECT_EQ(tree->tree->width, 9);
    EXPECT_EQ(tree->tree->root_level_count, 1);
    EXPECT_NE(tree->tree->cell(4, 4, 0) & TREE_CELL_TRUNK, 0);
    EXPECT_EQ(tree->material, 0);
    EXPECT_EQ(tree->age, 0);
    EXPECT_EQ(find_plant_at(world, 10, 10, 4), tree);

    tree = plant_arena_tree(world, oak, 3, 20, 20, 0);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->tree->level_count, 8);
    EXPECT_EQ(tree->age, 3 * 40320);

    plant_rawst stranger;
    EXPECT_EQ(plant_arena_tree(world, &stranger, 1, 5, 5, 1), nullptr);
    EXPECT_EQ(plant_arena_tree(world, nullptr, 1, 5, 5, 1), nullptr);
    EXPECT_EQ(plant_arena_tree(world, oak, 1, 5, 5, 8), nullptr) << "above the map";
    EXPECT_EQ(world.plants.size(), 2u);
}

TEST_F(ArenaTrees, TheCursorPlantsOnTheLevelShown)
{
    game_interfacest &gi = game.main_interface;
    gi.arena_tree_panel.plant = oak;
    gi.arena_tree_panel.age = 2;
    d_init.play_flags.set_flag(D_INIT_PLAY_KEYBOARD_CURSOR);
    cursor = map_cursorst{12, 13, 0};
    scrollz = 2;
    ui_key_set keys{interface_key::SELECT};
    EXPECT_TRUE(arena_tree_tool(keys));
    EXPECT_TRUE(keys.empty());
    const plantst *tree = find_plant_at(world, 12, 13, 2);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->age, 2 * 40320);
    // Without a target nothing is planted.
    keys = {};
    EXPECT_FALSE(arena_tree_tool(keys));
    EXPECT_EQ(world.plants.size(), 1u);
    d_init.play_flags.clear_flag(D_INIT_PLAY_KEYBOARD_CURSOR);
    cursor = map_cursorst{};
    scrollz = 0;
}

} // namespace
