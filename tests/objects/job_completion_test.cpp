// The end of a work action: the work timer of a job, the fetch step that
// takes up a job's item, job types without a completion, and the tiles that
// finished tile work leaves, and the jobs handed to a product maker of their
// own.
#include <gtest/gtest.h>

#include <algorithm>

#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/job_completion.h"
#include "objects/job_skill.h"
#include "objects/item_factory.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/item_move_into_container.h"
#include "defs/plant_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/item_types.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/itemdef.h"
#include "defs/converters/body_part_converters.h"
#include "defs/inorganic_flags.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "objects/support/test_creature.h"
#include "world/constructions.h"
#include "world/tiletype.h"
#include "units/unit.h"
#include "units/personality.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/support/actual_item.h"
#include "world/support/buildings.h"
#include "world/support/local_map.h"

namespace {

// Fixture for these tests: a small map filled with tile 254 and one worker standing on it. A test
// hands the worker a job with give_job, may set completion_timer to 0 to skip the wait, and then
// drives complete_work_action either itself or through actions_to_finish or finish_with_items.
// Whatever a test places in the world has to fit around the worker's tile (3, 3, 0).
class job_completion : public local_map_test {
protected:
    // Held by value in the fixture, while the world keeps a bare pointer to it, so the destructor
    // has to take that pointer out before this member dies.
    unitst u;
    job_completion()
    {
        make_map(1, 1, 1, 254);
        u.id = 1;
        u.pos = {3, 3, 0};
        // The soul has to exist before any test runs: the sleep test reads the thoughts kept in
        // its personality.
        u.create_soul();
        world.units_all.push_back(&u);  // where a held item finds its holder
    }
    // Some tests end with the job still assigned, so the worker lets go of its pointer before the
    // job handler is emptied. The unit list is cleared because its entry points at a member of
    // this fixture.
    ~job_completion() override
    {
        world.units_all.clear();
        u.current_job = nullptr;
        world.job_handler.clear();
    }
    // Places the job on level 0 without moving the worker, so the job's tile and the worker's tile
    // can differ. The timer is left as new_job set it, at -1, which means no work time has been
    // chosen yet. Once a job has ended by itself the returned pointer must not be used again.
    jobst *give_job(int16_t type, int16_t x, int16_t y)
    {
        jobst *job = new_job();
        job->job_type = type;
        job->pos = {x, y, 0};
        u.assign_job(job);
        return job;
    }
    // Work actions until the call that ends the job; finished is reported.
    int32_t actions_to_finish(bool &finished)
    {
        // The bound turns a job that does not end into a result of -1 instead of a test that
        // hangs.
        for (int32_t n = 1; n < 1000; ++n) {
            finished = false;
            // Set afresh for each call because a completion can change it; pulling a lever that is
            // gone brings it down to 0.
            int32_t experience = 30;
            const bool goes_on = u.complete_work_action(finished, experience);
            // A job ends in one of two ways: the worker no longer holds it, or the call returns
            // false with finished set and leaves the letting go to the caller. In the second case
            // the job is still assigned, so a test that goes on may need cancel_job. A false
            // return with finished unset counts as one more action.
            if (!u.current_job || (!goes_on && finished)) return n;
        }
        return -1;
    }
};

// Finishes a job of the type at (3, 3, 0) with the items; the worker then
// lets go of it.
void finish_with_items(unitst &u, jobst *job, std::initializer_list<itemst *> items)
{
    // The first number is the entry's role. The order of the list matters to some completions:
    // encrusting takes its first item as the gem.
    for (itemst *item : items) job->add_item(item, 1, 0, -1);
    // The goal is the worker's own tile, so no walking stands between the worker and the work.
    u.set_path_goal(3, 3, 0, 1);
    // At 0 the work time has run off and the next call completes the job. Left at -1, that call
    // would merely choose a work time and the expectations below would fail.
    job->completion_timer = 0;
    bool finished = false;
    int32_t experience = 30;
    EXPECT_FALSE(u.complete_work_action(finished, experience));
    EXPECT_TRUE(finished);
    // The call above reports the end but leaves the job assigned. Dropping it here lets a test
    // call this function again with a new job.
    u.cancel_job(true, 0, false, nullptr);
}

// The two extra actions are the first call, which only stores the work time, and the last, which
// does the work once the timer stands at 0. With n = 10 that is 1 to set, 10 to count down and 1
// to complete, 12 in all.
TEST_F(job_completion, AJobOfWorkTimeNTakesNPlusTwoActions)
{
    jobst *job = give_job(JOB_SMOOTH_FLOOR, 3, 3);
    // Asked before the first action, so the value is independent of the timer it is compared with.
    const int32_t n = get_job_work_time(*job, u, true, 0);
    bool finished = false;
    int32_t experience = 30;
    EXPECT_FALSE(u.complete_work_action(finished, experience));
    EXPECT_EQ(job->completion_timer, n) << "the first call only sets the timer";
    EXPECT_EQ(world.get_tiletype(3, 3, 0), 254);
    // One call has already been spent above, which leaves n for the countdown and one for the
    // completion.
    EXPECT_EQ(actions_to_finish(finished), n + 1);
    EXPECT_TRUE(finished);
    EXPECT_EQ(u.current_job, nullptr);
    EXPECT_EQ(world.get_tiletype(3, 3, 0), 47) << "an ice floor smooths to smooth ice";

    job = give_job(JOB_SMOOTH_FLOOR, 4, 3);
    job->completion_timer = 0;  // a work time of 0, after its first call
    EXPECT_EQ(actions_to_finish(finished), 1);
    EXPECT_EQ(world.get_tiletype(4, 3, 0), 47);
}

// Smoothing turns the rough wall into tile 79, while detailing leaves 79 as it is. In the second
// case the cleared mark is therefore the only sign on the tile that the work was done.
TEST_F(job_completion, WallWorkClearsTheMarksOfTheWorkedTile)
{
    struct casest {
        int16_t type;
        uint16_t before, after;
    } cases[] = {{JOB_SMOOTH_WALL, TILETYPE_LAYER_ROUGH_WALL, 79}, {JOB_DETAIL_WALL, 79, 79}};
    for (const casest &c : cases) {
        set_tile(6, 6, 0, c.before);
        // Tile (6, 6) lies in the map's first block, so its map coordinates serve directly as
        // indices into the block's occupancy.
        block_at(6, 6, 0)->occupancy[6][6] |= 0x80;
        jobst *job = give_job(c.type, 6, 6);
        job->completion_timer = 0;
        bool finished = false;
        EXPECT_EQ(actions_to_finish(finished), 1);
        EXPECT_EQ(world.get_tiletype(6, 6, 0), c.after);
        EXPECT_EQ(world.get_occupancy(6, 6, 0) & 0x80, 0u) << "job type " << c.type;
    }
}

TEST_F(job_completion, ADesignatedTrackIsCarvedInTheDirectionsTheJobCarries)
{
    // The designation hands the job its track bits in the specifics word.
    set_tile(6, 6, 0, 515);
    jobst *job = give_job(JOB_CARVE_TRACK, 6, 6);
    // The single bit for east. Together with the north track already on the tile, the result
    // should run north and east.
    job->item_category = 0x100000;
    job->completion_timer = 0;
    bool finished = false;
    actions_to_finish(finished);
    EXPECT_EQ(world.get_tiletype(6, 6, 0), carved_track_tiletype(515, 0x100000));
    // Guards the check above: if carved_track_tiletype handed its input back, both sides of that
    // comparison would be 515 and it would pass without any carving.
    EXPECT_NE(world.get_tiletype(6, 6, 0), 515);
}

// The return value is false here just as for a finished job, so a caller has to look at finished
// to tell them apart. The timer keeps its initial -1 and the worker keeps the job.
TEST_F(job_completion, ATypeWithoutACompletionChangesNothing)
{
    jobst *job = give_job(JOB_GATHER_PLANTS, 3, 3);
    bool finished = false;
    int32_t experience = 30;
    EXPECT_FALSE(u.complete_work_action(finished, experience));
    EXPECT_FALSE(finished);
    EXPECT_EQ(job->completion_timer, -1);
    EXPECT_EQ(u.current_job, job);
}

// The job's fetching flag says that a fetch is under way, and bit 1 in an item entry says which
// item it is for. The first half sets the flag without marking an entry; the second marks the
// entry and expects the item in the worker's hands.
TEST_F(job_completion, AFetchStepTakesUpTheMarkedItem)
{
    jobst *job = give_job(66, 3, 3);
    auto *stone = new actual_item_for_test();
    stone->move_to_ground(6, 6, 0);
    job->add_item(stone, 1, 0, -1);
    job->flags |= JOB_FLAG_FETCHING_ITEM;
    u.set_path_goal(6, 6, 0, 1);
    bool finished = false;
    int32_t experience = 30;
    EXPECT_TRUE(u.complete_work_action(finished, experience)) << "no entry marked for fetching";
    // The fetch step gives up its goal even when it finds nothing to take; -30000 is the
    // coordinate of a goal that is not set.
    EXPECT_EQ(u.path_goal.x, -30000);
    EXPECT_FALSE(job->flags & JOB_FLAG_FETCHING_ITEM);
    EXPECT_TRUE(u.inventory.empty());
    // The unmarked entry has to survive the failed fetch, since the loop below marks and uses it.
    ASSERT_EQ(job->items.size(), 1u);

    // Run with the flag off and then on, because one pass alone could not tell a flag left alone
    // from one that the step sets or clears.
    for (const bool missing_before : {false, true}) {
        job->items[0]->flags |= 1u;
        job->flags |= JOB_FLAG_FETCHING_ITEM;
        if (missing_before) job->flags |= JOB_FLAG_ITEM_LOST;
        else job->flags &= ~JOB_FLAG_ITEM_LOST;
        int16_t x, y, z;
        // Asked anew in each pass: in the second the stone is already in the worker's hands, so
        // its place is that of its holder and no longer (6, 6, 0).
        stone->get_map_position(x, y, z);
        u.set_path_goal(x, y, z, 1);
        EXPECT_TRUE(u.complete_work_action(finished, experience));
        EXPECT_EQ((job->flags & JOB_FLAG_ITEM_LOST) != 0, missing_before) << "the missing mark keeps its value";
        // Taking the item up must neither drop its entry from the job nor add a second one, and
        // the entry keeps the role it was added with.
        ASSERT_EQ(job->items.size(), 1u);
        EXPECT_EQ(job->items[0]->item, stone);
        EXPECT_EQ(job->items[0]->role, 1);
        EXPECT_EQ(u.get_hauled_item(), stone);
    }
}

TEST_F(job_completion, StoringDumpingAndPumping)
{
    auto *stone = new actual_item_for_test();
    // Starts at x = 8, well away from the worker, so the later x of 3 can only come from putting
    // it down at the job.
    stone->move_to_ground(8, 8, 0);
    u.add_inventory_item(stone, INVENTORY_HAULED, -1, -1, true);
    jobst *job = give_job(38, 3, 3);
    job->completion_timer = 0;
    bool finished = false;
    EXPECT_EQ(actions_to_finish(finished), 1);
    EXPECT_TRUE(finished);
    EXPECT_EQ(u.get_hauled_item(), nullptr);
    int16_t x, y, z;
    stone->get_map_position(x, y, z);
    EXPECT_EQ(x, 3) << "put down on the stockpile tile";

    u.add_inventory_item(stone, INVENTORY_HAULED, -1, -1, true);
    // Diagonal to the dump tile (3, 3), so the item has to be thrown to a neighbour rather than
    // dropped where the worker stands.
    set_tile(4, 4, 0, TILETYPE_OPEN_SPACE);
    stone->flags |= ITEM_FLAG_DUMP;
    // The storing job reported its end but is still assigned, so it is dropped before the dumping
    // job is given.
    u.cancel_job(true, 0, false, nullptr);
    // The timer is not set to 0 here, and the job still ends on its first call: dumping takes no
    // work time.
    give_job(52, 3, 3);
    EXPECT_EQ(actions_to_finish(finished), 1);
    stone->get_map_position(x, y, z);
    EXPECT_EQ(x, 4) << "into the open space beside the dump";
    EXPECT_FALSE(stone->flags & ITEM_FLAG_DUMP);
    // Dumping swaps one mark for the other: the dump mark goes, so the item is not hauled again,
    // and the item comes out forbidden.
    EXPECT_TRUE(stone->flags & ITEM_FLAG_FORBID);

    // Repeated because the gain is random for a skilled operator; without skill each draw has to
    // be the full 25.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(pump_exhaustion_gain(0), 25) << "an unskilled operator tires fully";
    int32_t least = 25;
    // Keeps the smallest of 200 draws, since a single draw at skill 20 may still give the full 25.
    // The smallest must show a saving and may not fall below 0.
    for (int i = 0; i < 200; ++i) least = std::min(least, pump_exhaustion_gain(20));
    EXPECT_LT(least, 25);
    EXPECT_GE(least, 0);
}

// A building with a known number of stages, so the expected action counts can be worked out by
// hand. It is complete on reaching stage 3.
struct three_stage_buildingst : building_actualst {
    int16_t get_type() const override { return 13; }
    int16_t get_stage_count() const override { return 3; }
};

TEST_F(job_completion, AConstructionRisesAStageAPeriodAndRecordsItsBuilder)
{
    // The last argument false places it unfinished, at a stage from which the job can raise it.
    auto *b = place_building<three_stage_buildingst>(BUILDING_LIST_IN_PLAY, 7, 7, 0, false);
    // The builder is recorded in the design, so the building needs one before work starts.
    b->design = new building_designst();
    u.hist_figure_id = 9;
    jobst *job = give_job(JOB_CONSTRUCT_BUILDING, 7, 7);
    // The job finds its building through this reference. Every new job needs its own, as the
    // second construction below shows.
    job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, b->id);
    u.set_path_goal(u.pos.x, u.pos.y, u.pos.z, 1);
    bool finished = false;
    // One call to set the timer, then for each of three stages 10 calls of countdown and one that
    // raises the building: 1 + 33 = 34.
    EXPECT_EQ(actions_to_finish(finished), 1 + 3 * (10 + 1)) << "three stage times of 10";
    EXPECT_EQ(b->get_stage(), 3);
    EXPECT_TRUE(b->is_complete());
    EXPECT_EQ(u.current_job, nullptr);
    EXPECT_EQ(b->design->id1, 9) << "the worker is the best builder";
    EXPECT_EQ(b->design->design_count, 30);

