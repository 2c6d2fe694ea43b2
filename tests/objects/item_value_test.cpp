// What items are worth: base by kind and material, quality, wear, coins,
// special records and the contents of containers.

#include <gtest/gtest.h>

#include "objects/general_ref.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "world/support/local_map.h"

namespace {

// Works out item values by hand and compares them with get_value and its helpers. The value starts
// from the kind and the material, is raised by quality and then changed by wear, records,
// decorations and contents. The fixture gives one built-in material a base value of 3; many tests
// use material 200 instead, which does not decode and counts as 1, so that a plain item is worth
// 10 and each addition is easy to see.
constexpr int16_t OAK = MATERIAL_TYPE_COAL;  // a built-in material the test gives its value

class ItemValue : public local_map_test {
protected:
    ItemValue() { add_builtin(OAK, 60001, 60001)->base_value = 3; }
};

struct quality_case {
    int16_t quality;
    int32_t value;
};

TEST_F(ItemValue, AChairIsTenTimesItsMaterialRaisedByQuality)
{
    // The base is 10 x 3 = 30. Quality 1 adds a fifth and quality 5 triples it, but 7 lies outside
    // that scale and gives just 37, which is 30 + 7.
    const quality_case cases[] = {{0, 30}, {1, 36}, {2, 42}, {3, 50}, {4, 60}, {5, 90}, {7, 37}};
    for (const quality_case &c : cases) {
        item_chairst chair(true);
        chair.mat_type = OAK;
        chair.quality = c.quality;
        EXPECT_EQ(chair.get_value(nullptr), c.value) << c.quality;
    }
}

TEST_F(ItemValue, WearSpecialRecordsStackAndCoins)
{
    item_chairst chair(true);  // material 1 when it does not decode: worth 10
    chair.mat_type = 200;
    EXPECT_EQ(chair.get_value(nullptr), 10);
    // Wear leaves three quarters, a half and a quarter of the value, rounded down: 7.5 becomes 7
    // and 2.5 becomes 2.
    chair.wear = 1;
    EXPECT_EQ(chair.get_value(nullptr), 7);
    chair.wear = 2;
    EXPECT_EQ(chair.get_value(nullptr), 5);
    chair.wear = 3;
    EXPECT_EQ(chair.get_value(nullptr), 2);
    chair.wear = 0;
    // One special record adds 500 to the 10. The artifact flag then multiplies the sum by ten,
    // record included.
    chair.special_records = new std::vector<item_special_recordst *>{new item_special_recordst()};
    EXPECT_EQ(chair.get_value(nullptr), 510);
    chair.flags |= ITEM_FLAG_MOOD_ARTIFACT;
    EXPECT_EQ(chair.get_value(nullptr), 5100);

    add_builtin(MATERIAL_TYPE_ASH, 60001, 60001)->base_value = 5;
    item_coinst coins(true);
    coins.mat_type = MATERIAL_TYPE_ASH;
    // 500 coins x 5 = 2500, and a fiftieth of that is 50. The single coin below would come to 3 /
    // 50 = 0, but is still worth 1.
    coins.stack_size = 500;
    EXPECT_EQ(coins.get_value(nullptr), 50);
    add_builtin(MATERIAL_TYPE_MUD, 60001, 60001)->base_value = 3;
    coins.mat_type = MATERIAL_TYPE_MUD;
    coins.stack_size = 1;
    EXPECT_EQ(coins.get_value(nullptr), 1);

    item_meatst meat(true);
    meat.mat_type = OAK;
    meat.stack_size = 4;
    EXPECT_EQ(meat.get_value(nullptr), 24);
    EXPECT_EQ(item_corpsest(true).get_value(nullptr), 0);
}

TEST_F(ItemValue, DecorationsAddTheirOwnValue)
{
    item_chairst chair(true);
    chair.mat_type = 200;
    auto *bands = new itemimprovement_bandsst();
    bands->mat_type = OAK;
    bands->quality = 5;
    chair.improvements.push_back(bands);
    // 10 x 3, raised to 2 x 30 + 30.
    EXPECT_EQ(chair.get_decorations_value(), 90);
    // The chair's own 10 plus the 90 of its decoration.
    EXPECT_EQ(chair.get_value(nullptr), 100);

    // With true, 7 gains only its fifth, 8.4 rounded down to 8. With false even a value of 1,
    // whose fifth is nothing, gains 3.
    EXPECT_EQ(raise_by_quality(7, 1, true), 8);
    EXPECT_EQ(raise_by_quality(1, 1, false), 4);
}

TEST_F(ItemValue, ADyeIsWorthItsPlantMaterialRaisedByQuality)
{
    // Quality counts even where the material is worth nothing: quality 5 gives 2 x 0 + 30 = 30 for
    // type 0 and 2 x 1 + 30 = 32 for 419. Quality 6 is off the scale and gives 1 + 6 = 7.
    struct dye_case {
        int16_t mat_type;
        int16_t quality;
        int32_t value;
    };
    // 419 is a plant material that does not decode here, worth 1; type 0 is
    // no plant and worth nothing before its quality.
    const dye_case cases[] = {{0, 0, 0}, {0, 2, 6}, {0, 5, 30}, {419, 0, 1}, {419, 1, 4}, {419, 5, 32}, {419, 6, 7}};
    for (const dye_case &c : cases) {
        dye_blockst dye;
        dye.dye_mat_type = c.mat_type;
        dye.dye_quality = c.quality;
        EXPECT_EQ(get_dye_block_value(dye), c.value) << c.mat_type << " quality " << c.quality;
    }
}

TEST_F(ItemValue, ContainersAddWhatTheyHoldUnlessABinStandsAlone)
{
    itemst *bin = new item_binst(false), *bag = new item_bagst(false);
    auto *ring = new item_ringst(false);
    for (itemst *item : {static_cast<itemst *>(bin), static_cast<itemst *>(bag), static_cast<itemst *>(ring)})
        item->set_mat_type(200);
    // The ring lies in the bag and the bag in the bin, linked by id. Each is worth 10, so 30 shows
    // that the count goes down through both levels.
    bin->add_general_ref(GENERAL_REF_CONTAINS_ITEM, bag->id);
    bag->add_general_ref(GENERAL_REF_CONTAINS_ITEM, ring->id);
    EXPECT_EQ(bin->get_value_with_contents(nullptr, false, false), 30);
    EXPECT_EQ(bin->get_value_with_contents(nullptr, false, true), 10);
    bin->flags |= ITEM_FLAG_SITE_FURNISHING;
    // The bin's own 10 is left out this time, while the bag and the ring still count.
    EXPECT_EQ(bin->get_value_with_contents(nullptr, true, false), 20);
}

}  // namespace

