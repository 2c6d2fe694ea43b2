// Worn item planning: shaped pieces never share a part, a part without a
// piece of the same layer is preferred, and a piece goes only where it fits
// between the layers.

#include <gtest/gtest.h>

#include "defs/item/itemdef_armor.h"
#include "defs/item_types.h"
#include "defs/itemdef_flags.h"
#include "defs/world_raws.h"
#include "objects/item.h"
#include "units/worn_item_planning.h"
#include "world/world.h"

namespace {

struct worn_itemst : itemst {
    int16_t type, subtype;
    worn_itemst(int16_t t, int16_t s) : type(t), subtype(s) {}
    int16_t get_type() const override { return type; }
    int16_t get_subtype() const override { return subtype; }
    void get_display_name(std::string &out, uint8_t) const override { out += "garment"; }
};

class WornItemPlanning : public ::testing::Test {
protected:
    WornItemPlanning()
    {
        // Gloves: 0 a shaped under-glove, 1 a plain under-glove, 2 a large
        // under-glove, 3 an outer gauntlet that lets 15 under it.
        for (auto [layer, size, permit, shaped] :
             {std::tuple{0, 10, 10, true}, std::tuple{0, 10, 10, false}, std::tuple{0, 20, 20, false},
              std::tuple{2, 10, 15, false}}) {
            auto *g = new itemdef_glovesst();
            g->props.layer = layer;
            g->props.layer_size = (int16_t)size;
            g->props.layer_permit = (int16_t)permit;
            if (shaped) g->props.flags.set_flag(ARMOR_PROPERTY_FLAG_SHAPED);
            gloves.push_back(g);
        }
        world.raws.itemdefs.gloves = gloves;
    }
    ~WornItemPlanning() override
    {
        world.raws.itemdefs.gloves.clear();
        for (itemdefst *g : gloves) delete g;
    }
    std::vector<itemdefst *> gloves;
    const std::vector<int16_t> hands{4, 5};
};

TEST_F(WornItemPlanning, ShapedPiecesNeverSharePartsAndEmptyPartsComeFirst)
{
    wear_planst plan;
    worn_itemst shaped(ITEM_TYPE_GLOVES, 0), plain(ITEM_TYPE_GLOVES, 1);
    EXPECT_TRUE(plan_worn_item(&shaped, hands, plan));
    EXPECT_EQ(plan.entries.back().body_part, 5) << "the later of equal parts";
    EXPECT_TRUE(plan_worn_item(&shaped, hands, plan));
    EXPECT_EQ(plan.entries.back().body_part, 4);
    EXPECT_FALSE(plan_worn_item(&shaped, hands, plan)) << "both hands hold a shaped piece";
    // A plain piece of the same layer still fits beside one.
    EXPECT_TRUE(plan_worn_item(&plain, hands, plan));
}

TEST_F(WornItemPlanning, APieceMustFitUnderTheOuterLayers)
{
    wear_planst plan;
    worn_itemst gauntlet(ITEM_TYPE_GLOVES, 3), large(ITEM_TYPE_GLOVES, 2), plain(ITEM_TYPE_GLOVES, 1);
    ASSERT_TRUE(plan_worn_item(&gauntlet, hands, plan));
    ASSERT_TRUE(plan_worn_item(&gauntlet, hands, plan));
    EXPECT_FALSE(plan_worn_item(&large, hands, plan)) << "20 under a permit of 15";
    EXPECT_TRUE(plan_worn_item(&plain, hands, plan));

    worn_itemst sword(ITEM_TYPE_WEAPON, 0);
    const size_t before = plan.entries.size();
    EXPECT_FALSE(plan_worn_item(&sword, hands, plan));
    EXPECT_FALSE(plan_worn_item(nullptr, hands, plan));
    EXPECT_EQ(plan.entries.size(), before);
}

}  // namespace
