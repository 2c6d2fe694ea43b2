// Placing the chosen building on the map: refusals, the first corner of the
// kinds placed by corners, multi-level constructions, tracks and the select
// key at the keyboard cursor.
#include <gtest/gtest.h>

#include "defs/d_init.h"
#include "input/interface_key_ids.h"
#include "keepstead/building_placement_input.h"
#include "keepstead/callbacks.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "objects/building_kinds.h"
#include "objects/building_placement.h"
#include "world/support/local_map.h"

namespace {

// Each test picks a kind with placing() and then sends map clicks through place_building_at(),
// which takes only a column and a row; the level comes from scrollz. What happened is read from
// the main mode, the stored first corner and the list of problems in the shared buildreq. A
// refused click leaves the mode at placement, while an accepted one moves on to the material
// choice or finishes the building. The view level and cursor are globals, so the fixture saves
// them and puts them back.
struct PlacingOnTheMap : local_map_test {
    int32_t saved_z = scrollz;
    map_cursorst saved_cursor = cursor;

    PlacingOnTheMap()
    {
        // The 14 levels, 0 to 13, leave room for the wall test, which works on levels up to 12.
        make_map(3, 3, 14, TILETYPE_LAYER_FLOOR_1);
        game.main_interface.reset(0);
        // These settings must be off, since the tests expect placement to end and the material
        // choice to open.
        buildreq.keep_building = 0;
        buildreq.use_closest_material = buildreq.use_last_material = 0;
        scrollz = 1;
    }
    ~PlacingOnTheMap() override
    {
        scrollz = saved_z;
        cursor = saved_cursor;
        d_init.play_flags.clear_flag(D_INIT_PLAY_KEYBOARD_CURSOR);
        buildreq.start_building_kind(-1, -1, -1);
        game.main_interface.reset(0);
    }
    static void placing(int32_t type, int16_t subtype = -1)
    {
        buildreq.start_building_kind(type, subtype, -1);
        game.main_interface.main_mode = MAIN_MODE_BUILDING_PLACEMENT;
    }
    static int32_t mode() { return game.main_interface.main_mode; }
};

// The first farm plot click only stores the corner, with its level taken from scrollz. The refused
// second click keeps that corner, so a third can still complete the plot, and it clears the old
// problem. A chair never stores a corner: -30000 means that none is set.
TEST_F(PlacingOnTheMap, AFarmPlotTakesTwoCornersAChairOneClick)
{
    placing(BUILDING_TYPE_FARMPLOT);
    place_building_at(20, 20);
    EXPECT_EQ(mode(), MAIN_MODE_BUILDING_PLACEMENT);
    EXPECT_EQ(buildreq.first_corner[0], 20);
    EXPECT_EQ(buildreq.first_corner[2], 1);
    // The footprint from the corner reaches into the edge margin.
    place_building_at(3, 22);
    EXPECT_EQ(mode(), MAIN_MODE_BUILDING_PLACEMENT);
    ASSERT_EQ(buildreq.problems.size(), 1u);
    EXPECT_EQ(buildreq.problems[0], "Too close to edge");
    // A farm plot needs no items: confirming it finishes it at once.
    int32_t finished = 0;
    const auto saved = keepstead_hooks.finish_building_placement;
    keepstead_hooks.finish_building_placement = [&](buildreqst &) { ++finished; };
    place_building_at(24, 22);
    // The hook is put back before the checks, because the lambda refers to a local counter that
    // dies with this test.
    keepstead_hooks.finish_building_placement = saved;
    EXPECT_TRUE(buildreq.problems.empty());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(mode(), MAIN_MODE_NONE);

    placing(BUILDING_TYPE_CHAIR);
    place_building_at(20, 20);
    EXPECT_EQ(mode(), MAIN_MODE_MATERIAL_CHOICE);
    EXPECT_EQ(buildreq.first_corner[0], -30000);
}

// A refused track still records the path it tried: entry 3 holds the column of the second end, 25,
// and entry 5 its level, 1.
TEST_F(PlacingOnTheMap, ATrackWithoutAPathIsRefusedOnce)
{
    placing(BUILDING_TYPE_CONSTRUCTION, 21);
    place_building_at(20, 20);
    EXPECT_EQ(buildreq.first_corner[0], 20);
    place_building_at(25, 20);
    ASSERT_EQ(buildreq.problems.size(), 1u);
    EXPECT_EQ(buildreq.problems[0], "Cannot find path");
    EXPECT_EQ(mode(), MAIN_MODE_BUILDING_PLACEMENT);
    EXPECT_EQ(game.main_interface.track_path_ends[3], 25);
    EXPECT_EQ(game.main_interface.track_path_ends[5], 1);
}

TEST_F(PlacingOnTheMap, AWallIsCheckedOnEveryLevelFromItsCornerAndEachTextListedOnce)
{
    struct casest {
        int32_t wet_levels[2];
        size_t problems;
    };
    // Water on two of the levels names it once; on the middle level alone
    // it still refuses.
    const casest cases[] = {{{10, 12}, 1}, {{11, -1}, 1}, {{-1, -1}, 0}};
    for (const casest &c : cases) {
        // All cases share one map, so the water of the case before is dried up first.
        for (int16_t z = 9; z <= 12; ++z)
            set_liquid_at(20, 20, z, 0, 0);
        for (int32_t z : c.wet_levels)
            if (z >= 0) set_liquid_at(20, 20, int16_t(z), 4, 0);
        placing(BUILDING_TYPE_CONSTRUCTION, 1);
        scrollz = 10;
        place_building_at(18, 20);
        ASSERT_EQ(buildreq.first_corner[2], 10);
        // The wall now spans columns 18 to 20 on levels 10, 11 and 12. Water on 10 and 12 gives
        // the same text twice but one entry, and water on 11 alone shows that the levels between
        // the two ends are checked as well.
        scrollz = 12;
        place_building_at(20, 20);
        EXPECT_EQ(buildreq.problems.size(), c.problems) << c.wet_levels[0] << (buildreq.problems.empty() ? "" : buildreq.problems.back());
        if (c.problems) {
            EXPECT_EQ(buildreq.problems[0], "Water at this location");
            EXPECT_EQ(mode(), MAIN_MODE_BUILDING_PLACEMENT);
        } else {
            EXPECT_EQ(mode(), MAIN_MODE_MATERIAL_CHOICE);
        }
    }
}

TEST_F(PlacingOnTheMap, AStairwayEndsOnAnotherLevelAndTheSelectKeyPlacesAtTheCursor)
{
    placing(BUILDING_TYPE_CONSTRUCTION, 5);
    scrollz = 4;
    place_building_at(20, 20);
    ASSERT_EQ(buildreq.first_corner[0], 20);
    // This marker shows that the click on the starting level is dropped before the problem list is
    // rebuilt: the text is still there afterwards.
    buildreq.problems.push_back("kept");
    place_building_at(22, 22);
    EXPECT_EQ(buildreq.first_corner[0], 20);
    EXPECT_EQ(buildreq.problems.size(), 1u);
    EXPECT_EQ(mode(), MAIN_MODE_BUILDING_PLACEMENT);

    d_init.play_flags.set_flag(D_INIT_PLAY_KEYBOARD_CURSOR);
    // The cursor's own level, 7, differs from the corner's 4, yet the key does not place the
    // stairway. The level in view counts, and it is still 4; once scrollz becomes 6, the same key
    // completes it.
    cursor = map_cursorst{21, 20, 7};
    ui_key_set keys{interface_key::SELECT, interface_key::D_BUILDING};
    EXPECT_TRUE(building_placement_map_input(keys));
    EXPECT_TRUE(keys.empty());  // consumed though the stairway guard stopped it
    EXPECT_EQ(mode(), MAIN_MODE_BUILDING_PLACEMENT);
    scrollz = 6;
    keys = {interface_key::SELECT};
    EXPECT_TRUE(building_placement_map_input(keys));
    EXPECT_EQ(mode(), MAIN_MODE_MATERIAL_CHOICE);
}

} // namespace
