// Where a strike lands and how much of it gets through: covering parts, parts
// lying next to the struck one, the caste's force scaling for a material, the
// depth share past armour skill and the coverage of worn items.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_flags.h"
#include "defs/item_types.h"
#include "units/combat/material_contact.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"

namespace {

// A single unit on a body that starts empty. Tests grow the body with add_part() and link the
// parts with relate(), then ask the unit about parts by index. The seed is fixed, as several of
// the answers are drawn at random.
class strike_parts : public ::testing::Test {
protected:
    strike_parts()
    {
        u.race = creature.race;
        u.caste = 0;
        u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        u.body = &body;
        seed_random_from_tick(12345);
    }
    // The body is a member of the fixture, so the unit lets go of it before either is destroyed.
    ~strike_parts() override { u.body = nullptr; }
    // Adds a part and its status entry together, so both lists keep the same length and the
    // returned index fits either of them.
    int16_t add_part(int32_t relsize, std::initializer_list<int16_t> flags = {})
    {
        auto *part = new caste_body_partst();
        part->relsize = relsize;
        for (int16_t f : flags) part->flags.set_flag(f);
        body.body_parts.push_back(part);
        u.body_part_status.push_back(0);
        return int16_t(body.body_parts.size() - 1);
    }
    // The link is stored on the first part only and says nothing about the way back. The three
    // lists are parallel: one index gives the other part, the kind of relation and its extent.
    void relate(int16_t from, int16_t to, int16_t relation, int16_t extent = 100)
    {
        caste_body_partst &p = *body.body_parts[size_t(from)];
        p.relation_part.push_back(to);
        p.relation_type.push_back(relation);
        p.relation_extent.push_back(extent);
    }
    std::vector<int16_t> covering(int16_t part)
    {
        std::vector<int16_t> out;
        u.find_covering_parts(part, out);
        return out;
    }

    one_caste_creature creature;
    caste_body_infost body;
    unitst u;
};

// The walk goes inwards out, from bone to muscle to skin, but the list is returned with the
// outermost part first and the struck part last. An extent of 100 leads on to the covering part in
// all 20 tries and an extent of 0 in none.
TEST_F(strike_parts, CoveringPartsOutermostFirstUnlessMissingOrUncovered)
{
    const int16_t skin = add_part(100), muscle = add_part(100), bone = add_part(100), loose = add_part(100);
    relate(bone, muscle, BODY_PART_RELATION_SURROUNDED_BY);
    relate(muscle, skin, BODY_PART_RELATION_SURROUNDED_BY);
    relate(loose, skin, BODY_PART_RELATION_SURROUNDED_BY, 0);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(covering(bone), (std::vector<int16_t>{skin, muscle, bone}));
        EXPECT_EQ(covering(loose), (std::vector<int16_t>{loose})) << "coverage 0 never redirects";
    }
    u.body_part_status[size_t(skin)] |= BODY_PART_STATUS_MISSING;
    EXPECT_EQ(covering(bone), (std::vector<int16_t>{muscle, bone}));

    // Parts that surround each other end the walk instead of recursing.
    relate(skin, bone, BODY_PART_RELATION_SURROUNDED_BY);
    // The skin is present again, so the three parts now form a closed ring and the walk has to
    // notice that it is back at the bone.
    u.body_part_status[size_t(skin)] = 0;
    EXPECT_EQ(covering(bone), (std::vector<int16_t>{skin, muscle, bone}));

    // A list that already has an entry shows that the call neither clears what it is given nor
    // adds to it for an unknown part. This is why covering() starts from a new list.
    std::vector<int16_t> kept{7};
    u.find_covering_parts(int16_t(99), kept);
    EXPECT_EQ(kept, (std::vector<int16_t>{7})) << "a part the body lacks adds nothing";
}

TEST_F(strike_parts, AdjacentAndRelatedPartsByRelationAndWeight)
{
    const int16_t chest = add_part(100), head = add_part(100), arm = add_part(100), hand = add_part(50);
    relate(chest, arm, BODY_PART_RELATION_AROUND);
    // Both start at 0, which is a valid index, so the -1 expected below can come only from the
    // call.
    int16_t out = 0, rel = 0;
    u.pick_adjacent_part(chest, out, rel);
    EXPECT_EQ(out, -1) << "only above, below, in front and behind count";

    relate(chest, head, BODY_PART_RELATION_ABOVE);
    u.pick_adjacent_part(chest, out, rel);
    EXPECT_EQ(out, head);
    EXPECT_EQ(rel, BODY_PART_RELATION_ABOVE);

    // Here the caller names the relation, so the arm lying around the chest is found although
    // pick_adjacent_part passed over it.
    u.pick_related_part(chest, out, BODY_PART_RELATION_AROUND);
    EXPECT_EQ(out, arm);
    u.pick_related_part(chest, out, BODY_PART_RELATION_BEHIND);
    EXPECT_EQ(out, -1);

    u.body_part_status[size_t(head)] |= BODY_PART_STATUS_MISSING;
    u.pick_adjacent_part(chest, out, rel);
    EXPECT_EQ(out, -1) << "a missing part is never picked";

    // Both sides weighted by size: over many draws each side comes up.
    relate(chest, hand, BODY_PART_RELATION_BELOW);
    relate(chest, arm, BODY_PART_RELATION_IN_FRONT);
    // The head is still missing, which leaves the hand with size 50 and the arm with size 100.
    // Weighted by size, 300 draws give about 100 hands and 200 arms.
    int hands = 0, arms = 0;
    for (int i = 0; i < 300; ++i) {
        u.pick_adjacent_part(chest, out, rel);
        ASSERT_TRUE(out == hand || out == arm);
        (out == hand ? hands : arms)++;
    }
    EXPECT_GT(hands, 0);
    EXPECT_GT(arms, hands);
}

