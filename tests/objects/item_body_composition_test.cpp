// What remains of a body hold: materials and amounts by layer, the skull,
// the rotting layers, the weight of what is left, taking material out, and
// whether a butcher may take the remains.

#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/tissue.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "objects/item_kinds.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "objects/support/test_creature.h"
#include "world/world.h"

namespace {

// Part numbers follow the order of the add_part calls in the fixture, so the two must change
// together.
enum : int32_t { BODY, HEAD };
// Indices into the creature's own materials, in the order of the flags given to the test creature:
// leather first, then bone.
enum : int32_t { SKIN_MAT, BONE_MAT };
// Global layer numbers: the body's skin and bone, the head's bone.
enum : int32_t { BODY_SKIN, BODY_BONE, HEAD_BONE };

// Builds a creature of two parts, a body of skin over bone and a head of bone alone, and a whole
// corpse of it. Tests damage the corpse by writing the status arrays directly, then call
// update_composition to bring the derived flags and amounts up to date.
class BodyComposition : public ::testing::Test {
protected:
    BodyComposition()
    {
        // Skin is the only material that rots, so the body's first layer alone decides every
        // rotting result.
        creature->material[SKIN_MAT]->flags.set_flag(MATERIAL_FLAG_ROTS);
        test.add_part({SKIN_MAT, BONE_MAT});
        // The totemable flag is what makes the head count as a skull.
        test.add_part({BONE_MAT})->flags.set_flag(BODY_PART_FLAG_TOTEMABLE);
        corpse.race = race;
        corpse.caste = 0;
        corpse.size_info[1] = 100000;  // each part holds 50000
        // Part sizes are shares of the whole: 1000 of 2000 gives each part half of 100000. The
        // body splits its 50000 over two layers, while the head's single layer has all of it.
        corpse.part_size = {1000, 1000};
        corpse.part_status = {0, 0};
        corpse.layer_status = {0, 0, 0};
    }
    ~BodyComposition() override { gamemode = saved_mode; }

