// Choosing a container to store an item in: distance less the bonus for a
// container already holding the item's class, the starting limits, and the
// capped list of equal best candidates.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "defs/d_init.h"
#include "defs/item/itemdef_instrument.h"
#include "defs/item/itemdef_tool.h"
#include "defs/itemdef_flags.h"
#include "objects/item_kinds.h"
#include "objects/item_storage.h"
#include "objects/item_storage_dispatch.h"
#include "objects/job.h"
#include "objects/support/item_links.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

class StorageDispatch : public local_map_test {
protected:
    // The setting is saved in the initializer list, before the body below overwrites it, and the
    // destructor puts it back.
    StorageDispatch() : saved_bin(d_init.store_dist[D_INIT_STORE_DIST_BIN_COMBINE])
    {
        d_init.store_dist[D_INIT_STORE_DIST_BIN_COMBINE] = 10;
        // The ring at (10, 10, 0) is the item to be stored in these tests. A container at x = 10 +
        // dx in the same row is therefore exactly dx away.
        ring = place(new item_ringst(false), 10, 10, 0);
    }
    ~StorageDispatch() override
    {
        // Jobs made by a test live in the world's handler, so they are cleared before the next
        // test starts.
        world.job_handler.clear();
        d_init.store_dist[D_INIT_STORE_DIST_BIN_COMBINE] = saved_bin;
    }

    template <class T>
    T *place(T *item, int16_t x, int16_t y, int16_t z)
    {
        // The position and the on-ground flag are set directly on the item. Containers offered as
        // candidates need a position, as the bin without one shows further down.
        item->pos.x = x;
        item->pos.y = y;
        item->pos.z = z;
        item->flags |= ITEM_FLAG_ON_GROUND;
        return item;
    }
    // Offers a bin to the list as the bin phase does.
    bool offer_bin(storage_candidate_listst &list, itemst &bin)
    {
        // The acceptance count is worked out afresh at each offer, so a bin that was filled in the
        // meantime gets the larger bonus.
        return offer_storage_container(list, {&bin, nullptr}, bin, *ring,
                                       count_container_acceptance(bin, *ring, false), D_INIT_STORE_DIST_BIN_COMBINE);
    }

    int32_t saved_bin;
    itemst *ring = nullptr;
};

// An empty container earns a bonus of 1, so the bin at 3121 scores 3120 and is still listed, while
// the one at 3122 scores 3121 and is not.
TEST_F(StorageDispatch, AnEmptyBinIsNotChosenBeyondTheStartingLimitPlusItsBonus)
{
    struct {
        int16_t dx;
        int32_t candidates;
    } const cases[] = {{3121, 1}, {3122, 0}, {20000, 0}};
    for (const auto &c : cases) {
        // Each case gets a new list. A candidate left from the case before would have lowered the
        // limit.
        storage_candidate_listst list(STORAGE_BIN_START_SCORE);
        auto *bin = place(new item_binst(false), int16_t(10 + c.dx), 10, 0);
        // The return value says that the bin can take the ring, not that it was listed. It is true
        // even at 20000, where the count stays 0.
        EXPECT_TRUE(offer_bin(list, *bin));
        EXPECT_EQ(list.count(), c.candidates) << c.dx;
    }
    // Bags and barrels start from a limit almost ten times as far.
    struct {
        // With the bonus of 1, 30001 scores 30000 and passes, and 30002 does not. The largest x is
        // 10 + 30002 = 30012, which still fits in 16 bits.
        int16_t dx;
        int32_t candidates;
    } const bag_cases[] = {{20000, 1}, {30001, 1}, {30002, 0}};
    for (const auto &c : bag_cases) {
        storage_candidate_listst list(STORAGE_BARREL_START_SCORE);
        auto *bag = place(new item_bagst(false), int16_t(10 + c.dx), 10, 0);
        EXPECT_TRUE(offer_storage_container(list, {bag, nullptr}, *bag, *ring,
                                            count_container_acceptance(*bag, *ring, false),
                                            D_INIT_STORE_DIST_SEED_COMBINE));
        EXPECT_EQ(list.count(), c.candidates) << c.dx;
    }
}

