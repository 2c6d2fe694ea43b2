// A new unit's looks: its dates, its weapon hand and the marks of a creature
// that cannot learn or is a dangerous beast.

#include <gtest/gtest.h>

#include <vector>

#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_flags.h"
#include "units/support/one_caste_creature.h"
#include "units/creature_body.h"
#include "units/unit.h"
#include "units/unit_appearance_setup.h"

namespace {

// Runs unit_set_up_appearance on a unit of a one-caste creature and checks the weapon hand, birth
// date, marks and genes it leaves. The fixture gives the caste four parts, of which 1 and 3 can
// grasp, and a growth curve ending at 9000. make() sets the race and caste before the setup, which
// depends on them, and can be called repeatedly on the same unit after a test has changed the
// caste. The overload that takes a prepared body is called directly instead.
struct unit_appearance_setup_test : ::testing::Test {
    one_caste_creature creature;
    unitst u;

    unit_appearance_setup_test()
    {
        caste_rawst &c = creature.caste();
        c.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        for (bool grasp : {false, true, false, true}) {
            auto *part = new caste_body_partst();
            if (grasp) part->flags.set_flag(BODY_PART_FLAG_GRASP);
            c.body_info.body_parts.push_back(part);
        }
        c.body_size = {100, 9000};
        c.body_size_day = {0, 336};
    }
    void make()
    {
        u.set_race_and_caste(creature.race, 0, false);
        unit_set_up_appearance(u);
    }
};

}  // namespace

TEST_F(unit_appearance_setup_test, TheWeaponHandIsAGraspingPart)
{
    // The pushed generator has a fixed seed, so the 40 draws are the same on each run, and popping
    // it gives the earlier generator back to other code. Many draws are needed to see both hands
    // chosen.
    push_random_seed(11);
    bool seen[4] = {};
    for (int i = 0; i < 40; ++i) {
        make();
        ASSERT_TRUE(u.preferred_grasp_part == 1 || u.preferred_grasp_part == 3) << u.preferred_grasp_part;
        seen[u.preferred_grasp_part] = true;
    }
    pop_random_generator();
    EXPECT_TRUE(seen[1] && seen[3]);
    // With no grasping part left the choice must fall back to -1, also on a unit that had a hand
    // chosen before.
    for (caste_body_partst *part : creature.caste().body_info.body_parts) part->flags.clear_flag(BODY_PART_FLAG_GRASP);
    make();
    EXPECT_EQ(u.preferred_grasp_part, -1);
}

TEST_F(unit_appearance_setup_test, AKnownBirthIsKept)
{
    // The date is set before make(), so neither setting the race nor the setup may overwrite it.
    u.birth_year = 90;
    u.birth_time = 1200;
    make();
    EXPECT_EQ(u.birth_year, 90);
    EXPECT_EQ(u.birth_time, 1200);
}

TEST_F(unit_appearance_setup_test, BeastsAndCreaturesThatCannotLearnAreMarked)
{
    constexpr uint32_t DANGEROUS = 1u << 2, CANNOT_LEARN = 1u << 3;
    make();
    // The fixture sets no caste flags, so the grown size of 9000 alone makes the unit dangerous,
    // and the absent learning flag sets the other mark.
    EXPECT_EQ(u.flags4 & (DANGEROUS | CANNOT_LEARN), DANGEROUS | CANNOT_LEARN) << "a big wild animal";
    creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_COMMON_DOMESTIC);
    creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    // The same unit is set up again, so marks from the earlier call must be taken off as well as
    // put on. Being domestic outweighs the size of 9000.
    make();
    EXPECT_EQ(u.flags4 & (DANGEROUS | CANNOT_LEARN), 0u);
    creature.caste().caste_flags.clear_flag(CASTE_RAW_FLAG_COMMON_DOMESTIC);
    // With the domestic flag gone the last size of the curve decides again: 9000 was big enough,
    // 6999 is not.
    creature.caste().body_size = {100, 6999};
    make();
    EXPECT_EQ(u.flags4 & DANGEROUS, 0u) << "not big enough";
    // A large predator is dangerous even at 6999, so size and this flag are separate grounds for
    // the mark.
    creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_LARGE_PREDATOR);
    make();
    EXPECT_EQ(u.flags4 & DANGEROUS, DANGEROUS);
}

TEST_F(unit_appearance_setup_test, PreparedLooksAreTakenWholeAndTheBodyIsStillSized)
{
    // The prepared body names no race or caste of its own, so the unit's must be set first; the
    // setup then records them as gene_race and gene_caste.
    u.set_race_and_caste(creature.race, 0, false);
    u.birth_year = 90;
    creature_bodyst prepared;
    prepared.body_modifiers = {120};
    prepared.part_modifiers = {40, 60};
    prepared.tissue_styles.kinds = {1};
    prepared.genes.app_mod_selection = {3};
    prepared.colors = {2};
    prepared.weapon_grasp_part = 3;
    unit_set_up_appearance(u, prepared);
    EXPECT_EQ(u.birth_year, 90);
    EXPECT_EQ(u.body_modifiers, std::vector<int32_t>{120});
    EXPECT_EQ(u.part_modifiers, (std::vector<int32_t>{40, 60}));
    EXPECT_EQ(u.tissue_styles.kinds, std::vector<int16_t>{1});
    EXPECT_EQ(u.genes.app_mod_selection, std::vector<uint8_t>{3});
    EXPECT_EQ(u.gene_race, creature.race) << "the prepared genes are this body's";
    EXPECT_EQ(u.gene_caste, 0);
    EXPECT_EQ(u.appearance_colors, std::vector<int32_t>{2});
    EXPECT_EQ(u.preferred_grasp_part, 3);
    EXPECT_EQ(u.flags4 & (1u << 3), 1u << 3) << "the marks are set as for any new unit";
}

TEST_F(unit_appearance_setup_test, GenesStayOnlyWhenMadeForTheRaceAndCaste)
{
    u.set_race_and_caste(creature.race, 0, false);
    // The race matches in both rounds, so the caste alone decides: 0 is the unit's own caste, 5 is
    // foreign. Either way the genes end up recorded under the unit's race and caste.
    for (const int32_t gene_caste : {0, 5}) {
        u.genes.app_mod_selection = {9};
        u.gene_race = creature.race;
        u.gene_caste = gene_caste;
        unit_set_up_appearance(u);
        if (gene_caste == 0)
            EXPECT_EQ(u.genes.app_mod_selection, std::vector<uint8_t>{9}) << "its own genes are kept";
        else
            EXPECT_TRUE(u.genes.app_mod_selection.empty()) << "another caste's genes are dropped";
        EXPECT_EQ(u.gene_race, creature.race);
        EXPECT_EQ(u.gene_caste, 0);
    }
}
