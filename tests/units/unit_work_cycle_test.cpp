// A citizen's working day on a small floor, run tick by tick through the unit
// update: it decides each tick, walks to its job, works it to the end and
// takes the next posted job at once, in the serial and the staged update.
#include <gtest/gtest.h>

#include "defs/item_types.h"
#include "objects/building.h"
#include "objects/building_construction_start.h"
#include "objects/building_kinds.h"
#include "objects/building_placement.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/job_step.h"
#include "objects/job_skill.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/support/working_citizen.h"
#include "world/support/actual_item.h"
#include "world/support/buildings.h"
#include "world/support/local_map.h"

namespace {

// Runs one citizen through whole jobs by calling the unit update tick after tick on a small rough
// floor, then checks what the world looks like. A job is posted and taken through seek_job, or
// assigned directly, and a loop updates until the result shows or a tick limit stops it. Unit,
// jobs and buildings are reached through the global world, so the fixture and the tests must take
// their own pointers out again.
constexpr uint16_t ROUGH_FLOOR = 254;

// Accepts a set of tile types rather than one. The rough floor type 254 lies outside it, so a tile
// that has been reset counts as not yet smoothed.
bool smooth_floor_at(int16_t x, int16_t y)
{
    const uint16_t t = world.get_tiletype(x, y, 0);
    return (t >= 43 && t <= 47) || (t >= 473 && t <= 476) || t == 489;
}

class unit_work_cycle : public local_map_test {
protected:
    unitst u;
    unit_work_cycle()
    {
        make_map(1, 1, 1, ROUGH_FLOOR);
        world.walk_groups_dirty = true;
        make_working_citizen(u, 1, 2, 2, 0);
        // The unit is entered on its tile before it joins the active list, so the first update
        // starts from a tile that records it.
        u.add_occupancy();
        world.units_active.push_back(&u);
    }
    ~unit_work_cycle() override
    {
        // The list points at a member of this fixture and must be empty before that member is
        // destroyed. The unit also drops its job before the handler clears its jobs, so it is not
        // left pointing at one.
        world.units_active.clear();
        u.current_job = nullptr;
        world.job_handler.clear();
        world.job_handler.postings.clear();
    }
    // Creates the job and posts it without a worker; seek_job picks it up later. The job belongs
    // to the handler and is gone once worked, so don't keep the pointer past that.
    jobst *post_smoothing(int16_t x, int16_t y)
    {
        jobst *job = new_job();
        job->job_type = JOB_SMOOTH_FLOOR;
        job->pos = {x, y, 0};
        assign_job_slot(world.job_handler, job);
        return job;
    }
    int32_t work_time = 0;
    bool took_next_at_once = false;
    // Ticks until both tiles are smooth (or the limit); the ticks taken.
    int32_t run_until_smooth(bool staged, int32_t limit)
    {
        took_next_at_once = false;
        for (int32_t tick = 1; tick <= limit; ++tick) {
            // Sampled before the update, so the change from rough to smooth is caught in the very
            // tick it happens. By the end of that tick the unit must already hold the job at x 9
            // and be heading there.
            const bool first_done = smooth_floor_at(5, 2);
            update_units(staged);
            if (!first_done && smooth_floor_at(5, 2))
                took_next_at_once = u.current_job && u.current_job->pos.x == 9 && u.path_goal.x == 9;
            // Smooth tiles alone are not enough: the worker must also have let go of its last job.
            if (smooth_floor_at(5, 2) && smooth_floor_at(9, 2) && !u.current_job) return tick;
        }
        return -1;
    }
};

TEST_F(unit_work_cycle, ACitizenWorksItsJobToTheEndAndTakesTheNext)
{
    for (const bool staged : {false, true}) {
        SCOPED_TRACE(staged ? "staged" : "serial");
        // Both passes share one map and one unit, so the floor is made rough again for the staged
        // pass.
        set_tile(5, 2, 0, ROUGH_FLOOR);
        set_tile(9, 2, 0, ROUGH_FLOOR);
        // The serial pass ends with the worker at x 9. Starting there, the tile at 9 would be the
        // nearer one; from x 2 it is the tile at 5, three steps away against seven.
        u.move_to_tile(2, 2, 0, true);
        post_smoothing(5, 2);
        post_smoothing(9, 2);
        u.seek_job(true, true, false);
        ASSERT_NE(u.current_job, nullptr);
        // Read while the job still exists; it is needed after the run, when the job is gone.
        work_time = get_job_work_time(*u.current_job, u, true, 0);
        EXPECT_EQ(u.current_job->pos.x, 5) << "the nearer tile first";
        EXPECT_EQ(u.path_goal.x, 5);

        const int32_t ticks = run_until_smooth(staged, 5000);
        ASSERT_GT(ticks, 0) << "both tiles smoothed";
        // Each work action takes 10 ticks and a job of work time n takes
        // n + 2 of them.
        EXPECT_GE(ticks, 2 * (work_time + 2) * 10);
        EXPECT_TRUE(took_next_at_once) << "the next job was taken in the tick the first was done";
        EXPECT_EQ(u.pos.x, 9) << "the worker went on to the second tile";
        // Finished postings may stay in the list as empty slots, so the job pointers are checked
        // and not the size.
        for (const job_postingst &p : world.job_handler.postings) EXPECT_EQ(p.job, nullptr);
        EXPECT_EQ(world.job_handler.list.next, nullptr) << "both jobs are over";
    }
}

TEST_F(unit_work_cycle, AMasonFetchesABoulderAndMakesBlocksAtTheWorkshop)
{
    auto *shop = place_building<building_actualst>(BUILDING_LIST_IN_PLAY, 8, 5, 0);
    auto *boulder = new actual_item_for_test(ITEM_TYPE_BOULDER);
    boulder->move_to_ground(12, 5, 0);
    boulder->add_to_world_lists(true);
    jobst *job = new_job();
    job->job_type = 80;  // Construct blocks
    job->pos = {8, 5, 0};
    // Ties the job to the workshop, where the finished blocks are later counted among the
    // contained items.
    job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, shop->id);
    auto *need = new job_item_requirementst();
    need->item_type = ITEM_TYPE_BOULDER;
    job->job_items.push_back(need);
    u.assign_job(job);
    world.units_all = {&u};
    // The registered step is global. It makes the worker fetch the job's items, and it has to be
    // set back to null at the end or it would act in later tests.
    register_general_job_step([](unitst &worker, unit_situationst *) { worker.gather_job_items(); });

