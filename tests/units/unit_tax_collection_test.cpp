// Tax tours: the collector's verdict at the end, the wait on the spot before
// collecting, what is and is not taken, a room given up after the time limit,
// a straying escort dropped, and a room that cannot be taxed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>
#include <vector>

#include "defs/item_types.h"
#include "defs/professions.h"
#include "keepstead/plotinfo.h"
#include "objects/building_civzone.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_factory.h"
#include "objects/job.h"
#include "objects/support/area_buildings.h"
#include "units/personality.h"
#include "units/support/working_citizen.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/support/local_map.h"

namespace {

// A tax tour is driven here one call at a time, with the test standing in for the game loop and
// for the collector's walking. The first call picks a spot in the room, the test puts the
// collector there, and further calls run down the wait until the goods are taken. A room leaves
// the list when it is collected, given up or found untaxable, and a call with no rooms left ends
// the tour. All of this state lives in the global tax collection, while the outcome for each
// person is read from the emotions in their soul.
constexpr int16_t FLOOR = 43;
constexpr int16_t STUFF = 15;

class TaxTour : public local_map_test {
protected:
    unitst collector, owner, escort;
    building_civzonest *room = nullptr;
    // This refers to the global state, so it is reset both before a test sets it up and after the
    // test is done.
    tax_collectionst &tax = plotinfo.tax_collection;

    TaxTour()
    {
        make_map(2, 1, 1, FLOOR);
        add_builtin(STUFF, 60001, 60001);
        world.walk_groups_dirty = true;
        make_working_citizen(collector, 1, 10, 10, 0);
        make_working_citizen(owner, 2, 20, 10, 0);
        make_working_citizen(escort, 3, 11, 10, 0);
        for (unitst *u : {&collector, &owner, &escort}) u->caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_SPEAKS);
        // The three units are members of the fixture, not pool units, so the world's lists must
        // let go of them before the fixture ends.
        world.units_all = {&collector, &owner, &escort};
        world.units_active = world.units_all;
        room = make_area_building<building_civzonest>(BUILDING_TYPE_CIVZONE, 2, 2, 4, 4);
        room->owner_id = owner.id;
        jobst *job = new_job();
        job->job_type = 31;
        collector.assign_job(job);
        tax = tax_collectionst{};
        tax.active = 1;
        tax.collector = &collector;
        tax.rooms = {room->id};
    }
    ~TaxTour() override
    {
        tax = tax_collectionst{};
        world.units_all.clear();
        world.units_active.clear();
        // The job is let go before the handler is cleared, so the collector keeps no pointer to
        // it.
        collector.current_job = nullptr;
        world.job_handler.clear();
    }
    // Emotions are told apart by kind number alone, and the unit must have a soul.
    static bool felt(const unitst &u, int32_t kind)
    {
        for (const emotion_entryst *e : u.current_soul->personality.emotions)
            if (e->kind == kind) return true;
        return false;
    }
    itemst *owned(int16_t type, int16_t x, int16_t y)
    {
        itemst *item = item_handlerst_create_item(type, -1, STUFF, 0, -1, false);
        item->add_to_world_lists(true);
        item->move_to_ground(x, y, 0);
        // Ownership is kept on both sides, as a flag on the item and as an id in the owner's list;
        // the tests check both.
        item->set_owner(owner);
        return item;
    }
    // Walks the collector onto its spot.
    void stand_on_spot()
    {
        // The collector is moved straight there, so a call to collect_taxes must have chosen the
        // spot first.
        collector.pos = {tax.spot.x, tax.spot.y, tax.spot.z};
    }
};

TEST_F(TaxTour, TheTourEndsPleasingOrDisappointing)
{
    // One room of two gives emotion 120, two of two gives 118. The collector keeps its emotions
    // between rounds, which does no harm since the kinds differ.
    for (const auto &[collected, required, expected] : {std::tuple{1, 2, 120}, std::tuple{2, 2, 118}}) {
        tax.rooms.clear();
        tax.active = 1;
        tax.rooms_collected = int16_t(collected);
        tax.rooms_required = int16_t(required);
        collector.collect_taxes();
        EXPECT_TRUE(felt(collector, expected)) << collected;
        EXPECT_EQ(tax.active, 0);
        EXPECT_EQ(tax.pause, 5000);
    }
}

