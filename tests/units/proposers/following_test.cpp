// Following: a pet keeps near its owner (now and then when close, always
// when far or when its hunting owner hunts), pauses when it cannot get there,
// and a group member keeps near its leader unless it is a civilian of the
// player's people.
#include <gtest/gtest.h>

#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/job.h"
#include "units/support/working_citizen.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "world/next_ids.h"
#include "world/support/local_map.h"
#include "world/tiletype.h"
#include "units/support/pen.h"

namespace {

// Calls propose_follow on a pet two tiles from its owner, varying the distance, the owner's job,
// the walls between them and the pet's ties, and looks at the choice written. follows() counts how
// many fresh calls proposed following, which tells a rare draw from a certain one. The pet knows
// its owner or leader by id, so the fixture lists both units in world.units_all and empties the
// list at the end. A pause is kept on the pet as status counter 21 and carries over between calls.
class following : public local_map_test {
protected:
    unitst pet, owner;
    unit_situationst situation;
    following()
    {
        make_map(2, 2, 1, 43);
        world.walk_groups_dirty = true;
        pet.id = 1;
        pet.pos = {5, 5, 0};
        owner.id = 2;
        owner.pos = {7, 5, 0};
        pet.follow_unit = 2;
        world.units_all = {&pet, &owner};
    }
    ~following() override
    {
        world.units_all.clear();
        owner.current_job = nullptr;
        world.job_handler.clear();
    }
    int32_t follows(int32_t tries)
    {
        int32_t n = 0;
        for (int32_t i = 0; i < tries; ++i) {
            unit_behaviour_choicest choice;
            pet.propose_follow(choice, situation, PRIORITY_FOLLOW);
            if (choice.kind == -1) continue;
            EXPECT_EQ(choice.kind, BEHAVIOUR_FOLLOW_LEADER);
            EXPECT_EQ(choice.priority, PRIORITY_FOLLOW);
            ++n;
        }
        return n;
    }
};

TEST_F(following, ANearPetFollowsByChanceAFarOneAlways)
{
    // One in fifty over 2500 calls gives about 50, between the bounds.
    const int32_t near = follows(2500);
    EXPECT_GT(near, 20);
    EXPECT_LT(near, 90) << "about one in fifty";
    // Four tiles apart instead of two already counts as far.
    owner.pos = {9, 5, 0};
    EXPECT_EQ(follows(50), 50);
}

TEST_F(following, AHuntingAnimalKeepsAtItsHuntersHeel)
{
    owner.pos = {6, 5, 0};
    pet.profession = 98;
    jobst *hunt = new_job();
    hunt->job_type = 26;
    owner.current_job = hunt;
    // At one tile a plain pet would follow about once in fifty, so fifty out of fifty comes from
    // the profession and the job.
    EXPECT_EQ(follows(50), 50);
}

TEST_F(following, AnOwnerOutOfReachPausesTheFollowing)
{
    // Walls on the eight tiles around 11, 11 shut the owner in, corners included; the walk groups
    // are flagged again once the tiles have changed.
    for (int16_t x = 10; x <= 12; ++x)
        for (int16_t y = 10; y <= 12; ++y)
            if (x != 11 || y != 11) set_tile(x, y, 0, TILETYPE_SOIL_WALL);
    owner.pos = {11, 11, 0};
    world.walk_groups_dirty = true;
    // One call is enough: the owner is far, so no draw is involved.
    EXPECT_EQ(follows(1), 0);
    ASSERT_NE(pet.get_status_counter(21), nullptr);
    EXPECT_EQ(*pet.get_status_counter(21), 200);
    EXPECT_EQ(follows(20), 0) << "paused";
}

TEST_F(following, OnlySoldiersOfThePlayersPeopleJoinTheirLeader)
{
    pet.follow_unit = -1;
    make_working_citizen(pet, 1, 5, 5, 0);
    pet.group_leader_id = 2;
    owner.pos = {15, 5, 0};
    unit_behaviour_choicest choice;
    pet.propose_follow(choice, situation, PRIORITY_FOLLOW);
    EXPECT_EQ(choice.kind, -1) << "a civilian";
    pet.profession = 80;
    pet.propose_follow(choice, situation, PRIORITY_FOLLOW);
    EXPECT_EQ(choice.kind, BEHAVIOUR_FOLLOW_UNIT);
    EXPECT_EQ(choice.target_unit, &owner);
}

TEST_F(following, APennedAnimalDoesNotFollowItsOwnerOutOfThePasture)
{
    const int32_t saved_next_id = next_building_global_id;
    building_civzonest *pen = make_test_pen();
    pen->assign_unit(&pet);
    // Seven tiles off, where a pet without a pen would follow on each call.
    owner.pos = {12, 5, 0};
    EXPECT_EQ(follows(20), 0);
    EXPECT_EQ(pet.get_status_counter(21), nullptr) << "no pause: it just stays in";
    pet.leave_all_zones();
    next_building_global_id = saved_next_id;
}

} // namespace