    // Declared before the members below, which are initialised from it.
    test_creaturest test{MATERIAL_FLAG_LEATHER, MATERIAL_FLAG_BONE};
    creature_rawst *creature = test.creature;
    caste_rawst *caste = test.caste;
    int16_t race = test.race;
    int32_t saved_mode = gamemode;
    item_corpsest corpse{true};
};

TEST_F(BodyComposition, LayersCountTheirCategories)
{
    // Each body layer holds 25000, ten units; the skull is never counted.
    const uint32_t flags = corpse.update_composition();
    EXPECT_EQ(flags, CORPSE_MIXED | CORPSE_LEATHER | CORPSE_BONE | CORPSE_ROTTING_LEFT);
    // A unit is 2500 of volume, so 25000 makes ten. Bone in the next slot is also ten; had the
    // skull been counted it would be 75000 / 2500 = 30.
    EXPECT_EQ(corpse.material_amount[2], 10);
    EXPECT_EQ(corpse.material_amount[3], 10);
    // A creature's own material is stored with 19 added to its index, so bone, index 1, reads as
    // 20.
    EXPECT_EQ(corpse.main_mat_type, 19 + BONE_MAT);
    EXPECT_EQ(corpse.bone_mat_type, 19 + BONE_MAT);
    EXPECT_TRUE(corpse.can_rot());

    // Already rotten: the rotting layer still marks the body but adds nothing.
    corpse.flags |= ITEM_FLAG_ROTTEN;
    corpse.update_composition();
    EXPECT_TRUE(corpse.corpse_flags & CORPSE_ROTTING_LEFT);
    EXPECT_EQ(corpse.material_amount[2], 0);
    EXPECT_TRUE(corpse.flags & ITEM_FLAG_ROTTEN);
    // With the skin gone nothing rots, and the rotten mark goes.
    corpse.layer_status[BODY_SKIN] = 1;
    corpse.update_composition();
    EXPECT_FALSE(corpse.flags & ITEM_FLAG_ROTTEN);
    EXPECT_FALSE(corpse.can_rot());
    EXPECT_FALSE(corpse.corpse_flags & CORPSE_MIXED);
    EXPECT_FALSE(corpse.is_butcherable(false, false));
}

TEST_F(BodyComposition, ALoneSkullIsBareUnlessMixed)
{
    // Status bit 2 marks a part as gone, which leaves only the head.
    corpse.part_status[BODY] = 2;
    corpse.update_composition();
    EXPECT_TRUE(corpse.corpse_flags & CORPSE_SKULL);
    EXPECT_TRUE(corpse.is_bare_skull());
    corpse.part_status[BODY] = 0;
    // The skull flag is worked out afresh on each update, so it goes away once the body is back.
    corpse.update_composition();
    EXPECT_FALSE(corpse.corpse_flags & CORPSE_SKULL);
    EXPECT_FALSE(corpse.is_bare_skull());
}

TEST_F(BodyComposition, ASmallLayerCountsOnlyWhenItConnects)
{
    // Parts of 30: each body layer holds 15, too little unless it connects.
    corpse.size_info[1] = 60;
    corpse.update_composition();
    EXPECT_EQ(corpse.corpse_flags & (CORPSE_BONE | CORPSE_LEATHER), 0u);
    // The flag is set on the caste's plan, not on the corpse, and only on the bone layer; skin of
    // the same size stays uncounted.
    caste->body_info.body_parts[BODY]->layers[1]->flags.set_flag(CASTE_TISSUE_LAYER_FLAG_CONNECTS);
    corpse.update_composition();
    EXPECT_EQ(corpse.corpse_flags & (CORPSE_BONE | CORPSE_LEATHER), CORPSE_BONE);
    // 15 / 2500 is 0 in whole numbers, so a connecting layer is raised to at least one unit.
    EXPECT_EQ(corpse.material_amount[3], 1);
}

TEST_F(BodyComposition, ExtractionTakesLayerByLayer)
{
    // Mask bits are numbered apart from the amount slots: bone is bit 5 but slot 3, leather is bit
    // 4 but slot 2.
    constexpr uint32_t BONE_MASK = 1u << 5, LEATHER_MASK = 1u << 4;
    int32_t taken = 0;
    corpse.update_composition();
    // Four of the ten bone units are asked for. The layer stays, and a wound on it records how
    // much was taken; false means that something is still left to take.
    EXPECT_FALSE(corpse.extract_material(nullptr, nullptr, 4, false, taken, BONE_MASK));
    EXPECT_EQ(taken, 4);
    ASSERT_EQ(corpse.wounds.size(), 1u);
    EXPECT_EQ(corpse.wounds[0]->parts[0]->global_layer_id, BODY_BONE);
    EXPECT_EQ(corpse.wounds[0]->parts[0]->amount_taken, 4);
    // The test does not call update_composition here, so the extraction itself brought the amount
    // down to 10 - 4 = 6.
    EXPECT_EQ(corpse.material_amount[3], 6);

    EXPECT_FALSE(corpse.extract_material(nullptr, nullptr, 100, false, taken, BONE_MASK));
    // Asking for 100 yields the 6 that remain, and the count is written anew for each call rather
    // than added to the earlier 4.
    EXPECT_EQ(taken, 6);
    EXPECT_EQ(corpse.layer_status[BODY_BONE], 1);
    // A mask of nothing listed takes nothing.
    EXPECT_FALSE(corpse.extract_material(nullptr, nullptr, 100, false, taken, 1u << 14));
    EXPECT_EQ(taken, 0);
    // Taking the skin leaves only the skull, which is never taken from.
    EXPECT_TRUE(corpse.extract_material(nullptr, nullptr, 100, false, taken, LEATHER_MASK));
    EXPECT_EQ(taken, 10);
    // Both of its layers are now gone, so the body part is marked gone as well.
    EXPECT_EQ(corpse.part_status[BODY] & 2, 2);
}

TEST_F(BodyComposition, WeightOfTheLayersLeft)
{
    // 25000 + 25000 + 50000 volume at density 1000.
    corpse.calc_own_weight();
    // A volume of 100000 at density 1000 gives 1000. Without the head's 50000 the same sum gives
    // 500.
    EXPECT_EQ(corpse.weight, 1000);
    corpse.part_status[HEAD] = 2;
    corpse.calc_own_weight();
    EXPECT_EQ(corpse.weight, 500);
    // Not the caste's own plan: the weight is left as it was.
    corpse.custom_body = true;
    corpse.weight = 3;
    corpse.calc_own_weight();
    EXPECT_EQ(corpse.weight, 3);
    corpse.update_composition();
    EXPECT_EQ(corpse.corpse_flags, 0u);
    EXPECT_EQ(corpse.main_mat_type, -1);
    int32_t taken = 7;
    // The count starts at 7 to show that it is set to 0 even when the call finds nothing to work
    // on. True is the answer for nothing left.
    EXPECT_TRUE(corpse.extract_material(nullptr, nullptr, 5, false, taken, ~0u));
    EXPECT_EQ(taken, 0);
}

TEST_F(BodyComposition, ButcheryByCasteAndMode)
{
    corpse.update_composition();
    gamemode = GAMEMODE_ADVENTURE;
    EXPECT_TRUE(corpse.is_butcherable(true, false));
    gamemode = GAMEMODE_KEEPSTEAD;
    EXPECT_TRUE(corpse.is_butcherable(true, false));
    caste->caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    EXPECT_FALSE(corpse.is_butcherable(true, false));  // no civilisation accepts it
    EXPECT_TRUE(corpse.is_butcherable(true, true));
    caste->caste_flags.set_flag(CASTE_RAW_FLAG_NOT_BUTCHERABLE);
    // This flag wins even over the second argument, which was enough for the learning caste just
    // above.
    EXPECT_FALSE(corpse.is_butcherable(true, true));

    item_verminst vermin(true);
    vermin.race = race;
    vermin.caste = 0;
    EXPECT_FALSE(vermin.is_butcherable(false, false));
    caste->caste_flags.clear_flag(CASTE_RAW_FLAG_NOT_BUTCHERABLE);
    caste->caste_flags.clear_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    caste->caste_flags.set_flag(CASTE_RAW_FLAG_MILKABLE);
    EXPECT_TRUE(vermin.is_butcherable(false, false));
    // The first argument turns the vermin's answer round, whereas the corpse above was accepted
    // with the same two values.
    EXPECT_FALSE(vermin.is_butcherable(true, false));
    EXPECT_FALSE(corpse.vanishes_when_rotting());
    caste->caste_flags.set_flag(CASTE_RAW_FLAG_NIGHT_CREATURE_BOGEYMAN);
    EXPECT_TRUE(corpse.vanishes_when_rotting());
}

TEST_F(BodyComposition, TheBodyOfAUnitAsItIsNow)
{
    unitst u;
    u.race = race;
    u.caste = 0;
    u.id = 31;
    u.next_wound_id = 6;
    u.size = 90000;
    u.size_base = 100000;
    u.physical_attrs[0].value = 1500;
    u.physical_attrs[0].rust = 200;
    // Bit 2 on the first part says that the unit has lost its body and kept its head.
    u.body_part_status = {2, 0};
    u.layer_status = {0, 0, 0};
    // Pointing at the caste's own plan is what keeps custom_body false; the separate plan further
    // down turns it true.
    u.body = &caste->body_info;
    u.wounds.push_back(new unit_woundst());
    item_corpsest body(true);
    body.copy_from_unit(u, true);
    EXPECT_EQ(body.race, race);
    EXPECT_EQ(body.unit_id, 31);
    EXPECT_EQ(body.next_wound_id, 6);
    EXPECT_EQ(body.attribute_value[0], 1500);
    EXPECT_EQ(body.attribute_loss[0], 200);
    // The base size is copied here, not the unit's current 90000.
    EXPECT_EQ(body.size_info[1], 100000);
    EXPECT_FALSE(body.custom_body);
    EXPECT_TRUE(body.wounds.empty());
    // The flags are already worked out, so the copy updates the composition itself.
    EXPECT_TRUE(body.corpse_flags & CORPSE_SKULL);  // the body part is gone
    caste_body_infost own_plan;
    u.body = &own_plan;
    body.copy_from_unit(u, false);
    EXPECT_TRUE(body.custom_body);
    // With neither a plan nor a known race there is no caste plan to match, and the body counts as
    // custom.
    u.body = nullptr;
    u.race = -1;
    body.copy_from_unit(u, false);
    EXPECT_TRUE(body.custom_body);
}

}  // namespace