TEST_F(TaxTour, TheCollectorWaitsThenTakesWhatIsNotFoodInTheRoom)
{
    // Of the three goods only the goblet at 3, 3 may go: the cheese is food and the other goblet
    // lies outside the room.
    itemst *goblet = owned(ITEM_TYPE_GOBLET, 3, 3);
    itemst *cheese = owned(ITEM_TYPE_CHEESE, 3, 4);
    itemst *outside = owned(ITEM_TYPE_GOBLET, 8, 8);
    collector.collect_taxes();
    ASSERT_TRUE(tax.spot.is_set());
    EXPECT_TRUE(room->covers_tile(tax.spot.x, tax.spot.y));
    EXPECT_EQ(collector.path_goal_kind, 16);
    stand_on_spot();
    // These 300 calls bring the wait down to 0 without taking anything; the call after them
    // collects.
    for (int n = 0; n < 300; ++n) collector.collect_taxes();
    EXPECT_EQ(tax.rooms.size(), 1u) << "still waiting";
    EXPECT_EQ(tax.wait, 0);
    collector.collect_taxes();
    EXPECT_TRUE(tax.rooms.empty());
    EXPECT_EQ(tax.rooms_collected, 1);
    EXPECT_FALSE(goblet->flags & ITEM_FLAG_OWNED);
    EXPECT_TRUE(cheese->flags & ITEM_FLAG_OWNED);
    EXPECT_TRUE(outside->flags & ITEM_FLAG_OWNED);
    EXPECT_EQ(owner.owned_item_ids, (std::vector<int32_t>{cheese->id, outside->id}));
    EXPECT_TRUE(felt(owner, 114));
    EXPECT_TRUE(felt(collector, 112));
    // The spot is cleared with the room, so the next room gets one of its own.
    EXPECT_FALSE(tax.spot.is_set());
}

TEST_F(TaxTour, ARoomWithNothingToTakeStillCounts)
{
    owned(ITEM_TYPE_FOOD, 3, 3);
    owned(ITEM_TYPE_GOBLET, 9, 9);
    collector.collect_taxes();
    stand_on_spot();
    // That is the 300 calls of waiting plus the one that collects. The room counts though nothing
    // was taken, and its owner has no reason for emotion 114.
    for (int n = 0; n < 301; ++n) collector.collect_taxes();
    EXPECT_EQ(tax.rooms_collected, 1);
    EXPECT_FALSE(felt(owner, 114));
}

TEST_F(TaxTour, ASpotNotReachedInTimeIsGivenUp)
{
    collector.collect_taxes();  // the spot is chosen; the collector stays away
    // Together with the call above this makes 2999, and the room is still on the list. Call 3000
    // gives it up.
    for (int n = 1; n < 2999; ++n) collector.collect_taxes();
    EXPECT_EQ(tax.rooms.size(), 1u);
    collector.collect_taxes();
    EXPECT_TRUE(tax.rooms.empty());
    EXPECT_TRUE(felt(collector, 116));
    EXPECT_EQ(collector.path_goal.x, -30000);
}

TEST_F(TaxTour, AnEscortStrayingTooLongIsDropped)
{
    tax.escort[0] = &escort;
    escort.pos = {30, 10, 0};  // 20 tiles away
    // The limit for an escort is the same: after 2999 calls it is still kept, and the next one
    // drops it.
    for (int n = 0; n < 2999; ++n) collector.collect_taxes();
    EXPECT_EQ(tax.escort[0], &escort);
    collector.collect_taxes();
    EXPECT_EQ(tax.escort[0], nullptr);
    EXPECT_TRUE(felt(collector, 115));
}

TEST_F(TaxTour, AnEscortThatLeftPlayIsDroppedAtOnce)
{
    tax.escort[0] = &escort;
    // The escort is still among all units but no longer among the active ones, which is enough to
    // drop it without any waiting.
    world.units_active = {&collector, &owner};
    collector.collect_taxes();
    EXPECT_EQ(tax.escort[0], nullptr);
    EXPECT_TRUE(felt(collector, 115));
}

TEST_F(TaxTour, AnExemptOrMissingOwnerMisinformsTheCollector)
{
    // A child is exempt, so the room is struck off on the first call, before any waiting.
    owner.profession = PROFESSION_CHILD;
    collector.collect_taxes();
    EXPECT_TRUE(tax.rooms.empty());
    EXPECT_TRUE(felt(collector, 117));
    EXPECT_TRUE(owner.is_tax_exempt(false));
    owner.profession = 0;
    EXPECT_FALSE(owner.is_tax_exempt(true));
    // The argument decides whether this related unit counts. With true the soldier makes the owner
    // exempt, with false only the owner is looked at.
    owner.relationship_ids[1] = escort.id;
    escort.profession = 80;  // a soldier
    EXPECT_TRUE(owner.is_tax_exempt(true));
    EXPECT_FALSE(owner.is_tax_exempt(false));
}

TEST_F(TaxTour, AnEscortKeepsNearTheCollectorOnlyWhileTheTourRuns)
{
    tax.escort[0] = &escort;
    jobst *job = new_job();
    job->job_type = 32;
    escort.assign_job(job);
    // The escort keeps its job only while this switch is on. Its goal may be up to two tiles from
    // the collector on each axis, and with the switch off the next call drops the job.
    tax.collection_switch = 1;
    escort.guard_tax_collector();
    ASSERT_EQ(escort.current_job, job);
    EXPECT_EQ(escort.path_goal_kind, 17);
    EXPECT_LE(std::abs(escort.path_goal.x - collector.pos.x), 2);
    EXPECT_LE(std::abs(escort.path_goal.y - collector.pos.y), 2);
    tax.collection_switch = 0;
    escort.guard_tax_collector();
    EXPECT_EQ(escort.current_job, nullptr);
}

}  // namespace