TEST_F(StorageDispatch, ABinHoldingTheSameClassBeatsACloserEmptyOneWithinItsBonus)
{
    // Holding a mug, the bin takes the ring as its second finished good:
    // bonus 2 + 10, so at distance 20 it scores 8.
    auto *shared = place(new item_binst(false), 30, 10, 0);
    put_item_in(*shared, *new item_gobletst(false));
    enum { SHARED, BOTH, EMPTY };
    struct {
        int16_t empty_dx;
        int winner;
    } const cases[] = {{10, SHARED}, {9, BOTH}, {8, EMPTY}};
    // The filled bin scores 8. An empty one scores its distance less 1: at 10 it has 9 and loses,
    // at 9 it has 8 and ties, and at 8 it has 7 and wins.
    for (const auto &c : cases) {
        storage_candidate_listst list(STORAGE_BIN_START_SCORE);
        auto *empty = place(new item_binst(false), int16_t(10 + c.empty_dx), 10, 0);
        offer_bin(list, *empty);
        // The filled bin is offered second, so it has to push out a worse candidate, join an equal
        // one, or be dropped by a better one.
        offer_bin(list, *shared);
        ASSERT_EQ(list.count(), c.winner == BOTH ? 2 : 1) << c.empty_dx;
        if (c.winner != BOTH) {
            EXPECT_EQ(list.at(0).container, c.winner == SHARED ? shared : empty) << c.empty_dx;
        }
    }
    // A bin of another class takes nothing and is no candidate.
    auto *bars = place(new item_binst(false), 11, 10, 0);
    // The bars are of another class than the ring, so the bin is refused although it stands only 1
    // away.
    put_item_in(*bars, *new item_barst(false));
    storage_candidate_listst list(STORAGE_BIN_START_SCORE);
    EXPECT_FALSE(offer_bin(list, *bars));
    EXPECT_EQ(list.count(), 0);
}

TEST_F(StorageDispatch, TheTwentyFirstEqualBinIsIgnored)
{
    storage_candidate_listst list(STORAGE_BIN_START_SCORE);
    std::vector<itemst *> bins;
    // All the bins stand at distance 5 and score 4, so each one ties with those before it until
    // the list is full.
    for (int i = 0; i < 21; ++i) {
        bins.push_back(place(new item_binst(false), 15, 10, 0));
        offer_bin(list, *bins.back());
    }
    ASSERT_EQ(list.count(), STORAGE_CANDIDATE_CAP);
    // When the list is full, a tied latecomer is dropped and does not replace an earlier
    // candidate.
    for (int32_t i = 0; i < list.count(); ++i) EXPECT_NE(list.at(i).container, bins.back());
    // The choice among equals may differ from draw to draw, so it is repeated. Whichever is drawn,
    // it must not be the bin that was left out.
    for (int draw = 0; draw < 10; ++draw) {
        const storage_candidatest *chosen = list.choose();
        ASSERT_NE(chosen, nullptr);
        EXPECT_NE(chosen->container, bins.back());
    }
    // A closer one starts the list afresh.
    auto *closer = place(new item_binst(false), 11, 10, 0);
    offer_bin(list, *closer);
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.choose()->container, closer);
    // Callers have to expect null when nothing was good enough to be listed.
    EXPECT_EQ(storage_candidate_listst(STORAGE_BARREL_START_SCORE).choose(), nullptr);
}

