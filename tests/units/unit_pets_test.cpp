// Pets: how many a unit may own, adopting a liked animal with and without
// the money for it, and which care a pet needs first.
#include <gtest/gtest.h>

#include "defs/creature_flags.h"
#include "defs/professions.h"
#include "keepstead/plotinfo.h"
#include "units/actions/action_fixture.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/unit_situation.h"
#include "units/pet_owner_index.h"
#include "units/unit_soul.h"

namespace {

constexpr uint32_t UP_FOR_ADOPTION = 1u << 27;

class unit_pets : public unit_action_map {
protected:
    unit_pets()
    {
        saved_civ_ = plotinfo.civ_id;
        saved_economy_ = plotinfo.economy_active;
        plotinfo.civ_id = 3;
        creature.caste().caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_PET);
        creature.caste().petvalue = 40;
    }
    ~unit_pets() override
    {
        for (unitst *u : world.units_active) u->current_soul = nullptr;
        plotinfo.civ_id = saved_civ_;
        plotinfo.economy_active = saved_economy_;
    }
    unitst &animal(int32_t id)
    {
        unitst &a = make_unit(id, 3, 3);
        a.civ_id = 3;
        a.profession = PROFESSION_STANDARD;
        a.flags3 |= UP_FOR_ADOPTION;
        return a;
    }
    // An adopter whose soul wants any creature.
    unitst &adopter(int32_t id)
    {
        unitst &u = make_unit(id, 1, 1);
        u.civ_id = 3;
        auto *like = new unit_preference();
        like->type = 1;
        like->ids[0] = -1;
        like->flags = 1;  // wants to own one
        soul.preferences.push_back(like);
        u.current_soul = &soul;
        return u;
    }
    unit_soulst soul;
    int32_t saved_civ_ = -1;
    uint8_t saved_economy_ = 0;
};

}  // namespace

TEST_F(unit_pets, TheLimitFollowsThePositionPrecedence)
{
    EXPECT_EQ(pet_limit_for_precedence(30001), 4);
    EXPECT_EQ(pet_limit_for_precedence(1), 17);
    EXPECT_EQ(pet_limit_for_precedence(2251), 16);
    unitst &u = make_unit(1, 1, 1);
    EXPECT_EQ(u.get_position_precedence(), 30001);  // no figure
}

TEST_F(unit_pets, AUnitWithoutAPositionOwnsAtMostFour)
{
    unitst &u = adopter(1);
    for (int32_t i = 0; i < 6; ++i) animal(10 + i);
    for (int32_t i = 0; i < 6; ++i) u.try_adopt_pet();
    int32_t owned = 0;
    for (const unitst *other : world.units_active) owned += other->relationship_ids[0] == u.id;
    EXPECT_EQ(owned, 4);
    ASSERT_NE(u.current_soul->preferences[0]->value32 & 1, 0);  // the like was looked at
}

TEST_F(unit_pets, APoorUnitAdoptsOnlyWhatItCanPayForAnExemptOneForFree)
{
    plotinfo.economy_active = 1;
    unitst &u = adopter(1);
    unitst &pet = animal(10);
    u.money = 39;
    u.try_adopt_pet();
    EXPECT_EQ(pet.relationship_ids[0], -1);
    u.money = 40;
    u.try_adopt_pet();
    EXPECT_EQ(pet.relationship_ids[0], u.id);
    EXPECT_EQ(pet.flags3 & UP_FOR_ADOPTION, 0u);
}

TEST_F(unit_pets, AThirstyAndHungryPetGetsWaterFirstAndHigherCandidatesStay)
{
    unitst &owner = make_unit(1, 1, 1);
    unitst &pet = make_unit(2, 2, 2);
    pet.relationship_ids[0] = owner.id;
    pet.thirst_timer = 50000;
    pet.hunger_timer = 75000;
    unit_behaviour_choicest choice;
    owner.propose_pet_care(choice);
    EXPECT_EQ(choice.kind, 38);
    EXPECT_EQ(choice.priority, 75);
    EXPECT_EQ(choice.target_unit, &pet);

    pet.thirst_timer = 0;
    unit_behaviour_choicest second;
    owner.propose_pet_care(second);
    EXPECT_EQ(second.kind, 39);

    unit_behaviour_choicest busy;
    busy.kind = 5;
    busy.priority = 75;
    owner.propose_pet_care(busy);
    EXPECT_EQ(busy.kind, 5);
}

// Within a unit update the owned units are indexed: the care chosen must be
// the one the walk over every active unit chooses, also after a pet is
// adopted, a unit leaves the list and one joins it while the index is held.
TEST_F(unit_pets, TheOwnedUnitsIndexChoosesAsTheWalkOverEveryUnitDoes)
{
    unitst &owner = adopter(1);
    unitst &other_owner = make_unit(2, 1, 1);
    unitst &kept = make_unit(3, 2, 2);  // the other owner's, thirsty
    kept.relationship_ids[0] = other_owner.id;
    kept.thirst_timer = 50000;
    unitst &fed = make_unit(4, 2, 2);  // owned, needing nothing
    fed.relationship_ids[0] = owner.id;
    unitst &hungry = make_unit(5, 2, 2);
    hungry.relationship_ids[0] = owner.id;
    hungry.hunger_timer = 75000;
    unitst &stray = animal(6);
    stray.thirst_timer = 50000;
    auto care = [&](unitst &u) {
        unit_behaviour_choicest choice;
        u.propose_pet_care(choice);
        return std::make_pair(choice.kind, choice.target_unit);
    };
    const auto plain = care(owner);
    EXPECT_EQ(plain.second, &hungry);
    const pet_owner_holdst hold;
    EXPECT_EQ(care(owner), plain);
    EXPECT_EQ(care(other_owner).second, &kept);
    hungry.hunger_timer = 0;
    owner.try_adopt_pet();
    ASSERT_EQ(stray.relationship_ids[0], owner.id);
    EXPECT_EQ(care(owner).second, &stray);
    hungry.remove_from_active_list();
    hungry.hunger_timer = 75000;
    EXPECT_EQ(care(owner).second, &stray);
    hungry.add_to_active_list();  // listed first now
    EXPECT_EQ(care(owner).second, &hungry);
    stray.flags1 |= UNIT_FLAGS1_INACTIVE;
    hungry.remove_from_active_list();
    EXPECT_EQ(care(owner), std::make_pair(int32_t(BEHAVIOUR_NONE), static_cast<unitst *>(nullptr)));
}
