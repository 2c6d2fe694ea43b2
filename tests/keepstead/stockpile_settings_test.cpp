// The stockpile settings window: which rows its columns show and in what
// order, the search, the whole-record buttons, clicks on rows, and the tidy
// when it closes (categories left empty dropped, container limits given).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/enabler.h"
#include "defs/inorganic_raw.h"
#include "defs/material_vocab.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/stockpile_settings_editor.h"
#include "keepstead/stockpile_settings_input.h"
#include "keepstead/stockpile_settings_render.h"
#include "objects/building_handler.h"
#include "objects/building_stockpile.h"
#include "objects/stockpile_settings.h"
#include "ui/support/grid_reading.h"
#include "world/world.h"

namespace {

// 70 rows show all seventeen categories: (70 - 16) / 3 = 18.
constexpr int32_t X0 = 0, X1 = 159, ROWS = 70;

// Drives the settings window through the same global panel the game uses, with a settings record
// of its own and raws added to the world as a test needs them. A test adds its raws first, then
// opens the window on a record, then sends clicks and keys through frame() and reads the result
// from the record, the panel or labels(). Panel, mouse flags, building list and raws are global,
// so the destructor has to put them back or the next test starts from this one's leftovers.
struct StockpileSettingsTest : testing::Test {
    stockpile_settings_interfacest &panel = game.main_interface.stockpile_settings_panel;
    stockpile_settingsst settings;
    std::vector<plant_rawst *> plants;
    std::vector<inorganic_rawst *> stones;

