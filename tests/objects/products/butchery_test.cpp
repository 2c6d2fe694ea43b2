// Butchery: what one tissue layer yields, and a body cut into its products:
// items of the same material piled together, lasting layers kept in corpse
// pieces, trophy parts kept whole, a figure's own materials, and an output
// list that leaves every product unplaced.

#include <gtest/gtest.h>

#include <algorithm>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/tissue.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "objects/item_cleanup_marks.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "objects/products/butchery.h"
#include "units/unit_records.h"
#include "objects/support/test_creature.h"
#include "world/support/local_map.h"
#include "world/world.h"
#include "world/world_cleanup.h"

namespace {

TEST(ButcherLayerYield, KeepAndCountFollowTheAmounts)
{
    struct casest {
        int64_t amount, part_volume;
        bool connects;
        int64_t damage;
        bool keep;
        int32_t count;
    } cases[] = {
        {20, 30, false, 0, false, 1},  // too little, and the layer does not connect
        {20, 30, true, 0, true, 1},    // a connecting layer of a large enough part
        {26, 30, false, 0, true, 1},
        {7500, 9000, false, 0, true, 3},
        {7500, 9000, false, 2, true, 1},  // a wound of damage 2 on the layer
        {7500, 9000, false, 5, true, 0},
    };
    for (const casest &c : cases) {
        butcher_layer_amountst amount;
        amount.amount = c.amount;
        amount.part_volume = c.part_volume;
        const butcher_yieldst y = butcher_layer_yield(amount, c.connects, c.damage);
        EXPECT_EQ(y.keep, c.keep) << c.amount << " / " << c.part_volume;
        EXPECT_EQ(y.count, c.count) << c.amount << " / " << c.part_volume;
    }
}

TEST(ButcherLayerAmount, ZeroDivisorsShareNothingAndLargeBodiesDoNotOverflow)
{
    butcher_layer_amountst a;
    EXPECT_FALSE(butcher_layer_amount(10, 1000, 70000, 0, 10, -1, a)) << "a caste without sizes";
    EXPECT_FALSE(butcher_layer_amount(10, 1000, 70000, 1000, 0, -1, a)) << "a part without thickness";
    // Part volume 20,000,000 times a thickness of 500 passes 32 bits.
    ASSERT_TRUE(butcher_layer_amount(500, 1000, 20000000, 1000, 1000, -1, a));
    EXPECT_EQ(a.part_volume, 20000000);
    EXPECT_EQ(a.amount, 10000000);
    // A modifier scales the amount; a tiny part still counts as 1.
    ASSERT_TRUE(butcher_layer_amount(10, 1, 10, 1000, 10, 50, a));
    EXPECT_EQ(a.part_volume, 1);
    EXPECT_EQ(a.amount, 0);
}

enum : int32_t { MEAT_MAT, BONE_MAT };
enum : int32_t { BODY, HEAD };

class Butchery : public local_map_test {
protected:
    Butchery()
    {
        make_map(1, 1, 1, 254);
        creature->material[MEAT_MAT]->butcher_special_type = ITEM_TYPE_MEAT;
        creature->material[MEAT_MAT]->flags.set_flag(MATERIAL_FLAG_ROTS);
        test.add_part({MEAT_MAT, BONE_MAT});
        test.add_part({MEAT_MAT, BONE_MAT});
    }
    // A corpse of the creature on (2, 2, 0): each layer holds 25000, a count
    // of 10.
    item_corpsest *make_corpse()
    {
        item_corpsest *corpse = test.new_corpse(4);
        corpse->add_to_world_lists(true);
        corpse->move_to_ground(2, 2, 0);
        return corpse;
    }
    static std::vector<itemst *> of_type(const std::vector<itemst *> &items, int16_t type)
    {
        std::vector<itemst *> out;
        for (itemst *i : items)
            if (i->get_type() == type) out.push_back(i);
        return out;
    }

