// Fell tree jobs: the axe the work needs, the felling time by axe and wood,
// and the job that ends done with the tree down.
#include <gtest/gtest.h>

#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "keepstead/game.h"
#include "objects/job.h"
#include "objects/job_completion.h"
#include "render/screen.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/map_block.h"
#include "world/support/felling_tree.h"

namespace {

// Stands in for a weapon item, with the values the felling code asks for as plain fields, so a
// test can spoil one at a time. Material type 0 with index 1 leads to the inorganic that
// set_axe_shear changes.
struct axe_for_testst : itemst {
    int16_t subtype = 0, mat_index = 1, quality = 0;
    int32_t edge = 1000;
    int16_t get_type() const override { return ITEM_TYPE_WEAPON; }
    int16_t get_subtype() const override { return subtype; }
    int16_t get_mat_type() const override { return 0; }
    int32_t get_mat_index() const override { return mat_index; }
    int16_t get_quality() const override { return quality; }
    int32_t get_edge() const override { return edge; }
    void get_display_name(std::string &out, uint8_t) const override { out += "axe"; }
};

// Puts an axe in the hand of a woodcutter next to the tree. The definition and the inventory entry
// belong to the fixture, though the world and the unit point to them, so the destructor unhooks
// each before deleting it.
struct job_completion_felling : felling_tree_test {
    unitst u;
    axe_for_testst axe;
    itemdef_weaponst *def = new itemdef_weaponst();
    unit_inventory_itemst *held = new unit_inventory_itemst();

    job_completion_felling()
    {
        def->melee_skill = 37;
        world.raws.itemdefs.weapons.push_back(def);
        // The index of the definition just pushed. It must stay the last one, because the
        // destructor removes it with pop_back.
        axe.subtype = int16_t(world.raws.itemdefs.weapons.size() - 1);
        held->item = &axe;
        held->mode = INVENTORY_WEAPON;
        u.inventory.push_back(held);
        u.id = 1;
        // One tile west of the trunk, which is why the logs are expected to fly east.
        u.pos = {int16_t(TREE_X - 1), TREE_Y, 1};
        u.create_soul();
        world.units_all.push_back(&u);
    }
    ~job_completion_felling() override
    {
        u.inventory.clear();
        delete held;
        world.raws.itemdefs.weapons.pop_back();
        delete def;
        world.units_all.clear();
        // The unit lets go of its job before the jobs are cleared, so it isn't left pointing at
        // one of them.
        u.current_job = nullptr;
        world.job_handler.clear();
    }
    // Hands the job straight to the unit, without an assignment pass. Tests set completion_timer
    // to 0 to reach the end of the work in one call; otherwise the first call sets it.
    jobst *give_fell_job()
    {
        jobst *job = new_job();
        job->job_type = JOB_FELL_TREE;
        job->pos = {TREE_X, TREE_Y, 1};
        u.assign_job(job);
        return job;
    }
    void set_axe_shear(int32_t shear) { world.raws.inorganics.inorganics[1]->material.fracture[STRAIN_TYPE_SHEAR] = shear; }
};

TEST_F(job_completion_felling, TheFellingTimeByAxeAgainstWood)
{
    // The wood's shear fracture is 20000; the axe's counts ten times, more
    // with quality.
    struct casest {
        int32_t axe_shear;
        int16_t quality;
        int32_t timer;
    } cases[] = {
        {1000, 0, 500},  // 10000 against 20000: weaker, the time stays
        {2000, 0, 500},  // even: the time stays
        {4000, 0, 250},  // twice as strong: half the time
        {4000, 5, 125},  // quality 5 doubles the strength again
        {1000000, 0, 1}, // never below one
    };
    // For a stronger axe the times fit 500 * 20000 / strength. Shear 4000 counts as 40000, giving
    // 250; quality 5 makes that 80000, giving 125.
    for (const casest &c : cases) {
        set_axe_shear(c.axe_shear);
        axe.quality = c.quality;
        // compute_fell_time changes the timer in place, so each case needs its own 500 to start
        // from.
        int32_t timer = 500;
        compute_fell_time(timer, u, &axe, TREE_X, TREE_Y, 1);
        EXPECT_EQ(timer, c.timer) << c.axe_shear << " q" << c.quality;
    }
    int32_t timer = 500;
    compute_fell_time(timer, u, &axe, 5, 5, 1);
    EXPECT_EQ(timer, 40) << "no tree there: no wood material";
    // The timer already holds 40 from the call before, so without this the next check would pass
    // even if the call did nothing.
    timer = 500;
    axe.mat_index = 7;
    compute_fell_time(timer, u, &axe, TREE_X, TREE_Y, 1);
    EXPECT_EQ(timer, 40) << "no axe material";
}

TEST_F(job_completion_felling, AWoodcutterWithoutASharpAxeLosesTheJobAndTheTreeStands)
{
    // Each round spoils one requirement and keeps the other: first an axe of the right skill with
    // no edge, then a sharp weapon of the wrong skill.
    for (int32_t variant = 0; variant < 2; ++variant) {
        if (variant == 0) axe.edge = 0;
        else def->melee_skill = 0;  // a pick, not an axe
        jobst *job = give_fell_job();
        // The work is due to end, so only the unfit axe keeps the tree from falling in this call.
        job->completion_timer = 0;
        bool finished = false;
        int32_t experience = 30;
        EXPECT_TRUE(u.complete_work_action(finished, experience)) << "lost axe";
        EXPECT_FALSE(finished);
        EXPECT_EQ(u.current_job, nullptr);
        EXPECT_EQ(world.get_tiletype(TREE_X, TREE_Y, 1), TRUNK);
        EXPECT_FALSE(world.plants.empty());
        // Both are put back, or the second round would fail on the edge and say nothing about the
        // skill.
        axe.edge = 1000;
        def->melee_skill = 37;
    }
}

TEST_F(job_completion_felling, TheFirstCallSetsTheTimerThenTheTreeFallsAndTheJobEndsDone)
{
    set_axe_shear(4000);
    jobst *job = give_fell_job();
    bool finished = false;
    int32_t experience = 30;
    // The timer has not been touched yet, so this call only starts the work and sets the felling
    // time.
    EXPECT_FALSE(u.complete_work_action(finished, experience));
    EXPECT_GE(job->completion_timer, 1);
    job->completion_timer = 0;
    // Cleared here so that the true found below can only come from the felling.
    world.map_changed = false;
    // False again, although the job is over: true is for the lost axe, and finished reports the
    // end of the work.
    EXPECT_FALSE(u.complete_work_action(finished, experience));
    EXPECT_TRUE(finished);
    EXPECT_EQ(experience, 0);
    EXPECT_EQ(u.current_job, nullptr);
    EXPECT_EQ(world.job_handler.list.next, nullptr) << "the job ended done";
    EXPECT_TRUE(world.map_changed);
    EXPECT_TRUE(world.plants.empty());
    EXPECT_FALSE(tiletype_is_tree_class(world.get_tiletype(TREE_X, TREE_Y, 1)));
    const std::vector<proj_itemst *> logs = log_projectiles();
    ASSERT_FALSE(logs.empty());
    for (proj_itemst *p : logs) {
        EXPECT_GT(p->speed[0], 0) << "the woodcutter stands west: logs fly east";
        EXPECT_EQ(p->firer, &u);
    }
}

}  // namespace