    b->design->design_flags = 1;  // triple work
    // Puts the finished building back to the start so that the same object can be raised a second
    // time.
    b->set_stage(0);
    job = give_job(JOB_CONSTRUCT_BUILDING, 7, 7);
    job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, b->id);
    u.set_path_goal(u.pos.x, u.pos.y, u.pos.z, 1);
    // The flag turns each stage time of 10 into 30, so the count is 1 + 3 * 31 = 94. The call that
    // sets the timer and the call that raises each stage are not tripled.
    EXPECT_EQ(actions_to_finish(finished), 1 + 3 * (30 + 1));
}

TEST_F(job_completion, ABuildingIsTakenDownStageByStage)
{
    // The last argument true places the building complete, at stage 3, which is where taking down
    // begins.
    auto *b = place_building<three_stage_buildingst>(BUILDING_LIST_IN_PLAY, 7, 7, 0, true);
    jobst *job = give_job(88, 7, 7);
    job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, b->id);
    bool finished = false;
    // Takes one period more than building up, because stage 0 has to come down as well: 1 + 4 * 11
    // = 45 against 34. The building is not read afterwards, as the last period removes it.
    EXPECT_EQ(actions_to_finish(finished), 1 + 4 * (10 + 1)) << "stages 3, 2, 1 and 0 come down";
    EXPECT_TRUE(finished);
}

