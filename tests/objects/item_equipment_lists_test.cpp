// The military equipment lists new items join and leaving items quit, the
// nobles' export bans on an item and what it holds, and the type and
// material match they use.

#include <gtest/gtest.h>

#include <vector>

#include "defs/item_types.h"
#include "keepstead/mandate.h"
#include "keepstead/plotinfo.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/support/item_links.h"
#include "world/support/local_map.h"

namespace {

class EquipmentLists : public local_map_test {
protected:
    ~EquipmentLists() override
    {
        for (mandatest *m : world.mandates) delete m;
        world.mandates.clear();
        for (auto &table : plotinfo.squad_equipment_items)
            for (std::vector<int32_t> &list : table) list.clear();
    }
    static std::vector<int32_t> &list(int32_t table, int16_t type) { return plotinfo.squad_equipment_items[table][type]; }
    static void ban(int16_t type, int16_t mat_type, int32_t mat_index)
    {
        auto *m = new mandatest();
        m->mode = MANDATE_MODE_EXPORT_BAN;
        m->item_type = type;
        m->mat_type = mat_type;
        m->mat_index = mat_index;
        world.mandates.push_back(m);
    }
};

TEST_F(EquipmentLists, MadeAndStartingItemsJoinOneListUnlessAnotherHoldsThem)
{
    auto *sword = new item_weaponst(false);
    sword->note_equipment_item_a();
    sword->note_equipment_item_a();
    EXPECT_EQ(list(0, ITEM_TYPE_WEAPON), std::vector<int32_t>{sword->id});
    // Already a made item: it does not become a starting one too.
    sword->note_equipment_item_b();
    EXPECT_TRUE(list(1, ITEM_TYPE_WEAPON).empty());

    auto *helm = new item_helmst(false);
    list(2, ITEM_TYPE_HELM).push_back(helm->id);
    helm->note_equipment_item_a();
    helm->note_equipment_item_b();
    EXPECT_TRUE(list(0, ITEM_TYPE_HELM).empty());
    EXPECT_TRUE(list(1, ITEM_TYPE_HELM).empty());

    // Not military equipment: nothing.
    auto *ring = new item_ringst(false);
    ring->note_equipment_item_a();
    EXPECT_TRUE(list(0, ITEM_TYPE_RING).empty());

    // Ids stay ascending; leaving the world lists leaves all three.
    auto *second = new item_weaponst(false);
    second->note_equipment_item_b();
    auto *third = new item_weaponst(false);
    third->note_equipment_item_b();
    EXPECT_EQ(list(1, ITEM_TYPE_WEAPON), (std::vector<int32_t>{second->id, third->id}));
    list(2, ITEM_TYPE_WEAPON).push_back(second->id);
    second->remove_from_world_lists();
    EXPECT_EQ(list(1, ITEM_TYPE_WEAPON), std::vector<int32_t>{third->id});
    EXPECT_TRUE(list(2, ITEM_TYPE_WEAPON).empty());
}

TEST_F(EquipmentLists, ABanReachesIntoContainersAndDecorations)
{
    constexpr int16_t BANNED = 5;
    ban(-1, 0, BANNED);
    auto *barrel = new item_barrelst(false);
    barrel->mat_type = 420;
    EXPECT_FALSE(barrel->is_export_banned());
    auto *bar = new item_barst(false);
    bar->mat_type = 0;
    bar->mat_index = BANNED;
    EXPECT_TRUE(bar->is_export_banned());
    put_item_in(*barrel, *bar);
    EXPECT_TRUE(barrel->is_export_banned());

    // A ban on any type leaves creature-made kinds alone.
    auto *remains = new item_remainsst(false);
    remains->set_mat_type(0);
    remains->set_mat_index(BANNED);
    EXPECT_FALSE(remains->is_export_banned());

    // A made item matches through an improvement's material.
    auto *crown = new item_crownst(false);
    crown->mat_type = 420;
    EXPECT_FALSE(crown->is_export_banned());
    auto *studs = new itemimprovement_coveredst();
    studs->mat_type = 0;
    studs->mat_index = BANNED;
    crown->improvements.push_back(studs);
    EXPECT_TRUE(crown->is_export_banned());
    // A production order is no ban.
    world.mandates.back()->mode = MANDATE_MODE_MAKE;
    EXPECT_FALSE(bar->is_export_banned());
}

TEST_F(EquipmentLists, TypeAndMaterialMatchTakesMinusOneOnEitherSide)
{
    item_weaponst sword(true);
    sword.mat_type = 0;
    sword.mat_index = 3;
    EXPECT_TRUE(sword.matches_type_and_material(ITEM_TYPE_WEAPON, -1, 0, 3));
    EXPECT_TRUE(sword.matches_type_and_material(-1, -1, -1, -1));
    EXPECT_FALSE(sword.matches_type_and_material(ITEM_TYPE_WEAPON, -1, 0, 4));
    EXPECT_FALSE(sword.matches_type_and_material(ITEM_TYPE_ARMOR, -1, -1, -1));
    sword.mat_index = -1;
    EXPECT_TRUE(sword.matches_type_and_material(ITEM_TYPE_WEAPON, -1, 0, 4));
}

}  // namespace
