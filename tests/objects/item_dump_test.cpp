// The dump mark and the chasm standing orders.

#include <gtest/gtest.h>

#include "defs/inorganic_raw.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "objects/item_kinds.h"
#include "world/standing_orders.h"
#include "world/support/local_map.h"

namespace {

// Checks when an item counts as bound for the dump, by its own mark or by the standing orders for
// refuse. The orders are globals, so the constructor saves three of them, sets known values, and
// the destructor puts them back for later tests. The tests switch single orders and item flags and
// ask is_to_be_dumped() again after each change. Two inorganics, metal at index 0 and non-metal at
// index 1, serve the worn shirts.
class ItemDump : public local_map_test {
protected:
    ItemDump()
        : saved{standingorder_gatherrefuse_chasm_bones, standingorder_gatherrefuse_chasm_othernonmetal,
                standingorder_gatherrefuse_chasm_corpses}
    {
        standingorder_gatherrefuse_chasm_bones = 0;
        standingorder_gatherrefuse_chasm_othernonmetal = 0;
        // The corpse order stays on throughout, so the skeleton's first refusal shows that bones
        // follow their own order.
        standingorder_gatherrefuse_chasm_corpses = 1;
        auto *iron = new inorganic_rawst();
        iron->material.flags.set_flag(MATERIAL_FLAG_IS_METAL);
        world.raws.inorganics.inorganics.push_back(iron);
        world.raws.inorganics.inorganics.push_back(new inorganic_rawst());
    }
    ~ItemDump() override
    {
        // The indices follow the initializer of saved: bones, other non-metal, corpses.
        standingorder_gatherrefuse_chasm_bones = saved[0];
        standingorder_gatherrefuse_chasm_othernonmetal = saved[1];
        standingorder_gatherrefuse_chasm_corpses = saved[2];
    }
    uint8_t saved[3];
};

TEST_F(ItemDump, StandingOrdersSendRefuseToTheChasm)
{
    item_corpsest skeleton(true);
    skeleton.corpse_flags = CORPSE_BONE;
    EXPECT_FALSE(skeleton.is_to_be_dumped());
    standingorder_gatherrefuse_chasm_bones = 1;
    EXPECT_TRUE(skeleton.is_to_be_dumped());
    // A citizen's remains are exempt from the standing order, but the explicit dump mark set next
    // still wins.
    skeleton.flags |= ITEM_FLAG_CITIZEN_REMAINS;
    EXPECT_FALSE(skeleton.is_to_be_dumped());
    skeleton.flags |= ITEM_FLAG_DUMP;
    EXPECT_TRUE(skeleton.is_to_be_dumped());

    item_plantst plant(true);
    plant.flags |= ITEM_FLAG_ROTTEN;
    EXPECT_FALSE(plant.is_to_be_dumped());
    standingorder_gatherrefuse_chasm_othernonmetal = 1;
    EXPECT_TRUE(plant.is_to_be_dumped());
    item_armorst iron_shirt(true), stone_shirt(true);
    // The shirts differ only in mat_index, so at wear 3 the split result comes from the metal
    // flag.
    iron_shirt.mat_type = stone_shirt.mat_type = 0;
    iron_shirt.mat_index = 0;
    stone_shirt.mat_index = 1;
    iron_shirt.wear = stone_shirt.wear = 3;
    EXPECT_TRUE(iron_shirt.is_to_be_dumped());
    EXPECT_FALSE(stone_shirt.is_to_be_dumped());
    stone_shirt.wear = 2;
    EXPECT_FALSE(stone_shirt.is_to_be_dumped());  // not refuse
}

TEST_F(ItemDump, MarkingForTheDumpTakesTheMeltMarkAway)
{
    auto *shirt = new item_armorst(false);
    shirt->toggle_melt_designation();
    EXPECT_TRUE(shirt->flags & ITEM_FLAG_MELT);
    shirt->toggle_dump_designation();
    EXPECT_TRUE(shirt->flags & ITEM_FLAG_DUMP);
    EXPECT_FALSE(shirt->flags & ITEM_FLAG_MELT);
    // The second toggle clears the dump mark.
    shirt->toggle_dump_designation();
    EXPECT_FALSE(shirt->flags & ITEM_FLAG_DUMP);
}

}  // namespace