TEST_F(job_completion, CleaningScrubsTheSquareAroundTheWorker)
{
    // Both tiles are diagonal neighbours of the worker at (3, 3), so cleaning just the worker's
    // own tile, or the tiles straight beside it, would leave these marks.
    for (int16_t x : {2, 4}) block_at(x, 4, 0)->occupancy[x][4] |= 0x100;
    give_job(49, 3, 3);
    bool finished = false;
    EXPECT_EQ(actions_to_finish(finished), 1 + 10 + 1) << "its own work time of 10";
    EXPECT_TRUE(finished);
    EXPECT_EQ(world.get_occupancy(2, 4, 0) & 0x100, 0u);
    EXPECT_EQ(world.get_occupancy(4, 4, 0) & 0x100, 0u);
}

TEST_F(job_completion, WorkshopProductsFollowTheirTable)
{
    // One row for each pairing of job and source. The count is in items, not in stack size, and it
    // can depend on the source: the same job makes 4 blocks from a boulder and 1 from a bar.
    struct casest {
        int16_t job_type;
        int16_t source_type;
        int16_t product_type;
        size_t count;
    } cases[] = {
        {80, ITEM_TYPE_BOULDER, ITEM_TYPE_BLOCKS, 4},
        {80, ITEM_TYPE_BAR, ITEM_TYPE_BLOCKS, 1},
        {116, ITEM_TYPE_BAR, ITEM_TYPE_GLOVES, 2},
        {117, ITEM_TYPE_BAR, ITEM_TYPE_SHOES, 2},
        {105, ITEM_TYPE_FISH_RAW, ITEM_TYPE_FISH, 1},
    };
    for (const casest &c : cases) {
        // Stands on the worker's tile, because the products are put into the building where the
        // work is done.
        auto *shop = place_building<building_actualst>(BUILDING_LIST_IN_PLAY, 3, 3, 0);
        auto *source = new actual_item_for_test(c.source_type);
        source->move_to_ground(2, 2, 0);
        finish_with_items(u, give_job(c.job_type, 3, 3), {source});
        size_t made = 0;
        for (const building_itemst *held : shop->contained_items)
            made += held->item && held->item->get_type() == c.product_type;
        EXPECT_EQ(made, c.count) << "job type " << c.job_type;
        EXPECT_TRUE(source->flags & ITEM_FLAG_REMOVED) << "the source is used up";
        // Leaves the tile free for the next row's shop, so its products cannot end up in the old
        // one.
        world.building_handler.clear();
    }
}

// Carries only what the search for a pick reads from a held weapon: its item type and, through the
// subtype, its definition.
struct pick_for_testst : itemst {
    int16_t subtype = 0;
    int16_t get_type() const override { return ITEM_TYPE_WEAPON; }
    int16_t get_subtype() const override { return subtype; }
    void get_display_name(std::string &out, uint8_t) const override { out += "pick"; }
};

TEST_F(job_completion, RemovingAConstructionGivesBackTheTileItReplaced)
{
    ASSERT_TRUE(tiletype_is_construction(TILETYPE_CONSTRUCTED_FLOOR_TOP));
    set_tile(5, 3, 0, TILETYPE_CONSTRUCTED_FLOOR_TOP);
    constructionst *record = construction_new();
    record->x = 5, record->y = 3, record->z = 0;
    // The tile that removal has to bring back; it is kept in the record, not on the map.
    record->previous_tiletype = 254;
    add_construction(world, record);

    jobst *job = give_job(13, 5, 3);
    job->completion_timer = 0;
    bool finished = false;
    // Without a pick the job still ends on this call, so the action count alone does not show that
    // the construction was removed. The tile checked next does.
    EXPECT_EQ(actions_to_finish(finished), 1);
    EXPECT_EQ(world.get_tiletype(5, 3, 0), TILETYPE_CONSTRUCTED_FLOOR_TOP) << "no pick in hand: lost pick";

    auto *def = new itemdef_weaponst();
    def->melee_skill = 0;
    world.raws.itemdefs.weapons.push_back(def);
    pick_for_testst pick;
    // The subtype is an index into the weapon definitions, so it must point at the one just added:
    // with a single definition the size is 1 and the index 0.
    pick.subtype = (int16_t)(world.raws.itemdefs.weapons.size() - 1);
    // The inventory entry is built by hand because the pick is a local object and must not be
    // handed over to the world.
    auto *held = new unit_inventory_itemst();
    held->item = &pick;
    held->mode = INVENTORY_WEAPON;
    u.inventory.push_back(held);
    job = give_job(13, 5, 3);
    job->completion_timer = 0;
    EXPECT_EQ(actions_to_finish(finished), 1);
    EXPECT_TRUE(finished);
    EXPECT_EQ(world.get_tiletype(5, 3, 0), 254);
    EXPECT_EQ(get_construction(world, 5, 3, 0), nullptr);
    // Undone in this order so that nothing is left pointing at a dead object: the entry leaves the
    // inventory before it is deleted and before the local pick goes, and the definition leaves the
    // list before it is deleted.
    u.inventory.clear();
    delete held;
    world.raws.itemdefs.weapons.pop_back();
    delete def;
}

TEST_F(job_completion, StoredEquipmentAndOwnedItemsGoIntoFurnitureOnTheTileThatTakesThem)
{
    auto *open_rack = place_building<building_weaponrackst>(BUILDING_LIST_STORAGE_FURNITURE, 3, 3, 0);
    auto *full_rack = place_building<building_weaponrackst>(BUILDING_LIST_STORAGE_FURNITURE, 3, 3, 0);
    // Five weapons fill a rack, so this one must refuse the swords although it stands on the right
    // tile.
    for (int i = 0; i < 5; ++i) full_rack->add_contained_item(new item_weaponst(false));
    place_building<building_weaponrackst>(BUILDING_LIST_STORAGE_FURNITURE, 4, 3, 0);  // another tile
    // Both job types put the sword away by the same route and differ only in the flag checked at
    // the end of the loop.
    for (int16_t type : {int16_t(41), int16_t(242)}) {
        auto *sword = new item_weaponst(false);
        sword->move_to_ground(3, 3, 0);
        u.add_inventory_item(sword, INVENTORY_HAULED, -1, -1, true);
        give_job(type, 3, 3)->completion_timer = 0;
        bool finished = false;
        EXPECT_EQ(actions_to_finish(finished), 1);
        EXPECT_TRUE(finished);
        EXPECT_EQ(u.get_hauled_item(), nullptr);
        // Asserted rather than expected, since back() on an empty list is undefined.
        ASSERT_FALSE(open_rack->contained_items.empty());
        EXPECT_EQ(open_rack->contained_items.back()->item, sword);
        EXPECT_TRUE(sword->has_general_ref_kind(GENERAL_REF_BUILDING_HOLDER));
        // Only squad equipment and location stores count among the supplies.
        EXPECT_EQ((sword->flags2 & ITEM_FLAG2_KEPT_IN_PLACE) != 0, type == 242) << type;
    }
    // Neither sword may be squeezed into the full rack.
    EXPECT_EQ(full_rack->contained_items.size(), 5u);

    // An owned sword goes into the first rack that takes it; a bar no rack
    // takes is set down in the owner's room.
    auto *owned = new item_weaponst(false);
    owned->move_to_ground(3, 3, 0);
    u.add_inventory_item(owned, INVENTORY_HAULED, -1, -1, true);
    give_job(36, 3, 3)->completion_timer = 0;
    bool finished = false;
    EXPECT_EQ(actions_to_finish(finished), 1);
    EXPECT_EQ(open_rack->contained_items.back()->item, owned);
    auto *bar = new item_barst(false);
    bar->move_to_ground(8, 8, 0);
    u.add_inventory_item(bar, INVENTORY_HAULED, -1, -1, true);
    auto *room = place_building<building_actualst>(BUILDING_LIST_IN_PLAY, 3, 3, 0);
    // The room is found through the worker's list of owned buildings; it stands at x = 3, so a bar
    // that was hauled from x = 8 shows where it was set down.
    u.owned_buildings = {room};
    give_job(36, 3, 3)->completion_timer = 0;
    EXPECT_EQ(actions_to_finish(finished), 1);
    EXPECT_EQ(u.get_hauled_item(), nullptr);
    EXPECT_TRUE(bar->flags & ITEM_FLAG_ON_GROUND);
    EXPECT_EQ(bar->pos.x, 3);
    // The worker should not hold on to a building past the end of the test.
    u.owned_buildings.clear();
}

