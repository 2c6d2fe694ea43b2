// The stockpile links panel: removing a link from both sides, what a
// workshop's panel may not remove, choosing a partner on the map and
// leaving the choice without closing the panel.
#include <gtest/gtest.h>

#include <memory>

#include "core/enabler.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/hauling_tool.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_saved_records.h"
#include "keepstead/stockpile_links_panel.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_stockpile.h"
#include "world/world.h"

namespace {

constexpr int32_t LEFT = 0, RIGHT = 159;

struct StockpileLinksPanelTest : testing::Test {
    game_interfacest &gi = game.main_interface;
    std::unique_ptr<building_stockpilest> a = pile(1, 10), b = pile(2, 20);
    std::unique_ptr<building_workshopst> shop = std::make_unique<building_workshopst>();

    StockpileLinksPanelTest()
    {
        gi.reset(0);
        shop->id = 3;
        world.building_handler.all = {a.get(), b.get(), shop.get()};
        world.building_handler.lists[BUILDING_LIST_STOCKPILE] = {a.get(), b.get()};
    }
    ~StockpileLinksPanelTest() override
    {
        enabler.mouse_left_click = enabler.mouse_right_click = false;
        enabler.mouse_in_grid = false;
        world.building_handler.all.clear();
        world.building_handler.lists[BUILDING_LIST_STOCKPILE].clear();
        gi.reset(0);
    }
    // A one-tile stockpile at (x, 5, 0).
    static std::unique_ptr<building_stockpilest> pile(int32_t id, int32_t x)
    {
        auto p = std::make_unique<building_stockpilest>();
        p->id = id;
        p->x1 = p->x2 = x;
        p->y1 = p->y2 = 5;
        p->z = 0;
        p->room.x = x;
        p->room.y = 5;
        p->room.width = p->room.height = 1;
        p->room.extents = new uint8_t[1]{1};
        return p;
    }
    main_input_result frame(int32_t col, int32_t row, bool right = false, ui_key_set keys = {})
    {
        main_input_framest f;
        f.left_col = LEFT;
        f.right_col = RIGHT;
        f.mouse_col = col;
        f.mouse_row = row;
        enabler.mouse_in_grid = col >= 0;
        (right ? enabler.mouse_right_click : enabler.mouse_left_click) = col >= 0;
        return stockpile_links_panel_link(f, keys);
    }
};

TEST_F(StockpileLinksPanelTest, AChosenPileIsLinkedBothWaysAndTheRemoveButtonUnlinksBoth)
{
    open_stockpile_links_panel(0, a->id);
    const int32_t x1 = LEFT + 46, x2 = LEFT + 86;
    // "give to", then the map click on pile B.
    EXPECT_EQ(frame(x1 + 2, 6), MAIN_INPUT_DONE);
    ASSERT_TRUE(gi.stockpile_links_picking);
    EXPECT_EQ(gi.stockpile_links_panel.choose_kind, 1);
    EXPECT_TRUE(link_stockpile_at(20, 5, 0));
    EXPECT_FALSE(gi.stockpile_links_picking);
    EXPECT_EQ(a->links.give_to_pile, (std::vector<buildingst *>{b.get()}));
    EXPECT_EQ(b->links.take_from_pile, (std::vector<buildingst *>{a.get()}));
    // "take from" the workshop: it gives to A.
    frame(x1 + 6, 6);
    gi.stockpile_links_panel.choose_kind = 0;
    link_pile_takes_from(a->links, a.get(), shop.get());
    gi.stockpile_links_picking = 0;

    // Rows: the workshop taken from (list 3) first, then pile B (list 0).
    std::vector<stockpile_link_rowst> rows;
    stockpile_link_rows(*a, rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].building, shop.get());
    EXPECT_EQ(rows[1].building, b.get());
    // The remove button of the second row (rows start at y1 + 7 = 11).
    EXPECT_EQ(frame(x2 - 3, 14), MAIN_INPUT_DONE);
    EXPECT_TRUE(a->links.give_to_pile.empty());
    EXPECT_TRUE(b->links.take_from_pile.empty());
    EXPECT_EQ(a->links.take_from_workshop.size(), 1u);
    // "Done" closes.
    frame(x2 - 5, 6);
    EXPECT_FALSE(gi.stockpile_links_panel.open);
}

