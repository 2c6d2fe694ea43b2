// Rot: a first step marks the item rotten, the next destroys it, turns a raw
// fish into its creature's products or eats away the soft layers of remains;
// artifacts never rot and a night creature's remains vanish at once.

#include <gtest/gtest.h>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/tissue.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "history/incident.h"
#include "keepstead/plotinfo.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "units/personality.h"
#include "units/unit_soul.h"
#include "units/unit.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "objects/support/test_creature.h"
#include "world/support/local_map.h"

namespace {

// A creature of meat (which rots) and bone; its caste has a torso of both
// and a tail that a butcher of vermin takes whole.
class ItemRot : public local_map_test {
protected:
    ItemRot()
    {
        // The map comes first, because the tests put items on the ground at places that must
        // exist.
        make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
        // Material 0 is the meat from the initializer of test below. The bone, material 1, is left
        // without the flag, so it outlasts the meat.
        creature->material[0]->flags.set_flag(MATERIAL_FLAG_ROTS);
        caste->caste_flags.set_flag(CASTE_RAW_FLAG_HAS_ROTTABLE);
        // Each part has a layer of material 0 and one of material 1. Two parts make the four
        // layers that new_corpse asks for.
        test.add_part({0, 1});
        test.add_part({0, 1})->flags.set_flag(BODY_PART_FLAG_VERMIN_BUTCHER_ITEM);
    }
    item_corpsest *new_corpse()
    {
        item_corpsest *corpse = test.new_corpse(4);
        // The composition is worked out before the corpse is handed over, so each test starts from
        // remains whose layers and materials are set.
        corpse->update_composition();
        return corpse;
    }
    // This member must stay ahead of the next three. Members are initialized in the order they are
    // declared, and creature, caste and race read from it.
    test_creaturest test{MATERIAL_FLAG_MEAT, MATERIAL_FLAG_BONE};
    creature_rawst *creature = test.creature;
    caste_rawst *caste = test.caste;
    int16_t race = test.race;
};

// The first rot_step returns false and only marks the fish. The second returns true, which says
// that the item is used up, and leaves the products in its place.
TEST_F(ItemRot, ARottenRawFishBecomesItsCreaturesProducts)
{
    itemst *fish = item_handlerst_create_item(ITEM_TYPE_FISH_RAW, -1, race, 0, -1, false);
    fish->set_stack_size(3);
    fish->add_to_world_lists(true);
    fish->move_to_ground(4, 5, 0);
    // Set so that the products can be checked for it: they take over the fish's place and its
    // forbidden state, but not its rottenness.
    fish->flags |= ITEM_FLAG_FORBID;
    EXPECT_TRUE(fish->can_rot());
    const size_t before = world.items.all_items.size();
    EXPECT_FALSE(fish->rot_step());
    EXPECT_TRUE(fish->flags & ITEM_FLAG_ROTTEN);
    EXPECT_EQ(world.items.all_items.size(), before);
    EXPECT_TRUE(fish->rot_step());
    // Three sets of one meat and one tail.
    ASSERT_EQ(world.items.all_items.size(), before + 6);
    int32_t meat = 0, pieces = 0;
    // New items are added at the end of the list, so the products are those from the old size
    // onwards.
    for (size_t i = before; i < world.items.all_items.size(); ++i) {
        itemst *product = world.items.all_items[i];
        // A comparison counts as 0 or 1, so this adds up the items that are meat.
        meat += product->get_type() == ITEM_TYPE_MEAT;
        pieces += product->get_type() == ITEM_TYPE_CORPSEPIECE;
        EXPECT_EQ(product->pos.x, 4);
        EXPECT_EQ(product->pos.y, 5);
        EXPECT_TRUE(product->flags & ITEM_FLAG_FORBID);
        EXPECT_FALSE(product->flags & ITEM_FLAG_ROTTEN);
    }
    EXPECT_EQ(meat, 3);
    EXPECT_EQ(pieces, 3);
}

TEST_F(ItemRot, ArtifactsNeverRotAndNightCreaturesVanish)
{
    itemst *meat = item_handlerst_create_item(ITEM_TYPE_MEAT, -1, 19, race, -1, false);
    meat->flags |= ITEM_FLAG_ARTIFACT;
    // A timer other than zero shows that the refused step leaves even the timer alone.
    meat->set_rot_timer(250);
    EXPECT_FALSE(meat->rot_step());
    EXPECT_FALSE(meat->flags & ITEM_FLAG_ROTTEN);
    EXPECT_EQ(meat->get_rot_timer(), 250);
    // The same item without the artifact flag goes through the usual two steps, so nothing but
    // that flag held it back.
    meat->flags &= ~ITEM_FLAG_ARTIFACT;
    EXPECT_FALSE(meat->rot_step());
    EXPECT_TRUE(meat->rot_step());

    // The flag is set on the caste before the corpse is made. The first step then already returns
    // true, with no rotten stage in between.
    caste->caste_flags.set_flag(CASTE_RAW_FLAG_NIGHT_CREATURE_BOGEYMAN);
    item_corpsest *corpse = new_corpse();
    EXPECT_TRUE(corpse->rot_step());
}

TEST_F(ItemRot, RemainsLoseTheirSoftLayersStepByStep)
{
    item_corpsest *corpse = new_corpse();
    EXPECT_TRUE(corpse->can_rot());
    EXPECT_FALSE(corpse->rot_step());
    EXPECT_TRUE(corpse->flags & ITEM_FLAG_ROTTEN);
    // One entry for each layer, part by part: torso meat, torso bone, tail meat, tail bone. The
    // first step changes none of them.
    EXPECT_EQ(corpse->layer_status, (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_FALSE(corpse->rot_step());
    // The meat is gone, the bone stays; nothing rots any more.
    EXPECT_EQ(corpse->layer_status, (std::vector<int32_t>{1, 0, 1, 0}));
    // The rotten mark goes away with the last layer that could rot. If it stayed, clean bones
    // would still count as rotten.
    EXPECT_FALSE(corpse->flags & ITEM_FLAG_ROTTEN);
    EXPECT_FALSE(corpse->can_rot());
    // With the meat gone, the main material moves on from the creature's meat to its bone.
    EXPECT_EQ(corpse->main_mat_type, 20);

    // A body of no known caste goes at its second step.
    item_corpsest *unknown = new_corpse();
    // The race is changed after the composition was worked out, so the layers are there but no
    // longer lead to a caste. The cast is needed because the sum is an int.
    unknown->race = (int16_t)(race + 1);
    EXPECT_FALSE(unknown->rot_step());
    EXPECT_TRUE(unknown->rot_step());
}

TEST_F(ItemRot, AWornOutItemDisposedQuietlyRotsAway)
{
    auto *meat = static_cast<item_actualst *>(item_handlerst_create_item(ITEM_TYPE_MEAT, -1, 19, race, -1, false));
    meat->add_to_world_lists(true);
    // Three levels of wear plus the ticks of one more level wear the item out, so the call returns
    // true.
    meat->wear = 3;
    EXPECT_TRUE(meat->add_wear_and_check(ITEM_WEAR_LEVEL_TICKS, false, true));
    EXPECT_TRUE(meat->flags & ITEM_FLAG_ROTTEN);
    EXPECT_TRUE(meat->flags & ITEM_FLAG_PENDING_DELETION);
    EXPECT_TRUE(meat->flags & ITEM_FLAG_REMOVED);
    EXPECT_TRUE(world.items.pending_deletion.count(meat));
    // The set is global, so the meat is taken out by hand to keep it from being named there after
    // the test.
    world.items.pending_deletion.erase(meat);

    // What does not rot leaves play where it is, unrotten.
    auto *ring = static_cast<item_actualst *>(item_handlerst_create_item(ITEM_TYPE_RING, -1, 0, -1, -1, false));
    ring->add_to_world_lists(true);
    ring->move_to_ground(2, 2, 0);
    ring->wear = 3;
    EXPECT_TRUE(ring->add_wear_and_check(ITEM_WEAR_LEVEL_TICKS, false, true));
    EXPECT_FALSE(ring->flags & ITEM_FLAG_ROTTEN);
    // This fails only if the ring awaits deletion without being marked removed. A ring that is not
    // waiting passes, and so does one that is waiting and marked.
    EXPECT_FALSE(world.items.pending_deletion.count(ring) && !(ring->flags & ITEM_FLAG_REMOVED));
}

TEST_F(ItemRot, KinGrieveOverRottingRemainsUnlessTheyLieInTheDeadsTomb)
{
    // The civilization is global state. It is set to the dead unit's own for the test and put back
    // at the end.
    const int32_t saved_civ = plotinfo.civ_id;
    plotinfo.civ_id = 3;
    unitst dead, mother;
    dead.id = 50;
    dead.civ_id = 3;
    dead.flags1 |= UNIT_FLAGS1_INACTIVE;
    // The number matches the id of the incident below, which ties the unit to its death.
    dead.incident_id = 7;
    mother.id = 51;
    mother.create_soul();
    // Slot 2 names the mother by id, so she is found through the unit list and must be in it.
    dead.relationship_ids[2] = mother.id;
    world.units_all = {&dead, &mother};
    world.units_active = {&mother};
    incidentst death;
    death.id = 7;
    death.flags = 1u << 1;
    world.incidents = {&death};
    // Counts the mother's emotions of kind 179 afresh at each call, so the two checks compare
    // totals.
    auto grieved = [&] {
        int n = 0;
        for (const emotion_entryst *e : mother.current_soul->personality.emotions) n += e->kind == 179;
        return n;
    };

    // The body lies in a coffin of the tomb the dead one owns.
    auto *tomb = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
    tomb->set_zone_type(CIVZONE_TYPE_TOMB);
    tomb->owner_id = dead.id;
    buildingst *coffin = building_handlerst_create_building(BUILDING_TYPE_COFFIN);
    // The coffin leads to the tomb through this reference, and the tomb's owner_id leads to the
    // dead unit, which is also the body's unit_id. If one of these links is missing, the body does
    // not lie in its own tomb.
    general_refst *assigned = make_general_ref(GENERAL_REF_BUILDING_CIVZONE_ASSIGNED);
    assigned->set_id(tomb->id);
    coffin->general_refs.push_back(assigned);
    item_corpsest *body = new_corpse();
    body->unit_id = dead.id;
    coffin->contained_items.push_back(new building_itemst{body, 0});
    // Two steps are needed, because the first one only marks the body.
    body->rot_step();
    body->rot_step();
    EXPECT_EQ(grieved(), 0) << "laid to rest";

    // Out in the open it grieves the mother.
    item_corpsest *lost = new_corpse();
    lost->unit_id = dead.id;
    lost->rot_step();
    lost->rot_step();
    // Two steps over the second body add one emotion and not two. The total of 1 also shows that
    // the body in the coffin added nothing.
    EXPECT_EQ(grieved(), 1);

    // The lists hold addresses of local variables, so they must be emptied before the function
    // returns.
    world.incidents.clear();
    world.units_all.clear();
    world.units_active.clear();
    plotinfo.civ_id = saved_civ;
}

}  // namespace