namespace {

TEST_F(job_completion_felling, ADesignatedTreeNextDoorGetsItsFellingJobAtOnce)
{
    // Gives the 7 by 7 square around the tree one tile type, sparing the trunk, so that the trunk
    // set next is the only other one in it.
    for (int16_t x = TREE_X - 3; x <= TREE_X + 3; ++x)
        for (int16_t y = TREE_Y - 3; y <= TREE_Y + 3; ++y)
            if (x != TREE_X || y != TREE_Y) set_tile(x, y, 1, 344);
    const int16_t nx = int16_t(TREE_X + 1);
    set_tile(nx, TREE_Y, 1, TRUNK);
    // A block is 16 tiles wide, so & 15 turns a map coordinate into the place inside its block: 18
    // becomes 2.
    block_at(nx, TREE_Y, 1)->designation[nx & 15][TREE_Y & 15] |= 0x10;  // designated for felling
    set_axe_shear(4000);
    jobst *job = give_fell_job();
    job->completion_timer = 0;
    bool finished = false;
    int32_t experience = 30;
    EXPECT_FALSE(u.complete_work_action(finished, experience));
    EXPECT_EQ(get_tile_designation(world, nx, TREE_Y, 1) & 0x70, 0u) << "the designation became a job";
    int32_t felling_jobs = 0;
    for (job_list_linkst *link = world.job_handler.list.next; link; link = link->next)
        if (link->item && link->item->job_type == JOB_FELL_TREE && link->item->pos.x == nx) ++felling_jobs;
    EXPECT_EQ(felling_jobs, 1);
}

}  // namespace

namespace {

TEST_F(job_completion_felling, TheTutorialsWoodcuttingPageCountsTheFirstFelledTreeOnce)
{
    help_popupst &help = game.main_interface.help_popup;
    // The popup is global, so its state is copied here and put back at the end. Failed EXPECT
    // checks don't stop the test, so the restore still runs.
    const help_popupst saved = help;
    help.open = 1;
    help.topic = 6;
    help.flags = 0;
    // Starts from 0 so that the level of at least 2 checked below must have been raised by the
    // felling.
    gps.redraw_level = 0;
    set_axe_shear(4000);
    give_fell_job()->completion_timer = 0;
    bool finished = false;
    int32_t experience = 30;
    EXPECT_FALSE(u.complete_work_action(finished, experience));
    EXPECT_EQ(help.flags, 4u);
    EXPECT_GE(gps.redraw_level, 2);
    help = saved;
}

}  // namespace
