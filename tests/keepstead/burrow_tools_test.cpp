// The burrows tool's panel input: the list's buttons, deleting with the
// scroll kept full, and the painting tools' finish and delete.
#include <gtest/gtest.h>

#include "core/enabler.h"
#include "keepstead/burrow_map.h"
#include "keepstead/burrow_tools.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "ui/support/grid_reading.h"
#include "world/burrow_masks.h"
#include "world/map_block.h"
#include "world/support/local_map.h"

namespace {

// Sends single clicks to the burrows tool's panel and checks what they do to the burrow list, the
// flags, the scroll and the main mode. The positions are worked out for a 160 x 45 grid, so grid
// size, panel bounds and the click arithmetic belong together. Burrows, interface and scroll are
// globals; the destructor deletes the burrows through delete_burrow, then resets the rest.
struct BurrowToolsTest : local_map_test {
    game_interfacest &gi = game.main_interface;
    scoped_screen grid{160, 45};
    ui_key_set keys;
    int32_t saved_scroll[3] = {scrollx, scrolly, scrollz};

    BurrowToolsTest()
    {
        make_map(2, 2, 1, TILETYPE_LAYER_FLOOR_1);
        gi.reset(0);
        gi.main_mode = MAIN_MODE_BURROWS;
    }
    ~BurrowToolsTest() override
    {
        enabler.mouse_left_click = false;
        enabler.mouse_right_click = false;
        while (!plotinfo.burrows.list.empty()) delete_burrow(plotinfo.burrows.list.back());
        plotinfo.burrows.next_id = 0;
        gi.reset(0);
        scrollx = saved_scroll[0];
        scrolly = saved_scroll[1];
        scrollz = saved_scroll[2];
    }
    bool click(int32_t col, int32_t row)
    {
        // Raised on each call, so it does not matter whether the previous click was taken.
        enabler.mouse_left_click = true;
        return burrow_tools_input(keys, col, row, 0, 159, 45);
    }
};

TEST_F(BurrowToolsTest, DeletingAtTheListsEndScrollsUpAndTakesTheMasks)
{
    for (int32_t i = 0; i < 7; ++i) create_burrow(plotinfo.burrows);
    burrowst *last = plotinfo.burrows.list.back();
    // x = 20 lies in the second block, whose burrow masks are checked again after the deletion.
    add_tile_to_burrow(world, plotinfo.burrows.list, last->id, 20, 3, 0);
    ASSERT_TRUE(tile_in_burrow(world, last->id, 20, 3, 0));
    // Five fit on 45 rows; scrolled to the end the last entry is the fifth.
    gi.burrow_list_scroll = 2;
    // Entries are six rows high from row 10, so the fifth starts at row 34. With a scroll of 2 it
    // shows index 2 + 4 = 6, the last of seven.
    const int32_t e = 57 - 2, r = 10 + 6 * 4;
    EXPECT_TRUE(click(e - 3, r + 1));
    EXPECT_EQ(plotinfo.burrows.list.size(), 6u);
    // Six entries with five visible allow a scroll of 6 - 5 = 1 at most; staying at 2 would leave
    // an empty place.
    EXPECT_EQ(gi.burrow_list_scroll, 1);
    EXPECT_TRUE(world.get_map_block(20, 3, 0)->block_burrows.empty());
}

TEST_F(BurrowToolsTest, ListButtonsToggleRenameAndStartPainting)
{
    burrowst *b = create_burrow(plotinfo.burrows);
    const int32_t e = 57, r = 10;
    EXPECT_TRUE(click(e - 9, r + 4));
    EXPECT_EQ(b->burrow_flags, BURROW_SUSPENDED);
    EXPECT_TRUE(click(e - 9, r + 4));
    EXPECT_EQ(b->burrow_flags, 0);
    EXPECT_TRUE(click(e - 13, r + 3));
    EXPECT_EQ(b->burrow_flags, BURROW_WORKSHOPS_INSIDE);
    EXPECT_TRUE(click(4 + 8, r + 1));
    EXPECT_TRUE(gi.burrow_name_editing);
    EXPECT_EQ(gi.burrow_name_index, 0);
    // A burrow off the map cannot be recentred on.
    EXPECT_FALSE(recenter_on_burrow(*b));

    EXPECT_TRUE(click(59 - 10, 7));
    EXPECT_EQ(gi.main_mode, MAIN_MODE_BURROW_PAINT);
    // No burrow is made yet; the first stroke on the map does that.
    EXPECT_EQ(gi.burrow_painting, nullptr);
}

TEST_F(BurrowToolsTest, FinishWantsAPaintedTileAndDeleteReturnsToTheList)
{
    gi.main_mode = MAIN_MODE_BURROW_PAINT;
    burrowst *b = create_burrow(plotinfo.burrows);
    paint_burrow(b);
    // The burrow has no tiles, so finishing is refused and the mode stays. The same click succeeds
    // once a tile is added.
    EXPECT_FALSE(click(50, 6));
    EXPECT_EQ(gi.main_mode, MAIN_MODE_BURROW_PAINT);
    add_tile_to_burrow(world, plotinfo.burrows.list, b->id, 2, 2, 0);
    ASSERT_FALSE(b->block_x.empty());
    EXPECT_TRUE(click(50, 6));
    EXPECT_EQ(gi.main_mode, MAIN_MODE_BURROWS);

    gi.main_mode = MAIN_MODE_BURROW_PAINT;
    // Starts from a level other than the painted tile's, so that recentring visibly has to change
    // it.
    scrollz = 5;
    EXPECT_TRUE(recenter_on_burrow(*b));
    EXPECT_EQ(scrollz, 0);
}

} // namespace