// All three parts have the same size of 100, so the differences come from the flags alone: a
// grasping part counts double, and 51 for a standing part fits half the size plus one. An index of
// -1 weighs 0 and is not looked up.
TEST_F(strike_parts, TargetWeightFavoursHandsAndDisfavoursFeet)
{
    const int16_t plain = add_part(100), grasp = add_part(100, {BODY_PART_FLAG_GRASP}),
                  stance = add_part(100, {BODY_PART_FLAG_STANCE});
    EXPECT_EQ(u.get_part_target_weight(plain), 100);
    EXPECT_EQ(u.get_part_target_weight(grasp), 200);
    EXPECT_EQ(u.get_part_target_weight(stance), 51);
    EXPECT_EQ(u.get_part_target_weight(int16_t(-1)), 0);
}

// The first output receives the caste's multiplier and the second its divisor, the reverse of the
// local names. A general multiplier of 3 with a divisor of 2 therefore arrives as div 3 and mul 2.
TEST_F(strike_parts, MaterialForceFractionFromTheCaste)
{
    int32_t div = 0, mul = 0;
    unitst nobody;
    nobody.get_material_force_multiplier(div, mul, 0, 0);
    EXPECT_EQ(div, 1);
    EXPECT_EQ(mul, 1) << "no caste: no scaling";

    caste_rawst &c = creature.caste();
    c.general_material_force_multiplier = 3;
    c.general_material_force_divisor = 2;
    auto *silver = new caste_material_force_multiplierst();
    silver->mat_type = 0;
    silver->mat_index = 12;
    silver->multiplier = 5;
    silver->divisor = 1;
    // An entry for one material replaces the general fraction and does not combine with it: type 0
    // with index 12 gives 5 and 1, while index 11 matches only by type and falls back to 3 and 2.
    c.material_force_multipliers.push_back(silver);

    u.get_material_force_multiplier(div, mul, -1, -1);
    EXPECT_EQ(div, 3);
    EXPECT_EQ(mul, 2);
    u.get_material_force_multiplier(div, mul, 0, 11);
    EXPECT_EQ(div, 3) << "another material keeps the general fraction";
    u.get_material_force_multiplier(div, mul, 0, 12);
    EXPECT_EQ(div, 5);
    EXPECT_EQ(mul, 1);
}

// The armour tenth is the roll divided by ten in whole numbers, or the caller's minimum if that is
// higher. A roll of 5 gives 0, so its share stays at the full 20. A modifier of 3 or -3 forces the
// share to 20 or 0, but only if the tenth is above 0.
TEST(strike_depth_share, ModifierAppliesOnlyWithAnArmourTenth)
{
    seed_random_from_tick(777);
    struct row {
        int32_t roll, min_tenth, depth, modifier, expected;
    };
    for (const row &r : std::initializer_list<row>{
             {100, 0, 40, 3, 20},  // tenth 10: any share becomes 20
             {100, 0, 40, -3, 0},
             {0, 1, 40, 3, 20},   // the caller's floor gives the tenth
             {0, 1, 40, -3, 0},
             {0, 0, 40, -3, 20},  // no tenth: the share is 20 and stays
             {5, 0, 0, 0, 20},
         })
        for (int i = 0; i < 30; ++i)
            EXPECT_EQ(compute_strike_depth_share(r.roll, r.min_tenth, r.depth, r.modifier), r.expected)
                << r.roll << " " << r.min_tenth << " " << r.modifier;

    // Without a modifier the share stays within 0 .. 20, and a skilled
    // defender against a shallow strike gets at most the random additions.
    for (int i = 0; i < 200; ++i) {
        const int32_t s = compute_strike_depth_share(2000, 0, 0, 0);
        EXPECT_GE(s, 0);
        EXPECT_LE(s, 20);
        // The roll of 100 gives a tenth of 10, so the modifier counts. The deep strike fills the
        // share to 20 and -1 cuts it to 10.
        const int32_t halved = compute_strike_depth_share(100, 0, 10000, -1);
        EXPECT_EQ(halved, 10) << "a deep strike fills the share; -1 halves it";
    }
}