namespace {

TEST_F(ItemValue, ImprovementsCopyWithASplitAndDyesAddToThem)
{
    auto *bands = new itemimprovement_bandsst();
    bands->mat_type = 200;  // does not decode: worth 10
    bands->shape = 4;
    auto *thread = new itemimprovement_threadst();
    thread->mat_type = 200;
    thread->dye.dye_mat_type = 0;
    thread->dye.dye_quality = 2;  // a non-plant dye: (0 + 30) / 5 = 6
    EXPECT_EQ(get_improvement_value(*bands), 10);
    EXPECT_EQ(get_improvement_value(*thread), 16);

    auto *arrows = new item_ammost(false);
    arrows->stack_size = 5;
    arrows->improvements = {bands, thread};
    std::unique_ptr<itemst> part(arrows->split_off(2, false));
    auto *copy = static_cast<item_ammost *>(part.get());
    ASSERT_EQ(copy->improvements.size(), 2u);
    // The copies must be separate objects, because the two stacks are destroyed independently of
    // each other.
    EXPECT_NE(copy->improvements[0], bands);
    EXPECT_EQ(static_cast<itemimprovement_bandsst *>(copy->improvements[0])->shape, 4);
    EXPECT_EQ(copy->improvements[1]->get_type(), IMPROVEMENT_THREAD);
    // 10 for the bands and 16 for the dyed thread: two arrows out of five keep the full decoration
    // value, not a share of it.
    EXPECT_EQ(copy->get_decorations_value(), 26);
    delete arrows;
}

}  // namespace
