// List ids of item types and the building lists a work order searches.

#include <gtest/gtest.h>

#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "objects/building_handler.h"
#include "objects/item_list_ids.h"
#include "world/support/local_map.h"

namespace {

TEST(ItemListIds, ByTypeAndOutside)
{
    EXPECT_EQ(get_item_list_id(0), 91);
    EXPECT_EQ(get_item_list_id(ITEM_TYPE_WEAPON), 3);
    EXPECT_EQ(get_item_list_id(92), 136);
    EXPECT_EQ(get_item_list_id(93), 1);
    EXPECT_EQ(get_item_list_id(-1), 1);
    EXPECT_EQ(get_item_type_list(-1), nullptr);
    EXPECT_NE(get_item_type_list(ITEM_TYPE_BAR), nullptr);
}

class WorkOrderLists : public local_map_test {
protected:
    WorkOrderLists()
    {
        for (int32_t flag : {(int32_t)MATERIAL_FLAG_IS_METAL, (int32_t)MATERIAL_FLAG_IS_STONE}) {
            auto *raw = new inorganic_rawst();
            raw->material.flags.set_flag(flag);
            world.raws.inorganics.inorganics.push_back(raw);
        }
        add_builtin(3, 60001, 60001)->flags.set_flag(MATERIAL_FLAG_IS_GLASS);
        add_builtin(419, 60001, 60001);
        bow.ammo_token = "ARROW";
        world.raws.itemdefs.weapons = {&sword, &bow};
    }
    ~WorkOrderLists() override { world.raws.itemdefs.weapons.clear(); }
    static std::vector<buildingst *> *list(int32_t n) { return &world.building_handler.lists[n]; }
    itemdef_weaponst sword, bow;
};

TEST_F(WorkOrderLists, MaterialDecidesTheWorkshop)
{
    struct caseT {
        int16_t job, subtype, mat_type;
        int32_t mat_index;
        uint32_t category;
        std::vector<buildingst *> *expected;
    };
    const caseT cases[] = {
        {69, -1, 0, 0, 0, list(BUILDING_LIST_WORKSHOP_FORGE)},        // metal bed
        {69, -1, 0, 1, 0, list(BUILDING_LIST_WORKSHOP_STONEWORKER)},  // stone bed
        {69, -1, 420, 0, 2, list(BUILDING_LIST_WORKSHOP_CARPENTER)},  // wooden bed
        {69, -1, 3, 0, 0, list(BUILDING_LIST_FURNACE_GLASS)},         // glass bed
        {83, -1, 3, 0, 32, list(BUILDING_LIST_WORKSHOP_CRAFTSMAN)},   // category before glass for goods
        {96, 1, 420, 0, 2, list(BUILDING_LIST_WORKSHOP_BOWYER)},      // ranged weapon
        {96, 0, 420, 0, 2, list(BUILDING_LIST_WORKSHOP_CARPENTER)},   // melee weapon
        {96, 0, 420, 0, 32, list(BUILDING_LIST_WORKSHOP_CRAFTSMAN)},
        {96, 0, 420, 0, 0, list(BUILDING_LIST_WORKSHOP_CLOTHIER)},
        {122, -1, -1, -1, 0, list(BUILDING_LIST_WORKSHOP_CRAFTSMAN)}, // no material
        {216, -1, 420, 0, 16, list(BUILDING_LIST_WORKSHOP_LEATHER)},
        {216, -1, 420, 0, 0, list(BUILDING_LIST_WORKSHOP_CRAFTSMAN)},
        {106, -1, -1, -1, 0, list(BUILDING_LIST_WORKSHOP_MILL)},
        {89, -1, -1, -1, 0, list(BUILDING_LIST_FURNACE_SMELTER)},
        {209, -1, -1, -1, 0, &world.building_handler.all},
        {1, -1, 0, 0, 0, nullptr},                                    // digging
    };
    for (const caseT &c : cases)
        EXPECT_EQ(workshop_list_for_work_order(c.job, c.subtype, c.mat_type, c.mat_index, c.category), c.expected)
            << c.job << " " << c.mat_type << ":" << c.mat_index << " " << c.category;
}

}  // namespace