TEST_F(StorageDispatch, PositionsSettingsAndDistances)
{
    storage_candidate_listst list(STORAGE_BIN_START_SCORE);
    auto *nowhere = new item_binst(false);
    // The bin was never given a position. It is refused outright, unlike a bin that is only too
    // far away.
    EXPECT_FALSE(offer_bin(list, *nowhere));
    EXPECT_EQ(list.count(), 0);

    struct {
        // The stored setting is held within 2 and 1000 when it is read: 0 becomes 2, 5000 becomes
        // 1000, and values in between pass unchanged.
        int32_t stored, read;
    } const settings[] = {{0, 2}, {2, 2}, {500, 500}, {5000, 1000}};
    for (const auto &s : settings) {
        d_init.store_dist[D_INIT_STORE_DIST_BIN_COMBINE] = s.stored;
        EXPECT_EQ(storage_combine_setting(D_INIT_STORE_DIST_BIN_COMBINE), s.read);
        // The setting is added only from the second matching item on. None gives 0, one gives 1,
        // and three give 3 plus the setting, which is 503 at a setting of 500.
        EXPECT_EQ(storage_container_bonus(0, D_INIT_STORE_DIST_BIN_COMBINE), 0);
        EXPECT_EQ(storage_container_bonus(1, D_INIT_STORE_DIST_BIN_COMBINE), 1);
        EXPECT_EQ(storage_container_bonus(3, D_INIT_STORE_DIST_BIN_COMBINE), 3 + s.read);
    }
    EXPECT_EQ(storage_distance(0, 0, 0, 3, 4, 0), 5);
    // Levels are added to the flat distance and not squared with it: 5 for the flat part and 3 for
    // going from level 2 to -1 give 8.
    EXPECT_EQ(storage_distance(0, 0, 2, 3, 4, -1), 8);
    // The true distance is 60000, which is cut to 32767, the largest signed 16-bit value.
    EXPECT_EQ(storage_distance(-30000, 0, 0, 30000, 0, 0), 32767);
}

TEST_F(StorageDispatch, HaulingClassesAndQuotas)
{
    auto *remains = new item_remainsst(false);
    auto *citizen = new item_remainsst(false);
    // The same kind of item changes class with this flag. Citizen remains are hauled as a body and
    // not as refuse, and the same goes for a cage that carries the flag.
    citizen->flags |= ITEM_FLAG_CITIZEN_REMAINS;
    auto *citizen_cage = new item_cagest(false);
    citizen_cage->flags |= ITEM_FLAG_CITIZEN_REMAINS;
    auto *full_bin = new item_binst(false);
    put_item_in(*full_bin, *new item_gobletst(false));
    struct {
        itemst *item;
        int32_t cls;
    } const cases[] = {
        {new item_woodst(false), HAULING_CLASS_WOOD},
        {new item_boulderst(false), HAULING_CLASS_STONE},
        {new item_roughst(false), HAULING_CLASS_STONE},
        {remains, HAULING_CLASS_REFUSE},
        {citizen, HAULING_CLASS_BODY},
        {new item_cagest(false), HAULING_CLASS_ANIMALS},
        {citizen_cage, HAULING_CLASS_BODY},
        {new item_tablest(false), HAULING_CLASS_FURNITURE},
        {new item_binst(false), HAULING_CLASS_FURNITURE},
        {full_bin, HAULING_CLASS_ITEM},  // a bin with goods in it is carried as goods
        {ring, HAULING_CLASS_ITEM},
    };
    for (const auto &c : cases) EXPECT_EQ(storage_hauling_class(*c.item), c.cls) << c.item->get_type();

    hauling_job_countsst counts;
    // A quota is reached when the open jobs are no fewer than the haulers, so 0 jobs with 0
    // haulers already counts as reached.
    EXPECT_TRUE(hauling_quota_reached(counts, HAULING_CLASS_FOOD));  // no haulers at all
    // With two haulers the quota is open at 0 and at 1 job and is reached at 2.
    counts.haulers[HAULING_SLOT_FOOD] = 2;
    EXPECT_FALSE(hauling_quota_reached(counts, HAULING_CLASS_FOOD));
    count_storage_job(counts, HAULING_CLASS_FOOD);
    EXPECT_FALSE(hauling_quota_reached(counts, HAULING_CLASS_FOOD));
    count_storage_job(counts, HAULING_CLASS_FOOD);
    EXPECT_TRUE(hauling_quota_reached(counts, HAULING_CLASS_FOOD));
    // A job is counted in its own slot and in the total, but not in the slot of another class.
    EXPECT_EQ(counts.open[HAULING_SLOT_TOTAL], 2);
    EXPECT_EQ(counts.open[HAULING_SLOT_ITEM], 0);
    // Body jobs are bounded by the body haulers, not by the tomb position.
    counts.haulers[HAULING_SLOT_TOMB] = 5;
    EXPECT_TRUE(hauling_quota_reached(counts, HAULING_CLASS_BODY));
}