TEST_F(job_completion, LoadingATrapTakesOneFromTheStack)
{
    auto *trap = place_building<building_actualst>(BUILDING_LIST_IN_PLAY, 3, 3, 0);
    // Comes from the item factory and is entered in the world's lists by hand, as the factory does
    // not do that here.
    itemst *stones = item_handlerst_create_item(ITEM_TYPE_BOULDER, -1, 0, 0, -1, false);
    ASSERT_NE(stones, nullptr);
    stones->add_to_world_lists(true);
    stones->move_to_ground(3, 3, 0);
    stones->set_stack_size(5);
    u.add_inventory_item(stones, INVENTORY_HAULED, -1, -1, true);
    jobst *job = give_job(142, 3, 3);
    // Tells the job which trap to load.
    job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, trap->id);
    job->completion_timer = 0;
    bool finished = false;
    EXPECT_EQ(actions_to_finish(finished), 1);
    EXPECT_TRUE(finished);
    ASSERT_EQ(trap->contained_items.size(), 1u);
    EXPECT_EQ(stones->get_stack_size(), 4);
    EXPECT_EQ(u.get_hauled_item(), stones) << "four left in hand";
    // The one stone loaded is a new item split off the stack, while the original object stays in
    // hand with 5 - 1 = 4.
    EXPECT_NE(trap->contained_items[0]->item, stones);
}

TEST(job_completion_thoughts, BedroomsByValueTier)
{
    struct casest {
        // How many tiers the bedroom's value lies above the tier required; negative means below
        // it. Equal tiers give no thought, which shows as kind -1. The strength is ten times the
        // difference, while the level stops at 5: 7 tiers above gives level 5 but strength 70.
        int32_t tiers_above;
        int32_t kind, level, strength;
    } cases[] = {{0, -1, 0, 0}, {3, 148, 3, 30}, {7, 148, 5, 70}, {-2, 148, -2, -20}};
    // A value in each tier: the tier number follows the value's size.
    int32_t values[9];
    // Records the smallest value that falls in each of the tiers 0 to 8. It relies on
    // value_tier_of reaching every one of those tiers in turn as v grows; a skipped tier would
    // keep the loop from ending.
    for (int32_t tier = 0, v = 0; tier < 9; ++v)
        if (value_tier_of(v) == tier) values[tier++] = v;
    for (const casest &c : cases) {
        // Chosen so that the index stays within the nine values: 1 + 7 = 8 is the last one, and 5
        // - 2 = 3 leaves room below.
        const int32_t required = c.tiers_above >= 0 ? 1 : 5;
        int32_t kind, level, strength;
        bedroom_sleep_thought(values[required + c.tiers_above], values[required], true, false, kind, level, strength);
        EXPECT_EQ(kind, c.kind) << c.tiers_above;
        EXPECT_EQ(level, c.level) << c.tiers_above;
        EXPECT_EQ(strength, c.strength) << c.tiers_above;
    }
    int32_t kind, level, strength;
    // With the third argument false there is no bedroom to weigh and thought 147 is given instead.
    // The fourth argument, set in the next call, suppresses that thought.
    bedroom_sleep_thought(0, 0, false, false, kind, level, strength);
    EXPECT_EQ(kind, 147);
    bedroom_sleep_thought(0, 0, false, true, kind, level, strength);
    EXPECT_EQ(kind, -1);
}

// Calls the tile functions directly, so it needs neither a map nor a worker and uses no fixture.
TEST(job_completion_tiles, SmoothingAndTracks)
{
    EXPECT_EQ(smoothed_tiletype(565), 46) << "a track floor smooths to its run's floor";
    EXPECT_EQ(smoothed_tiletype(685), 514) << "a track ramp to its run's plain ramp";
    EXPECT_EQ(carved_track_tiletype(515, 0x100000), 520) << "a north track carved east runs north and east";
    EXPECT_EQ(carved_track_tiletype(43, 0), 43) << "no direction leaves the tile";
}

TEST_F(job_completion, MeltingAtAFurnaceGivesBarsAndUsesTheItemUp)
{
    // Confirms that this job is served by the product table before its result is looked at.
    ASSERT_TRUE(job_type_has_table_product(90));
    auto *furnace = place_building<building_furnacest>(BUILDING_LIST_IN_PLAY, 3, 3, 0);
    furnace->furnace_ids = {0, 0, 0};
    auto *door = new actual_item_for_test(ITEM_TYPE_DOOR);
    door->mat_type = 0;
    door->mat_index = 2;
    door->move_to_ground(2, 2, 0);
    finish_with_items(u, give_job(90, 3, 3), {door});
    ASSERT_EQ(furnace->contained_items.size(), 1u);
    EXPECT_EQ(furnace->contained_items[0]->item->get_type(), ITEM_TYPE_BAR);
    // An item used up is queued for deletion rather than deleted at once, so the queue is where to
    // look for it.
    EXPECT_TRUE(world.items.pending_deletion.count(door));
}

TEST_F(job_completion, ALyeJobKeepsItsBucket)
{
    place_building<building_actualst>(BUILDING_LIST_IN_PLAY, 3, 3, 0);
    auto *bucket = new actual_item_for_test(ITEM_TYPE_BUCKET);
    auto *ash = new actual_item_for_test(ITEM_TYPE_BAR);
    bucket->move_to_ground(2, 2, 0);
    ash->move_to_ground(2, 2, 0);
    // Both go in as items of the job, yet just the ash may be used up. The bucket receives the
    // product, which is why it ends with the contents flag set.
    finish_with_items(u, give_job(186, 3, 3), {ash, bucket});
    EXPECT_TRUE(world.items.pending_deletion.count(ash));
    EXPECT_FALSE(world.items.pending_deletion.count(bucket));
    EXPECT_FALSE(bucket->flags & ITEM_FLAG_REMOVED);
    EXPECT_TRUE(bucket->flags & ITEM_FLAG_HAS_CONTENTS);
}

