// Painting stockpiles on the map: eligible tiles, new stockpiles, taking
// tiles over from another stockpile, erasing and the tidying that follows.
#include <gtest/gtest.h>

#include "keepstead/area_painting.h"
#include "keepstead/game.h"
#include "keepstead/stockpile_map.h"
#include "objects/building_handler.h"
#include "objects/building_stockpile.h"
#include "world/map_block.h"
#include "world/support/local_map.h"

namespace {

// Fixture for painting on a one-level map of 32 by 32 floor tiles. Painting, brushing and erasing
// change a stockpile's mask, its bounds and the map's tile flags, and note the stockpile in the
// touched list. Tidying then works through that list: it lets go of containers on lost tiles,
// lowers the limits and removes emptied stockpiles, except the one named as selected. A stroke is
// complete only after both steps.
struct StockpileMapTest : local_map_test {
    touched_stockpiles touched;
    StockpileMapTest()
    {
        make_map(2, 2, 1, TILETYPE_LAYER_FLOOR_1);
        game.main_interface.reset(0);
    }
    ~StockpileMapTest() override { game.main_interface.reset(0); }

    static uint32_t designation(int32_t x, int32_t y) { return get_tile_designation(world, int16_t(x), int16_t(y), 0); }
    // Counts the tiles the stockpile really covers. The mask has one byte for each tile of the
    // bounding rectangle, and a zero byte is a tile inside the bounds that does not belong to it.
    static int32_t set_bytes(building_stockpilest &pile)
    {
        int32_t n = 0;
        for (int32_t i = 0; i < pile.room.width * pile.room.height; ++i)
            n += pile.room.extents[i] != 0;
        return n;
    }
    // Runs one whole stroke: paint, tidy, clear. The result is null when no tile in the rectangle
    // was eligible.
    building_stockpilest *paint(building_stockpilest *selected, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        building_stockpilest *pile = paint_stockpile_rectangle(selected, x1, y1, x2, y2, 0, touched);
        // The stockpile being worked on must be named here, or the tidy could remove it once
        // empty. With none selected, the new one takes that role.
        tidy_touched_stockpiles(touched, selected ? selected : pile);
        // A tidied stockpile may have left the world, so its pointer must not stay in the list for
        // the next stroke.
        touched.clear();
        return pile;
    }
};

TEST_F(StockpileMapTest, ANewStockpileTakesTheWholeRectangleButOnlyItsEligibleTiles)
{
    map_set_tiletype(world, 3, 3, 0, TILETYPE_SOIL_WALL);
    building_stockpilest *pile = paint(nullptr, 2, 2, 5, 5);
    ASSERT_NE(pile, nullptr);
    EXPECT_EQ(pile->x1, 2);
    EXPECT_EQ(pile->y1, 2);
    EXPECT_EQ(pile->x2, 5);
    EXPECT_EQ(pile->y2, 5);
    // The rectangle holds 4 * 4 = 16 tiles and the wall at (3, 3) drops out. The bounds still
    // include it.
    EXPECT_EQ(set_bytes(*pile), 15);
    EXPECT_EQ(pile->stockpile_number, 1);
    EXPECT_TRUE(designation(2, 2) & DESIG_SEEN);
    EXPECT_FALSE(designation(3, 3) & DESIG_SEEN);
    EXPECT_NE(world.get_building_occupancy(2, 2, 0), 0);
    EXPECT_EQ(world.get_building_occupancy(3, 3, 0), 0);

    // Hidden tiles alone make nothing; the next stockpile is number 2.
    world.get_map_block(20, 20, 0)->designation[4][4] |= DESIG_HIDDEN;
    // Tile (20, 20) is entry [4][4] of its 16-tile block. The failed attempt uses up no stockpile
    // number, as the next one still gets 2.
    EXPECT_EQ(paint(nullptr, 20, 20, 20, 20), nullptr);
    building_stockpilest *second = paint(nullptr, 20, 20, 21, 21);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(set_bytes(*second), 3);
    EXPECT_EQ(second->stockpile_number, 2);
}

TEST_F(StockpileMapTest, DrawingOverAnotherStockpileMovesItsTilesAndTidiesIt)
{
    // Stockpile a starts with 9 tiles and b with 4; the counts below follow from these.
    building_stockpilest *a = paint(nullptr, 2, 2, 4, 4);
    building_stockpilest *b = paint(nullptr, 10, 10, 11, 11);
    ASSERT_TRUE(a && b);
    a->max_barrels = 10;
    a->max_bins = 4;
    // Container 102 stands on (2, 2), which a is about to lose, and 103 on (3, 3), which it keeps.
    // The four lists are parallel, so an entry must be added to or removed from all of them
    // together.
    for (int16_t x : {2, 3}) {
        a->container_type.push_back(0);
        a->container_item_id.push_back(100 + x);
        a->container_x.push_back(x);
        a->container_y.push_back(x);
    }
    map_blockst *block = world.get_map_block(2, 2, 0);
    block->designation[3][2] |= 0x10;  // a dig mark where the tile joins b

    // Three tiles of row 2 change hands: a goes from 9 to 6 and b from 4 to 7. The bounds of b
    // stretch to reach them, and the gap in between stays unset.
    paint(b, 2, 2, 4, 2);
    EXPECT_EQ(a->x1, 2);
    EXPECT_EQ(a->x2, 4);
    EXPECT_EQ(set_bytes(*a), 6);
    EXPECT_EQ(b->x1, 2);
    EXPECT_EQ(b->y1, 2);
    EXPECT_EQ(set_bytes(*b), 7);
    EXPECT_TRUE(b->covers_tile(3, 2));
    EXPECT_EQ(designation(3, 2) & DESIG_DIG, 0u);
    // The container on a lost tile is let go; the limits fall to six tiles.
    EXPECT_EQ(a->container_item_id, std::vector<int32_t>{103});
    EXPECT_EQ(a->max_barrels, 6);
    // Four bins already fit on six tiles, so only a limit above the tile count is lowered.
    EXPECT_EQ(a->max_bins, 4);

    // Every other tile of a goes to b: a leaves the world at the tidy.
    const int32_t a_id = a->id;
    // Takes the last six tiles of a, so b has 7 + 6 = 13. The id was read beforehand because a
    // must not be used after this stroke.
    paint(b, 2, 3, 4, 4);
    EXPECT_EQ(find_building(a_id), nullptr);
    EXPECT_EQ(set_bytes(*b), 13);

    // Erasing every tile of the selected stockpile keeps it.
    erase_stockpile_rectangle(*b, 0, 0, 31, 31, touched);
    // Many tiles were erased, but the stockpile is listed once.
    EXPECT_EQ(touched.size(), 1u);
    tidy_touched_stockpiles(touched, b);
    EXPECT_EQ(find_building(b->id), b);
    EXPECT_EQ(set_bytes(*b), 0);
    EXPECT_FALSE(designation(2, 2) & DESIG_SEEN);
    EXPECT_EQ(world.get_building_occupancy(2, 2, 0), 0);
}

TEST_F(StockpileMapTest, TheBrushStartsAStockpileAndTheStrokeExtendsIt)
{
    bool changed = false;
    building_stockpilest *pile = brush_stockpile_tile(nullptr, false, 5, 5, 0, touched, changed);
    ASSERT_NE(pile, nullptr);
    EXPECT_TRUE(changed);
    // The new tile does not touch the first. The bounds grow to 3 by 2 tiles while only two mask
    // bytes are set.
    EXPECT_EQ(brush_stockpile_tile(pile, false, 7, 6, 0, touched, changed), pile);
    EXPECT_TRUE(changed);
    EXPECT_EQ(pile->x1, 5);
    EXPECT_EQ(pile->x2, 7);
    EXPECT_EQ(pile->y2, 6);
    EXPECT_EQ(set_bytes(*pile), 2);
    EXPECT_TRUE(pile->covers_tile(5, 5));
    EXPECT_TRUE(pile->covers_tile(7, 6));
    // Painting a tile it has changes nothing; erasing takes it away.
    brush_stockpile_tile(pile, false, 7, 6, 0, touched, changed);
    // The flag was true before this call, so the brush must write false itself when nothing
    // changes.
    EXPECT_FALSE(changed);
    brush_stockpile_tile(pile, true, 7, 6, 0, touched, changed);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(pile->covers_tile(7, 6));
    EXPECT_EQ(touched, touched_stockpiles{pile});
}

TEST_F(StockpileMapTest, GrowingAnAreaKeepsWhatItCovered)
{
    building_stockpilest *pile = paint(nullptr, 4, 4, 5, 4);
    ASSERT_NE(pile, nullptr);
    uint8_t *const mask = pile->room.extents;
    // The mask pointer is compared afterwards, so growing to bounds already covered must not
    // allocate a new mask.
    grow_building_area(*pile, 4, 4, 5, 4);  // no side moves: the mask stays
    EXPECT_EQ(pile->room.extents, mask);
    // Tile (1, 6) joined to columns 4 to 5 and row 4 gives columns 1 to 5 and rows 4 to 6. The old
    // tiles move to new offsets in the wider mask, and the added ones start unset.
    grow_building_area(*pile, 1, 6, 1, 6);
    EXPECT_EQ(pile->room.x, 1);
    EXPECT_EQ(pile->room.width, 5);
    EXPECT_EQ(pile->room.height, 3);
    EXPECT_TRUE(pile->covers_tile(4, 4));
    EXPECT_TRUE(pile->covers_tile(5, 4));
    EXPECT_FALSE(pile->covers_tile(1, 6));
    EXPECT_EQ(set_bytes(*pile), 2);
}

} // namespace
