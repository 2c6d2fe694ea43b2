// Equipment fit: worn volume by the maker's race, the contact area a piece
// covers, elasticity and the equipment score.

#include <gtest/gtest.h>

#include "defs/creature_raw.h"
#include "defs/item/itemdef_armor.h"
#include "defs/itemdef_flags.h"
#include "defs/world_raws.h"
#include "objects/item_kinds.h"
#include "world/world.h"

namespace {

// Checks the numbers behind equipment fit: worn volume, contact area, elasticity and score. The
// fixture adds a creature whose single caste has its own helm and shield sizes, and keeps its
// index in race. Items in the tests point at the fixture's definitions, so changing a definition
// changes the next result without rebuilding the item. Division is in integers, so the order of
// the steps matters.
class ItemEquipment : public ::testing::Test {
protected:
    ItemEquipment()
    {
        auto *creature = new creature_rawst();
        auto *caste = new caste_rawst();
        caste->equipment_sizes.helm = 500;
        caste->equipment_sizes.shield[0] = 800;
        creature->caste.push_back(caste);
        // Read before the push, the size is the index the new creature will take.
        race = (int16_t)world.raws.creatures.creatures.size();
        world.raws.creatures.creatures.push_back(creature);
        helm_def.props.coverage = 80;
        helm_def.props.layer_size = 50;
    }
    ~ItemEquipment() override
    {
        // Removes the last creature, so a test must not leave another one after it.
        delete world.raws.creatures.creatures.back();
        world.raws.creatures.creatures.pop_back();
    }
    int16_t race = -1;
    itemdef_helmst helm_def;
    itemdef_shieldst shield_def;
};

TEST_F(ItemEquipment, WornVolumeFollowsTheMakersRace)
{
    item_helmst helm(true);
    helm.subtype_def = &helm_def;
    helm.maker_race = race;
    // 500 * 80 / 100 is 400, and half of that is 200.
    EXPECT_EQ(helm.get_base_volume(), 500 * 80 / 100 * 50 / 100);
    helm.maker_race = -1;
    // Without a maker race the base is 378: 378 * 80 / 100 is cut to 302, then halved to 151.
    EXPECT_EQ(helm.get_base_volume(), 378 * 80 / 100 * 50 / 100);
    helm_def.props.coverage = 100;
    helm_def.props.layer_size = 100;
    EXPECT_EQ(helm.get_base_volume(), 378);
    helm_def.props.coverage = 0;
    // Zero coverage would give 0, but the volume never drops below 1.
    EXPECT_EQ(helm.get_base_volume(), 1);

    item_shieldst shield(true);
    shield.subtype_def = &shield_def;
    EXPECT_EQ(shield.get_base_volume(), 100);
    shield_def.upstep = 7;  // counts as step 3
    EXPECT_EQ(shield.get_base_volume(), 175);
}

TEST_F(ItemEquipment, ContactAreaIsCappedByTheWearersRegion)
{
    item_shieldst shield(true);
    shield.subtype_def = &shield_def;
    EXPECT_EQ(shield.clamp_contact_area(-1, -1, 5000), 1000);
    // The cap comes from the caste's shield size, 800, in place of the 1000 used without a race.
    EXPECT_EQ(shield.clamp_contact_area(race, 0, 5000), 800);
    // The area has a floor of 1 as well as a cap.
    EXPECT_EQ(shield.clamp_contact_area(race, 0, 0), 1);
    item_rockst rock(true);
    // A rock is capped by its own stack volume.
    EXPECT_EQ(rock.clamp_contact_area(-1, -1, 5000), get_item_stack_volume(rock));
}

TEST_F(ItemEquipment, ElasticityAndScore)
{
    item_helmst helm(true);
    helm.subtype_def = &helm_def;
    helm.mat_type = -1;
    EXPECT_FALSE(helm.has_structural_elasticity());
    helm_def.props.flags.set_flag(ARMOR_PROPERTY_FLAG_STRUCTURAL_ELASTICITY_CHAIN_ALL);
    EXPECT_TRUE(helm.has_structural_elasticity());
    EXPECT_FALSE(helm.has_woven_elasticity());
    helm.quality = 3;
    EXPECT_EQ(helm.get_equipment_score(), 1 + 300);
    helm.wear = 1;
    // 301 * 3 / 4 is 225 after rounding down.
    EXPECT_EQ(helm.get_equipment_score(), 301 * 3 / 4);
    helm.wear = 3;
    helm.flags |= ITEM_FLAG_MOOD_ARTIFACT;
    // The artifact bonus is added before the wear cut: 100301 / 10 gives 10030.
    EXPECT_EQ(helm.get_equipment_score(), (301 + 100000) / 10);
}

}  // namespace