// Encrusting covers each item that takes the covering with the job's first
// item (the gem) and uses one gem of the stack; an item that refuses the
// covering (already of the gem's material) still costs a gem.
TEST_F(job_completion, EncrustingCoversTheItemAndUsesOneGem)
{
    place_building<building_actualst>(BUILDING_LIST_IN_PLAY, 3, 3, 0);
    auto *gems = new item_smallgemst(false);
    // Differs from the chair's material in the index alone, which is enough for the covering to be
    // accepted.
    gems->mat_type = 0, gems->mat_index = 1;
    gems->set_stack_size(3);
    gems->move_to_ground(2, 2, 0);
    auto *chair = new item_chairst(false);
    chair->mat_type = 0, chair->mat_index = 0;
    chair->move_to_ground(2, 2, 0);
    // The gems have to come first: the first item is the covering and the chair after it is what
    // gets covered.
    finish_with_items(u, give_job(86, 3, 3), {gems, chair});
    ASSERT_EQ(chair->improvements.size(), 1u);
    const itemimprovementst *covering = chair->improvements[0];
    EXPECT_EQ(covering->get_type(), IMPROVEMENT_COVERED);
    // The covering carries the gem's material 0 and 1, not the chair's 0 and 0.
    EXPECT_EQ(covering->mat_type, 0);
    EXPECT_EQ(covering->mat_index, 1);
    EXPECT_EQ(gems->get_stack_size(), 2);
    EXPECT_FALSE(chair->flags & ITEM_FLAG_REMOVED) << "the covered item is kept";

    auto *goblet = new item_gobletst(false);
    goblet->mat_type = 0, goblet->mat_index = 1;  // the gem's own material
    goblet->move_to_ground(2, 2, 0);
    finish_with_items(u, give_job(86, 3, 3), {gems, goblet});
    EXPECT_TRUE(goblet->improvements.empty());
    EXPECT_EQ(gems->get_stack_size(), 1) << "a refused covering still costs a gem";
}

// A green glass window is made of the sand in the job's bag, which is kept;
// a crystal glass one of a rough gem that can become crystal glass.
TEST_F(job_completion, GlassIsMeltedFromBaggedSandOrFromACrystalGlassableGem)
{
    materialst **builtin = world.raws.material_registry.builtin_materials;
    // Keeps the registry's own entries, because the next lines put two local materials in their
    // place for the length of this test.
    materialst *saved[2] = {builtin[3], builtin[5]};
    materialst green, crystal;
    green.flags.set_flag(MATERIAL_FLAG_IS_GLASS);
    crystal.flags.set_flag(MATERIAL_FLAG_IS_GLASS);
    builtin[3] = &green, builtin[5] = &crystal;
    // One stone serves both halves: its soil flag makes its powder count as sand, and its material
    // flag lets a rough gem of it become crystal glass. It is the first in the list, hence the
    // index 0 used below.
    auto *stone = new inorganic_rawst();
    stone->flags.set_flag(INORGANIC_SOIL_SAND);
    stone->material.flags.set_flag(MATERIAL_FLAG_CRYSTAL_GLASSABLE);
    world.raws.inorganics.inorganics.push_back(stone);
    // Counts windows of one glass only, so a window made of the wrong material does not pass.
    auto windows_of = [](const buildingst &b, int16_t mat_type) {
        int32_t n = 0;
        for (const building_itemst *held : b.contained_items)
            n += held->item && held->item->get_type() == ITEM_TYPE_WINDOW && held->item->get_mat_type() == mat_type;
        return n;
    };

    auto *shop = place_building<building_actualst>(BUILDING_LIST_IN_PLAY, 3, 3, 0);
    auto *bag = new item_bagst(false);
    bag->move_to_ground(2, 2, 0);
    auto *sand = new item_powder_miscst(false);
    sand->mat_type = 0, sand->mat_index = 0;
    sand->move_to_ground(2, 2, 0);
    move_item_into_container(*sand, *bag);
    jobst *job = give_job(127, 3, 3);
    job->mat_type = 3;
    // The job is given the bag alone and has to find the sand inside it.
    finish_with_items(u, job, {bag});
    EXPECT_EQ(windows_of(*shop, 3), 1);
    EXPECT_FALSE(bag->flags & ITEM_FLAG_REMOVED) << "the bag is let go, not used up";
    EXPECT_FALSE(bag->flags & ITEM_FLAG_HAS_CONTENTS) << "its sand is gone";
    // Removes the first shop so that the second half's window goes into the new one and is counted
    // there.
    world.building_handler.clear();

    shop = place_building<building_actualst>(BUILDING_LIST_IN_PLAY, 3, 3, 0);
    auto *gem = new item_roughst(false);
    gem->mat_type = 0, gem->mat_index = 0;
    gem->move_to_ground(2, 2, 0);
    job = give_job(127, 3, 3);
    job->mat_type = 5;
    finish_with_items(u, job, {gem});
    EXPECT_EQ(windows_of(*shop, 5), 1);

    // The registry must not keep pointers to the two locals once they are gone. The checks above
    // are all of the kind that carries on after a failure, so this line is reached even then.
    builtin[3] = saved[0], builtin[5] = saved[1];
}

// A totem shows the creature of its remains and the highest totem-worthy
// part the body still has.
TEST_F(job_completion, ATotemRecordsItsCreatureAndTheHighestPartLeft)
{
    test_creaturest test{MATERIAL_FLAG_BONE};
    // Both parts, 0 and 1, are fit for a totem, so the choice between them rests on which is
    // higher and still there.
    for (int p = 0; p < 2; ++p) test.add_part({0})->flags.set_flag(BODY_PART_FLAG_TOTEMABLE);
    // Makes a totem from the corpse in a shop of its own and returns it, or null when none was
    // made. The shop is cleared before the return, so the caller looks at the item alone.
    auto totem_of = [&](item_corpsest *corpse) {
        auto *shop = place_building<building_actualst>(BUILDING_LIST_IN_PLAY, 3, 3, 0);
        corpse->move_to_ground(2, 2, 0);
        finish_with_items(u, give_job(128, 3, 3), {corpse});
        item_totemst *made = nullptr;
        for (const building_itemst *held : shop->contained_items)
            if (auto *t = dynamic_cast<item_totemst *>(held->item)) made = t;
        world.building_handler.clear();
        return made;
    };
    item_totemst *totem = totem_of(test.new_corpse(2));
    ASSERT_NE(totem, nullptr);
    EXPECT_EQ(totem->totem_race, test.race);
    EXPECT_EQ(totem->totem_caste, 0);
    EXPECT_EQ(totem->totem_part, 1);
    item_corpsest *headless = test.new_corpse(2);
    // Marks part 1 as lost, so the choice has to fall back to part 0.
    headless->part_status[1] = 2;
    totem = totem_of(headless);
    ASSERT_NE(totem, nullptr);
    EXPECT_EQ(totem->totem_part, 0);
}

// Cleaning a catch of two fish gives, besides the fish, what the small
// creature yields once per fish.
TEST_F(job_completion, ACleanedCatchGivesItsCreaturesButcherItemsPerFish)
{
    test_creaturest test{MATERIAL_FLAG_MEAT};
    // The creature's yield is a single entry of its own material, so each fish should give exactly
    // one piece of meat.
    test.caste->butcher_mat_type = {19};
    test.caste->butcher_mat_index = {test.race};
    auto *shop = place_building<building_actualst>(BUILDING_LIST_IN_PLAY, 3, 3, 0);
    itemst *fish = item_handlerst_create_item(ITEM_TYPE_FISH_RAW, -1, test.race, 0, -1, false);
    ASSERT_NE(fish, nullptr);
    fish->set_stack_size(2);
    fish->add_to_world_lists(true);
    fish->move_to_ground(2, 2, 0);
    finish_with_items(u, give_job(105, 3, 3), {fish});
    int32_t meat = 0, cleaned = 0;
    for (const building_itemst *held : shop->contained_items) {
        if (!held->item) continue;
        // Meat is counted by items and fish by stack size, so the check holds whether the two
        // cleaned fish lie in one stack or in two.
        meat += held->item->get_type() == ITEM_TYPE_MEAT;
        if (held->item->get_type() == ITEM_TYPE_FISH) cleaned += held->item->get_stack_size();
    }
    EXPECT_EQ(meat, 2);
    EXPECT_EQ(cleaned, 2);
}

