// The job steps kept with unit behaviour: a parent walking to its infant and
// picking it up (also out of a cage), and the walk to the spot of a drink
// job, which a very thirsty unit makes past its burrows.
#include <gtest/gtest.h>

#include "objects/general_ref.h"
#include "objects/job.h"
#include "units/support/working_citizen.h"
#include "units/unit.h"
#include "world/support/actual_item.h"
#include "world/support/local_map.h"
#include "world/tiletype.h"

namespace {

// The type given to the general ref that names the infant on a seek job. The infant's unit id goes
// with it, so the job holds an id and no pointer.
constexpr int32_t INFANT_REF = 25;

class unit_job_steps : public local_map_test {
protected:
    unitst parent, infant;
    unit_job_steps()
    {
        make_map(1, 1, 2, 43);
        // Marks the walk groups as out of date, since the map has only just been made. A test that
        // changes tiles later has to mark them again.
        world.walk_groups_dirty = true;
        make_working_citizen(parent, 1, 4, 4, 0);
        infant.id = 2;
        infant.profession = 104;
        world.units_all = {&parent, &infant};
    }
    // The units are members of the fixture, so the world's lists of them are emptied, not freed.
    // The parent lets go of its job before the job handler is cleared, so it is not left pointing
    // at it.
    ~unit_job_steps() override
    {
        world.units_all.clear();
        world.units_led.clear();
        parent.current_job = nullptr;
        world.job_handler.clear();
    }
    // Puts the infant on the given tile and hands the parent a new job of type 46 that names it. A
    // test may call this again once the first job has ended.
    jobst *seek(int16_t infant_x, int16_t infant_y, int16_t infant_z)
    {
        infant.pos = {infant_x, infant_y, infant_z};
        jobst *job = new_job();
        job->job_type = 46;
        job->add_general_ref(INFANT_REF, infant.id);
        parent.assign_job(job);
        return job;
    }
};

TEST_F(unit_job_steps, AParentPicksUpItsInfantWhenBesideIt)
{
    seek(5, 5, 0);  // one tile away diagonally
    parent.seek_infant();
    EXPECT_EQ(infant.bearer_id, parent.id);
    EXPECT_EQ(parent.current_job, nullptr) << "the job ends as done";
    ASSERT_EQ(world.units_led.size(), 1u);

    // The bearer link from the first pickup still stands here, so the second job starts with the
    // parent already bearing the infant.
    seek(5, 5, 0);
    parent.seek_infant();
    EXPECT_EQ(parent.current_job, nullptr) << "a parent already bearing the infant is done at once";
}

TEST_F(unit_job_steps, AnInfantOnAnotherLevelIsWalkedToFirst)
{
    // Takes the first tile type from 0 upwards that is an up-down stair, so no type number is
    // written into the test.
    uint16_t stair = 0;
    while (!tiletype_is_up_down_stair(stair)) ++stair;
    set_tile(4, 4, 0, stair);
    set_tile(4, 4, 1, stair);
    world.walk_groups_dirty = true;
    seek(4, 4, 1);  // right above
    parent.seek_infant();
    EXPECT_EQ(infant.bearer_id, -1);
    ASSERT_NE(parent.current_job, nullptr);
    EXPECT_EQ(parent.path_goal_kind, 89);
    EXPECT_EQ(parent.path_goal.z, 1);
}

TEST_F(unit_job_steps, AnInfantInACageIsTakenOutOfIt)
{
    auto *cage = new actual_item_for_test();
    cage->move_to_ground(4, 5, 0);
    infant.flags1 |= UNIT_FLAGS1_CAGED;
    auto *in_cage = new general_ref_contained_in_itemst();
    in_cage->item_id = cage->id;
    infant.general_refs.push_back(in_cage);
    // The infant itself has no place on the map (-30000), so the parent can find it only through
    // the cage. The cage lies at (4, 5, 0), one tile from the parent at (4, 4, 0).
    seek(-30000, -30000, -30000);
    parent.seek_infant();
    EXPECT_EQ(infant.bearer_id, parent.id) << "reached at the cage's tile";
    EXPECT_FALSE(infant.flags1 & UNIT_FLAGS1_CAGED);
    EXPECT_TRUE(infant.general_refs.empty());
}

// The job carries no ref to an infant, and seek_infant must then end it instead of leaving the
// parent with work it cannot do.
TEST_F(unit_job_steps, WithoutAnInfantTheJobIsCancelled)
{
    jobst *job = new_job();
    job->job_type = 46;
    parent.assign_job(job);
    parent.seek_infant();
    EXPECT_EQ(parent.current_job, nullptr);
}

TEST_F(unit_job_steps, ADrinkerGoesToTheSpotOfItsJob)
{
    jobst *job = new_job();
    job->job_type = 19;
    job->pos = {9, 9, 0};
    parent.assign_job(job);
    parent.thirst_timer = 50000;
    // Gathering for a job of type 19 with no items sets the walk goal to the job's own tile.
    parent.gather_job_items();
    EXPECT_EQ(parent.path_goal.x, 9);
    EXPECT_EQ(parent.path_goal_kind, 65);
}

}  // namespace
