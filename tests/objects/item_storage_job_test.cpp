// The storage decision end to end: stockpile tiles by distance and by what
// is already targeted, items already in an accepting pile, quotas and urgent
// calls, excluded states, bins that share the item's class, dumping by the
// outside orders, heavy items waiting for a free wheelbarrow, and goods in a
// pile that gives to others.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "defs/d_init.h"
#include "defs/item_types.h"
#include "objects/building_civzone.h"
#include "objects/building_job_types.h"
#include "objects/building_stockpile.h"
#include "objects/building_stockpile_links.h"
#include "objects/container_assignment.h"
#include "objects/item_kinds.h"
#include "objects/item_storage_dispatch.h"
#include "objects/item_world_lists.h"
#include "objects/job.h"
#include "objects/support/area_buildings.h"
#include "objects/support/item_links.h"
#include "units/unit.h"
#include "world/standing_orders.h"
#include "world/support/local_map.h"
#include "world/walk_groups.h"

namespace {

// Lays piles, bins and dump zones on a bare floor map, then checks which job an item's own storage
// decision returns. pile() registers a row of tiles, wood_pile() and goods_pile() set what it
// takes, log() and goods() make items to match, and decide() asks for the job. A result kind of 2
// comes with a job and -1 means none was given. Hauling counts, standing orders and the bin bonus
// are shared by the whole process, so the constructor fixes them and the destructor puts them
// back.
class StorageJob : public local_map_test {
protected:
    StorageJob()
    {
        // Saved before the fills below overwrite them. The orders and the bin bonus were already
        // saved by their member initializers, which run before this body.
        std::copy(std::begin(world.stock_tracking.hauling_counts), std::end(world.stock_tracking.hauling_counts),
                  saved_counts_);
        make_map(2, 2, 1, TILETYPE_LAYER_FLOOR_1);
        rebuild_walk_groups(world);
        world.walk_groups_dirty = false;
        // Five haulers of every kind, no open jobs.
        std::fill(std::begin(world.stock_tracking.hauling_counts), std::end(world.stock_tracking.hauling_counts), 0);
        // The first half of the array counts open jobs and the second half haulers, so this must
        // follow the fill that zeroes both.
        std::fill(world.stock_tracking.hauling_counts + HAULING_SLOT_COUNT,
                  world.stock_tracking.hauling_counts + 2 * HAULING_SLOT_COUNT, 5);
        standingorder_gatherwood = 1;
        standingorder_gatherrefuse_outside = 0;
        standingorder_gatherrefuse_outside_vermin = 0;
        // The shared-bin test relies on a bonus of 2 + 10, so the 10 is pinned here.
        d_init.store_dist[D_INIT_STORE_DIST_BIN_COMBINE] = 10;
    }
    ~StorageJob() override
    {
        // Jobs go first, so whatever clearing them does to the counts is overwritten by the
        // restore below.
        world.job_handler.clear();
        std::copy(std::begin(saved_counts_), std::end(saved_counts_), world.stock_tracking.hauling_counts);
        standingorder_gatherwood = saved_orders_[0];
        standingorder_gatherrefuse_outside = saved_orders_[1];
        standingorder_gatherrefuse_outside_vermin = saved_orders_[2];
        d_init.store_dist[D_INIT_STORE_DIST_BIN_COMBINE] = saved_bin_;
    }

