// The burrow list of main mode 7: how many entries fit, where the scroll bar
// stands, and what each entry's name and count read.
#include <gtest/gtest.h>

#include "keepstead/burrow_list_panel.h"
#include "keepstead/game.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "ui/support/grid_reading.h"

namespace {

struct BurrowListPanelTest : ::testing::Test {
    game_interfacest &gi = game.main_interface;
    BurrowListPanelTest() { gi.reset(0); }
    ~BurrowListPanelTest() override
    {
        for (burrowst *b : plotinfo.burrows.list) delete b;
        plotinfo.burrows.list.clear();
        gi.reset(0);
    }
    static burrowst *add(int32_t id, const std::string &name)
    {
        auto *b = new burrowst();
        b->id = id;
        b->name = name;
        plotinfo.burrows.list.push_back(b);
        return b;
    }
};

TEST_F(BurrowListPanelTest, AScrollBarTakesTwoColumnsOnlyWhenEntriesDoNotFit)
{
    // 45 rows fit five entries.
    burrow_list_layoutst five = burrow_list_layout(0, 45, 5);
    EXPECT_EQ(five.fits, 5);
    EXPECT_FALSE(five.scroll_bar);
    EXPECT_EQ(five.right, 57);
    burrow_list_layoutst six = burrow_list_layout(10, 45, 6);
    EXPECT_TRUE(six.scroll_bar);
    EXPECT_EQ(six.right, 10 + 55);
}

TEST_F(BurrowListPanelTest, NamesAreCutToTheirFieldWithDotsWhenRoomAllows)
{
    EXPECT_EQ(burrow_field_text("Short", 26), "Short");
    EXPECT_EQ(burrow_field_text(std::string(22, 'a'), 26), std::string(18, 'a') + "...");
    EXPECT_EQ(burrow_field_text(std::string(21, 'a'), 26), std::string(21, 'a'));
    // A field too narrow for dots only cuts.
    EXPECT_EQ(burrow_field_text("abcdefgh", 8), "abc");
}

TEST_F(BurrowListPanelTest, EntriesReadTheirNameAndAssignedCount)
{
    scoped_screen grid(160, 45);
    draw_burrow_list_panel(gi, 0);
    EXPECT_EQ(seen_row(7, 41, 14), "Add new burrow");
    EXPECT_FALSE(shows("assigned"));

    add(0, "");
    burrowst *mine = add(1, "Mine");
    mine->units = {3, 4};
    blank_grids();
    draw_burrow_list_panel(gi, 0);
    EXPECT_EQ(seen_row(11, 12, 8), "Burrow 1");
    EXPECT_EQ(seen_row(14, 12, 15), "Nobody assigned");
    EXPECT_EQ(seen_row(17, 12, 4), "Mine");
    EXPECT_EQ(seen_row(20, 12, 10), "2 assigned");

    // Scrolled by one, the second burrow takes the first entry.
    gi.burrow_list_scroll = 1;
    blank_grids();
    draw_burrow_list_panel(gi, 0);
    EXPECT_EQ(seen_row(11, 12, 4), "Mine");
    EXPECT_FALSE(shows("Burrow 1"));
}

} // namespace