TEST_F(StorageDispatch, AContainerJobIsMadeOnceAndJoinedByItemsNearThoseItGathers)
{
    auto *bin = place(new item_binst(false), 30, 10, 0);
    hauling_job_countsst counts;
    storage_job_resultst result;
    jobst *job = make_container_storage_job(JOB_TYPE_STORE_ITEM_IN_BIN, *bin, JOB_ITEM_ROLE_REFERENCE, *ring, 0,
                                            HAULING_CLASS_ITEM, counts, result);
    // The kind is 2 both for a newly made job and, further down, for one that was joined. The job
    // counts are what tell the two apart.
    EXPECT_EQ(result.kind, 2);
    EXPECT_EQ(result.job, job);
    EXPECT_EQ(job->job_type, JOB_TYPE_STORE_ITEM_IN_BIN);
    // The job is placed at the bin, at x = 30, and not at the ring it collects.
    EXPECT_EQ(job->pos.x, 30);
    EXPECT_TRUE(job->flags & JOB_FLAG_OPEN_HAUL);
    EXPECT_FALSE(job->flags & JOB_FLAG_DELIVER);
    EXPECT_EQ(counts.open[HAULING_SLOT_TOTAL], 1);
    EXPECT_EQ(counts.open[HAULING_SLOT_ITEM], 1);
    // The handler's list begins with a head node, so the first job hangs on its next link.
    EXPECT_EQ(world.job_handler.list.next->item, job);

    // The container is returned only if the job type and the container's role both match and the
    // job is still open for hauling. The next two lines change one of these at a time.
    EXPECT_EQ(open_storage_job_container(*job, JOB_TYPE_STORE_ITEM_IN_BIN, JOB_ITEM_ROLE_REFERENCE), bin);
    EXPECT_EQ(open_storage_job_container(*job, JOB_TYPE_STORE_ITEM_IN_BARREL, JOB_ITEM_ROLE_REFERENCE), nullptr);
    EXPECT_EQ(open_storage_job_container(*job, JOB_TYPE_STORE_ITEM_IN_BIN, STORAGE_ROLE_CONTAINER), nullptr);

    // Items within 20 of the gathered ring join; one farther does not.
    struct {
        int16_t x;
        bool near;
    } const cases[] = {{30, true}, {31, false}, {-10, true}};
    // The distance is measured from the ring at x = 10, not from the bin: 30 and -10 are both 20
    // away and pass, while 31 is 21 away.
    for (const auto &c : cases) {
        auto *mug = place(new item_gobletst(false), c.x, 10, 0);
        EXPECT_EQ(storage_job_gathers_near(*job, *mug), c.near) << c.x;
    }
    // At 25 the mug is 15 from the ring, so it may join.
    auto *mug = place(new item_gobletst(false), 25, 10, 0);
    storage_job_resultst joined;
    join_storage_job(*job, *mug, joined);
    EXPECT_EQ(joined.kind, 2);
    EXPECT_EQ(joined.job, job);
    EXPECT_EQ(counts.open[HAULING_SLOT_TOTAL], 1);  // joining makes no new job
    // Now the mug at 25 bounds it too.
    EXPECT_FALSE(storage_job_gathers_near(*job, *place(new item_gobletst(false), -10, 10, 0)));

    // Once the open mark is gone, the job no longer offers its bin, so no more items can be added.
    job->flags &= ~JOB_FLAG_OPEN_HAUL;
    EXPECT_EQ(open_storage_job_container(*job, JOB_TYPE_STORE_ITEM_IN_BIN, JOB_ITEM_ROLE_REFERENCE), nullptr);
}