// A drinker beside a well winds its bucket up a level in ten windings, one a
// tick, then drinks from it; a well without a bucket rests and the drink is
// given up.
TEST_F(job_completion, ADrinkerBesideAWellWindsUpItsBucketAndDrinks)
{
    // At (3, 4), directly beside the worker, who stays at (3, 3).
    auto *well = place_building<building_wellst>(BUILDING_LIST_WELL, 3, 4, 0);
    auto *bucket = new item_bucketst(false);
    bucket->move_to_ground(3, 4, 0);
    well->add_contained_item(bucket);
    auto *water = new item_liquid_miscst(false);
    water->set_mat_type(6);
    water->set_stack_size(10);
    water->move_to_ground(3, 4, 0);
    // The water must be inside the bucket, and the bucket inside the well, for the drinker to find
    // it.
    move_item_into_container(*water, *bucket);
    well->well_value2 = -1;  // the bucket is a level down
    jobst *job = give_job(19, 3, 3);
    u.set_path_goal(3, 3, 0, 1);
    u.thirst_timer = 200;
    bool finished = false;
    int32_t experience = 0;
    u.complete_work_action(finished, experience);
    u.complete_work_action(finished, experience);
    // Two calls have been made but just one winding has been counted.
    EXPECT_EQ(well->well_value3, 1) << "one winding a tick";
    // Clears by hand the bit that the well's own tick would clear, since no such tick runs in this
    // test and a well takes one winding a tick.
    well->well_flags &= ~2;  // the well's own tick
    // One winding is already done, so nine more make ten. Before each of these the bucket is still
    // a level down; the tenth winding brings well_value2 from -1 to 0.
    for (int tick = 1; tick < 10; ++tick) {
        EXPECT_EQ(well->well_value2, -1) << "wound " << tick << " times";
        u.complete_work_action(finished, experience);
        well->well_flags &= ~2;
    }
    EXPECT_EQ(well->well_value2, 0);
    EXPECT_EQ(u.current_job, job);
    // Raising the bucket does not end the job; drinking takes this further call.
    u.complete_work_action(finished, experience);
    EXPECT_EQ(u.current_job, nullptr) << "drunk and done";
    EXPECT_LE(u.thirst_timer, 300);

    // Takes the bucket out of the well, leaving the well itself in place for the second drinker.
    well->contained_items.clear();
    give_job(19, 3, 3);
    u.set_path_goal(3, 3, 0, 1);
    u.complete_work_action(finished, experience);
    EXPECT_EQ(u.current_job, nullptr) << "no bucket: given up";
    EXPECT_EQ(well->well_value4, 1000) << "the well rests";
}

}  // namespace

TEST_F(job_completion, PullingALeverFlipsItAndAGoneLeverTeachesNothing)
{
    auto *lever = place_building<building_trapst>(BUILDING_LIST_IN_PLAY, 4, 3, 0);
    lever->trap_type = 0;
    // The lever starts at 0, so the first pull gives 1 and the second brings it back to 0; a pull
    // that always set 1 would fail the second pass.
    for (int8_t after : {1, 0}) {
        jobst *job = give_job(147, 4, 3);
        job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, lever->id);
        job->completion_timer = 0;
        bool finished = false;
        int32_t experience = 30;
        EXPECT_FALSE(u.complete_work_action(finished, experience));
        EXPECT_TRUE(finished);
        EXPECT_EQ(experience, 30);
        EXPECT_EQ(lever->trap_byte, after);
        u.cancel_job(true, 0, false, nullptr);
    }
    // This job has no reference to a building, which stands for a lever that is gone. The job
    // still finishes, but the experience passed in as 30 comes back as 0.
    jobst *job = give_job(147, 4, 3);
    job->completion_timer = 0;
    bool finished = false;
    int32_t experience = 30;
    EXPECT_FALSE(u.complete_work_action(finished, experience));
    EXPECT_TRUE(finished);
    EXPECT_EQ(experience, 0);
}

TEST_F(job_completion, RemainsGoIntoABuiltCoffinAndOtherGoodsIntoTheTombsFurniture)
{
    // Placed first on the same tile, so a search that took the first coffin without asking whether
    // it is complete would choose this one.
    place_building<building_coffinst>(BUILDING_LIST_COFFIN, 3, 3, 0, false);  // still being built
    auto *coffin = place_building<building_coffinst>(BUILDING_LIST_COFFIN, 3, 3, 0);
    auto *rack = place_building<building_weaponrackst>(BUILDING_LIST_STORAGE_FURNITURE, 3, 3, 0);
    auto *remains = new item_corpsest(false);
    remains->flags |= ITEM_FLAG_CITIZEN_REMAINS;
    auto *sword = new item_weaponst(false);
    // The casts give both pointers one type, which the braced list needs.
    for (itemst *item : {static_cast<itemst *>(remains), static_cast<itemst *>(sword)}) {
        item->move_to_ground(3, 3, 0);
        u.add_inventory_item(item, INVENTORY_HAULED, -1, -1, true);
        give_job(37, 3, 3)->completion_timer = 0;
        bool finished = false;
        EXPECT_EQ(actions_to_finish(finished), 1);
        EXPECT_TRUE(finished);
        EXPECT_EQ(u.get_hauled_item(), nullptr);
    }
    // Exactly one item: the remains went in and the sword did not follow them.
    ASSERT_EQ(coffin->contained_items.size(), 1u);
    EXPECT_EQ(coffin->contained_items[0]->item, remains);
    EXPECT_TRUE(remains->flags & 0x20u);
    ASSERT_EQ(rack->contained_items.size(), 1u);
    EXPECT_EQ(rack->contained_items[0]->item, sword);
}

TEST_F(job_completion, CleaningATrapSetsItsCorpsesOutOnItsCentre)
{
    auto *trap = place_building<building_trapst>(BUILDING_LIST_IN_PLAY, 5, 6, 0);
    auto *corpse = new item_corpsest(false);
    auto *bar = new item_barst(false);
    trap->add_contained_item(corpse);
    trap->add_contained_item(bar);
    // The job's tile is deliberately not the trap's, so finding the corpse at (5, 6) shows that it
    // was set down by the trap's position and not by the worker's or the job's.
    jobst *job = give_job(144, 3, 3);
    job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, trap->id);
    bool finished = false;
    int32_t experience = 30;
    EXPECT_FALSE(u.complete_work_action(finished, experience));
    // A new job holds -1, so any value from 0 up means a time was chosen. The length itself is not
    // checked.
    EXPECT_GE(job->completion_timer, 0) << "the first call sets the work time";
    job->completion_timer = 0;
    EXPECT_FALSE(u.complete_work_action(finished, experience));
    EXPECT_TRUE(finished);
    // The bar stays: cleaning takes out corpses, not everything the trap holds.
    ASSERT_EQ(trap->contained_items.size(), 1u);
    EXPECT_EQ(trap->contained_items[0]->item, bar);
    // Both sides of the link have to go, the trap's entry and the corpse's reference back to the
    // trap.
    EXPECT_FALSE(corpse->has_general_ref_kind(GENERAL_REF_BUILDING_HOLDER));
    EXPECT_TRUE(corpse->flags & ITEM_FLAG_ON_GROUND);
    EXPECT_EQ(corpse->pos.x, 5);
    EXPECT_EQ(corpse->pos.y, 6);
}

