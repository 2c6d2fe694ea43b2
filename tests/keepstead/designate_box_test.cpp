// Designating a box of tiles: the stair kinds over several levels, refused
// channels, traffic beside dig orders, erasing and blueprint conversion with
// the jobs they cancel, straight track lines, smoothing twice, and the item
// orders that skip what units carry.
#include <gtest/gtest.h>

#include <array>

#include "core/id_vector.h"
#include "keepstead/designate_box.h"
#include "keepstead/game.h"
#include "keepstead/work_switches.h"
#include "objects/job.h"
#include "world/burrow_masks.h"
#include "world/support/local_map.h"
#include "world/tile_flags.h"
#include "world/tiletype.h"

namespace {

// Bit 24 of a tile's occupancy word. Tool 24 sets it on the tiles of the box and tool 23 clears it
// again.
constexpr uint32_t OCC_BLUEPRINT = 1u << 24;

// Fixture for calling designate_box directly, with no mouse or keys. The map is 2 by 2 blocks, so
// x and y run from 0 to 31, and the four levels are z 0 to 3, rough wall until a test lays floor.
// The tool, the priority and the job list are globals, so they are reset on both sides of a test.
struct DesignateBoxTest : local_map_test {
    DesignateBoxTest()
    {
        make_map(2, 2, 4, TILETYPE_LAYER_ROUGH_WALL);
        game.main_interface.reset(0);
        gi().designation_priority = 3000;
        // Zeroed so that a test can see a box raise it to 1.
        assigndesjobs = 0;
    }
    ~DesignateBoxTest() override
    {
        // Jobs made by job_at sit in this global list, and one left over would be counted by
        // job_count in the next test.
        world.job_handler.clear();
        game.main_interface.reset(0);
        assigndesjobs = 0;
    }
    static game_interfacest &gi() { return game.main_interface; }
    static uint32_t dig(int16_t x, int16_t y, int16_t z)
    {
        // Shifting the masked field down gives the small order numbers compared below: 0 for no
        // order, 1 for digging, 2 for an up/down stair, 5 for a down stair and 6 for an up stair.
        return (get_tile_designation(world, x, y, z) & DESIG_DIG) >> DESIG_DIG_SHIFT;
    }
    static void box(int32_t tool, std::array<int32_t, 6> corners)
    {
        // designate_box takes only the corners and reads the tool from the interface, so it must
        // be set first.
        gi().designation_tool = tool;
        designate_box(corners[0], corners[1], corners[2], corners[3], corners[4], corners[5]);
    }
    static int32_t priority(int16_t x, int16_t y, int16_t z)
    {
        // Priorities are stored per block of 16 by 16 tiles. The result -1 means the block has no
        // priority record, while 0 means the record exists but holds nothing for this tile. The
        // mask turns a map coordinate into one within the block, so x 20 becomes 4.
        const block_square_event_designation_priorityst *e = get_designation_priority_event(world, x, y, z);
        return e ? e->priority[x & 15][y & 15] : -1;
    }
    static jobst *job_at(int16_t type, int16_t x, int16_t y, int16_t z)
    {
        jobst *job = new_job();
        job->job_type = type;
        job->pos = {x, y, z};
        return job;
    }
    static itemst *put_item(int32_t id, int16_t x, int16_t y, int16_t z)
    {
        auto *item = new itemst_for_test();
        item->id = id;
        item->pos = {x, y, z};
        // Items start forbidden so that the claiming tool has a flag to clear.
        item->flags |= ITEM_FLAG_ON_GROUND | ITEM_FLAG_FORBID;
        id_vector_insert(static_cast<itemst *>(item), world.items.all_items);
        return item;
    }
    static size_t job_count()
    {
        size_t n = 0;
        // The list's own node is a head without a job, so counting starts at its next link.
        for (job_list_linkst *link = world.job_handler.list.next; link; link = link->next) ++n;
        return n;
    }
};

TEST_F(DesignateBoxTest, AStairwellDownStairsItsTopUpStairsItsBottomAndJoinsBetween)
{
    // The top level is open floor over rock; below it the rock is solid.
    for (int16_t x = 0; x < 32; ++x)
        for (int16_t y = 0; y < 32; ++y) set_tile(x, y, 3, TILETYPE_LAYER_FLOOR_1);
    // The levels are sorted too: z 3 is treated as the top although it is given last.
    box(3, {6, 6, 1, 4, 4, 3});  // corners in any order
    for (int16_t x = 4; x <= 6; ++x)
        for (int16_t y = 4; y <= 6; ++y) {
            EXPECT_EQ(dig(x, y, 3), 5u) << "top";
            EXPECT_EQ(dig(x, y, 2), 2u) << "middle";
            EXPECT_EQ(dig(x, y, 1), 6u) << "bottom";
        }
    EXPECT_EQ(dig(7, 4, 2), 0u);
    EXPECT_EQ(priority(5, 5, 2), 3000);
    EXPECT_EQ(assigndesjobs, 1);

    // An up stair already ordered on a top tile becomes an up/down stair.
    replace_dig_designation(world, 10, 10, 3, 6u << DESIG_DIG_SHIFT);
    // On a tile without an order the top of this box would get 5. The 6 already there combines
    // with it into 2, so the stair below stays connected.
    box(3, {10, 10, 2, 10, 10, 3});
    EXPECT_EQ(dig(10, 10, 3), 2u);
}

TEST_F(DesignateBoxTest, ChannelsNeedALevelBelowAndTrafficLeavesDigOrders)
{
    for (int16_t x = 0; x < 32; ++x)
        for (int16_t y = 0; y < 32; ++y) set_tile(x, y, 0, TILETYPE_LAYER_FLOOR_1);
    box(6, {3, 3, 0, 4, 4, 0});
    EXPECT_EQ(dig(3, 3, 0), 0u) << "a channel on level 0 is refused";

    box(0, {2, 2, 1, 3, 2, 1});
    ASSERT_EQ(dig(2, 2, 1), 1u);
    // Traffic sits in bits 24 and 25 of the designation word, beside the dig field. Tool 34 writes
    // 3 there and tool 32 writes 0.
    box(34, {2, 2, 1, 2, 2, 1});
    EXPECT_EQ((get_tile_designation(world, 2, 2, 1) >> 24) & 3, 3u);
    EXPECT_EQ(dig(2, 2, 1), 1u) << "traffic changes only its own bits";
    box(32, {2, 2, 1, 2, 2, 1});
    EXPECT_EQ((get_tile_designation(world, 2, 2, 1) >> 24) & 3, 0u);
    EXPECT_EQ(dig(2, 2, 1), 1u);
}

TEST_F(DesignateBoxTest, ErasingAndBlueprintsCancelTheJobsOfTheBox)
{
    // Erasing takes the tile's order, priority and job.
    box(0, {5, 5, 1, 6, 5, 1});
    job_at(JOB_DIG, 5, 5, 1);
    jobst *outside = job_at(JOB_DIG, 9, 9, 1);
    box(35, {5, 5, 1, 6, 5, 1});
    EXPECT_EQ(dig(6, 5, 1), 0u);
    // The block's priority record survives the erasing with this tile's entry zeroed, hence 0 and
    // not -1.
    EXPECT_EQ(priority(6, 5, 1), 0);
    // The job at 5,5 is gone, and the one at 9,9 stays because it lies outside the box.
    EXPECT_EQ(job_count(), 1u);
    EXPECT_EQ(world.job_handler.list.next->item, outside);

    // A mined area turned into blueprints loses its jobs but keeps, and gets
    // back, its dig orders.
    box(0, {10, 10, 1, 11, 10, 1});
    job_at(JOB_DIG, 10, 10, 1);
    box(0, {10, 10, 1, 10, 10, 1});
    EXPECT_EQ(dig(10, 10, 1), 0u) << "a tile whose work is already a job drops the order";
    // The two tiles enter differently: 10,10 has a job and no order, 11,10 has an order and no
    // job. Both must leave as blueprints with order 1.
    box(24, {10, 10, 1, 11, 10, 1});
    EXPECT_TRUE(world.get_occupancy(10, 10, 1) & OCC_BLUEPRINT);
    EXPECT_EQ(dig(10, 10, 1), 1u) << "the cancelled job's order is written back";
    EXPECT_EQ(dig(11, 10, 1), 1u);
    EXPECT_EQ(job_count(), 1u);
    box(23, {10, 10, 1, 11, 10, 1});
    EXPECT_FALSE(world.get_occupancy(11, 10, 1) & OCC_BLUEPRINT);
}

TEST_F(DesignateBoxTest, TracksFollowAStraightLineAndSmoothingTwiceChangesNothing)
{
    for (int16_t x = 0; x < 32; ++x)
        for (int16_t y = 0; y < 32; ++y) set_tile(x, y, 1, TILETYPE_LAYER_FLOOR_1);
    // North is towards smaller y. The line runs from y 9 up to y 5, so the end at 5 connects only
    // south, the end at 9 only north, and the tiles between both ways.
    box(10, {10, 9, 1, 10, 5, 1});
    const uint32_t mask = TRACK_N | TRACK_S | TRACK_E | TRACK_W;
    EXPECT_EQ(world.get_occupancy(10, 5, 1) & mask, uint32_t(TRACK_S));
    EXPECT_EQ(world.get_occupancy(10, 9, 1) & mask, uint32_t(TRACK_N));
    for (int16_t y = 6; y <= 8; ++y) EXPECT_EQ(world.get_occupancy(10, y, 1) & mask, uint32_t(TRACK_N | TRACK_S));
    // The first box is 3 wide and 2 deep, so it is no straight line; the second is a single tile
    // with nothing to connect to.
    for (const auto &refused : {std::array<int32_t, 6>{3, 3, 1, 5, 4, 1}, {3, 3, 1, 3, 3, 1}}) {
        box(10, refused);
        EXPECT_EQ(world.get_occupancy(3, 3, 1) & mask, 0u) << refused[3] << "," << refused[4];
    }

    box(9, {2, 2, 1, 2, 2, 1});
    ASSERT_TRUE(get_tile_designation(world, 2, 2, 1) & DESIG_SMOOTH);
    // A different priority shows whether the second pass writes: had it done so, the tile would
    // read 7000.
    gi().designation_priority = 7000;
    box(9, {2, 2, 1, 2, 2, 1});
    EXPECT_EQ(priority(2, 2, 1), 3000) << "no new priority";
}

TEST_F(DesignateBoxTest, ItemOrdersMarkWhatLiesInTheBoxAndClaimingReachesFurther)
{
    itemst *inside = put_item(1, 4, 4, 1);
    // Same x and y as the first item, so only the level keeps it out of the box.
    itemst *beyond = put_item(2, 4, 4, 2);

    box(14, {3, 3, 1, 5, 5, 1});
    EXPECT_FALSE(inside->flags & ITEM_FLAG_FORBID);
    EXPECT_TRUE(beyond->flags & ITEM_FLAG_FORBID) << "another level";
    box(20, {3, 3, 1, 5, 5, 1});
    EXPECT_TRUE(inside->flags & ITEM_FLAG_HIDDEN);
    box(21, {3, 3, 1, 5, 5, 1});
    EXPECT_FALSE(inside->flags & ITEM_FLAG_HIDDEN);
    box(18, {3, 3, 1, 5, 5, 1});
    EXPECT_TRUE(inside->flags & ITEM_FLAG_DUMP);
    // The dump mark is already set, so tool 19 would clear it if it did not skip artifacts.
    inside->flags |= ITEM_FLAG_ARTIFACT;
    box(19, {3, 3, 1, 5, 5, 1});
    EXPECT_TRUE(inside->flags & ITEM_FLAG_DUMP) << "an artifact's mark is not touched";
}

}  // namespace