TEST_F(StorageDispatch, ExclusionMasksAreTheNamedStates)
{
    // The masks are spelled out flag by flag, so a change to one of them has to be made here too.
    // Items marked for dumping or melting are not shut out by the item mask, while containers are
    // by theirs.
    EXPECT_EQ(STORAGE_EXCLUDED_ITEM_FLAGS,
              ITEM_FLAG_CLAIMED | ITEM_FLAG_REMOVED | ITEM_FLAG_IN_BUILDING | ITEM_FLAG_WEB | ITEM_FLAG_IN_CONSTRUCTION |
                  ITEM_FLAG_ENCASED | ITEM_FLAG_MOOD_REMAINS | ITEM_FLAG_TRADER | ITEM_FLAG_OWNED | ITEM_FLAG_FORBID |
                  ITEM_FLAG_BURNING);
    EXPECT_EQ(STORAGE_EXCLUDED_BAG_FLAGS, ITEM_FLAG_CLAIMED | ITEM_FLAG_REMOVED | ITEM_FLAG_IN_BUILDING |
                                              ITEM_FLAG_IN_CONSTRUCTION | ITEM_FLAG_ENCASED | ITEM_FLAG_OWNED |
                                              ITEM_FLAG_FORBID | ITEM_FLAG_DUMP | ITEM_FLAG_BURNING | ITEM_FLAG_MELT);
    // A bag that lies inside another container may still be used, but a bin may not.
    EXPECT_EQ(STORAGE_EXCLUDED_BIN_FLAGS, STORAGE_EXCLUDED_BAG_FLAGS | ITEM_FLAG_IN_CONTAINER);
}

TEST_F(StorageDispatch, StockpileSpotsByPriorityThenDistance)
{
    // The distance doubles as x, so spots that differ in distance also differ in place.
    auto spot = [](int32_t priority, int32_t distance, int32_t blocked = 0) {
        storage_spotst s;
        s.x = int16_t(distance);
        s.priority = priority;
        s.distance = distance;
        s.blocked = blocked;
        return s;
    };
    storage_spot_listst list;
    EXPECT_EQ(list.choose(), nullptr);
    list.offer(spot(0, 30));
    list.offer(spot(0, 40));  // farther: dropped
    list.offer(spot(0, 30));  // tied: joins
    EXPECT_EQ(list.count(), 2);
    list.offer(spot(-1, 5));  // nearer but of lower priority: dropped
    EXPECT_EQ(list.count(), 2);
    list.offer(spot(1, 90));  // higher priority wins at any distance
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.at(0).distance, 90);
    list.offer(spot(1, 60));
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.choose()->distance, 60);
    // The list holds one spot at 60 before the loop, and 30 tied ones make 31. The container list
    // above would have stopped at its cap.
    for (int i = 0; i < 30; ++i) list.offer(spot(1, 60));  // no length limit
    EXPECT_EQ(list.count(), 31);

    // An item already in a pile that accepts it stays, unless that pile
    // gives to another; then the emptiest of those wins.
    storage_spot_listst settled;
    settled.offer(spot(0, 12));
    // Settling drops the spots found so far and closes the list to ordinary offers, even to a
    // nearer one at distance 3.
    settled.settle_in_place();
    EXPECT_EQ(settled.count(), 0);
    settled.offer(spot(0, 3));
    EXPECT_EQ(settled.count(), 0);
    // Here the lowest blocked number wins whatever the distance. The spot with 4 gives way to the
    // one with 2, the second with 2 joins it, and the one with 3 is dropped although it is the
    // nearest.
    settled.offer_by_fullness(spot(0, 50, 4));
    settled.offer_by_fullness(spot(0, 70, 2));
    settled.offer_by_fullness(spot(0, 80, 2));
    settled.offer_by_fullness(spot(0, 10, 3));
    ASSERT_EQ(settled.count(), 2);
    EXPECT_EQ(settled.at(0).distance, 70);
    EXPECT_EQ(settled.at(1).distance, 80);
}

