// What digging leaves: a counted item in the world's lists, off the map; ice
// takes the stagnant and salt marks and the spatter of its tile along.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "defs/item_types.h"
#include "keepstead/work_switches.h"
#include "objects/dug_items.h"
#include "objects/item_actual.h"
#include "world/support/local_map.h"
#include "world/tile_fill.h"

namespace {

// Digs out single items with create_dug_item() on a one-block map and checks what they carry away
// from their tile. The tile's designation marks and spatter are set first, then the item's
// contaminants are read back. The itemmade vectors are global and run in parallel, so they are
// cleared together before and after each test.
class DugItems : public local_map_test {
protected:
    DugItems()
    {
        make_map(1, 1, 1, 254);
        add_builtin(MATERIAL_TYPE_WATER, 10000, 10180);
        clear_tally();
    }
    ~DugItems() override { clear_tally(); }
    static void clear_tally()
    {
        itemmade.clear();
        itemmade_subtype.clear();
        itemmade_subcat1.clear();
        itemmade_subcat2.clear();
        itemmade_number.clear();
    }
    // The cast relies on the dug item being an item_actualst, the type that holds the contaminant
    // list.
    static std::vector<int16_t> contaminant_types(const itemst &item)
    {
        std::vector<int16_t> out;
        for (const contaminantst *c : static_cast<const item_actualst &>(item).contaminants) out.push_back(c->mat_type);
        return out;
    }
};

TEST_F(DugItems, AStoneBoulderIsTalliedTwiceAndStaysClean)
{
    // Both marks are set on purpose, so the empty list below shows that stone ignores them.
    designation(2, 2, 0) |= DESIG_WATER_MARK | DESIG_WATER_MARK_FULL;
    itemst *boulder = create_dug_item(2, 2, 0, ITEM_TYPE_BOULDER, MATERIAL_TYPE_INORGANIC, 0);
    ASSERT_NE(boulder, nullptr);
    EXPECT_EQ(itemmade_number, (std::vector<int32_t>{1, 1}));
    // One boulder gives two tally rows, the first with -1 and the second with 0 in this column.
    EXPECT_EQ(itemmade_subcat1, (std::vector<int16_t>{-1, 0}));
    EXPECT_TRUE(contaminant_types(*boulder).empty());
    EXPECT_TRUE(world.items.all_items.size() == 1 && world.items.all_items[0] == boulder);
    // The item is listed in the world but not placed, so putting it on the ground is left to the
    // caller.
    EXPECT_FALSE(boulder->flags & ITEM_FLAG_ON_GROUND);
}

TEST_F(DugItems, IceTakesTheMarksOfItsTile)
{
    const struct {
        uint32_t marks;
        std::vector<int16_t> expected;
    } cases[] = {
        {0, {}},
        {DESIG_WATER_MARK, {TILE_FILL_STAGNANT_MATERIAL}},
        {DESIG_WATER_MARK_FULL, {TILE_FILL_SALT_MATERIAL}},
        {DESIG_WATER_MARK | DESIG_WATER_MARK_FULL, {TILE_FILL_STAGNANT_MATERIAL, TILE_FILL_SALT_MATERIAL}},
    };
    for (const auto &c : cases) {
        // The cases share one tile, so both marks are cleared first. Otherwise the third case
        // would keep the stagnant mark of the second and yield two contaminants.
        designation(4, 4, 0) = (designation(4, 4, 0) & ~uint32_t(DESIG_WATER_MARK | DESIG_WATER_MARK_FULL)) | c.marks;
        itemst *ice = create_dug_item(4, 4, 0, ITEM_TYPE_BOULDER, MATERIAL_TYPE_WATER, -1);
        ASSERT_NE(ice, nullptr);
        std::vector<int16_t> got = contaminant_types(*ice);
        // Both lists are sorted because only the set of materials matters, not the order they were
        // added in.
        std::sort(got.begin(), got.end());
        std::vector<int16_t> want = c.expected;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << c.marks;
    }
}

TEST_F(DugItems, TheTilesSpatterComesAlongWithItsAmount)
{
    block_at(5, 5, 0)->add_material_spatter(5, 5, MATERIAL_TYPE_MUD, -1, 0, 40, false);
    itemst *ice = create_dug_item(5, 5, 0, ITEM_TYPE_BOULDER, MATERIAL_TYPE_WATER, -1);
    const auto &contaminants = static_cast<item_actualst *>(ice)->contaminants;
    ASSERT_EQ(contaminants.size(), 1u);
    EXPECT_EQ(contaminants[0]->mat_type, MATERIAL_TYPE_MUD);
    EXPECT_EQ(contaminants[0]->amount, 40);
}

}  // namespace
