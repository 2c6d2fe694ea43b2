// Opening the information sheet from the map: what a clicked tile offers
// (units, items, a building, an engraving mark), which of it the sheet opens
// on, the tutorial's filters, and the plain map click of the main input that
// opens it or else selects the stockpile under the pointer.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/enabler.h"
#include "core/id_vector.h"
#include "keepstead/game.h"
#include "keepstead/main_input.h"
#include "keepstead/main_view.h"
#include "keepstead/view_keys.h"
#include "keepstead/plotinfo.h"
#include "keepstead/sheet_render.h"
#include "keepstead/view_sheet.h"
#include "keepstead/view_sheet_input.h"
#include "objects/building_kinds.h"
#include "objects/building_stockpile.h"
#include "keepstead/stockpile_tools.h"
#include "objects/support/area_buildings.h"
#include "render/support/screen_fixture.h"
#include "units/unit.h"
#include "world/support/local_map.h"

namespace {

// Sets up single tiles with units, items, buildings and marks and checks the choices the sheet
// offers and the one it opens on. The fixture makes a small map, parks six units off it and gives
// helpers to put things on a tile, which must be done before opening because the sheet gathers its
// lists then. Tests call the opener directly or go through click_map, where the scroll position
// and the interface's mode also count. The world's unit lists, the scroll position and the
// tutorial record are shared globals, saved at the start and put back at the end.
struct SheetOpeners : local_map_test {
    scoped_screen grid{120, 40};
    std::array<unitst, 6> units;
    // Copied by the member initialisers, which run before the constructor's body empties the
    // lists.
    std::vector<unitst *> saved_all = world.units_all, saved_active = world.units_active;
    int32_t saved_scroll[3] = {scrollx, scrolly, scrollz};
    view_sheetst &sheet = game.main_interface.view_sheet;
    help_popupst &help = game.main_interface.help_popup;
    // A copy, where the line above is a reference. It must be declared after that reference, since
    // members are initialised in the order they are declared.
    const help_popupst saved_help = help;

    SheetOpeners()
    {
        make_map(1, 1, 2, TILETYPE_LAYER_FLOOR_1);
        game.main_interface.reset(0);
        game.main_interface.main_mode = MAIN_MODE_NONE;
        game.main_interface.designation_tool = -1;
        help = help_popupst{};
        for (size_t i = 0; i < units.size(); ++i) {
            units[i].id = int32_t(10 + i);
            // Far off the map, so a unit lies on no tile until put_units moves it. The ids run
            // from 10 to 15.
            units[i].pos.x = -30000;
        }
        world.units_all.clear();
        world.units_active.clear();
        for (unitst &u : units) {
            world.units_all.push_back(&u);
            world.units_active.push_back(&u);
        }
        scrollx = scrolly = 0;
        scrollz = 0;
    }
    ~SheetOpeners() override
    {
        // Putting the old lists back also drops the pointers to this fixture's units before the
        // array goes away.
        world.units_all = saved_all;
        world.units_active = saved_active;
        scrollx = saved_scroll[0];
        scrolly = saved_scroll[1];
        scrollz = saved_scroll[2];
        help = saved_help;
        enabler.mouse_left_click = enabler.mouse_in_grid = false;
        gps.mouse_column = gps.mouse_row = gps.mouse_pixel_x = gps.mouse_pixel_y = -1;
        game.main_interface.reset(0);
    }

