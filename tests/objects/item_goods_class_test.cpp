// The goods category of an item: by its own kind and material, through what
// bags, barrels, bins, tools and cages hold, and miscellaneous when none.

#include <gtest/gtest.h>

#include "objects/general_ref.h"
#include "objects/item_goods_class.h"
#include "objects/item_kinds.h"
#include "objects/support/item_links.h"
#include "units/unit.h"
#include "world/support/local_map.h"

namespace {

class ItemGoodsClass : public local_map_test {
protected:
    ~ItemGoodsClass() override { world.units_all.clear(); }
};

TEST_F(ItemGoodsClass, TheFirstCategoryCountsAndContainersAnswerForTheirContents)
{
    auto *goblet = new item_gobletst(false);
    auto *chair = new item_chairst(false);
    EXPECT_EQ(get_item_class(*goblet), 63);  // Cups/Mugs/Goblets
    EXPECT_EQ(get_item_class(*chair), 51);   // in no category: miscellaneous
    EXPECT_FALSE(matches_item_reference(*chair, 51));

    // A barrel is a barrel first; with a ring inside, crafts come earlier.
    auto *barrel = new item_barrelst(false);
    EXPECT_EQ(get_item_class(*barrel), 45);
    put_item_in(*barrel, *goblet);
    EXPECT_EQ(get_item_class(*barrel), 45);
    EXPECT_TRUE(matches_item_reference(*barrel, 63));
    auto *ring = new item_ringst(false);
    put_item_in(*barrel, *ring);
    EXPECT_EQ(get_item_class(*barrel), 3);

    // Bins and tools look inside; a box does not.
    item_constructedst *bin = new item_binst(false), *box = new item_boxst(false), *tool = new item_toolst(false);
    itemst *crown = new item_crownst(false), *bracelet = new item_braceletst(false), *amulet = new item_amuletst(false);
    put_item_in(*bin, *crown);
    put_item_in(*box, *bracelet);
    put_item_in(*tool, *amulet);
    EXPECT_EQ(get_item_class(*bin), 3);
    EXPECT_EQ(get_item_class(*box), 51);
    EXPECT_EQ(get_item_class(*tool), 3);

    // Classes outside 0 to 106 are nothing.
    EXPECT_FALSE(matches_item_reference(*ring, -1));
    EXPECT_FALSE(matches_item_reference(*ring, 107));
}

TEST_F(ItemGoodsClass, ACageHoldingACreatureIsAPet)
{
    auto *cage = new item_cagest(false);
    EXPECT_EQ(get_item_class(*cage), 37);  // Cages
    EXPECT_FALSE(matches_item_reference(*cage, 24));
    unitst beast;
    beast.id = 5;
    world.units_all = {&beast};
    cage->add_general_ref(GENERAL_REF_CONTAINS_UNIT, beast.id);
    EXPECT_TRUE(matches_item_reference(*cage, 24));
    EXPECT_EQ(get_item_class(*cage), 24);
    // Only cages count their creatures as pets.
    auto *bag = new item_bagst(false);
    bag->add_general_ref(GENERAL_REF_CONTAINS_UNIT, beast.id);
    EXPECT_FALSE(matches_item_reference(*bag, 24));
}

}  // namespace