    // A pile over x1..x2 on row y; its tiles carry the pile mark.
    static building_stockpilest *pile(int16_t x1, int16_t x2, int16_t y)
    {
        static int32_t next_id = 1;
        auto *p = make_area_building<building_stockpilest>(BUILDING_TYPE_STOCKPILE, x1, y, x2, y);
        p->id = next_id++;
        world.building_handler.add(p, BUILDING_LIST_STOCKPILE);
        for (int16_t x = x1; x <= x2; ++x) designation(x, y, 0) |= DESIG_SEEN;
        return p;
    }
    static building_stockpilest *wood_pile(int16_t x1, int16_t x2, int16_t y)
    {
        building_stockpilest *p = pile(x1, x2, y);
        p->settings.enable_categories(STOCKPILE_CATEGORY_ALL);
        // The list covers indices 0 and 1, and log() makes wood of index 1; change them together.
        p->settings.wood.mats = {1, 1};
        return p;
    }
    static building_stockpilest *goods_pile(int16_t x1, int16_t x2, int16_t y)
    {
        building_stockpilest *p = pile(x1, x2, y);
        p->settings.enable_categories(STOCKPILE_CATEGORY_FINISHED_GOODS);
        auto &goods = p->settings.finished_goods;
        goods.type.assign(ITEM_TYPE_COUNT, 1);
        goods.other_mats.assign(16, 1);
        goods.undyed = true;
        goods.quality.set_all(true);
        return p;
    }
    template <class T>
    static T *on_ground(T *item, int16_t x, int16_t y)
    {
        item->add_to_world_lists(true);
        item->move_to_ground(x, y, 0);
        return item;
    }
    static item_woodst *log(int16_t x, int16_t y)
    {
        auto *wood = new item_woodst(false);
        wood->mat_type = 420;
        wood->mat_index = 1;
        return on_ground(wood, x, y);
    }
    // Made of a built-in material that the goods pile takes by its type.
    template <class T>
    static T *goods(int16_t x, int16_t y)
    {
        auto *item = new T(false);
        item->mat_type = 1;
        return on_ground(item, x, y);
    }
    static item_binst *bin_on(building_stockpilest &p, int16_t x)
    {
        auto *bin = on_ground(new item_binst(false), x, int16_t(p.y1));
        // The four lists are parallel: the same index gives one container's type, id and tile. The
        // bin's own stockpile field must name the same pile and tile.
        p.container_type.push_back(ITEM_TYPE_BIN);
        p.container_item_id.push_back(bin->id);
        p.container_x.push_back(x);
        p.container_y.push_back(int16_t(p.y1));
        bin->stockpile = {p.id, x, int16_t(p.y1)};
        return bin;
    }
    static storage_job_resultst decide(itemst &item, bool urgent = false)
    {
        storage_job_resultst result;
        // No test expects this value, so a -1 or 2 seen afterwards was written by the call.
        result.kind = 99;
        item.assign_storage_job(result, urgent, nullptr);
        return result;
    }
    static int32_t open_jobs(hauling_count_slot slot) { return world.stock_tracking.hauling_counts[slot]; }

private:
    int32_t saved_counts_[HAULING_COUNT_WORDS] = {};
    uint8_t saved_orders_[3] = {standingorder_gatherwood, standingorder_gatherrefuse_outside,
                                standingorder_gatherrefuse_outside_vermin};
    int32_t saved_bin_ = d_init.store_dist[D_INIT_STORE_DIST_BIN_COMBINE];
};

TEST_F(StorageJob, ALogGoesToTheNearestFreeTileOfAPileThatTakesIt)
{
    building_stockpilest *p = wood_pile(2, 6, 2);
    item_woodst *first = log(10, 10);
    const storage_job_resultst made = decide(*first);
    ASSERT_EQ(made.kind, 2);
    ASSERT_NE(made.job, nullptr);
    EXPECT_EQ(made.other, nullptr);
    EXPECT_EQ(made.job->job_type, JOB_TYPE_STORE_ITEM_IN_STOCKPILE);
    EXPECT_EQ(made.job->haul_labor, HAULING_CLASS_WOOD);
    // The pile spans x 2 to 6 on row 2, so every tile is 8 rows from the log and the column
    // decides: 6 is 4 columns away, 2 is 8.
    EXPECT_EQ(made.job->pos.x, 6);
    EXPECT_EQ(made.job->pos.y, 2);
    EXPECT_TRUE(made.job->has_item(first));
    // The claim, the pile's job list and the counts must all agree on the new job, which raises
    // both the total and its own class.
    EXPECT_TRUE(first->flags & ITEM_FLAG_CLAIMED);
    ASSERT_EQ(p->jobs.size(), 1u);
    EXPECT_EQ(p->jobs[0], made.job);
    EXPECT_EQ(open_jobs(HAULING_SLOT_TOTAL), 1);
    EXPECT_EQ(open_jobs(HAULING_SLOT_WOOD), 1);

    // The targeted tile is taken: the next log goes one tile on.
    const storage_job_resultst second = decide(*log(10, 10));
    ASSERT_EQ(second.kind, 2);
    EXPECT_EQ(second.job->pos.x, 5);

    // A claimed log (its job) is left alone.
    EXPECT_EQ(decide(*first).kind, -1);
}

TEST_F(StorageJob, ALogInAPileThatTakesItStays)
{
    wood_pile(2, 6, 2);
    // A second accepting pile gives the log somewhere else to go, so the refusal comes from where
    // it lies and not from a lack of targets.
    wood_pile(2, 6, 8);
    EXPECT_EQ(decide(*log(4, 2)).kind, -1);
    EXPECT_EQ(world.job_handler.list.next, nullptr);
}

TEST_F(StorageJob, QuotasStopJobsUnlessUrgentAndExcludedStatesStopEverything)
{
    wood_pile(2, 6, 2);
    // Five open wood jobs against the five haulers set in the constructor leave no room for
    // another.
    world.stock_tracking.hauling_counts[HAULING_SLOT_WOOD] = 5;
    item_woodst *wood = log(10, 10);
    EXPECT_EQ(decide(*wood).kind, -1);
    EXPECT_EQ(decide(*wood, true).kind, 2);
    EXPECT_EQ(open_jobs(HAULING_SLOT_WOOD), 6);

    // These calls are urgent and the pile still has four free tiles, so neither quota nor space
    // can be what stops them. A fresh log per flag keeps the marks apart.
    for (uint32_t flag : {ITEM_FLAG_FORBID, ITEM_FLAG_OWNED, ITEM_FLAG_TRADER, ITEM_FLAG_IN_BUILDING}) {
        item_woodst *other = log(12, 12);
        other->flags |= flag;
        EXPECT_EQ(decide(*other, true).kind, -1) << flag;
    }
}

TEST_F(StorageJob, ABinHoldingTheSameClassWinsOverACloserEmptyOne)
{
    building_stockpilest *p = goods_pile(2, 28, 2);
    item_binst *empty = bin_on(*p, 14);
    item_binst *shared = bin_on(*p, 24);
    put_item_in(*shared, *goods<item_gobletst>(24, 2));
    // The shared bin is farther, by less than its bonus of 2 + 10.
    item_ringst *ring = goods<item_ringst>(14, 12);
    // The empty bin is in the ring's own column and the shared one 10 columns further along. That
    // adds at most 10 tiles, less than the bonus of 12.
    const storage_job_resultst made = decide(*ring);
    ASSERT_EQ(made.kind, 2);
    EXPECT_EQ(made.job->job_type, JOB_TYPE_STORE_ITEM_IN_BIN);
    EXPECT_EQ(made.job->find_item_link(JOB_ITEM_ROLE_REFERENCE)->item, shared);
    EXPECT_EQ(made.job->find_item_link(STORAGE_ROLE_GATHERED)->item, ring);
    EXPECT_TRUE(made.job->flags & JOB_FLAG_OPEN_HAUL);
    EXPECT_EQ(open_jobs(HAULING_SLOT_ITEM), 1);
    EXPECT_FALSE(empty->flags & ITEM_FLAG_CLAIMED);

    // A ring more than 20 tiles from those the job gathers cannot join it.
    const storage_job_resultst apart = decide(*goods<item_ringst>(2, 30));
    // The two rings are 12 columns and 18 rows apart. Neither passes 20 alone, so the limit
    // applies to both combined.
    ASSERT_EQ(apart.kind, 2);
    EXPECT_NE(apart.job, made.job);
    EXPECT_EQ(open_jobs(HAULING_SLOT_ITEM), 2);
}

TEST_F(StorageJob, AMarkedItemIsDumpedOutsideOnlyByTheOutsideOrders)
{
    auto *dump = make_area_building<building_civzonest>(BUILDING_TYPE_CIVZONE, 20, 20, 22, 20);
    dump->id = 900;
    dump->type = 83;
    dump->zone_flags |= CIVZONE_FLAG_ACTIVE;
    // The list index is built from the zone's type, so this 83 must equal the type set above.
    world.building_handler.add(dump, building_list(BUILDING_LIST_ZONE_TYPE_0 + 83));

    item_ringst *ring = goods<item_ringst>(10, 10);
    ring->flags |= ITEM_FLAG_DUMP;
    designation(10, 10, 0) |= DESIG_OUTSIDE;
    // The ring lies outside and the order is off, so the dump is not used, and there is no pile to
    // fall back on.
    EXPECT_EQ(decide(*ring).kind, -1);
    standingorder_gatherrefuse_outside = 1;
    const storage_job_resultst made = decide(*ring);
    ASSERT_EQ(made.kind, 2);
    EXPECT_EQ(made.job->job_type, JOB_TYPE_DUMP_ITEM);
    EXPECT_EQ(made.job->pos.x, 20);
    EXPECT_EQ(made.job->pos.y, 20);
    EXPECT_EQ(open_jobs(HAULING_SLOT_REFUSE), 1);

    // Remains also need the vermin order.
    auto *remains = on_ground(new item_remainsst(false), 11, 10);
    remains->flags |= ITEM_FLAG_DUMP;
    designation(11, 10, 0) |= DESIG_OUTSIDE;
    // The outside refuse order is already on, so the vermin order alone causes this refusal. One
    // open job against five haulers rules out the quota.
    EXPECT_EQ(decide(*remains).kind, -1);
    standingorder_gatherrefuse_outside_vermin = 1;
    EXPECT_EQ(decide(*remains).kind, 2);

    // Without an active dump the call goes on to the stockpiles (none here).
    dump->zone_flags = 0;
    item_ringst *other = goods<item_ringst>(12, 10);
    other->flags |= ITEM_FLAG_DUMP;
    EXPECT_EQ(decide(*other).kind, -1);
}

TEST_F(StorageJob, AHeavyItemWaitsForAFreeWheelbarrowOfItsPile)
{
    building_stockpilest *p = wood_pile(2, 6, 2);
    auto *barrow = on_ground(new item_toolst(false), 3, 2);
    p->container_type.push_back(ITEM_TYPE_TOOL);
    p->container_item_id.push_back(barrow->id);
    p->container_x.push_back(3);
    p->container_y.push_back(2);
    item_woodst *heavy = log(10, 10);
    heavy->weight = 80;
    heavy->flags |= ITEM_FLAG_WEIGHT_VALID;

    barrow->flags |= ITEM_FLAG_CLAIMED;
    // The pile has free tiles, so it is the claimed wheelbarrow that holds the log back: it waits
    // instead of being carried without one.
    EXPECT_EQ(decide(*heavy).kind, -1);
    barrow->flags &= ~ITEM_FLAG_CLAIMED;
    const storage_job_resultst made = decide(*heavy);
    ASSERT_EQ(made.kind, 2);
    ASSERT_NE(made.job->find_item_link(8), nullptr);
    EXPECT_EQ(made.job->find_item_link(8)->item, barrow);
    EXPECT_TRUE(made.job->flags & JOB_FLAG_DELIVER);

    // A light log needs none.
    const storage_job_resultst light = decide(*log(10, 11));
    // The pile's one wheelbarrow is tied to the heavy log's job by now, so getting a job at all
    // shows that the light log did not wait for it.
    ASSERT_EQ(light.kind, 2);
    EXPECT_EQ(light.job->find_item_link(8), nullptr);
}

TEST_F(StorageJob, GoodsInABinOfAPileThatGivesOnGoOnlyToThePilesItGivesTo)
{
    // The link is the same whichever pile made it.
    for (const bool giver_made_it : {true, false}) {
        SCOPED_TRACE(giver_made_it);
        // The first pass leaves its piles and bins on the map, so the second moves down a row:
        // rows 2, 22 and 10, then 3, 23 and 11.
        const int16_t row = giver_made_it ? 2 : 3;
        building_stockpilest *from = goods_pile(2, 10, row);
        building_stockpilest *to = goods_pile(2, 10, int16_t(row + 20));
        building_stockpilest *other = goods_pile(2, 10, int16_t(row + 8));
        if (giver_made_it)
            link_pile_gives_to(from->links, from, to);
        else
            link_pile_takes_from(to->links, to, from);
        item_binst *held_in = bin_on(*from, 4);
        item_ringst *ring = goods<item_ringst>(4, row);
        ring->leave_ground(false, false);
        put_item_in(*held_in, *ring);

        // Only a bin of a pile it gives to may take it, and no pile without one.
        item_binst *near = bin_on(*other, 4);
        // The unlinked pile is 8 rows away and has a bin; the linked one is 20 rows away and has
        // free tiles but no bin. Neither is used.
        EXPECT_EQ(decide(*ring).kind, -1);
        EXPECT_FALSE(near->flags & ITEM_FLAG_CLAIMED);
        item_binst *given = bin_on(*to, 4);
        const storage_job_resultst made = decide(*ring);
        ASSERT_EQ(made.kind, 2);
        EXPECT_EQ(made.job->find_item_link(JOB_ITEM_ROLE_REFERENCE)->item, given);
        EXPECT_TRUE(made.job->flags & JOB_FLAG_DELIVER);
    }
}

}  // namespace