    size_t blocks = 0;
    int32_t tick = 0;
    for (; tick < 5000 && u.current_job; ++tick) update_units(false);
    for (const building_itemst *held : shop->contained_items)
        blocks += held->item && held->item->get_type() == ITEM_TYPE_BLOCKS;
    EXPECT_EQ(u.current_job, nullptr) << "the job is over after " << tick << " ticks";
    EXPECT_EQ(blocks, 4u) << "four blocks from one boulder";
    // The test still reads the boulder here: a used-up item is flagged as removed, with the object
    // itself left in place.
    EXPECT_TRUE(boulder->flags & ITEM_FLAG_REMOVED);
    world.units_all.clear();
    register_general_job_step(nullptr);
}

TEST_F(unit_work_cycle, ACitizenRaisesAPlacedWorkshopToCompletion)
{
    auto *log = new actual_item_for_test(ITEM_TYPE_WOOD);
    log->move_to_ground(8, 5, 0);
    log->add_to_world_lists(true);
    buildreq.start_building_kind(BUILDING_TYPE_WORKSHOP, 0, -1);
    // Filled in by hand as if the log had been picked: the three lists run in parallel, one entry
    // each, and the count equals the number chosen.
    auto *need = new build_req_itemst();
    need->found_items = {log};
    need->found_distance = {0};
    need->chosen = {1};
    need->chosen_count = 1;
    buildreq.requirements.push_back(need);
    buildreq.position[0] = 8;
    buildreq.position[1] = 5;
    buildreq.position[2] = 0;
    buildingst *shop = start_building_construction(buildreq);
    // The build request is global, so its requirements are cleared before the assertion below can
    // leave the test early.
    buildreq.clear_requirements();
    ASSERT_NE(shop, nullptr);
    world.units_all = {&u};

    // Nothing assigns the job here; starting the construction must have posted it for seek_job to
    // find.
    u.seek_job(true, false, false);
    ASSERT_NE(u.current_job, nullptr) << "the construction job is taken";
    EXPECT_EQ(u.current_job->job_type, JOB_CONSTRUCT_BUILDING);
    int32_t tick = 0;
    for (; tick < 5000 && !shop->is_complete(); ++tick) update_units(false);
    EXPECT_TRUE(shop->is_complete()) << "after " << tick << " ticks";
    EXPECT_TRUE(shop->jobs.empty()) << "the job ended with the work";
    world.units_all.clear();
}

}  // namespace