    ~StockpileSettingsTest() override
    {
        // The panel is global and outlives the fixture, so its pointer to a record must not
        // survive the record.
        reset_stockpile_settings_panel(panel);
        panel.settings = nullptr;
        enabler.mouse_left_click = enabler.mouse_right_click = false;
        enabler.mouse_in_grid = false;
        world.building_handler.all.clear();
        // Removes as many entries from the end as were added, so anything the world held before
        // stays. This works only while nothing else appends plants after add_tree; the objects are
        // deleted once the world no longer lists them.
        for (size_t i = 0; i < plants.size(); ++i) world.raws.plants.plants.pop_back();
        for (plant_rawst *p : plants) delete p;
        for (size_t i = 0; i < stones.size(); ++i) world.raws.inorganics.inorganics.pop_back();
        for (inorganic_rawst *i : stones) delete i;
    }
    void add_stone()
    {
        auto *stone = new inorganic_rawst();
        stone->material.flags.set_flag(MATERIAL_FLAG_IS_STONE);
        stones.push_back(stone);
        world.raws.inorganics.inorganics.push_back(stone);
    }
    void add_tree(const std::string &name, bool tree = true)
    {
        // The flag list is sized for both kinds of plant, so a plant that is not a tree differs
        // from a tree only in PLANT_TREE and its name.
        auto *p = new plant_rawst();
        p->flags.resize(96);
        if (tree) p->flags.set_flag(PLANT_TREE);
        p->name = name;
        plants.push_back(p);
        world.raws.plants.plants.push_back(p);
    }
    std::vector<std::string> labels() const
    {
        // Reads rows up to row_count, not to the size of the vector, and skips those the search
        // has hidden. The labels come back in panel order, so comparing them also tests the
        // sorting.
        std::vector<std::string> out;
        for (int32_t i = 0; i < panel.row_count; ++i)
            if (panel.rows[size_t(i)]->visible) out.push_back(panel.rows[size_t(i)]->label);
        return out;
    }
    // One frame of the window's input with a left click (or right click) at
    // the cell, or only keys when `col` is -1.
    main_input_result frame(int32_t col, int32_t row, bool right = false, ui_key_set keys = {})
    {
        main_input_framest f;
        f.left_col = X0;
        f.right_col = X1;
        f.grid_rows = ROWS;
        f.mouse_col = col;
        f.mouse_row = row;
        // A column of -1 means no mouse: the pointer counts as outside the grid, and the chosen
        // button's flag is cleared, so a click left over from an earlier frame does not count
        // again.
        enabler.mouse_in_grid = col >= 0;
        (right ? enabler.mouse_right_click : enabler.mouse_left_click) = col >= 0;
        return stockpile_settings_panel_link(f, keys);
    }
};

TEST_F(StockpileSettingsTest, OpeningWithNothingEnabledSelectsAmmoWithNothingAllowed)
{
    // Opening writes to the record: with no category enabled it turns Ammo on, so that the window
    // has something to show, but allows nothing in it.
    open_stockpile_settings(panel, &settings, nullptr, ROWS);
    ASSERT_TRUE(panel.open);
    EXPECT_EQ(game.main_interface.highlight_x, -30000);
    EXPECT_EQ(panel.category_codes.size(), 17u);
    EXPECT_EQ(panel.category, 44);
    EXPECT_EQ(panel.list, 45);
    EXPECT_EQ(settings.flags, uint32_t(STOCKPILE_CATEGORY_AMMO));
    // The sub-lists have a display order of their own, in which 47 comes before 46, so list_codes
    // must not be sorted by number.
    EXPECT_EQ(panel.list_codes, (std::vector<int32_t>{45, 47, 46, 48, 49}));
    for (int32_t code = 45; code <= 49; ++code) EXPECT_EQ(settings.get_list_state(code), 0) << code;

    // A null record leaves the window closed.
    open_stockpile_settings(panel, nullptr, nullptr, ROWS);
    // The window was open from the first call, so this also shows that a null record shuts a
    // window already open.
    EXPECT_FALSE(panel.open);
}

TEST_F(StockpileSettingsTest, ACategoryChosenFirstStartsWithEverythingForbiddenItsOptionsToo)
{
    open_stockpile_settings(panel, &settings, nullptr, ROWS);
    // Takes the category's code and its flag. Choosing a category that was not enabled turns it on
    // with its lists and options forbidden, and moves the middle column to its first sub-list,
    // here 95.
    stockpile_settings_select(panel, 94, STOCKPILE_CATEGORY_ARMOR);
    EXPECT_TRUE(settings.flags & STOCKPILE_CATEGORY_ARMOR);
    EXPECT_EQ(panel.list, 95);
    EXPECT_FALSE(settings.armor.usable || settings.armor.unusable || settings.armor.dyed || settings.armor.undyed);
    EXPECT_EQ(settings.get_list_state(103), 0);
    EXPECT_EQ(settings.get_list_state(104), 0);
    // Eleven sub-lists, then the four options with their labels.
    ASSERT_EQ(panel.list_codes.size(), 15u);
    // list_codes and list_flag_ids run in parallel: the eleven sub-lists take entries 0 to 10, so
    // the four options are entries 11 to 14.
    EXPECT_EQ(panel.list_flag_ids[11], SETTINGS_FLAG_USABLE_ARMOR);
    EXPECT_STREQ(stockpile_settings_flag_label(panel.list_flag_ids[14]), "Dyed");

    // An enabled category keeps its values when chosen again.
    settings.armor.usable = true;
    stockpile_settings_select(panel, 94, STOCKPILE_CATEGORY_ARMOR);
    EXPECT_TRUE(settings.armor.usable);
}

TEST_F(StockpileSettingsTest, FoodHidesTheSubListsWhoseListsAreEmpty)
{
    settings.enable_categories(STOCKPILE_CATEGORY_FOOD);
    open_stockpile_settings(panel, &settings, nullptr, ROWS);
    EXPECT_EQ(panel.category, 1);
    // An option row has -1 in place of a list code and is told by its flag id. Food puts its
    // option before the sub-lists, where Armor puts them after.
    EXPECT_EQ(panel.list_codes.front(), -1);
    EXPECT_EQ(panel.list_flag_ids.front(), SETTINGS_FLAG_PREPARED_MEALS);
    const std::vector<int32_t> subs(panel.list_codes.begin() + 1, panel.list_codes.end());
    // Codes 9 and 14 are the two missing from the run 2 to 20.
    EXPECT_EQ(subs, (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20}));
}

