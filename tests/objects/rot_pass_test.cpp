// The rot pass: what keeps an item fresh, what rots away, and where rotting
// things give off miasma.

#include <gtest/gtest.h>

#include "defs/item_types.h"
#include "defs/material.h"
#include "objects/building_civzone.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_factory.h"
#include "objects/item_world_lists.h"
#include "objects/rot_pass.h"
#include "units/unit.h"
#include "world/flows.h"
#include "world/support/buildings.h"
#include "world/support/local_map.h"
#include "world/world_cleanup.h"

namespace {

// These tests put food on the ground, run the rot pass a number of times and read the rot timers,
// the removal flags and the miasma on the tiles. The fixture provides a material that rots and
// gives off miasma, and cheese made of it stands for perishable items in general. What shelters an
// item is found through its references and its owner, so the tests vary one of these at a time.
// Miasma is then read back from the flows at a position.
constexpr int16_t FOOD = 15;

class RotPass : public local_map_test {
protected:
    RotPass()
    {
        make_map(1, 1, 1, TILETYPE_SOIL_FLOOR_1);
        materialst *m = add_builtin(FOOD, 60001, 60001);
        m->flags.set_flag(MATERIAL_FLAG_ROTS);
        m->flags.set_flag(MATERIAL_FLAG_GENERATES_MIASMA);
    }
    static itemst *cheese_at(int16_t x, int16_t y)
    {
        itemst *c = item_handlerst_create_item(ITEM_TYPE_CHEESE, -1, FOOD, 0, -1, false);
        // The perishables list that the tests walk is filled through the world lists, so the
        // cheese must be entered there.
        c->add_to_world_lists(true);
        c->move_to_ground(x, y, 0);
        return c;
    }
    // A rotten item that never goes, on a tile open to the air.
    static itemst *lasting_rot_at(int16_t x, int16_t y)
    {
        itemst *c = cheese_at(x, y);
        // The artifact flag is what keeps it from being removed, so it can give off miasma for
        // hundreds of passes.
        c->flags |= ITEM_FLAG_ROTTEN | ITEM_FLAG_ARTIFACT;
        designation(x, y, 0) |= 1u << 15;
        return c;
    }
    static int16_t miasma_at(int16_t x, int16_t y)
    {
        const flowst *f = find_flow_at(world, x, y, 0, FLOW_MIASMA);
        // A tile without a miasma flow reads as 0, so a zero below means that no cloud exists or
        // that it is empty.
        return f ? f->density : 0;
    }
};

TEST_F(RotPass, FarmsDepotsNestsAndHivesKeepWhatTheyHoldFresh)
{
    int16_t x = 1;
    for (int16_t kind : {BUILDING_TYPE_FARMPLOT, BUILDING_TYPE_TRADEDEPOT, BUILDING_TYPE_NEST,
                         BUILDING_TYPE_NEST_BOX, BUILDING_TYPE_HIVE}) {
        buildingst *b = nullptr;
        switch (kind) {
        case BUILDING_TYPE_FARMPLOT: b = place_building<building_farmplotst>(BUILDING_LIST_IN_PLAY, x, 1, 0); break;
        case BUILDING_TYPE_TRADEDEPOT: b = place_building<building_tradedepotst>(BUILDING_LIST_IN_PLAY, x, 1, 0); break;
        case BUILDING_TYPE_NEST: b = place_building<building_nestst>(BUILDING_LIST_IN_PLAY, x, 1, 0); break;
        case BUILDING_TYPE_NEST_BOX: b = place_building<building_nest_boxst>(BUILDING_LIST_IN_PLAY, x, 1, 0); break;
        default: b = place_building<building_hivest>(BUILDING_LIST_IN_PLAY, x, 1, 0); break;
        }
        itemst *kept = cheese_at(x, 1);
        // The cheese is held through this reference by id; it is not added to the building's own
        // contents.
        kept->add_general_ref(GENERAL_REF_BUILDING_HOLDER, b->id);
        ++x;
    }
    itemst *loose = cheese_at(9, 9);
    // Three passes separate a timer that stays at 1 from one that goes on to 3.
    for (int32_t pass = 0; pass < 3; ++pass) update_rotting_items();
    for (itemst *item : *world.items.list(WORLD_ITEM_LIST_PERISHABLES))
        EXPECT_EQ(item->get_rot_timer(), item == loose ? 3 : 1) << item->pos.x;
}

// An owner's belonging kept in the furniture of its own room does not rot;
// the same food in that chest unowned, or owned but lying elsewhere, does.
TEST_F(RotPass, WhatAnOwnerKeepsInItsOwnFurnitureStaysFresh)
{
    unitst dwarf;
    dwarf.id = 1;
    // The owner is set on the items below, so the unit has to be in the world's list under its id.
    world.units_all = {&dwarf};
    auto *bedroom = new building_civzonest();
    bedroom->id = 900;
    bedroom->set_zone_type(CIVZONE_TYPE_BEDROOM);
    world.building_handler.add(bedroom, BUILDING_LIST_IN_PLAY);
    bedroom->remove_owner(&dwarf);
    auto *chest = place_building<building_boxst>(BUILDING_LIST_IN_PLAY, 2, 2, 0);
    // Chest and bedroom are linked from both sides, so the room can be found from the chest and
    // the chest from the room.
    chest->relations.push_back(bedroom);
    bedroom->contained_buildings.push_back(chest);
    auto in_chest = [chest](itemst *item) {
        item->add_general_ref(GENERAL_REF_BUILDING_HOLDER, chest->id);
        return item;
    };
    itemst *kept = in_chest(cheese_at(2, 2));
    kept->set_owner(dwarf);
    itemst *unowned = in_chest(cheese_at(2, 2));
    // Each of the other two lacks one condition: the second cheese has no owner, and this one is
    // in no furniture.
    itemst *elsewhere = cheese_at(7, 7);
    elsewhere->set_owner(dwarf);
    for (int32_t pass = 0; pass < 3; ++pass) update_rotting_items();
    EXPECT_EQ(kept->get_rot_timer(), 1);
    EXPECT_EQ(unowned->get_rot_timer(), 3);
    EXPECT_EQ(elsewhere->get_rot_timer(), 3);
    // The unit is a local of this test, so its address must not stay in the world's list.
    world.units_all.clear();
}

TEST_F(RotPass, AnItemPastItsTimeGoesThatPass)
{
    itemst *old = cheese_at(2, 2);
    // At 199 the item is at the end of its time, and a single pass removes it.
    old->set_rot_timer(199);
    itemst *kept = cheese_at(3, 3);
    kept->set_rot_timer(199);
    // Being an artifact is all that sets this cheese apart from the old one, which has the same
    // timer.
    kept->flags |= ITEM_FLAG_ARTIFACT;
    update_rotting_items();
    EXPECT_TRUE(old->flags & ITEM_FLAG_REMOVED);
    EXPECT_TRUE(old->flags & ITEM_FLAG_PENDING_DELETION);
    const auto *list = world.items.list(WORLD_ITEM_LIST_PERISHABLES);
    // It leaves the perishables list in the same pass, while the item itself still exists and its
    // flags can be read.
    EXPECT_EQ(std::count(list->begin(), list->end(), old), 0);
    EXPECT_FALSE(kept->flags & ITEM_FLAG_REMOVED);
    // Listed as it was marked, it goes with the next clean-up.
    const int32_t old_id = old->id;
    // This takes the item out of the world, so its id was read beforehand.
    periodic_cleanup(world);
    EXPECT_EQ(find_item_by_id(world.items.all_items, old_id), nullptr);
    EXPECT_EQ(find_item_by_id(world.items.all_items, kept->id), kept);
}

TEST_F(RotPass, RottingThingsGiveMiasmaUpToAFullCloudButNotInACoffin)
{
    lasting_rot_at(2, 2);
    itemst *buried = lasting_rot_at(5, 5);
    auto *coffin = place_building<building_coffinst>(BUILDING_LIST_IN_PLAY, 5, 5, 0);
    // The two rotting items are alike but for this reference, so the coffin alone explains the
    // difference.
    buried->add_general_ref(GENERAL_REF_BUILDING_HOLDER, coffin->id);
    // The density stops at 100 however many more passes follow.
    for (int32_t pass = 0; pass < 200; ++pass) update_rotting_items();
    EXPECT_EQ(miasma_at(2, 2), 100);
    EXPECT_EQ(miasma_at(5, 5), 0);
}

TEST_F(RotPass, MiasmaAddsUpAndNeverJoinsAnOceanWave)
{
    add_miasma_at(4, 4, 0, 60);
    add_miasma_at(4, 4, 0, 60);
    // The amounts are added and then capped: 60 + 60 = 120 becomes 100.
    EXPECT_EQ(miasma_at(4, 4), 100);

    auto *wave = new flowst();
    wave->type = FLOW_OCEAN_WAVE;
    wave->x = 6, wave->y = 6, wave->z = 0;
    world.flows.push_back(wave);
    // The wave is entered both in the world's flows and in those of its block.
    block_at(6, 6, 0)->flows.push_back(wave);
    add_miasma_at(6, 6, 0, 60);
    // The miasma is dropped altogether: it neither joins the wave nor starts a cloud beside it.
    EXPECT_EQ(miasma_at(6, 6), 0);
}

}  // namespace