    test_creaturest test{-1, MATERIAL_FLAG_BONE};
    creature_rawst *creature = test.creature;
    caste_rawst *caste = test.caste;
};

TEST_F(Butchery, LayersOfOneMaterialPileIntoOneProductLeftUnplaced)
{
    item_corpsest *corpse = make_corpse();
    std::vector<itemst *> out;
    butcher_body_item(*corpse, nullptr, &out);
    const auto meat = of_type(out, ITEM_TYPE_MEAT);
    const auto pieces = of_type(out, ITEM_TYPE_CORPSEPIECE);
    ASSERT_EQ(meat.size(), 1u);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(out.size(), 2u);
    EXPECT_EQ(meat[0]->get_stack_size(), 20);
    EXPECT_EQ(meat[0]->get_mat_type(), 19 + MEAT_MAT);
    // The bone piece holds the bone layer of both parts and nothing else.
    const auto *bones = static_cast<const item_body_componentst *>(pieces[0]);
    EXPECT_EQ(bones->part_status, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(bones->layer_status, (std::vector<int32_t>{1, 0, 1, 0}));
    for (const itemst *product : out) {
        EXPECT_EQ(product->pos.x, -30000) << "unplaced";
        EXPECT_FALSE(product->flags & ITEM_FLAG_ON_GROUND);
    }
}

TEST_F(Butchery, ATrophyPartBecomesAWholePieceWhateverItsAmounts)
{
    caste->body_info.body_parts[HEAD]->flags.set_flag(BODY_PART_FLAG_TOTEMABLE);
    item_corpsest *corpse = make_corpse();
    corpse->part_size = {1000, 1};  // far too small to yield anything
    corpse->layer_status[3] = 1;    // the head's bone is gone already
    std::vector<itemst *> out;
    butcher_body_item(*corpse, nullptr, &out);
    const auto pieces = of_type(out, ITEM_TYPE_CORPSEPIECE);
    const auto whole = std::find_if(pieces.begin(), pieces.end(), [](const itemst *p) {
        return static_cast<const item_body_componentst *>(p)->part_status[HEAD] == 0 &&
               static_cast<const item_body_componentst *>(p)->part_status[BODY] != 0;
    });
    ASSERT_NE(whole, pieces.end());
    EXPECT_EQ(static_cast<const item_body_componentst *>(*whole)->layer_status, (std::vector<int32_t>{1, 1, 0, 1}));
    // Only the body's meat was cut: its own count of 10.
    const auto meat = of_type(out, ITEM_TYPE_MEAT);
    ASSERT_EQ(meat.size(), 1u);
    EXPECT_EQ(meat[0]->get_stack_size(), 10);
}

TEST_F(Butchery, AFiguresBodyYieldsTheFiguresOwnMaterials)
{
    add_figure(77, "Urist");
    item_corpsest *corpse = make_corpse();
    corpse->hist_figure_id = 77;
    std::vector<itemst *> out;
    butcher_body_item(*corpse, nullptr, &out);
    const auto meat = of_type(out, ITEM_TYPE_MEAT);
    ASSERT_EQ(meat.size(), 1u);
    EXPECT_EQ(meat[0]->get_mat_type(), 219 + MEAT_MAT);
    EXPECT_EQ(meat[0]->get_mat_index(), 77);
}

TEST_F(Butchery, ACasteWithoutSizesYieldsNothingAndWithoutAListProductsLieWhereTheBodyLay)
{
    item_corpsest *corpse = make_corpse();
    caste->body_info.total_relsize = 0;
    std::vector<itemst *> out;
    butcher_body_item(*corpse, nullptr, &out);
    EXPECT_TRUE(out.empty());

    caste->body_info.total_relsize = 2000;
    const size_t before = world.items.all_items.size();
    butcher_body_item(*corpse, nullptr, nullptr);
    ASSERT_EQ(world.items.all_items.size(), before + 2);
    for (size_t i = before; i < world.items.all_items.size(); ++i) {
        const itemst *made = world.items.all_items[i];
        EXPECT_EQ(made->pos.x, 2);
        EXPECT_EQ(made->pos.y, 2);
    }
}

}  // namespace

// A body already marked for removal passes the mark to what is cut from it;
// the products are listed as marked and go with the next clean-up.
TEST_F(Butchery, AMarkedBodysProductsAreListedAndGoWithTheNextCleanup)
{
    item_corpsest *corpse = make_corpse();
    corpse->flags |= ITEM_FLAG_PENDING_DELETION;
    std::vector<itemst *> out;
    butcher_body_item(*corpse, nullptr, &out);
    ASSERT_EQ(out.size(), 2u);
    const std::vector<itemst *> &listed = items_marked_for_cleanup(world);
    std::vector<int32_t> ids;
    for (itemst *product : out) {
        EXPECT_TRUE(product->flags & ITEM_FLAG_PENDING_DELETION);
        EXPECT_EQ(std::count(listed.begin(), listed.end(), product), 1);
        ids.push_back(product->id);
    }
    periodic_cleanup(world);
    for (int32_t id : ids) EXPECT_EQ(find_item_by_id(world.items.all_items, id), nullptr);
}