TEST_F(job_completion, AHarvestKeepsAUsefulCropAndDiscardsAUselessOne)
{
    for (bool millable : {true, false}) {
        auto *raw = new plant_rawst();
        // The flag set has to be given its size before a flag in it can be set.
        raw->flags.resize(PLANT_FLAG_COUNT);
        if (millable) raw->flags.set_flag(PLANT_MILL);
        world.raws.plants.plants.push_back(raw);
    }
    for (int32_t plant : {0, 1}) {
        auto *plot = place_building<building_farmplotst>(BUILDING_LIST_FARM_PLOT, 3, 3, 0);
        auto *crop = new item_plantst(false);
        // The material index picks the plant: 0 is the millable one and 1 the one without a use.
        crop->set_mat_index(plant);
        crop->add_to_world_lists(true);
        building_itemst *entry = plot->add_contained_item(crop);
        ASSERT_NE(entry, nullptr);
        // The same mode that a planted seed gets in its plot.
        entry->use_mode = 2;
        give_job(93, 3, 3)->completion_timer = 0;
        bool finished = false;
        EXPECT_EQ(actions_to_finish(finished), 1);
        EXPECT_TRUE(finished);
        EXPECT_TRUE(plot->contained_items.empty());
        if (plant == 0) {
            EXPECT_EQ(u.get_hauled_item(), crop) << "a millable crop is carried off";
            // Empties the worker's hands for the next pass, which expects to find nothing in them.
            u.drop_inventory_item(crop);
        } else {
            EXPECT_EQ(u.get_hauled_item(), nullptr);
            EXPECT_TRUE(crop->flags & ITEM_FLAG_REMOVED) << "a crop good for nothing leaves play";
        }
        world.building_handler.clear();
    }
}

TEST_F(job_completion, PickedUpAmmunitionGoesIntoAQuiverAndAnItemThatFitsNowhereLeavesTheLists)
{
    auto *quiver = new item_quiverst(false);
    quiver->move_to_ground(3, 3, 0);
    u.add_inventory_item(quiver, INVENTORY_WORN, -1, -1, true);
    auto *held = new item_ammost(false);
    held->move_to_ground(3, 3, 0);
    // The quiver already holds ammunition, so the new bolts have to join a quiver in use rather
    // than an empty one.
    move_item_into_container(*held, *quiver);
    auto *bolts = new item_ammost(false);
    bolts->move_to_ground(3, 3, 0);
    jobst *job = give_job(51, 3, 3);
    job->add_item(bolts, 1, 0, -1);
    job->completion_timer = 0;
    bool finished = false;
    EXPECT_EQ(actions_to_finish(finished), 1);
    EXPECT_TRUE(finished);
    EXPECT_EQ(bolts->get_ref_item(GENERAL_REF_CONTAINED_IN_ITEM), quiver);

    // A unit with no body has no place for a shield: it is no longer wanted.
    auto *shield = new item_shieldst(false);
    shield->move_to_ground(3, 3, 0);
    // Lists the shield both as part of a set and as missing, and clears the flags, so that
    // everything checked below is the doing of the one call.
    u.item_sets[1] = {shield->id};
    u.missing_set_items = {shield->id};
    u.item_list_flags = 0;
    job = give_job(51, 3, 3);
    job->add_item(shield, 1, 0, -1);
    job->completion_timer = 0;
    EXPECT_EQ(actions_to_finish(finished), 1);
    EXPECT_TRUE(u.item_sets[1].empty());
    EXPECT_TRUE(u.missing_set_items.empty());
    EXPECT_TRUE(u.item_list_flags & UNIT_EQUIPMENT_UPDATE_REQUEST);
    // The shield is left lying where it was; it is given up, not taken or destroyed.
    EXPECT_TRUE(shield->flags & ITEM_FLAG_ON_GROUND);
}

TEST_F(job_completion, MillingAtAMillstoneTakesATenthOfTheQuernsTime)
{
    int32_t timers[2] = {0, 0};
    for (int16_t workshop : {WORKSHOP_TYPE_MILLSTONE, int16_t(WORKSHOP_TYPE_MILLSTONE + 1)}) {
        auto *mill = place_building<building_workshopst>(BUILDING_LIST_IN_PLAY, 3, 3, 0);
        mill->workshop_type = workshop;
        jobst *job = give_job(106, 3, 3);
        u.set_path_goal(3, 3, 0, 1);
        bool finished = false;
        int32_t experience = 30;
        EXPECT_FALSE(u.complete_work_action(finished, experience));
        // Read straight after the first call, which stores the full work time, so neither job has
        // to be worked to its end.
        timers[workshop == WORKSHOP_TYPE_MILLSTONE ? 0 : 1] = job->completion_timer;
        // The work is abandoned unfinished, so the first argument is false here, unlike after a
        // completed job.
        u.cancel_job(false, 0, false, nullptr);
        world.building_handler.clear();
    }
    // Keeps the next check meaningful: with a time of 10 or less the lower limit of 1 could hide
    // whether a tenth was taken. A time of 50, for instance, should give 5.
    EXPECT_GT(timers[1], 10);
    EXPECT_EQ(timers[0], std::max(1, timers[1] / 10));
}

// The products that come after the table: an ore whose metal is certain
// smelts into four bars; a pair of gloves is one for each hand.
TEST_F(job_completion, AnOreOfCertainMetalSmeltsIntoFourBarsAndGlovesComeOnePerHand)
{
    // Stone 0 is the ore and stone 1 the metal it yields; a chance of 100 takes the luck out of
    // the smelting.
    for (int n = 0; n < 2; ++n) world.raws.inorganics.inorganics.push_back(new inorganic_rawst());
    world.raws.inorganics.inorganics[0]->smelt_inorganic.index = {1};
    world.raws.inorganics.inorganics[0]->smelt_inorganic.chance = {100};
    auto *smelter = place_building<building_furnacest>(BUILDING_LIST_IN_PLAY, 3, 3, 0);
    auto *ore = new actual_item_for_test(ITEM_TYPE_BOULDER);
    ore->mat_type = 0;
    ore->mat_index = 0;
    ore->move_to_ground(2, 2, 0);
    jobst *job = give_job(89, 3, 3);
    // The job names the ore by the same material and index as the boulder.
    job->mat_type = 0;
    job->mat_index = 0;
    finish_with_items(u, job, {ore});
    size_t bars = 0;
    for (const building_itemst *held : smelter->contained_items)
        bars += held->item && held->item->get_type() == ITEM_TYPE_BAR && held->item->get_mat_index() == 1;
    // Four separate bar items, each of metal 1; bars of the ore's own index 0 would not be
    // counted.
    EXPECT_EQ(bars, 4u);
    EXPECT_TRUE(ore->flags & ITEM_FLAG_REMOVED) << "the ore is used up";
    world.building_handler.clear();

    auto *shop = place_building<building_actualst>(BUILDING_LIST_IN_PLAY, 3, 3, 0);
    auto *bar = new actual_item_for_test(ITEM_TYPE_BAR);
    bar->move_to_ground(2, 2, 0);
    finish_with_items(u, give_job(116, 3, 3), {bar});
    // Collects the hand bits of all gloves made. One for each hand gives 1 | 2 = 3, while two for
    // the same hand would leave 1 or 2.
    uint8_t hands = 0;
    for (const building_itemst *held : shop->contained_items)
        if (auto *glove = dynamic_cast<item_glovesst *>(held->item)) hands |= glove->handedness;
    EXPECT_EQ(hands, 3) << "one right glove and one left";
}

TEST_F(job_completion, CuttingRawGlassFailsAboutOneTimeInThree)
{
    int32_t gems = 0;
    constexpr int32_t RUNS = 300;
    for (int32_t n = 0; n < RUNS; ++n) {
        auto *shop = place_building<building_actualst>(BUILDING_LIST_IN_PLAY, 3, 3, 0);
        auto *glass = new actual_item_for_test(ITEM_TYPE_ROUGH);
        glass->move_to_ground(2, 2, 0);
        finish_with_items(u, give_job(85, 3, 3), {glass});
        for (const building_itemst *held : shop->contained_items)
            gems += held->item && held->item->get_type() == ITEM_TYPE_SMALLGEM;
        world.building_handler.clear();
    }
    // About 200 gems are expected from 300 runs, with a standard deviation near 8. The margin of
    // 40 on each side is almost five deviations, so chance alone will hardly ever fail the test.
    EXPECT_GT(gems, RUNS * 2 / 3 - 40);
    EXPECT_LT(gems, RUNS * 2 / 3 + 40);
}

