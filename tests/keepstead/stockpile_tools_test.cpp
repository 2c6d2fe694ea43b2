// The stockpile tools' panels: presets with their containers, fitting the
// containers to a redrawn area, the drawing buttons and a selection that
// vanished while the game ran.
#include <gtest/gtest.h>

#include <memory>

#include "core/enabler.h"
#include "keepstead/game.h"
#include "keepstead/stockpile_storage_panel.h"
#include "keepstead/stockpile_tools.h"
#include "keepstead/toolbars.h"
#include "objects/building_handler.h"
#include "objects/building_stockpile.h"
#include "world/world.h"

namespace {

// Tests the stockpile tools by sending clicks at fixed grid positions and then reading the
// selected pile, the main interface and the container limits. A pile has to be in the world's
// building list, have at least one tile and be selected before its panel reacts; each of these is
// taken away in some test to show the click refused. Container limits come from the tile count in
// two ways: a preset chooses the kinds from its categories, while a redrawn pile keeps the kinds
// it had. The storage panel has its own fixture, built on the first, and finds its pile by id on
// each press.
constexpr int32_t LEFT = 0, RIGHT = 159, ROWS = 60;

// Each test starts with a fresh interface in stockpile mode. The destructor empties the building
// list and resets the interface while the pile still exists, since members are freed only after
// its body; neither is left pointing at a freed pile.
struct StockpileToolsTest : testing::Test {
    std::unique_ptr<building_stockpilest> pile = std::make_unique<building_stockpilest>();
    StockpileToolsTest()
    {
        game.main_interface.reset(0);
        game.main_interface.main_mode = MAIN_MODE_STOCKPILES;
    }
    ~StockpileToolsTest() override
    {
        enabler.mouse_left_click = false;
        world.building_handler.all.clear();
        game.main_interface.reset(0);
    }
    // Gives the pile `tiles` tiles of a 3 x 3 square at (10, 10) on level 2
    // and lists it in the world.
    building_stockpilest &listed_pile(int32_t tiles)
    {
        pile->id = 7;
        pile->x1 = pile->y1 = 10;
        pile->x2 = pile->y2 = 12;
        pile->z = 2;
        pile->room.x = pile->room.y = 10;
        pile->room.width = pile->room.height = 3;
        // Zeroed, then filled from the first cell on, so `tiles` must be 0 to 9. With 0 the pile
        // has a rectangle but no area, a case the panel has to refuse.
        pile->room.extents = new uint8_t[9]();
        for (int32_t i = 0; i < tiles; ++i)
            pile->room.extents[i] = 1;
        world.building_handler.all = {pile.get()};
        return *pile;
    }
    static bool click(int32_t col, int32_t row)
    {
        // Set anew each time because a click that is taken clears it. The result tells whether the
        // tools took the click.
        enabler.mouse_left_click = true;
        return stockpile_tools_input(col, row, LEFT, RIGHT, ROWS);
    }
    static int32_t tool_column() { return toolbar_anchor(LEFT, RIGHT) + 25; }
};

TEST_F(StockpileToolsTest, PresetsReplaceTheSettingsAndSetContainersForTheTileCount)
{
    struct casest {
        int32_t button;
        uint32_t categories;
        int16_t barrels, bins, wheelbarrows;
    };
    const uint32_t everything =
        STOCKPILE_CATEGORY_ALL & ~(STOCKPILE_CATEGORY_CORPSES | STOCKPILE_CATEGORY_REFUSE);
    // For five tiles: the first preset wants both barrels and bins and shares them as 5 / 2 = 2
    // and the remaining 3, plus one wheelbarrow. Food takes all five as barrels, Ammo all five as
    // bins, Stone just the wheelbarrow. Corpses need no containers, and button 18 leaves no
    // category enabled.
    const casest cases[] = {
        {0, everything, 2, 3, 1},
        {9, STOCKPILE_CATEGORY_FOOD, 5, 0, 0},
        {1, STOCKPILE_CATEGORY_AMMO, 0, 5, 0},
        {15, STOCKPILE_CATEGORY_STONE, 0, 0, 1},
        {7, STOCKPILE_CATEGORY_CORPSES, 0, 0, 0},
        {18, 0, 0, 0, 0},
    };
    building_stockpilest &p = listed_pile(5);
    ASSERT_EQ(stockpile_tile_count(p), 5);
    for (const casest &c : cases) {
        SCOPED_TRACE(c.button);
        // Wood and the limits of 9 appear in none of the results, so a preset that only added to
        // the old settings, or left a limit alone, would fail.
        p.settings.enable_categories(STOCKPILE_CATEGORY_WOOD);
        p.max_barrels = p.max_bins = p.max_wheelbarrows = 9;
        apply_stockpile_preset_button(p, c.button);
        EXPECT_EQ(p.settings.flags, c.categories);
        EXPECT_EQ(p.max_barrels, c.barrels);
        EXPECT_EQ(p.max_bins, c.bins);
        EXPECT_EQ(p.max_wheelbarrows, c.wheelbarrows);
    }
}

TEST_F(StockpileToolsTest, ARedrawnStockpileKeepsItsKindOfContainers)
{
    struct casest {
        int16_t barrels, bins;
        int16_t want_barrels, want_bins;
    };
    // Only whether a limit is zero counts, not its size. With both in use, nine tiles become 9 / 2
    // = 4 barrels and 5 bins; with one in use it takes all nine, so 3 barrels grow to 9. A pile
    // that had none stays without.
    const casest cases[] = {{2, 2, 4, 5}, {3, 0, 9, 0}, {0, 4, 0, 9}, {0, 0, 0, 0}};
    for (const casest &c : cases) {
        pile->max_barrels = c.barrels;
        pile->max_bins = c.bins;
        // The tile count is passed in, so the pile needs neither an area nor a place in the world
        // here.
        fit_stockpile_containers(*pile, 9);
        EXPECT_EQ(pile->max_barrels, c.want_barrels) << c.barrels << " " << c.bins;
        EXPECT_EQ(pile->max_bins, c.want_bins) << c.barrels << " " << c.bins;
    }
}

TEST_F(StockpileToolsTest, DrawingStartsFromTheToolAndFinishesOnlyWithTiles)
{
    game_interfacest &gi = game.main_interface;
    const int32_t c = tool_column();
    // Before any stockpile is begun the panels stand at the right.
    listed_pile(9);
    select_stockpile(pile.get());
    EXPECT_TRUE(click(RIGHT - 70 + 33, 12));  // links-only switch
    EXPECT_EQ(pile->stockpile_flags, STOCKPILE_FLAG_LINKS_ONLY);

    EXPECT_TRUE(click(c + 1, ROWS - 5));  // new stockpile
    EXPECT_EQ(gi.main_mode, MAIN_MODE_STOCKPILE_PAINT);
    // Starting a new stockpile lets go of the selected one, so that drawing does not add to it.
    // The panels move to the left from here on, which is why later clicks count from LEFT + 4 and
    // no longer from RIGHT - 70.
    EXPECT_EQ(gi.selected_stockpile, nullptr);
    EXPECT_TRUE(gi.stockpile_panel_left);
    EXPECT_FALSE(gi.stockpile_repainting);

    EXPECT_TRUE(click(c + 5, ROWS - 5));
    EXPECT_FALSE(gi.stockpile_paint_rectangle);
    EXPECT_TRUE(click(c + 9, ROWS - 5));
    EXPECT_TRUE(gi.stockpile_erase);
    EXPECT_TRUE(click(c + 2, ROWS - 5));
    EXPECT_TRUE(gi.stockpile_paint_rectangle);

    // Finish is inert without a tile drawn.
    const int32_t p = LEFT + 4;
    // Nothing is selected after the tool was started, so there are no tiles to finish with; the
    // click is not taken and drawing goes on.
    EXPECT_FALSE(click(p + 31, 6));
    EXPECT_EQ(gi.main_mode, MAIN_MODE_STOCKPILE_PAINT);

    // The painted stockpile (nine tiles) fits its barrels and bins.
    select_stockpile(pile.get());
    pile->max_barrels = pile->max_bins = 2;
    // Set so that finishing can be seen to end a name entry that was still going on.
    gi.building_name_entry = 1;
    EXPECT_TRUE(click(p + 31, 6));
    EXPECT_EQ(gi.main_mode, MAIN_MODE_STOCKPILES);
    EXPECT_FALSE(gi.building_name_entry);
    EXPECT_EQ(pile->max_barrels, 4);
    EXPECT_EQ(pile->max_bins, 5);

    // Now at the left: the storage panel opens on the pile, preset 9 (food).
    EXPECT_TRUE(click(p + 37, 15));
    EXPECT_TRUE(gi.storage_panel.open);
    EXPECT_EQ(gi.storage_panel.stockpile_id, 7);
    // The preset buttons stand in two columns of ten, each three rows high: 9 and 19 share row 8 +
    // 27 = 35 and differ only by column.
    EXPECT_TRUE(click(p + 16, 8 + 3 * 9));  // button 19: the settings
    EXPECT_TRUE(gi.stockpile_settings_panel.open);
    EXPECT_TRUE(click(p + 2, 8 + 3 * 9));  // button 9: food
    EXPECT_EQ(pile->settings.flags, STOCKPILE_CATEGORY_FOOD);
    // The food preset gives all nine tiles to barrels, replacing the 4 from the shared fit.
    EXPECT_EQ(pile->max_barrels, 9);
}

TEST_F(StockpileToolsTest, APileWithoutAreaIgnoresThePanel)
{
    listed_pile(0);
    select_stockpile(pile.get());
    const int32_t p = RIGHT - 70;
    // The same two places take clicks for a pile with tiles; here the refusal comes from the
    // missing area alone.
    EXPECT_FALSE(click(p + 33, 12));
    EXPECT_EQ(pile->stockpile_flags, 0);
    EXPECT_FALSE(click(p + 2, 8 + 3 * 9));
    EXPECT_EQ(pile->settings.flags, 0u);
}

TEST_F(StockpileToolsTest, ASelectionRemovedElsewhereIsDropped)
{
    game_interfacest &gi = game.main_interface;
    listed_pile(9);
    select_stockpile(pile.get());
    // A pile still in the world's list keeps its selection, so the check can run at any time
    // without losing a valid one.
    check_stockpile_selection();
    EXPECT_EQ(gi.selected_stockpile, pile.get());
    // Removed from the world while the game ran: its pointer is never read.
    world.building_handler.all.clear();
    EXPECT_FALSE(click(RIGHT - 70 + 33, 12));
    EXPECT_EQ(gi.selected_stockpile, nullptr);
    EXPECT_EQ(gi.selected_stockpile_id, -1);
    // The test still owns the pile, so its flags can be read to prove that the click did not reach
    // it.
    EXPECT_EQ(pile->stockpile_flags, 0);
}

} // namespace

