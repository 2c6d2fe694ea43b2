// Breeding and conception: a female needs a willing male next to her (one
// step, not two tiles), a herd stops growing at three children per adult or
// 50 head, citizens stop at the BABY_CHILD_CAP share; an owner enjoys a pet
// within two tiles.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/d_init.h"
#include "units/actions/action_fixture.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit_soul.h"

namespace {

// Every expected refusal runs through all 20000 steps, since conceives() only stops early on a
// pregnancy. Lowering this makes a refusal prove less and a conception less certain.
constexpr int32_t TRIES = 20000;

// Each test places animals with adult() and child(), then lets conceives() repeat a proposer on
// the mother. The globals a test may change are saved here and put back in the destructor, so
// limits set by one test do not reach the next.
class breeding : public unit_action_map {
protected:
    // These initializers run before the constructor body and before the test, so they hold the
    // untouched values.
    decltype(gamemode) saved_mode = gamemode;
    int32_t saved_baby_cap = d_init.baby_cap, saved_child_cap = d_init.child_cap;
    int32_t next_id = 1;
    breeding()
    {
        creature.creature().flags.resize(CREATURE_RAW_FLAG_COUNT);
        creature.creature().flags.set_flag(CREATURE_RAW_FLAG_MATES_TO_BREED);
        // A fixed seed gives a test the same draws on each run; the destructor's pop must stay
        // paired with this push.
        push_random_seed(49);
    }
    ~breeding() override
    {
        pop_random_generator();
        gamemode = saved_mode;
        d_init.baby_cap = saved_baby_cap;
        d_init.child_cap = saved_child_cap;
    }
    // Sex 0 is the mother in these tests and sex 1 the male. The orientation follows the sex: 2
    // for sex 0, 8 otherwise. Ids keep rising even when a test empties the map between cases, so
    // none is used twice.
    unitst &adult(int16_t x, int16_t y, uint8_t sex, int16_t z = 0)
    {
        unitst &u = make_unit(next_id++, x, y, z);
        u.sex = sex;
        u.create_soul()->orientation = sex == 0 ? 2 : 8;
        return u;
    }
    // Unlike adult(), this leaves sex and soul alone; profession 103 is what sets the young apart.
    unitst &child(int16_t x, int16_t y)
    {
        unitst &u = make_unit(next_id++, x, y);
        u.profession = 103;
        return u;
    }
    // Steps until the pregnancy timer leaves zero or the tries run out. It does not reset the
    // timer, so a mother who is already pregnant gives true without a single step.
    template <class F> static bool conceives(unitst &mother, F step)
    {
        for (int32_t i = 0; i < TRIES && mother.pregnancy_timer == 0; ++i) step(mother);
        return mother.pregnancy_timer != 0;
    }
};

TEST_F(breeding, AFemaleConceivesOnlyWithAMaleOneStepAway)
{
    unitst &mother = adult(5, 5, 0);
    // This male stays on the map after the second one arrives, so the figure id 77 and the genes
    // checked below also show which of the two became the father.
    unitst &far = adult(7, 5, 1);
    EXPECT_FALSE(conceives(mother, breed_animals)) << "two tiles away";
    unitst &father = adult(6, 6, 1);  // diagonal neighbour
    father.caste = 0;
    father.hist_figure_id = 77;
    father.genes.app_mod_selection = {10, 240};
    father.genes.color_selection = {1, -1};
    ASSERT_TRUE(conceives(mother, breed_animals));
    EXPECT_EQ(mother.pregnancy_timer, 200000);
    ASSERT_NE(mother.pregnancy_genes, nullptr);
    EXPECT_EQ(mother.pregnancy_genes->app_mod_selection, (std::vector<uint8_t>{10, 240})) << "she carries his genes";
    EXPECT_EQ(mother.pregnancy_genes->color_selection, (std::vector<int16_t>{1, -1}));
    EXPECT_EQ(mother.father_figure_id, 77);
    (void)far;
}

TEST_F(breeding, AHerdStopsAtThreeChildrenPerAdultOrFiftyHead)
{
    // The first two rows test the ratio and the last two the head count. With 20 adults the ratio
    // would allow 60 children, so at 30 children only the limit of 50 head can refuse.
    struct {
        int32_t extra_adults, children;
        bool conceives;
    } cases[] = {
        {0, 5, true},    // 2 adults, 5 children
        {0, 6, false},   // 6 = 3 x 2
        {18, 29, true},  // 49 head
        {18, 30, false}, // 50 head
    };
    for (const auto &k : cases) {
        // All three lists are emptied, or the animals of the previous case would count towards
        // this herd.
        units.clear();
        world.units_active.clear();
        world.units_all.clear();
        unitst &mother = adult(5, 5, 0);
        adult(6, 5, 1);
        // The extra males stand 15 rows from the mother: they add to the herd but cannot be her
        // mate.
        for (int32_t i = 0; i < k.extra_adults; ++i) adult(int16_t(20 + i), 20, 1);
        for (int32_t i = 0; i < k.children; ++i) child(int16_t(i % 30), 25);
        EXPECT_EQ(conceives(mother, breed_animals), k.conceives)
            << k.extra_adults + 2 << " adults, " << k.children << " children";
    }
}

TEST_F(breeding, ACitizenConceivesWithHerSpouseUnderTheChildCap)
{
    gamemode = GAMEMODE_KEEPSTEAD;
    // The baby cap is far above the 8 young reached here, which leaves the child cap to decide.
    d_init.baby_cap = 100;
    d_init.child_cap = 20;
    // Returns the address so that it can wrap adult() and child() in one expression.
    const auto citizen = [](unitst &u) {
        u.flags1 |= UNIT_FLAGS1_TAME;
        u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
        return &u;
    };
    unitst &mother = *citizen(adult(5, 5, 0));
    unitst &spouse = *citizen(adult(5, 6, 1));
    for (int32_t i = 0; i < 38; ++i) citizen(adult(int16_t(i % 40), 30, 1));
    for (int32_t i = 0; i < 7; ++i) citizen(child(int16_t(i), 35));
    // 40 adults at 20 in a hundred allow 8: with 7 young there is room.
    EXPECT_FALSE(conceives(mother, conceive_with_spouse)) << "no spouse named";
    mother.relationship_ids[1] = spouse.id;
    // The mother and spouse are units 0 and 1, so this is one of the 38 bystanders. 40 x 20 / 100
    // = 8, and 7 children plus this one reach it.
    units[5]->pregnancy_timer = 1000;  // a pregnant adult counts as young: now 8
    EXPECT_FALSE(conceives(mother, conceive_with_spouse));
    units[5]->pregnancy_timer = 0;
    ASSERT_TRUE(conceives(mother, conceive_with_spouse));
    EXPECT_EQ(mother.pregnancy_timer, 300000);
}

TEST_F(breeding, AnOwnerPlaysWithAPetWithinTwoTiles)
{
    unitst &owner = make_unit(next_id++, 5, 5);
    unitst &pet = make_unit(next_id++, 8, 5);
    owner.create_soul();
    pet.relationship_ids[0] = owner.id;
    // A visit shows as a change in the number of emotions the owner holds, compared over 4000
    // calls.
    const auto played = [&] {
        const size_t before = owner.current_soul->personality.emotions.size();
        for (int32_t i = 0; i < 4000; ++i) visit_pet(pet);
        return owner.current_soul->personality.emotions.size() != before;
    };
    EXPECT_FALSE(played()) << "three tiles away";
    // Now 7 - 5 = 2 tiles, within reach, so the missing preference is the one thing left to
    // prevent play.
    pet.pos.x = 7;
    EXPECT_FALSE(played()) << "no liking for the race";
    auto *like = new unit_preference();
    like->type = 1;
    like->ids[0] = int32_t(pet.race);
    owner.current_soul->preferences.push_back(like);
    EXPECT_TRUE(played());
    // Straight above the owner, at no distance in x or y, so that the level alone must rule it
    // out.
    pet.pos.z = 1;
    pet.pos.x = 5;
    EXPECT_FALSE(played()) << "another level";
}

} // namespace