TEST_F(StorageDispatch, WhatALocationMayAskFor)
{
    itemdef_toolst furniture_def;
    // A tool is eligible unless its definition marks it as furniture, and an instrument unless it
    // is placed as a building. The table also has a plain tool and a plain instrument, which must
    // pass.
    furniture_def.flags.set_flag(ITEMDEF_TOOL_FLAG_FURNITURE);
    auto *furniture_tool = new item_toolst(false);
    furniture_tool->subtype_def = &furniture_def;
    itemdef_instrumentst placed_def;
    placed_def.flags.set_flag(ITEMDEF_INSTRUMENT_FLAG_PLACED_AS_BUILDING);
    auto *placed_instrument = new item_instrumentst(false);
    placed_instrument->subtype_def = &placed_def;
    struct {
        itemst *item;
        bool eligible;
    } const cases[] = {
        {new item_barst(false), true},       {new item_gobletst(false), true},  {new item_bucketst(false), true},
        {new item_splintst(false), true},    {new item_crutchst(false), true},  {new item_toolst(false), true},
        {new item_instrumentst(false), true}, {furniture_tool, false},          {placed_instrument, false},
        {ring, false},                        {new item_tablest(false), false}, {new item_boulderst(false), false},
    };
    for (const auto &c : cases) EXPECT_EQ(storage_location_eligible(*c.item), c.eligible) << c.item->get_type();
    // The items are freed before their definitions go.
    delete furniture_tool;
    delete placed_instrument;
}

// The callback is a plain function and cannot capture anything, so the visited items are collected
// in a variable outside the test. It has to be cleared before each run whose visits are checked.
std::vector<itemst *> decided;
void note_decision(itemst &item) { decided.push_back(&item); }

TEST_F(StorageDispatch, EachItemIsVisitedOnceInFiftyTicksAndLessOftenWhileIdle)
{
    std::vector<itemst *> items;
    for (int i = 0; i < 120; ++i) items.push_back(new item_gobletst(false));
    decided.clear();
    // The visits go down from the end in steps of 50, starting at 119 - 3 = 116 for tick 3. Each
    // tick thus covers one fiftieth of the positions, and 50 ticks in a row reach all of them
    // once.
    run_storage_visits(items, 3, note_decision);
    // Positions 116, 66 and 16.
    ASSERT_EQ(decided.size(), 3u);
    EXPECT_EQ(decided[0], items[116]);
    EXPECT_EQ(decided[1], items[66]);
    EXPECT_EQ(decided[2], items[16]);
    for (itemst *item : decided) {
        EXPECT_GE(item->storage_delay, 0);
        EXPECT_LT(item->storage_delay, 20);
        // After a decision the countdown is set to the new delay, so an item with a longer delay
        // passes over more of its turns.
        EXPECT_EQ(item->storage_countdown, item->storage_delay);
    }

    // A counting-down item is only counted down; a long delay drops back.
    itemst *idle = items[116];
    // A countdown of 2 goes to 1 and brings no decision. The other two are set to 0, so they are
    // the two decisions counted below.
    idle->storage_countdown = 2;
    items[66]->storage_countdown = 0;
    items[16]->storage_countdown = 0;
    decided.clear();
    // Tick 53 leaves the same remainder by 50 as tick 3, so the same three positions come up
    // again.
    run_storage_visits(items, 53, note_decision);
    EXPECT_EQ(idle->storage_countdown, 1);
    EXPECT_EQ(decided.size(), 2u);
    idle->storage_countdown = 0;
    idle->storage_delay = 100;
    run_storage_visits(items, 3, note_decision);
    // The delay stays at 100 or drops to 80, depending on the draw, so either result is accepted.
    // The cast to int makes the message show a number even if the field is as small as a char.
    EXPECT_TRUE(idle->storage_delay == 100 || idle->storage_delay == 80) << int(idle->storage_delay);
    for (int i = 0; i < 40; ++i) {
        // The countdown has to be cleared in each round. Otherwise the visit would only count it
        // down, and the delay under test would not change.
        idle->storage_countdown = 0;
        run_storage_visits(items, 3, note_decision);
        EXPECT_LE(idle->storage_delay, 100);
        EXPECT_GE(idle->storage_delay, 80);
    }
    decided.clear();
    // An empty list has no last position to start from, and the run must end without a decision.
    run_storage_visits({}, 3, note_decision);
    EXPECT_TRUE(decided.empty());
}

}  // namespace