TEST_F(job_completion, APlantedSeedLiesInItsFarmPlotTileAndFertilizerFeedsThePlot)
{
    auto *plot = place_building<building_farmplotst>(BUILDING_LIST_IN_PLAY, 3, 3, 0);
    // Stretches the plot over x = 3 to 5, so the worked tile at x = 5 is not the plot's first
    // tile. A seed laid at the building's own position would show x = 3.
    plot->x2 = 5;
    auto *seed = new item_seedsst(false);
    seed->move_to_ground(3, 3, 0);
    u.add_inventory_item(seed, INVENTORY_HAULED, -1, -1, true);
    // The worker has to stand on the tile being planted, so it is moved before the job is given.
    u.pos = {5, 3, 0};
    jobst *job = give_job(92, 5, 3);
    job->add_item(seed, 1, 0, -1);
    u.set_path_goal(5, 3, 0, 1);
    job->completion_timer = 0;
    bool finished = false;
    int32_t experience = 30;
    EXPECT_FALSE(u.complete_work_action(finished, experience));
    EXPECT_TRUE(finished);
    ASSERT_EQ(plot->contained_items.size(), 1u);
    EXPECT_EQ(plot->contained_items[0]->item, seed);
    EXPECT_EQ(plot->contained_items[0]->use_mode, 2) << "planted";
    EXPECT_EQ(seed->pos.x, 5);
    EXPECT_TRUE(seed->flags & ITEM_FLAG_IN_BUILDING);
    EXPECT_FALSE(seed->flags & ITEM_FLAG_REMOVED) << "the seed is not used up";
    // The job lets go of the seed, which now belongs to the plot; this is what keeps it from being
    // used up with the job.
    EXPECT_TRUE(job->items.empty());
    u.cancel_job(true, 0, false, nullptr);

    // Fertilizer spread on the plot adds its whole stack and is used up.
    auto *potash = new actual_item_for_test(ITEM_TYPE_BAR);
    potash->set_stack_size(3);
    potash->move_to_ground(4, 3, 0);
    // The gain is measured against the value before spreading, so the test does not depend on what
    // a new plot starts with.
    const int32_t before = plot->farm_value2;
    job = give_job(188, 5, 3);
    job->add_item(potash, 1, 0, -1);
    u.set_path_goal(5, 3, 0, 1);
    job->completion_timer = 0;
    EXPECT_FALSE(u.complete_work_action(finished, experience));
    EXPECT_TRUE(finished);
    // The gain equals the stack size of 3, not 1 for the single item.
    EXPECT_EQ(plot->farm_value2, before + 3);
    EXPECT_TRUE(potash->flags & ITEM_FLAG_REMOVED);
    u.cancel_job(true, 0, false, nullptr);
}

TEST_F(job_completion, AMemorialIsEngravedOnABlankSlabForTheJobsFigure)
{
    place_building<building_actualst>(BUILDING_LIST_IN_PLAY, 3, 3, 0);
    auto *blank = new item_slabst(false);
    auto *engraved = new item_slabst(false);
    engraved->engraving_type = 7;  // a sign already
    blank->move_to_ground(2, 2, 0);
    engraved->move_to_ground(2, 2, 0);
    jobst *job = give_job(211, 3, 3);
    // The figure to commemorate; the completion copies it into the slab's target.
    job->spec_id = 42;
    // Both slabs are offered, and the one already engraved must be passed over with its type 7 and
    // its empty target of -1 intact.
    finish_with_items(u, job, {blank, engraved});
    EXPECT_EQ(blank->engraving_type, 0);
    EXPECT_EQ(blank->slab_target, 42);
    EXPECT_EQ(engraved->engraving_type, 7);
    EXPECT_EQ(engraved->slab_target, -1);
    EXPECT_FALSE(blank->flags & ITEM_FLAG_REMOVED) << "the slab is kept";

    // The memorial names its figure, or the kind of creature it was.
    auto *figure = new history_figurest();
    figure->global_id = 42;
    figure->name.has_name = true;
    figure->name.firstname = "urist";
    world.history.figures.push_back(figure);
    std::string name;
    blank->get_display_name(name, 0);
    // The stored name is in lower case, while the slab's display name shows it with a capital.
    EXPECT_NE(name.find(" to Urist"), std::string::npos) << name;
    std::string sign;
    engraved->get_display_name(sign, 0);
    EXPECT_EQ(sign.find(" to "), std::string::npos) << "a sign commemorates nobody";
    // The list is emptied before the figure is deleted so that the history does not point at freed
    // memory.
    world.history.figures.clear();
    delete figure;
}

// A sleeper's bed is weighed by the bedroom it stands in: only a bed in no
// bedroom is "without a proper room".
TEST_F(job_completion, ABedInABedroomIsWeighedAsARoom)
{
    auto *bed = place_building<building_bedst>(BUILDING_LIST_BED, 3, 3, 0);
    // Searches the worker's current thoughts for one of the given kind.
    auto thought_of = [&](int32_t kind) {
        for (const emotion_entryst *e : u.current_soul->personality.emotions)
            if (e->kind == kind) return true;
        return false;
    };
    // A single action is enough to form the thought about the bed, so the sleep is broken off
    // straight after it.
    auto sleep_once = [&] {
        give_job(JOB_SLEEP, 3, 3);
        bool finished = false;
        int32_t experience = 30;
        u.complete_work_action(finished, experience);
        u.cancel_job(false, 0, false, nullptr);
    };
    sleep_once();
    EXPECT_TRUE(thought_of(147));

    // The first sleep's thought has to go, or the check after the second would find it and fail.
    // The entries are held by pointer, so they are deleted before the list is cleared.
    for (emotion_entryst *e : u.current_soul->personality.emotions) delete e;
    u.current_soul->personality.emotions.clear();
    building_civzonest bedroom;
    bedroom.type = CIVZONE_TYPE_BEDROOM;
    // This link is what makes the bed count as standing in a bedroom. The zone is a local object,
    // so the link is cut again at the end of the test, while the bed lives on until the world is
    // cleaned up.
    bed->relations.push_back(&bedroom);
    sleep_once();
    EXPECT_FALSE(thought_of(147)) << "the bedroom counts";
    bed->relations.clear();
}

TEST_F(job_completion, ATractionBenchIsBuiltOnItsTableWithItsChainFitted)
{
    auto *shop = place_building<building_actualst>(BUILDING_LIST_IN_PLAY, 3, 3, 0);
    auto *table = new actual_item_for_test(ITEM_TYPE_TABLE);
    auto *chain = new actual_item_for_test(ITEM_TYPE_CHAIN);
    table->move_to_ground(2, 2, 0);
    chain->move_to_ground(2, 2, 0);
    finish_with_items(u, give_job(205, 3, 3), {table, chain});
    // Holds the result of the cast even when it is null, so a bench of an unexpected class is
    // still counted and is caught by the null check.
    std::vector<item_constructedst *> benches;
    for (const building_itemst *held : shop->contained_items)
        if (held->item && held->item->get_type() == ITEM_TYPE_TRACTION_BENCH)
            benches.push_back(dynamic_cast<item_constructedst *>(held->item));
    ASSERT_EQ(benches.size(), 1u) << "the chain makes no bench of its own";
    ASSERT_NE(benches[0], nullptr);
    // The chain does not vanish into the bench: it is recorded as the bench's one improvement.
    ASSERT_EQ(benches[0]->improvements.size(), 1u);
    auto *fitting = dynamic_cast<itemimprovement_itemspecificst *>(benches[0]->improvements[0]);
    ASSERT_NE(fitting, nullptr);
    EXPECT_EQ(fitting->specific_kind, 3) << "a chain of no soft material";
}
