// The next job of a worker that has just finished one: who may look, how
// designation priority weighs against distance, ties, tools, the
// construction-only search and item jobs whose item is gone.
#include <gtest/gtest.h>

#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/world_raws.h"
#include "units/unit_records.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/support/working_citizen.h"
#include "world/block_square_events.h"
#include "world/support/local_map.h"

namespace {

// Lets one worker look for a job on a small map and checks which posting it takes. Each test posts
// jobs with a type and a tile, calls the search with three switches, and reads the worker's
// current job and path goal. Worker and handler point at shared jobs, so the current job is
// cleared before the handler deletes them. Distances are counted from the worker's start at x 16,
// y 5.
struct pickst : itemst {
    int16_t subtype = 0;
    int16_t get_type() const override { return ITEM_TYPE_WEAPON; }
    int16_t get_subtype() const override { return subtype; }
    void get_display_name(std::string &out, uint8_t) const override { out += "pick"; }
};

constexpr uint16_t ROUGH_FLOOR = 254;

class job_seek : public local_map_test {
protected:
    unitst u;
    job_seek()
    {
        make_map(2, 1, 1, ROUGH_FLOOR);
        // Marks the walk groups as out of date after the map is built, since the search must judge
        // reachability on the new tiles.
        world.walk_groups_dirty = true;
        make_working_citizen(u, 1, 16, 5, 0);
    }
    ~job_seek() override
    {
        // The worker outlives this body, so it must let go of its job before the handler deletes
        // it.
        u.current_job = nullptr;
        world.job_handler.clear();
        world.job_handler.postings.clear();
    }
    jobst *post(int16_t type, int16_t x, int16_t y)
    {
        jobst *job = new_job();
        job->job_type = type;
        job->pos = {x, y, 0};
        // The search works from postings, so a job that is only listed and has no slot would not
        // be offered.
        assign_job_slot(world.job_handler, job);
        return job;
    }
    void set_priority_level(int16_t x, int16_t y, int32_t level)
    {
        map_blockst *block = block_at(x, y, 0);
        block_square_event_designation_priorityst *e = block->find_designation_priority();
        if (!e) {
            e = new block_square_event_designation_priorityst();
            block->block_events.push_back(e);
        }
        // The event holds one value for each tile of a 16 by 16 block, so map coordinates are cut
        // to their low four bits: x 20 becomes 4 in the second block.
        e->priority[x & 15][y & 15] = level * 1000;
    }
};

TEST_F(job_seek, PriorityWeighsAgainstDistance)
{
    // A lower level is more urgent. Level 3 against the default 4 makes up for two extra tiles,
    // level 5 loses, and at equal levels the nearer job wins.
    struct casest {
        int32_t level;  // of the farther tile, in the block with priorities
        bool farther_wins;
    } cases[] = {{3, true}, {5, false}, {4, false}};
    for (const casest &c : cases) {
        set_priority_level(10, 5, c.level);  // 6 away
        jobst *farther = post(JOB_SMOOTH_FLOOR, 10, 5);
        jobst *nearer = post(JOB_SMOOTH_FLOOR, 20, 5);  // 4 away, level 4 by default
        u.seek_job(true, true, false);
        EXPECT_EQ(u.current_job, c.farther_wins ? farther : nearer) << "level " << c.level;
        EXPECT_EQ(u.path_goal.x, u.current_job->pos.x) << "the job tile is its own work spot";
        u.current_job = nullptr;
        world.job_handler.clear();
        world.job_handler.postings.clear();
    }
}

TEST_F(job_seek, AtEqualScoresTheEarlierPostingWins)
{
    // Tiles 19 and 13 both lie 3 away from x 16, so only the posting order can decide.
    jobst *first = post(JOB_SMOOTH_FLOOR, 19, 5);
    post(JOB_SMOOTH_FLOOR, 13, 5);
    u.seek_job(true, true, false);
    EXPECT_EQ(u.current_job, first);
    // Taking a job gives its posting back: the job forgets its slot and the slot is marked free.
    EXPECT_EQ(first->posting_index, -1);
    EXPECT_TRUE(world.job_handler.postings[0].flags & JOB_POSTING_FREE);
}

// The search passes over a job that could not beat the best so far before
// looking at its work spots: a nearer job walled off from the worker must
// still lose to the nearest one it can work, in any posting order.
TEST_F(job_seek, AWalledOffNearerJobLosesToTheNearestWorkableOne)
{
    // Walls the eight tiles around (14, 5) and leaves the middle as floor, so the job there is
    // near but cannot be reached.
    for (int16_t x = 13; x <= 15; ++x)
        for (int16_t y = 4; y <= 6; ++y)
            if (x != 14 || y != 5) set_tile(x, y, 0, TILETYPE_LAYER_ROUGH_WALL);
    world.walk_groups_dirty = true;
    // Across the three orders each job is posted first, second and last once. The right answer is
    // always x 24, which is 8 away, against 14 for x 2.
    const int16_t orders[][3] = {{14, 2, 24}, {2, 24, 14}, {24, 14, 2}};
    for (const auto &order : orders) {
        jobst *posted[3];
        for (int i = 0; i < 3; ++i) posted[i] = post(JOB_SMOOTH_FLOOR, order[i], 5);
        jobst *workable = nullptr;
        for (jobst *j : posted)
            if (j->pos.x == 24) workable = j;
        u.seek_job(true, true, false);
        EXPECT_EQ(u.current_job, workable) << "the walled-off job 2 tiles away, the others 14 and 8";
        u.current_job = nullptr;
        world.job_handler.clear();
        world.job_handler.postings.clear();
    }
}

TEST_F(job_seek, SomeWorkersAndSomeSearchesTakeNothing)
{
    jobst *smooth = post(JOB_SMOOTH_FLOOR, 18, 5);
    set_tile(20, 5, 0, TILETYPE_LAYER_ROUGH_WALL);
    post(JOB_DIG, 20, 5);

    u.profession = 80;  // a soldier
    u.seek_job(true, true, false);
    EXPECT_EQ(u.current_job, nullptr) << "a military profession never seeks work";
    u.profession = 102;

    // With the last switch set only constructions count, so the smoothing job within reach is
    // passed over.
    u.seek_job(true, false, true);
    EXPECT_EQ(u.current_job, nullptr) << "after a construction only constructions";

    u.seek_job(false, true, false);
    EXPECT_EQ(u.current_job, nullptr) << "the job step's search finds only plant gathering";

    // Suspending the smoothing job takes it out of the search, so only the dig job is left to
    // accept or refuse.
    smooth->flags |= JOB_FLAG_SUSPENDED;
    u.seek_job(true, true, false);
    EXPECT_EQ(u.current_job, nullptr) << "a miner without a pick takes no dig job";

    auto *def = new itemdef_weaponst();
    def->melee_skill = 0;  // MINING
    world.raws.itemdefs.weapons.push_back(def);
    pickst pick;
    // The subtype is the index of the definition just appended, which links the pick to the mining
    // skill.
    pick.subtype = (int16_t)(world.raws.itemdefs.weapons.size() - 1);
    auto *held = new unit_inventory_itemst();
    held->item = &pick;
    held->mode = INVENTORY_WEAPON;
    u.inventory.push_back(held);
    u.seek_job(true, true, false);
    // Stops the test if no job was taken, because the next lines read through the pointer.
    ASSERT_NE(u.current_job, nullptr) << "with a pick in hand it does";
    EXPECT_EQ(u.current_job->job_type, JOB_DIG);
    EXPECT_EQ(u.path_goal_kind, 148);
    u.inventory.clear();
    delete held;
    world.raws.itemdefs.weapons.pop_back();
    delete def;
}

TEST_F(job_seek, AnItemJobWhoseItemIsGoneIsDeleted)
{
    jobst *haul = post(38, 18, 5);
    haul->flags |= JOB_FLAG_OPEN_HAUL;
    // The search deletes the job, so its id is kept beforehand and the pointer is not used again.
    const int32_t id = haul->id;
    u.seek_job(true, false, false);
    EXPECT_EQ(u.current_job, nullptr);
    EXPECT_EQ(world.job_handler.find_job(id), nullptr);
    EXPECT_TRUE(world.job_handler.postings[0].flags & JOB_POSTING_FREE);
}

}  // namespace
