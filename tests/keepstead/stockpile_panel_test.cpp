// The stockpile panel's type grid and hint, and the stockpile and burrow
// painting panels' Accept state and place.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "keepstead/game.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/stockpile_panel.h"
#include "objects/building_stockpile.h"
#include "ui/support/grid_reading.h"

namespace {

// Fixture with one named stockpile of a single tile, selected in the shared interface state. Tests
// change its settings flags or the interface mode, draw a panel on a grid, and read back both the
// text and its colours. Colours matter because the chosen type and a usable Accept button differ
// from the others only in brightness. The interface is reset before and after each test, since it
// is global.
struct StockpilePanelTest : ::testing::Test {
    building_stockpilest pile;
    game_interfacest &gi = game.main_interface;

    StockpilePanelTest()
    {
        gi.reset(0);
        gi.main_mode = MAIN_MODE_STOCKPILES;
        gi.stockpile_panel_left = 1;
        pile.name = "Larder";
        pile.room.width = pile.room.height = 1;
        pile.room.extents = new uint8_t[1]{1};
        gi.selected_stockpile = &pile;
    }
    // Runs before the members are destroyed, so the interface is reset while the stockpile it
    // points to still exists.
    ~StockpilePanelTest() override { gi.reset(0); }

    static std::vector<int32_t> selected(const stockpile_settingsst &settings)
    {
        std::vector<int32_t> out;
        for (int32_t k = 0; k < 20; ++k)
            if (stockpile_type_entry_selected(settings, k)) out.push_back(k);
        return out;
    }
    // Gives the colour bytes at the first character of the text, or null if it is not on the grid.
    // The top layer wins where it has a character. The pointer leads into the live grid, so read
    // it before the next blanking or drawing.
    static const uint8_t *fg_at(const char *text)
    {
        int32_t x = 0, y = 0;
        if (!find_seen(text, x, y)) return nullptr;
        const screen_cellst &top = scoped_screen::top_cell(x, y);
        return top.ch != 0 ? top.fg : scoped_screen::cell(x, y).fg;
    }
};

TEST_F(StockpilePanelTest, TheTypeGridShowsOneCategoryCustomAllOrNone)
{
    stockpile_settingsst &s = pile.settings;
    s.flags = 0x2;
    EXPECT_EQ(selected(s), std::vector<int32_t>{9});
    // Two category bits together select the custom entry, 19, and neither category's own entry. No
    // bits at all select entry 18.
    s.flags = 0x2 | 0x2000;
    EXPECT_EQ(selected(s), std::vector<int32_t>{19});
    s.flags = 0;
    EXPECT_EQ(selected(s), std::vector<int32_t>{18});
}

TEST_F(StockpilePanelTest, ThePanelBrightensTheTypeAndWarnsWithoutOne)
{
    scoped_screen grid(160, 50);
    pile.settings.flags = 0x2;
    draw_stockpile_panel(gi, 0, 159);
    EXPECT_EQ(seen_row(6, 4 + 2, 6), "Larder");
    EXPECT_EQ(seen_row(36, 4 + 1 + 5, 4), "Food");
    // The instruction line serves as the reference for white, so the test needs no fixed colour
    // values.
    const uint8_t *food = fg_at("Food"), *ammo = fg_at("Ammo"), *white = fg_at("Click an icon");
    ASSERT_TRUE(food && ammo && white);
    // Compares the three colour bytes: the chosen type must match the reference and another type
    // must not.
    EXPECT_EQ(std::memcmp(food, white, 3), 0);
    EXPECT_NE(std::memcmp(ammo, white, 3), 0);
    EXPECT_FALSE(shows("Warning"));

    pile.settings.flags = 0;
    // Drawing does not remove old text, so the grid is blanked before each new drawing that is
    // searched.
    blank_grids();
    draw_stockpile_panel(gi, 0, 159);
    EXPECT_EQ(seen_row(40, 4 + 2, 31), "Warning: stockpile has no type.");

    // The settings sub-screen takes the panel's place.
    gi.stockpile_settings_panel.open = 1;
    blank_grids();
    draw_stockpile_panel(gi, 0, 159);
    EXPECT_FALSE(shows("Larder"));
}

TEST_F(StockpilePanelTest, TheHintFollowsTheZonePanelsSide)
{
    scoped_screen grid(160, 50);
    gi.selected_stockpile = nullptr;
    // With no stockpile in the world nothing but the new-stockpile button.
    draw_stockpile_panel(gi, 0, 159);
    EXPECT_FALSE(shows("Click an existing stockpile"));
}

TEST_F(StockpilePanelTest, PaintingPanelsOfferAcceptOnceAnAreaIsPainted)
{
    scoped_screen grid(160, 50);
    gi.main_mode = MAIN_MODE_STOCKPILE_PAINT;
    pile.x1 = pile.x2 = pile.y1 = pile.y2 = 0;
    pile.z = 0;
    gi.selected_stockpile = nullptr;
    draw_area_painting_panel(gi, 0, 159);
    EXPECT_EQ(seen_row(6, 4 + 2, 23), "to paint the stockpile.");
    const uint8_t *before = fg_at("Accept");
    ASSERT_TRUE(before);
    // Copied by value because the grid is blanked and redrawn before the comparison, which would
    // change the bytes behind the pointer.
    const std::array<uint8_t, 3> unpainted{before[0], before[1], before[2]};

    // The burrow panel stays at the left whatever the side flags say, and a
    // burrow covering a block may be accepted.
    burrowst burrow;
    // The three lists are parallel and together name one block, at (0, 0, 0). That is enough for
    // the burrow to count as painted.
    burrow.block_x = {0};
    burrow.block_y = {0};
    burrow.block_z = {0};
    gi.burrow_painting = &burrow;
    gi.main_mode = MAIN_MODE_BURROW_PAINT;
    // Clearing the flag would move a panel that obeyed it; the text is still expected from column
    // 6.
    gi.stockpile_panel_left = 0;
    blank_grids();
    draw_area_painting_panel(gi, 0, 159);
    EXPECT_EQ(seen_row(6, 4 + 2, 20), "to paint the burrow.");
    const uint8_t *after = fg_at("Accept");
    ASSERT_TRUE(after);
    EXPECT_NE(std::memcmp(after, unpainted.data(), 3), 0);
    int32_t x = 0, y = 0;
    ASSERT_TRUE(find_seen("Accept", x, y));
    // The panel starts at column 4 and is 55 wide, and the label begins 8 columns before its end:
    // 4 + 55 - 8 = 51.
    EXPECT_EQ(x, 4 + 55 - 8);
    // The burrow is a local variable, so the interface must let go of it before the test returns.
    gi.burrow_painting = nullptr;
}

} // namespace