TEST_F(StockpileLinksPanelTest, AWorkshopsPanelHasNoExchangeAndKeepsItsOtherLists)
{
    link_pile_gives_to(a->links, a.get(), shop.get());  // the workshop takes from A
    shop->profile.links.give_to_workshop = {b.get()};    // a list a workshop's panel cannot change
    open_stockpile_links_panel(1, shop->id);
    const int32_t x2 = RIGHT - 102, x1 = x2 - 40;
    frame(x1 + 10, 6);
    EXPECT_FALSE(gi.stockpile_links_picking);

    std::vector<stockpile_link_rowst> rows;
    stockpile_link_rows(*shop, rows);
    ASSERT_EQ(rows.size(), 2u);
    remove_stockpile_link(1, *shop, rows[0]);  // list 2: stays
    EXPECT_EQ(shop->profile.links.give_to_workshop.size(), 1u);
    remove_stockpile_link(1, *shop, rows[1]);  // list 1: both sides go
    EXPECT_TRUE(shop->profile.links.take_from_pile.empty());
    EXPECT_TRUE(a->links.give_to_workshop.empty());
}

TEST_F(StockpileLinksPanelTest, LeavingWhileChoosingEndsOnlyTheChoice)
{
    open_stockpile_links_panel(0, a->id);
    frame(LEFT + 47, 6);
    ASSERT_TRUE(gi.stockpile_links_picking);
    EXPECT_EQ(frame(100, 30, true), MAIN_INPUT_DONE);
    EXPECT_FALSE(gi.stockpile_links_picking);
    EXPECT_TRUE(gi.stockpile_links_panel.open);
    // Clicking nothing that can be linked keeps choosing.
    frame(LEFT + 47, 6);
    EXPECT_FALSE(link_stockpile_at(60, 60, 0));
    EXPECT_TRUE(gi.stockpile_links_picking);
    // Not choosing, the leave key closes the panel.
    gi.stockpile_links_picking = 0;
    EXPECT_EQ(frame(-1, -1, false, {interface_key::LEAVESCREEN}), MAIN_INPUT_DONE);
    EXPECT_FALSE(gi.stockpile_links_panel.open);
}

} // namespace

namespace {

TEST_F(StockpileLinksPanelTest, AStopsLinksAreKeptOnTheStopAndThePile)
{
    hauling_routest *route = new_hauling_route();
    auto *stop = new hauling_stopst();
    stop->id = 1;
    route->stops.push_back(stop);
    open_stockpile_links_panel(2, -1);
    gi.stockpile_links_panel.route_id = route->id;
    gi.stockpile_links_panel.stop_id = stop->id;
    const int32_t x1 = LEFT + 60, x2 = LEFT + 100;
    frame(x1 + 10, 6);  // exchange with
    ASSERT_TRUE(gi.stockpile_links_picking);
    EXPECT_EQ(gi.stockpile_links_panel.choose_kind, 2);
    EXPECT_TRUE(link_stockpile_at(10, 5, 0));
    ASSERT_EQ(stop->pairs.size(), 1u);
    EXPECT_EQ(stop->pairs[0], (std::pair<int32_t, int32_t>{a->id, 2}));
    EXPECT_EQ(a->linked_stops, (std::vector<void *>{stop}));
    frame(x2 - 3, 12);  // the row's remove button
    EXPECT_TRUE(stop->pairs.empty());
    EXPECT_TRUE(a->linked_stops.empty());
    plotinfo.hauling_routes.list.clear();
    plotinfo.hauling_routes.next_id = 1;
    delete route;
}

} // namespace