TEST_F(StockpileSettingsTest, QualityListsKeepTheirOrderOthersSortByLowerCasedLabel)
{
    add_tree("willow");
    add_tree("Alder");
    // A plant without the tree flag, to show that it gets no row in the Wood list.
    add_tree("grass", false);
    add_tree("elm");
    settings.enable_categories(STOCKPILE_CATEGORY_WOOD | STOCKPILE_CATEGORY_WEAPONS);
    open_stockpile_settings(panel, &settings, nullptr, ROWS);
    stockpile_settings_select(panel, 85, STOCKPILE_CATEGORY_WOOD);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Alder", "Elm", "Willow"}));
    // A sub-list of a category that is already enabled is chosen with 0 for the category flag, so
    // no flag is turned on.
    stockpile_settings_select(panel, 92, 0);
    // Sorted by label this list would begin with "Artifact"; the quality grades keep their own
    // order instead.
    EXPECT_EQ(labels(), (std::vector<std::string>{"Standard", "Well-crafted", "Finely-crafted", "Superior quality",
                                                  "Exceptional", "Masterwork", "Artifact"}));

    // The search narrows the rows in use; a text that matches none shows none.
    stockpile_settings_select(panel, 85, STOCKPILE_CATEGORY_WOOD);
    // The search ignores case: "L" is found in Alder, Elm and Willow. Setting the text does
    // nothing to the rows until stockpile_settings_filter runs.
    panel.search = "L";
    stockpile_settings_filter(panel);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Alder", "Elm", "Willow"}));
    panel.search = "ow";
    stockpile_settings_filter(panel);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Willow"}));
    panel.search = "oak";
    stockpile_settings_filter(panel);
    EXPECT_EQ(panel.visible_count, 0);
    // The filter only marks rows as hidden and does not remove them, so a later search can show
    // them again.
    EXPECT_EQ(panel.row_count, 3);
}

TEST_F(StockpileSettingsTest, TheFirstEnabledCategoryIsScrolledIntoViewNoFurtherThanTheEnd)
{
    struct casest {
        uint32_t flags;
        int32_t rows, scroll;
    };
    // The rows shown are (rows - 16) / 3, rounded down, and the scroll can go no further than 17
    // less that number. For Wood at 40 rows: 24 / 3 = 8 shown, so the scroll stops at 17 - 8 = 9
    // although the category is row 16. For Food at 28 rows: 12 / 3 = 4 shown, and row 7 comes to
    // the top. At 60 rows, 44 / 3 gives 14, and row 7 is in view without scrolling.
    const casest cases[] = {
        {STOCKPILE_CATEGORY_WOOD, 40, 9},    // row 16 of 17, 8 rows shown
        {STOCKPILE_CATEGORY_FOOD, 28, 7},    // row 7, 4 rows shown
        {STOCKPILE_CATEGORY_AMMO, 28, 0},    // row 0 is in view
        {STOCKPILE_CATEGORY_FOOD, 60, 0},    // 14 rows shown
    };
    for (const casest &c : cases) {
        SCOPED_TRACE(c.flags);
        stockpile_settingsst s;
        s.enable_categories(c.flags);
        open_stockpile_settings(panel, &s, nullptr, c.rows);
        EXPECT_EQ(panel.category_scroll, c.scroll);
        // The record lives for one pass of the loop, so the panel is reset before the next record
        // is opened.
        reset_stockpile_settings_panel(panel);
    }
}