    // Moves the first count units and leaves the others where they are. A larger count adds units
    // to a tile, but a count of 0 takes none away.
    void put_units(int32_t count, int16_t x, int16_t y)
    {
        for (int32_t i = 0; i < count; ++i) {
            units[size_t(i)].pos.x = x;
            units[size_t(i)].pos.y = y;
            units[size_t(i)].pos.z = 0;
        }
    }
    // An item has to be entered twice: in the world's list as the object, and in its map block as
    // an id.
    itemst *put_item(int32_t id, int16_t x, int16_t y)
    {
        auto *item = new itemst_for_test();
        item->id = id;
        item->pos.x = x;
        item->pos.y = y;
        item->pos.z = 0;
        // The cast lets the template see the list's own pointer type, not that of the test class.
        id_vector_insert(static_cast<itemst *>(item), world.items.all_items);
        block_at(x, y, 0)->items.push_back(id);
        return item;
    }
    template <class T>
    T *put_building(int16_t type, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t id)
    {
        T *b = make_area_building<T>(type, x1, y1, x2, y2);
        b->id = id;
        // Whole division: a footprint from 2 to 4 has its centre at 3.
        b->centerx = (x1 + x2) / 2;
        b->centery = (y1 + y2) / 2;
        // Entered only in the list of buildings in play. A test that needs the list of stockpiles
        // adds the building there itself.
        id_vector_insert(static_cast<buildingst *>(b), world.building_handler.lists[BUILDING_LIST_IN_PLAY]);
        return b;
    }
    building_workshopst *put_workshop(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t id = 70)
    {
        auto *w = put_building<building_workshopst>(BUILDING_TYPE_WORKSHOP, x1, y1, x2, y2, id);
        // A workshop's footprint is its rectangle.
        delete[] w->room.extents;
        // Cleared after the delete, so that the building does not keep a pointer to the freed
        // mask.
        w->room.extents = nullptr;
        w->workshop_type = 0;
        return w;
    }
    // Joins the kinds and ids by their place, so one comparison checks both lists and their order.
    std::vector<std::pair<int32_t, int32_t>> strip() const
    {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (size_t i = 0; i < sheet.strip_kinds.size(); ++i) out.push_back({sheet.strip_kinds[i], sheet.strip_ids[i]});
        return out;
    }
    using strip_t = std::vector<std::pair<int32_t, int32_t>>;