namespace {

// The storage panel's limits for a 3 by 4 stockpile.
struct StoragePanelTest : StockpileToolsTest {
    main_input_framest frame;
    ui_key_set keys;
    StoragePanelTest()
    {
        pile->id = 7;
        pile->x1 = pile->y1 = 10;
        // No extents are given, so the twelve tiles come from the corners, both ends included: (12
        // - 10 + 1) * (13 - 10 + 1) = 3 * 4.
        pile->x2 = 12;
        pile->y2 = 13;
        pile->z = 2;
        world.building_handler.all = {pile.get()};
        storage_panelst &panel = game.main_interface.storage_panel;
        panel.open = 1;
        panel.stockpile_id = 7;
        enabler.mouse_in_grid = true;
    }
    ~StoragePanelTest() override { enabler.mouse_in_grid = false; }
    main_input_result press(int32_t col, int32_t row)
    {
        frame.mouse_col = col;
        frame.mouse_row = row;
        enabler.mouse_left_click = true;
        return storage_panel_link(frame, keys);
    }
    // Columns count back from the panel's right edge, so the buttons are at 80 and 84 and the
    // value at 76.
    static constexpr int32_t X2 = 86;
    static constexpr int32_t PLUS = X2 - 6, MINUS = X2 - 2, VALUE = X2 - 10;
    static constexpr int32_t BARRELS = 10, BINS = 13, WHEELBARROWS = 16;
};

TEST_F(StoragePanelTest, LimitsStayBetweenZeroAndTheTileCount)
{
    pile->max_barrels = 11;
    EXPECT_EQ(press(PLUS, BARRELS), MAIN_INPUT_DONE);
    EXPECT_EQ(pile->max_barrels, 12);
    press(PLUS, BARRELS);
    EXPECT_EQ(pile->max_barrels, 12);
    pile->max_bins = 40;  // the stockpile was made smaller
    press(PLUS, BINS + 1);
    // Above the limit a plus does not add but brings the value down to the twelve tiles. The click
    // one row below BINS counts too, as a button covers more than one row.
    EXPECT_EQ(pile->max_bins, 12);
    press(MINUS, WHEELBARROWS);
    EXPECT_EQ(pile->max_wheelbarrows, 0);
    press(MINUS, BINS);
    EXPECT_EQ(pile->max_bins, 11);
}

TEST_F(StoragePanelTest, OneValueAtATimeTakesDigitsAndBackCloses)
{
    storage_panelst &panel = game.main_interface.storage_panel;
    press(VALUE, BARRELS);
    EXPECT_TRUE(panel.editing_barrels);
    // A second click on the same value ends the editing, while a click on another value moves it
    // there, so two are never edited at once.
    press(VALUE, BARRELS);
    EXPECT_FALSE(panel.editing_barrels);
    press(VALUE, BARRELS);
    press(VALUE, BINS);
    EXPECT_FALSE(panel.editing_barrels);
    EXPECT_TRUE(panel.editing_bins);
    // A vanished stockpile ignores the rows; Back still closes.
    world.building_handler.all.clear();
    pile->max_barrels = 3;
    // The panel looks its pile up in the world's list, so the press finds none and leaves the
    // value alone, though the panel stays open.
    press(PLUS, BARRELS);
    EXPECT_EQ(pile->max_barrels, 3);
    EXPECT_TRUE(panel.open);
    press(X2 - 5, 6);
    EXPECT_FALSE(panel.open);
}

} // namespace