TEST_F(StockpileSettingsTest, ClicksOnTheWholeRecordButtonsRowsAndOptions)
{
    add_tree("oak");
    add_tree("ash");
    open_stockpile_settings(panel, &settings, nullptr, ROWS);
    // "All": everything but corpses and refuse, both allow options set, the
    // shown category rebuilt.
    settings.allow_organic = false;
    EXPECT_EQ(frame(X0 + 8, 6), MAIN_INPUT_DONE);
    EXPECT_EQ(settings.flags,
              uint32_t(STOCKPILE_CATEGORY_ALL & ~(STOCKPILE_CATEGORY_CORPSES | STOCKPILE_CATEGORY_REFUSE)));
    EXPECT_TRUE(settings.allow_organic && settings.allow_inorganic);
    EXPECT_EQ(panel.category, 44);
    // A list state of 2 means everything in the list is allowed, as 0 means nothing is.
    EXPECT_EQ(settings.get_list_state(48), 2);

    // The Wood row (the 17th, row 16 at 9 + 48) shows the two trees allowed;
    // a click on the first entry forbids it.
    frame(X0 + 20, 9 + 3 * 16);
    ASSERT_EQ(panel.list, 85);
    ASSERT_EQ(labels(), (std::vector<std::string>{"Ash", "Oak"}));
    frame(X0 + 100, 10);
    // The flags follow the order of the raws, not of the rows: oak was added first and has index
    // 0, ash has index 1. The first row shown is Ash, so the click clears the second flag.
    EXPECT_EQ(settings.wood.mats, (stockpile_flag_list{1, 0}));
    // The entries' "None" and "All".
    frame(X0 + 87, 6);
    EXPECT_EQ(settings.get_list_state(85), 0);
    frame(X0 + 80, 6);
    EXPECT_EQ(settings.get_list_state(85), 2);

    // Weapons' middle column: an option row flips its value, the middle
    // "None" forbids the group without rebuilding the rows.
    frame(X0 + 20, 9 + 3 * 15);
    ASSERT_EQ(panel.category, 86);
    // Checked before the click because the click depends on it: entry 7 of the middle column
    // starts at row 9 + 21 = 30.
    ASSERT_EQ(panel.list_flag_ids[7], SETTINGS_FLAG_USABLE_WEAPONS);
    frame(X0 + 50, 9 + 3 * 7);
    EXPECT_FALSE(settings.weapons.usable);
    EXPECT_TRUE(settings.weapons.unusable);
    // Kept to show that the middle "None" changes values and leaves the rows on the right in
    // place.
    const int32_t rows_before = panel.row_count;
    frame(X0 + 52, 6);
    EXPECT_FALSE(settings.weapons.unusable);
    EXPECT_EQ(settings.get_list_state(92), 0);
    EXPECT_EQ(panel.row_count, rows_before);

    // "None" leaves every category enabled with nothing allowed and the
    // allow options as they were.
    const uint32_t flags = settings.flags;
    frame(X0 + 14, 6);
    EXPECT_EQ(settings.flags, flags);
    EXPECT_EQ(settings.get_list_state(85), 0);
    EXPECT_FALSE(settings.food.prepared_meals);
    EXPECT_TRUE(settings.allow_organic);
    // The allow switches flip.
    frame(X0 + 28, 6);
    EXPECT_FALSE(settings.allow_organic);
    // The right button closes the window and drops every emptied category.
    EXPECT_EQ(frame(X0 + 100, 30, true), MAIN_INPUT_DONE);
    EXPECT_FALSE(panel.open);
    // Nothing is left allowed after the "None" above, so the tidy on closing finds each category
    // empty and clears its flag.
    EXPECT_EQ(settings.flags, 0u);
}

TEST_F(StockpileSettingsTest, AClickAnywhereOnTheGridIsTheWindowsAndTheSearchFieldToggles)
{
    open_stockpile_settings(panel, &settings, nullptr, ROWS);
    const uint32_t flags = settings.flags;
    // Off the panel's area: taken, nothing done, the chain goes on.
    EXPECT_EQ(frame(X1 - 5, ROWS - 2), MAIN_INPUT_GO_ON);
    // The click is used up even where it does nothing, so nothing behind the window reacts to it.
    EXPECT_FALSE(enabler.mouse_left_click);
    EXPECT_EQ(settings.flags, flags);
    EXPECT_TRUE(panel.open);
    frame(X0 + 100, 6);
    EXPECT_TRUE(panel.search_active);
    // The leave key closes.
    EXPECT_EQ(frame(-1, -1, false, {interface_key::LEAVESCREEN}), MAIN_INPUT_DONE);
    EXPECT_FALSE(panel.open);
}