    // A plain left click on the map cell (text display: the cell is the tile).
    main_input_result click_map(int32_t col, int32_t row)
    {
        // The cell and the pixels must name the same place. The tile meant is the cell plus the
        // scroll: column 3 with scrollx 10 is tile 13.
        gps.mouse_column = col;
        gps.mouse_row = row;
        gps.mouse_pixel_x = col * gps.tile_width;
        gps.mouse_pixel_y = row * 12;
        enabler.mouse_in_grid = enabler.mouse_left_click = true;
        main_input_framest frame;
        frame.mouse_col = col;
        frame.mouse_row = row;
        ui_key_set keys;
        return global_view_keys_link(frame, keys);
    }
};

// The threshold is 6, less one for each unit and one for a building, but at least 2: three units
// and a building give 6 - 3 - 1 = 2. From six units on they no longer lower it, so 6 units give 6
// again, or 5 with a building.
TEST(TileItemThreshold, FallsWithUnitsAndABuildingButNeverBelowTwo)
{
    struct row {
        int32_t units;
        bool building;
        int32_t threshold;
    };
    for (const row r : {row{0, false, 6}, row{1, false, 5}, row{3, true, 2}, row{5, true, 2}, row{6, false, 6},
                        row{6, true, 5}, row{9, false, 6}, row{4, false, 2}})
        EXPECT_EQ(tile_item_list_threshold(r.units, r.building), r.threshold) << r.units << " " << r.building;
}

TEST_F(SheetOpeners, AnEmptyTileOpensNothingAndClosesTheSheet)
{
    // Opened by hand, so the check shows a closing and not just a sheet that was never open.
    sheet.open = true;
    open_sheet_at_tile(sheet, 4, 4, 0);
    EXPECT_FALSE(sheet.open);
    EXPECT_EQ(sheet.kind, VIEW_SHEET_NONE);
    EXPECT_TRUE(sheet.strip_kinds.empty());
}

TEST_F(SheetOpeners, OneUnitOpensItsSheetWithoutAStripAndTwoKeepTheStrip)
{
    put_units(1, 3, 3);
    open_sheet_at_tile(sheet, 3, 3, 0);
    EXPECT_TRUE(sheet.open);
    EXPECT_EQ(sheet.kind, VIEW_SHEET_UNIT);
    EXPECT_EQ(sheet.id, 10);
    EXPECT_EQ(sheet.tab, 0);
    EXPECT_TRUE(sheet.strip_kinds.empty()) << "a single thing shows no strip";

    // The first unit is already there; this adds the second, id 11, to the same tile.
    put_units(2, 3, 3);
    open_sheet_at_tile(sheet, 3, 3, 0);
    EXPECT_EQ(sheet.id, 10);
    EXPECT_EQ(strip(), (strip_t{{VIEW_SHEET_UNIT, 10}, {VIEW_SHEET_UNIT, 11}}));
    EXPECT_EQ(sheet.unit_ids, (std::vector<int32_t>{10, 11}));
}

TEST_F(SheetOpeners, SixUnitsShowTheUnitListAndCagedOrDeadUnitsAreNotOffered)
{
    put_units(6, 3, 3);
    open_sheet_at_tile(sheet, 3, 3, 0);
    EXPECT_EQ(sheet.kind, VIEW_SHEET_UNIT_LIST);
    EXPECT_EQ(sheet.id, -1);
    EXPECT_EQ(strip(), (strip_t{{VIEW_SHEET_UNIT_LIST, -1}}));

    // Two of the six drop out, which leaves four. That is below the count for a list, so the sheet
    // opens on the first one left, id 12.
    units[0].flags1 |= UNIT_FLAGS1_CAGED;
    units[1].flags1 |= UNIT_FLAGS1_INACTIVE;
    open_sheet_at_tile(sheet, 3, 3, 0);
    EXPECT_EQ(sheet.kind, VIEW_SHEET_UNIT);
    EXPECT_EQ(sheet.id, 12);
    EXPECT_EQ(sheet.unit_ids.size(), 4u);
}

// A building is opened from a corner tile to show that the sheet takes the centre, (3, 3), and not
// the tile clicked. Then units and items join it on the tile.
TEST_F(SheetOpeners, ABuildingOpensItsSheetAtItsCentreAndUnitsComeFirst)
{
    building_workshopst *shop = put_workshop(2, 2, 4, 4);
    open_sheet_at_tile(sheet, 4, 2, 0);
    EXPECT_TRUE(sheet.open);
    EXPECT_EQ(sheet.kind, VIEW_SHEET_BUILDING);
    EXPECT_EQ(sheet.id, shop->id);
    EXPECT_EQ(sheet.x, 3);
    EXPECT_EQ(sheet.y, 3);
    EXPECT_TRUE(sheet.strip_kinds.empty());

    // Three units and a building: two items already make one list entry.
    put_units(3, 4, 2);
    // With three units and a building the threshold is 2, which these two items just reach. They
    // become one entry, with their ids kept in item_ids.
    put_item(500, 4, 2);
    put_item(501, 4, 2);
    open_sheet_at_tile(sheet, 4, 2, 0);
    EXPECT_EQ(sheet.kind, VIEW_SHEET_UNIT);
    EXPECT_EQ(sheet.id, 10);
    EXPECT_EQ(strip(), (strip_t{{VIEW_SHEET_UNIT, 10},
                                {VIEW_SHEET_UNIT, 11},
                                {VIEW_SHEET_UNIT, 12},
                                {VIEW_SHEET_BUILDING, shop->id},
                                {VIEW_SHEET_ITEM_LIST, -1}}));
    EXPECT_EQ(sheet.item_ids, (std::vector<int32_t>{500, 501}));

    open_sheet_at_tile(sheet, 4, 2, 1);
    EXPECT_FALSE(sheet.open) << "another level";
}

TEST_F(SheetOpeners, AreaBuildingsCoverTheirMaskAndStockpilesAndZonesAreNotOffered)
{
    auto *plot = put_building<building_farmplotst>(BUILDING_TYPE_FARMPLOT, 6, 6, 8, 6, 71);
    plot->room.extents[1] = 0;  // (7, 6) lies outside the plot's mask
    // The stockpile fills just the gap in the plot, so the tile (7, 6) has a building on it and
    // still offers nothing.
    put_building<building_stockpilest>(BUILDING_TYPE_STOCKPILE, 7, 6, 7, 6, 72);
    open_sheet_at_tile(sheet, 6, 6, 0);
    EXPECT_EQ(sheet.kind, VIEW_SHEET_BUILDING);
    EXPECT_EQ(sheet.id, 71);
    open_sheet_at_tile(sheet, 7, 6, 0);
    EXPECT_FALSE(sheet.open);
}

TEST_F(SheetOpeners, ItemsOpenOneByOneBelowTheThresholdAndAsAListAtIt)
{
    put_item(500, 5, 5);
    open_sheet_at_tile(sheet, 5, 5, 0);
    EXPECT_EQ(sheet.kind, VIEW_SHEET_ITEM);
    EXPECT_EQ(sheet.id, 500);
    EXPECT_TRUE(sheet.strip_kinds.empty());

    // Five more make six, the threshold for a tile with neither units nor a building.
    for (int32_t id = 501; id < 506; ++id) put_item(id, 5, 5);
    itemst *hidden = put_item(506, 5, 5);
    // With the hidden one counted there would be seven items, so the size of 6 below shows that it
    // was left out.
    hidden->flags |= ITEM_FLAG_HIDDEN;
    open_sheet_at_tile(sheet, 5, 5, 0);
    EXPECT_EQ(sheet.kind, VIEW_SHEET_ITEM_LIST);
    EXPECT_EQ(sheet.item_ids.size(), 6u) << "a hidden item is not offered";
    EXPECT_EQ(strip(), (strip_t{{VIEW_SHEET_ITEM_LIST, -1}}));
}

TEST_F(SheetOpeners, ATileMarkedForEngravingOpensTheEngravingSheet)
{
    // This bit of the tile's designation is the engraving mark. Nothing else lies here, so the
    // mark alone must open the sheet, without an id.
    designation(9, 9, 0) |= 0x100;
    open_sheet_at_tile(sheet, 9, 9, 0);
    EXPECT_TRUE(sheet.open);
    EXPECT_EQ(sheet.kind, VIEW_SHEET_ENGRAVING);
    EXPECT_EQ(sheet.id, -1);
}

// "Specify image" hands the tile's image choice, made on the first click and
// kept in the play state, to the image designer.
TEST_F(SheetOpeners, SpecifyingTheImageOfAMarkedTileOpensTheDesignerOnItsChoice)
{
    designation(9, 9, 0) |= 0x100;
    open_sheet_at_tile(sheet, 9, 9, 0);
    ASSERT_EQ(sheet.kind, VIEW_SHEET_ENGRAVING);
    main_input_framest frame;
    // The bounds match the fixture's 120 by 40 screen; the sheet's rectangle is worked out from
    // them.
    frame.left_col = 0;
    frame.right_col = 119;
    frame.grid_cols = 120;
    frame.grid_rows = 40;
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    // The clicks are given from the rectangle's corner, so they stay on the button if the sheet's
    // place changes.
    view_sheet_rect(sheet, frame.left_col, frame.right_col, left, right, top, bottom);
    ui_key_set keys;
    auto click = [&](int32_t col, int32_t row) {
        frame.mouse_col = col;
        frame.mouse_row = row;
        // Set again for every click, because a click that hits the button is used up.
        enabler.mouse_in_grid = enabler.mouse_left_click = true;
        view_sheet_input(frame, keys);
    };
    // Starts from an empty list, so a size of 1 later means that exactly one choice was made.
    plotinfo.engraving_image_choices.clear();
    click(left + 1, top + 5);
    EXPECT_FALSE(game.main_interface.image_designer.open) << "beside the button";
    click(left + 18, top + 6);
    image_designerst &designer = game.main_interface.image_designer;
    ASSERT_TRUE(designer.open);
    EXPECT_FALSE(enabler.mouse_left_click);
    EXPECT_EQ(designer.context, IMAGE_DESIGNER_ENGRAVING);
    ASSERT_EQ(plotinfo.engraving_image_choices.size(), 1u);
    // The designer holds a pointer into this vector, which is valid only while the vector does not
    // move its elements.
    EXPECT_EQ(designer.request_engraving, &plotinfo.engraving_image_choices[0]);
    EXPECT_EQ(plotinfo.engraving_image_choices[0].x, 9);
    // Writes through that pointer, so the result must show in the play state's own list.
    designer.write_reference(IMAGE_REF_SITE, 4, -1);
    EXPECT_EQ(plotinfo.engraving_image_choices[0].image_kind, IMAGE_REF_SITE);
    // Asking again takes the same choice.
    click(left + 2, top + 4);
    EXPECT_EQ(plotinfo.engraving_image_choices.size(), 1u);
    EXPECT_TRUE(designer.open);
    // Closed by hand, or the next check could not tell a designer left open from one opened again.
    designer.open = 0;
    // A tile no longer marked opens nothing.
    designation(9, 9, 0) &= ~0x100u;
    // The same cell opened the designer a moment ago; now only the missing mark stops it.
    click(left + 2, top + 4);
    EXPECT_FALSE(designer.open);
    plotinfo.engraving_image_choices.clear();
}

// The topic limits what a tile offers, the option 0x2 lifts that limit, and the flags record the
// steps reached.
TEST_F(SheetOpeners, TheTutorialFiltersWhatIsOfferedAndKeepsItsProgress)
{
    put_units(1, 3, 3);
    put_workshop(3, 3, 3, 3);
    help.open = 1;
    help.topic = 3;  // a page of the camera: nothing may be chosen
    open_sheet_at_tile(sheet, 3, 3, 0);
    EXPECT_FALSE(sheet.open);
    help.options = 0x2;  // suspended: the units and the building come back
    open_sheet_at_tile(sheet, 3, 3, 0);
    EXPECT_EQ(sheet.kind, VIEW_SHEET_UNIT);

    // The workshop page: the building is offered once its step is reached,
    // and finding the workshop marks it seen.
    put_units(0, 3, 3);
    // put_units with a count of 0 moves nothing, so the unit is taken off the tile by hand.
    // Otherwise it would come before the building.
    units[0].pos.x = -30000;
    help.options = 0;
    help.topic = 7;
    help.flags = 0;
    open_sheet_at_tile(sheet, 3, 3, 0);
    EXPECT_FALSE(sheet.open);
    help.options = 0x2;
    help.flags = 0x2;
    open_sheet_at_tile(sheet, 3, 3, 0);
    EXPECT_EQ(sheet.kind, VIEW_SHEET_BUILDING);
    // The bit 0x2 was set beforehand; opening the workshop adds 0x8 and keeps it.
    EXPECT_EQ(help.flags, 0x2u | 0x8u);
    EXPECT_EQ(help.topic, 7) << "opening the sheet leaves the tutorial's page";
}

// Shows first that the scroll is added to the cell, then which states of the interface keep a map
// click from opening a sheet.
TEST_F(SheetOpeners, APlainMapClickOpensTheSheetOfTheTileUnderThePointer)
{
    building_workshopst *shop = put_workshop(12, 5, 14, 7);
    scrollx = 10;
    // Cell 3 plus the scroll of 10 is tile 13, inside the shop, which runs from 12 to 14.
    EXPECT_EQ(click_map(3, 6), MAIN_INPUT_DONE);
    EXPECT_FALSE(enabler.mouse_left_click) << "the click is used";
    EXPECT_TRUE(sheet.open);
    EXPECT_EQ(sheet.kind, VIEW_SHEET_BUILDING);
    EXPECT_EQ(sheet.id, shop->id);

    // Tile 15 is one past the shop's right side, so only the unit can be opened by the click at
    // cell 5.
    put_units(1, 15, 9);
    EXPECT_EQ(click_map(5, 9), MAIN_INPUT_DONE);
    EXPECT_EQ(sheet.kind, VIEW_SHEET_UNIT);
    EXPECT_EQ(sheet.id, 10);

    // A tool in use keeps the map's clicks for itself.
    game.main_interface.designation_tool = 0;
    // Closed first, so that a sheet open afterwards could only come from the click.
    sheet.open = false;
    click_map(3, 6);
    EXPECT_FALSE(sheet.open);
    EXPECT_TRUE(enabler.mouse_left_click);
    game.main_interface.designation_tool = -1;

    // So does the info window.
    game.main_interface.info_window.is_open = 1;
    click_map(3, 6);
    EXPECT_FALSE(sheet.open);
    game.main_interface.info_window.is_open = 0;

    // The tutorial's zone pages keep the click from the sheets.
    help.open = 1;
    help.topic = 5;
    // The click counts as handled although no sheet opens.
    EXPECT_EQ(click_map(3, 6), MAIN_INPUT_DONE);
    EXPECT_FALSE(sheet.open);
}

TEST_F(SheetOpeners, AClickOnAStockpileWithNothingToShowSelectsIt)
{
    auto *pile = put_building<building_stockpilest>(BUILDING_TYPE_STOCKPILE, 2, 2, 4, 4, 80);
    // The stockpile is now in two lists: the one of buildings in play and its own.
    id_vector_insert(static_cast<buildingst *>(pile), world.building_handler.lists[BUILDING_LIST_STOCKPILE]);
    EXPECT_EQ(click_map(3, 3), MAIN_INPUT_DONE);
    EXPECT_FALSE(sheet.open);
    EXPECT_EQ(game.main_interface.main_mode, MAIN_MODE_STOCKPILES);
    EXPECT_EQ(game.main_interface.selected_stockpile, pile);

    // The first click left the stockpile mode on and the pile selected. Both are undone, so the
    // second is a plain map click again and an empty selection means something.
    game.main_interface.main_mode = MAIN_MODE_NONE;
    select_stockpile(nullptr);
    // The pile covers 2 to 4 both ways, so the tile (6, 6) is outside it. The click is still
    // handled, but neither the mode nor the selection may change.
    EXPECT_EQ(click_map(6, 6), MAIN_INPUT_DONE) << "off the stockpile";
    EXPECT_EQ(game.main_interface.main_mode, MAIN_MODE_NONE);
    EXPECT_EQ(game.main_interface.selected_stockpile, nullptr);
}

}  // namespace
