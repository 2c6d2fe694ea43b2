// A unit's race and caste: the caste draw made even for a given caste, the
// weighted choice from a list, a refused caste, the soul; and what a unit
// keeps and loses when it leaves play.
#include <gtest/gtest.h>

#include "core/random.h"
#include "core/support/services_fixtures.h"
#include "defs/caste_body.h"
#include "defs/creature_flags.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"

namespace {

// Checks how a unit takes on a race, a caste and souls, and what it sheds when it is reset for a
// new state. The fixture widens a creature of one caste to four, so that tests can ask for a caste
// by index, have one drawn, or name one that does not exist. Tests that draw push a fixed random
// seed and pop it again, which keeps the shared generator as it was.
class unit_race : public ::testing::Test {
protected:
    unit_race()
    {
        // These become castes 1, 2 and 3 behind the one the creature starts with, so caste 2 has
        // sex 1.
        for (int8_t sex : {0, 1, 1}) {
            auto *c = new caste_rawst();
            c->sex = sex;
            creature.creature().caste.push_back(c);
        }
        creature.creature().caste_pop_ratios = {50, 50, 50, 50};
        // Caste 2 gets a body part and caste 0 has none, so the size of body_part_status tells
        // whose body the unit has taken.
        auto *part = new caste_body_partst();
        creature.creature().caste[2]->body_info.body_parts.push_back(part);
    }
    ~unit_race() override
    {
        // create_soul allocates the souls; they are freed and unlinked here, before u itself is
        // destroyed.
        for (unit_soulst *soul : u.souls) delete soul;
        u.souls.clear();
        u.current_soul = nullptr;
    }
    scratch_working_folder cwd;
    one_caste_creature creature;
    unitst u;
};

} // namespace

TEST_F(unit_race, AGivenCasteStillDrawsOne)
{
    // The random sequence goes on as if the caste had been drawn.
    unitst drawn;
    // Both runs start from seed 11, once with -1 to have the caste drawn and once with caste 2
    // given. The next number can agree only if both used up the same amount of the sequence.
    push_random_seed(11);
    ASSERT_TRUE(drawn.set_race_and_caste(creature.race, -1, false));
    const uint32_t after_draw = random_draw();
    pop_random_generator();
    push_random_seed(11);
    ASSERT_TRUE(u.set_race_and_caste(creature.race, 2, false));
    EXPECT_EQ(random_draw(), after_draw);
    pop_random_generator();
    EXPECT_EQ(u.caste, 2);
    EXPECT_EQ(u.sex, 1);
    EXPECT_EQ(u.natural_caste, 2);
    EXPECT_EQ(u.body, &creature.creature().caste[2]->body_info);
    EXPECT_EQ(u.body_part_status.size(), 1u);

    // With true as the last argument the body follows caste 0, while natural_caste keeps the 2
    // from before.
    ASSERT_TRUE(u.set_race_and_caste(creature.race, 0, true));
    EXPECT_EQ(u.natural_caste, 2) << "kept";
    EXPECT_EQ(u.body_part_status.size(), 0u);
}

TEST_F(unit_race, ACasteTheRaceLacksIsRefused)
{
    u.set_race_and_caste(creature.race, 1, false);
    EXPECT_FALSE(u.set_race_and_caste(creature.race, 9, false));
    EXPECT_FALSE(u.set_race_and_caste(-1, 0, false));
    EXPECT_EQ(u.caste, 1) << "nothing changed";
    EXPECT_EQ(u.race, creature.race);
}

TEST_F(unit_race, CasteListsDrawByWeight)
{
    creature.creature().caste_pop_ratios = {0, 0, 0, 0};
    push_random_seed(5);
    ASSERT_TRUE(u.set_race_from_caste_list(creature.race, {2, 3}));
    EXPECT_EQ(u.caste, 2) << "no weight: the first";
    // All the weight lies on caste 3, so it comes out whatever number is drawn.
    creature.creature().caste_pop_ratios = {0, 0, 0, 10};
    ASSERT_TRUE(u.set_race_from_caste_list(creature.race, {2, 3}));
    EXPECT_EQ(u.caste, 3);
    pop_random_generator();
}

TEST_F(unit_race, ASoulBecomesCurrentOnlyForAUnitWithoutOne)
{
    u.set_race_and_caste(creature.race, 1, false);
    unit_soulst *first = u.create_soul();
    EXPECT_EQ(u.current_soul, first);
    EXPECT_EQ(first->caste, 1);
    unit_soulst *second = u.create_soul();
    EXPECT_EQ(u.current_soul, first);
    ASSERT_EQ(u.souls.size(), 2u);
    EXPECT_EQ(u.souls[1], second);
}

TEST_F(unit_race, LeavingPlayEndsPassingMoodsOnly)
{
    // Moods 3 and 0 end at -1 while 7 lasts. INACTIVE alone keeps the mood, but together with GONE
    // it is cleared again.
    struct casest {
        int16_t mood;
        uint32_t flags1;
        int16_t after;
    } cases[] = {
        {3, 0, -1},
        {0, 0, -1},
        {7, 0, 7},
        {3, UNIT_FLAGS1_INACTIVE, 3},  // dead: its state stays
        {3, UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_GONE, -1},  // only gone, not dead
    };
    for (const casest &c : cases) {
        unitst v;
        v.mood = c.mood;
        v.flags1 = c.flags1;
        v.pain = 50;
        v.relationship_ids[1] = 4;
        v.reset_for_new_state();
        EXPECT_EQ(v.mood, c.after) << c.mood << " " << c.flags1;
        // The relationship slot is emptied in all five cases, also where the mood stays.
        EXPECT_EQ(v.relationship_ids[1], -1);
    }
    EXPECT_FALSE(u.check_body_present());
}