TEST_F(StockpileSettingsTest, ClosingDropsOnlyTheCategoriesLeftWithNothingAllowed)
{
    struct casest {
        const char *name;
        void (*setup)(stockpile_settingsst &);
        uint32_t kept;
    };
    const casest cases[] = {
        {"parchment only",
         [](stockpile_settingsst &s) {
             // The flag is set by hand rather than through enable_categories, so the lists hold
             // exactly what the case gives them. One allowed entry in either list is enough to
             // keep Sheets.
             s.flags |= STOCKPILE_CATEGORY_SHEETS;
             s.sheet.paper = {0};
             s.sheet.parchment = {0, 1};
         },
         STOCKPILE_CATEGORY_SHEETS},
        {"neither paper nor parchment",
         [](stockpile_settingsst &s) {
             s.flags |= STOCKPILE_CATEGORY_SHEETS;
             s.sheet.paper = {0};
             s.sheet.parchment = {0};
         },
         0},
        {"prepared meals only",
         [](stockpile_settingsst &s) {
             s.enable_categories(STOCKPILE_CATEGORY_FOOD);
             // Enabling a category also allows its contents, so they are cleared first and the
             // single option set after; in the other order the option would be lost.
             s.food.set_all(false);
             s.food.prepared_meals = true;
         },
         STOCKPILE_CATEGORY_FOOD},
        {"weapons usable only",
         [](stockpile_settingsst &s) {
             s.enable_categories(STOCKPILE_CATEGORY_WEAPONS);
             s.weapons.set_all(false);
             s.weapons.usable = true;
         },
         STOCKPILE_CATEGORY_WEAPONS},
        {"empty cages only",
         [](stockpile_settingsst &s) {
             s.enable_categories(STOCKPILE_CATEGORY_ANIMALS);
             // Only one option is turned off; what enabling allowed besides it keeps the category.
             s.animals.empty_traps = false;
         },
         STOCKPILE_CATEGORY_ANIMALS},
    };
    for (const casest &c : cases) {
        SCOPED_TRACE(c.name);
        stockpile_settingsst s;
        c.setup(s);
        panel.settings = &s;
        // Runs the tidy directly, without opening or closing the window, so a wrong flag can only
        // come from the tidy itself.
        tidy_stockpile_settings(panel);
        EXPECT_EQ(s.flags, c.kept);
    }
}