TEST_F(StorageJob, TheDumpSpotIsTheOneNearestTheItemWhoeverHaulsIt)
{
    auto *dump = make_area_building<building_civzonest>(BUILDING_TYPE_CIVZONE, 5, 20, 28, 20);
    dump->id = 901;
    dump->type = 83;
    dump->zone_flags |= CIVZONE_FLAG_ACTIVE;
    world.building_handler.add(dump, building_list(BUILDING_LIST_ZONE_TYPE_0 + 83));

    // The hauler stands at the far end of the dump; the spot is measured
    // from the item all the same.
    unitst hauler;
    // The hauler is 21 columns from the item's x of 6. Tiles 5, 6 and 7 are within one column of
    // the item, hence the bound of 7 below.
    hauler.pos = {27, 20, 0};
    item_ringst *ring = goods<item_ringst>(6, 10);
    ring->flags |= ITEM_FLAG_DUMP;
    storage_job_resultst made;
    ring->assign_storage_job(made, true, &hauler);
    ASSERT_EQ(made.kind, 2);
    EXPECT_EQ(made.job->job_type, JOB_TYPE_DUMP_ITEM);
    // The dump tiles nearest the item tie; any of them, never the hauler's end.
    EXPECT_LE(made.job->pos.x, 7);
    EXPECT_EQ(made.job->pos.y, 20);
}
