// Designated tiles become jobs only where a worker could stand, each
// designation once; hidden tiles wait.

#include <gtest/gtest.h>

#include <vector>

#include "objects/job.h"
#include "world/designation_jobs.h"
#include "world/support/local_map.h"

namespace {

// Runs the scan that turns marks on map tiles into jobs and checks what is left on the tile
// afterwards. A test sets bits in a tile's designation or occupancy and flags its block, then
// scan_designations_for_jobs reads the flagged block and links jobs into the world's job handler.
// Bits that became a job are cleared, while bits that have to wait stay along with the block's
// flag. The job list is global, so the fixture empties it after each test.
class designation_jobs : public local_map_test {
protected:
    // Putting each tile in walk group 1 makes the floor count as connected ground, so a worker can
    // get to the designated tiles.
    designation_jobs()
    {
        make_map(1, 1, 1, TILETYPE_SOIL_FLOOR_1);
        for (map_blockst *b : world.map_blocks)
            for (auto &row : b->walk_group)
                for (uint32_t &g : row) g = 1;
    }
    // Jobs and their postings are held separately in the global handler, so both are cleared
    // before the next test.
    ~designation_jobs() override
    {
        world.job_handler.clear();
        world.job_handler.postings.clear();
    }
    // The list's head is a bare link, so the walk starts at the node after it.
    static std::vector<jobst *> jobs()
    {
        std::vector<jobst *> out;
        for (job_list_linkst *node = world.job_handler.list.next; node; node = node->next) out.push_back(node->item);
        return out;
    }
    // Setting the bits alone isn't enough: the scan passes over a block without BLOCK_JOB_SCAN, as
    // the last test shows.
    static void designate(int16_t x, int16_t y, uint32_t bits)
    {
        designation(x, y, 0) |= bits;
        block_at(x, y, 0)->flags |= BLOCK_JOB_SCAN;
    }
};

TEST_F(designation_jobs, ADigBecomesOneJobWithItsBitsCleared)
{
    set_tile(5, 5, 0, TILETYPE_LAYER_ROUGH_WALL);
    designate(5, 5, 1u << DESIG_DIG_SHIFT);
    scan_designations_for_jobs(world);
    ASSERT_EQ(jobs().size(), 1u);
    jobst *job = jobs()[0];
    EXPECT_EQ(job->job_type, JOB_DIG);
    EXPECT_EQ(job->pos.x, 5);
    EXPECT_EQ(job->pos.y, 5);
    EXPECT_TRUE(job->flags & JOB_FLAG_FROM_DESIGNATION);
    EXPECT_EQ(designation(5, 5, 0) & DESIG_DIG, 0u);
    // An index of -1 would mean the job was never posted.
    EXPECT_NE(job->posting_index, -1);
    // The next scan finds nothing left: no second job, and the block is
    // unmarked.
    scan_designations_for_jobs(world);
    EXPECT_EQ(jobs().size(), 1u);
    EXPECT_FALSE(block_at(5, 5, 0)->flags & BLOCK_JOB_SCAN);
}

TEST_F(designation_jobs, SmoothingWithBothBitsOnAWallCarvesAFortification)
{
    // Smoothing and engraving bits together on a wall-like tile ask for one carving job, not one
    // job for each bit.
    set_tile(7, 7, 0, 65);  // a fortification, wall-like
    designate(7, 7, DESIG_SMOOTH | DESIG_ENGRAVE);
    scan_designations_for_jobs(world);
    ASSERT_EQ(jobs().size(), 1u);
    EXPECT_EQ(jobs()[0]->job_type, JOB_CARVE_FORTIFICATION);
    EXPECT_EQ(designation(7, 7, 0) & DESIG_WORK_MARKS, 0u);
}

TEST_F(designation_jobs, HiddenTilesWaitAndAnAllHiddenBlockWaitsLonger)
{
    set_tile(3, 3, 0, TILETYPE_LAYER_ROUGH_WALL);
    designate(3, 3, (1u << DESIG_DIG_SHIFT) | DESIG_HIDDEN);
    scan_designations_for_jobs(world);
    EXPECT_TRUE(jobs().empty());
    map_blockst *block = block_at(3, 3, 0);
    EXPECT_TRUE(block->flags & BLOCK_JOB_SCAN) << "the designation is kept";
    EXPECT_EQ(block->job_scan_counter, 0) << "other tiles of the block are visible";

    // With no visible tile left, the block gets a random wait of 50 to 100 scans instead of being
    // searched each time.
    for (auto &column : block->designation)
        for (uint32_t &d : column) d |= DESIG_HIDDEN;
    scan_designations_for_jobs(world);
    EXPECT_GE(block->job_scan_counter, 50);
    EXPECT_LE(block->job_scan_counter, 100);
    const int32_t wait = block->job_scan_counter;
    // A scan during the wait just counts down, for example from 73 to 72, and leaves the tiles
    // alone.
    scan_designations_for_jobs(world);
    EXPECT_EQ(block->job_scan_counter, wait - 1);
    EXPECT_TRUE(jobs().empty());
}

TEST_F(designation_jobs, ATrackWhereNobodyCanStandKeepsItsBits)
{
    // The track bits stay in place because no job could take them over yet.
    set_tile(9, 9, 0, TILETYPE_LAYER_ROUGH_WALL);  // no floor to stand on
    block_at(9, 9, 0)->occupancy[9][9] |= OCC_TRACKS;
    block_at(9, 9, 0)->flags |= BLOCK_JOB_SCAN;
    scan_designations_for_jobs(world);
    EXPECT_TRUE(jobs().empty());
    EXPECT_EQ(block_at(9, 9, 0)->occupancy[9][9] & OCC_TRACKS, uint32_t(OCC_TRACKS));

    // The block isn't flagged again here: the waiting track at (9,9) kept the flag set, so the
    // second scan still finds this tile.
    block_at(2, 2, 0)->occupancy[2][2] |= 1u << 18;  // on a floor
    scan_designations_for_jobs(world);
    ASSERT_EQ(jobs().size(), 1u);
    EXPECT_EQ(jobs()[0]->job_type, JOB_CARVE_TRACK);
    // The job carries the carved track bits in item_category, since they're wiped from the tile.
    EXPECT_EQ(jobs()[0]->item_category, 1u << 18);
    EXPECT_EQ(jobs()[0]->material_category, 0u);
    EXPECT_EQ(block_at(2, 2, 0)->occupancy[2][2] & OCC_TRACKS, 0u);
}

TEST_F(designation_jobs, AnUnmarkedBlockIsNotLookedAt)
{
    // Writes the bits directly, without designate, so that the block stays unflagged; the dig must
    // survive the scan untouched.
    designation(4, 4, 0) |= 1u << DESIG_DIG_SHIFT;
    set_tile(4, 4, 0, TILETYPE_LAYER_ROUGH_WALL);
    scan_designations_for_jobs(world);
    EXPECT_TRUE(jobs().empty());
    EXPECT_NE(designation(4, 4, 0) & DESIG_DIG, 0u);
}

}  // namespace
