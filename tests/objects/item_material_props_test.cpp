// Answers from the item's material: edge by quality, heat safety, absorption,
// wear with age and the quality of a roll.

#include <gtest/gtest.h>

#include "core/random.h"
#include "defs/creature_raw.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "world/support/local_map.h"

namespace {

// Registers two built-in materials that the items pick by type number: 1 with an edge, a density
// and a low absorption, 2 with a high absorption. The values differ so that a result shows which
// material it came from.
class MaterialProps : public local_map_test {
protected:
    MaterialProps()
    {
        steel = add_builtin(1, 11500, 60001);
        steel->max_edge = 1000;
        steel->absorption = 3;
        steel->solid_density = 7850;
        add_builtin(2, 60001, 60001)->absorption = 40;
    }
    materialst *steel = nullptr;
};

TEST_F(MaterialProps, EdgeHeatAndAbsorption)
{
    item_siegeammost bolt(true);
    bolt.mat_type = 1;
    bolt.set_edge(0, false);
    // The three results fit half the maximum edge plus a tenth of it per quality level: with a
    // maximum of 1000, quality 3 gives 500 + 300 = 800 and quality 5 the full 1000.
    EXPECT_EQ(bolt.edge, 500);
    bolt.set_edge(3, false);
    EXPECT_EQ(bolt.edge, 800);
    bolt.set_edge(5, false);
    EXPECT_EQ(bolt.edge, 1000);
    item_rockst rock(true);
    rock.mat_type = 1;
    rock.set_edge(5, false);
    // A rock takes no edge from its material by default; passing true as the second argument gives
    // it one.
    EXPECT_EQ(rock.edge, 0);
    rock.set_edge(5, true);
    EXPECT_EQ(rock.edge, 1000);

    item_barst bar(true);
    bar.mat_type = 1;
    EXPECT_TRUE(bar.is_temperature_safe(1));
    EXPECT_FALSE(bar.is_temperature_safe(2));
    EXPECT_TRUE(bar.is_temperature_safe(0));
    EXPECT_EQ(bar.get_solid_density(), 7850);
    EXPECT_EQ(bar.get_absorption(), 3);

    item_toolst pot(true);
    pot.mat_type = 1;
    EXPECT_EQ(pot.get_absorption(), 3);
    auto *glaze = new itemimprovement_coveredst();
    glaze->mat_type = 2;
    // With this flag set the covering's material answers for the pot, so absorption goes from 3 to
    // 40.
    glaze->cover_flags = 1;
    pot.improvements.push_back(glaze);
    EXPECT_EQ(pot.get_absorption(), 40);
    // No material is assigned here, so the density comes back as the none value instead of a
    // number.
    item_meatst meat(true);
    EXPECT_EQ(meat.get_solid_density(), MATERIAL_VALUE_NONE);
}

TEST_F(MaterialProps, OrganicMadeThingsWearWithAge)
{
    auto *creature = new creature_rawst();
    creature->material.push_back(new materialst());
    // The size before the push is the index the new creature gets. Material type 19 with that
    // index reaches its only material.
    const auto race = (int32_t)world.raws.creatures.creatures.size();
    world.raws.creatures.creatures.push_back(creature);
    item_figurinest bone(true);
    bone.mat_type = 19;
    bone.mat_index = race;
    bone.age = 10;
    bone.add_age(45);
    EXPECT_EQ(bone.age, 55);
    EXPECT_EQ(bone.wear_timer, 2);
    item_figurinest stone(true);
    stone.mat_type = 1;
    // The same 45 units that wear the bone leave the built-in material untouched.
    stone.add_age(45);
    EXPECT_EQ(stone.wear_timer, 0);
    // The pointer leaves the world's list before the creature is deleted, so the list never holds
    // a dead entry.
    world.raws.creatures.creatures.pop_back();
    delete creature;
}

TEST_F(MaterialProps, QualityFromTheRoll)
{
    struct casest {
        int32_t roll;
        int16_t quality;
    };
    // The rolls sit on the edges of the bands: 22 is still 0, 23 to 29 give 1, 30 starts 2, and 44
    // is the last 3 before 45 starts 4.
    for (const casest &c : {casest{22, 0}, {23, 1}, {29, 1}, {30, 2}, {35, 3}, {44, 3}, {45, 4}, {54, 4}})
        EXPECT_EQ(quality_from_roll_value(c.roll), c.quality) << c.roll;
    int fives = 0;
    // At 60 the result is partly random, either 4 or 5, so it is sampled. Between 51 and 149 fives
    // in 300 pass, roughly a sixth to a half, which leaves ample room for chance.
    for (int i = 0; i < 300; ++i) {
        const int16_t q = quality_from_roll_value(60);
        EXPECT_TRUE(q == 4 || q == 5);
        fives += q == 5;
    }
    EXPECT_GT(fives, 50);
    EXPECT_LT(fives, 150);
}

}  // namespace