TEST_F(StockpileSettingsTest, ClosingGivesTheOwnerContainersForWhatItKeeps)
{
    add_stone();
    auto pile = std::make_unique<building_stockpilest>();
    pile->id = 4;
    pile->x1 = pile->y1 = 10;
    pile->x2 = pile->y2 = 12;
    pile->z = 1;
    pile->room.x = pile->room.y = 10;
    pile->room.width = pile->room.height = 3;
    pile->room.extents = new uint8_t[9]();
    // Seven of the nine cells belong to the pile. The limits expected below add up to 7, not 9, so
    // they follow the tiles in use and not the rectangle.
    for (int32_t i = 0; i < 7; ++i) pile->room.extents[i] = 1;
    // The owner has to be in the world's list, because the window closes without touching the
    // containers when it cannot find the pile there.
    world.building_handler.all = {pile.get()};

    struct casest {
        uint32_t categories;
        int16_t barrels, bins, wheelbarrows;      // before
        int16_t out_barrels, out_bins, out_wheel;  // after
    };
    // Food wants barrels, Ammo and Sheets want bins. With both kinds wanted, seven tiles split
    // into 7 / 2 = 3 barrels and the other 4 as bins. Limits of 5 and 2 are kept since neither is
    // zero, but 5 and 0 are shared out anew as 3 and 4. A container that nothing kept needs drops
    // to zero, as the 3 bins do for Food alone. Stone gets one wheelbarrow if it had none, and a
    // limit of 3 stays.
    const casest cases[] = {
        {STOCKPILE_CATEGORY_FOOD | STOCKPILE_CATEGORY_AMMO, 0, 0, 0, 3, 4, 0},
        {STOCKPILE_CATEGORY_FOOD | STOCKPILE_CATEGORY_AMMO, 5, 2, 0, 5, 2, 0},
        {STOCKPILE_CATEGORY_FOOD | STOCKPILE_CATEGORY_AMMO, 5, 0, 0, 3, 4, 0},
        {STOCKPILE_CATEGORY_FOOD, 0, 3, 0, 7, 0, 0},
        {STOCKPILE_CATEGORY_SHEETS, 2, 0, 0, 0, 7, 0},
        {STOCKPILE_CATEGORY_STONE, 0, 0, 0, 0, 0, 1},
        {STOCKPILE_CATEGORY_STONE, 0, 0, 3, 0, 0, 3},
    };
    for (const casest &c : cases) {
        SCOPED_TRACE(c.categories);
        pile->settings.clear_all();
        pile->settings.enable_categories(c.categories);
        // Lists of an empty world hold nothing: an option keeps each kept.
        pile->settings.food.prepared_meals = true;
        // Set in each case whether or not Sheets is enabled: an allowed entry does not enable its
        // category, so the flags still come back as the case gave them.
        pile->settings.sheet.paper = {1};
        pile->settings.stone.mats = {1};
        pile->max_barrels = c.barrels;
        pile->max_bins = c.bins;
        pile->max_wheelbarrows = c.wheelbarrows;
        open_stockpile_settings(panel, &pile->settings, pile.get(), ROWS);
        // Closing with the leave key is what runs the tidy and then sets the limits; nothing is
        // expected to change while the window is open.
        frame(-1, -1, false, {interface_key::LEAVESCREEN});
        EXPECT_EQ(pile->settings.flags, c.categories);
        EXPECT_EQ(pile->max_barrels, c.out_barrels);
        EXPECT_EQ(pile->max_bins, c.out_bins);
        EXPECT_EQ(pile->max_wheelbarrows, c.out_wheel);
    }
}

TEST_F(StockpileSettingsTest, AnOwnerRemovedWhileTheGameRanClosesTheWindow)
{
    auto pile = std::make_unique<building_stockpilest>();
    pile->id = 9;
    world.building_handler.all = {pile.get()};
    open_stockpile_settings(panel, &pile->settings, pile.get(), ROWS);
    // The pile object still exists, so only its absence from the world's list can tell the window
    // that its owner is gone.
    world.building_handler.all.clear();
    // This cell is the "All" button, so a window that missed the removal would have written to the
    // record and used up the click.
    EXPECT_EQ(frame(X0 + 8, 6), MAIN_INPUT_GO_ON);
    EXPECT_FALSE(panel.open);
    EXPECT_EQ(panel.settings, nullptr);
    // The click was left for the rest of the chain.
    EXPECT_TRUE(enabler.mouse_left_click);
}

} // namespace

namespace {

TEST_F(StockpileSettingsTest, TheWindowDrawsItsColumnsWhereItsInputTestsThem)
{
    scoped_screen grid{160, ROWS};
    // The tree is added before Wood is enabled and the window opened, so that the list and its
    // rows take it in.
    add_tree("oak");
    settings.enable_categories(STOCKPILE_CATEGORY_WOOD);
    open_stockpile_settings(panel, &settings, nullptr, ROWS);
    blank_grids();
    // Given the same left and right edges that frame() hands to the input, so that the positions
    // of the two can be compared.
    render_stockpile_settings(panel, X0, X1);
    int32_t x = 0, y = 0;
    // Text sits on the middle line of its three-row button: the Wood button takes clicks from row
    // 57, and its label is drawn on row 58.
    ASSERT_TRUE(find_seen("Wood", x, y));
    EXPECT_EQ(y, 10 + 3 * 16);  // the seventeenth category row
    EXPECT_EQ(x, X0 + 7);
    ASSERT_TRUE(find_seen("Oak", x, y));
    EXPECT_EQ(y, 10);
    EXPECT_EQ(x, X0 + 80);
    EXPECT_TRUE(shows("Search: "));
}

} // namespace