// The definition's coverage is used for body armour, and a helm whose definition is not valid
// covers nothing. Ring, crown, splint, quiver and cast have fixed values even with a definition of
// 0, and a weapon covers nothing even with 90.
TEST(strike_armour, CoverageOfWornItems)
{
    struct row {
        int16_t type;
        bool valid;
        int32_t definition, expected;
    };
    for (const row &r : std::initializer_list<row>{
             {ITEM_TYPE_ARMOR, true, 70, 70},
             {ITEM_TYPE_HELM, false, 70, 0},
             {ITEM_TYPE_RING, true, 0, 1},
             {ITEM_TYPE_CROWN, true, 0, 20},
             {ITEM_TYPE_SPLINT, true, 0, 50},
             {ITEM_TYPE_QUIVER, true, 0, 30},
             {ITEM_TYPE_ORTHOPEDIC_CAST, true, 0, 100},
             {ITEM_TYPE_WEAPON, true, 90, 0},
         })
        EXPECT_EQ(armour_item_coverage(r.type, r.valid, r.definition), r.expected) << r.type;
}

// One contact is changed step by step, so each expectation builds on the fields set before it. The
// force multiplier scales the factor directly, from 2000 to 4000, and the last two cases push it
// past its lower and upper limits.
TEST(strike_armour, ResistanceFactorOfTheDefenderRoll)
{
    material_contactst c;
    EXPECT_EQ(c.resistance_factor(), 1000);
    c.strength_roll = 600;
    EXPECT_EQ(c.resistance_factor(), 2000);
    c.force_multiplier = 2;
    EXPECT_EQ(c.resistance_factor(), 4000);
    c.force_multiplier = 1;
    c.force_divisor = 3;
    c.strength_roll = -1000;
    EXPECT_EQ(c.resistance_factor(), 1) << "never below 1";
    c.force_divisor = 1;
    c.strength_roll = 0;
    c.force_multiplier = 1000;
    EXPECT_EQ(c.resistance_factor(), 100000) << "never above 100,000";
}

// Wear follows the strongest single stress and not the sum: 16128 and 12000 together still give
// 16128. For a weapon that is divided by 100, which makes 161.
TEST(strike_armour, WearOfStrikerAndArmour)
{
    material_contactst c;
    EXPECT_EQ(c.striking_wear(false), 0);
    EXPECT_EQ(c.target_wear(), 0);
    c.striking_smash_through = 2;  // 16128
    c.striking_impact_fracture = 3000;  // 12000
    EXPECT_EQ(c.striking_wear(false), 16128);
    EXPECT_EQ(c.striking_wear(true), 161) << "a weapon wears a hundredth";
    c.striking_smash_through = 0;
    // The smaller stress would come to less than 1 after the division by 100, so the result is
    // raised to 1.
    c.striking_impact_fracture = 10;
    EXPECT_EQ(c.striking_wear(true), 1) << "at least 1 once it wears at all";
    c.target_shear_fracture = 1000000000;
    EXPECT_EQ(c.target_wear(), 806400) << "stresses are capped";
    // A second, smaller stress beside the capped one changes nothing, which shows again that
    // stresses are not added up.
    c.target_cut_through = 100;
    EXPECT_EQ(c.target_wear(), 806400);
    c.target_smash_through = -5;
    c.target_shear_fracture = 0;
    c.target_cut_through = 0;
    EXPECT_EQ(c.target_wear(), 0) << "negative results wear nothing";
}

// Each quality step adds a fifth of the roll, so 1000 at quality 1 becomes 1200. Familiarity then
// adds one percent per 100 uses and one per 1,209,600 of time worn, at most 100 in all. In the
// last row quality 5 makes 2000, and 100 from uses plus 100 from wear is capped at 100, which
// doubles it to 4000.
TEST(strike_armour, ArmourRollByQualityAndFamiliarity)
{
    struct row {
        int64_t roll;
        int32_t quality, uses, worn;
        int64_t expected;
    };
    for (const row &r : std::initializer_list<row>{
             {1000, 0, 0, 0, 1000},
             {1000, 1, 0, 0, 1200},
             {1000, 10, 0, 0, 3000},
             {1000, 0, 5000, 0, 1500},           // 50 from uses
             {1000, 0, 0, 1209600 * 3, 1030},    // 3 from time worn
             {1000, 0, 1000000, 0, 2000},        // familiarity caps at 100
             {1000, 5, 10000, 1209600 * 100, 4000},
         })
        EXPECT_EQ(armour_item_roll(r.roll, r.quality, r.uses, r.worn), r.expected)
            << r.quality << " " << r.uses << " " << r.worn;
}

}  // namespace
