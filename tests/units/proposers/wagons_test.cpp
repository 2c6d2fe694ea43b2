// A caravan's wagon: given up without three pullers or its visit (and then
// no further step that tick), rolling along its path and turning by it,
// waiting at most 500 ticks without one, turning at the depot's sides,
// finding its way to the depot, leaving at the edge and given up when it
// leaves empty; a merchant wagon asks the merchant proposer.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "keepstead/plotinfo.h"
#include "keepstead/visit_records.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_behaviour_flags.h"
#include "units/unit_records.h"
#include "world/support/local_map.h"

namespace {

// Builds one three-tile-wide wagon at (20, 20) with pullers, goods and a caravan visit, then
// drives its tick and reads back position, facing, path, counters and flags. The wagon is reached
// through three shared places: the active units, the led units that name it as bearer, and the
// caravans in plotinfo. Most tests call update_wagon directly on a hand-laid path; one goes
// through update_units to see what follows within the tick. Searches for a route stay off until a
// test sets path_retry_delay to 0.
constexpr uint16_t FLOOR = 43;

class wagons : public local_map_test {
protected:
    unitst wagon;
    std::vector<std::unique_ptr<unitst>> pullers;
    caravan_recordst *visit = nullptr;

    wagons()
    {
        // Three blocks of 16 tiles make 48 a side, so the centre of a wagon that reaches one tile
        // each way can stand from 1 to 46. The edge test below relies on those two numbers.
        make_map(3, 3, 1, FLOOR);
        wagon.id = 100;
        // The same number as the visit's entity_id below, which ties the wagon to its caravan.
        wagon.civ_id = 40;
        wagon.flags3 |= UNIT_FLAGS3_WAGON;
        wagon.flags1 |= UNIT_FLAGS1_MAY_MOVE;
        wagon.pos = {20, 20, 0};
        wagon.path_retry_delay = 1000;  // no route search unless a test asks
        world.units_active.push_back(&wagon);
        visit = new caravan_recordst();
        visit->entity_id = 40;
        plotinfo.caravans.push_back(visit);
        // The world frees the goods; a wagon given up drops them.
        auto *goods = new itemst_for_test;
        world.items.all_items.push_back(goods);
        auto *entry = new unit_inventory_itemst;
        entry->item = goods;
        wagon.inventory.push_back(entry);
        add_pullers(3);
    }
    // The world's lists hold bare pointers to the wagon and pullers, which are members of the
    // fixture, so they are emptied here before the members are destroyed. The visit is freed
    // through its own pointer because a test may have taken it out of plotinfo.caravans.
    ~wagons() override
    {
        plotinfo.caravans.clear();
        delete visit;
        for (unit_inventory_itemst *e : wagon.inventory) delete e;
        wagon.inventory.clear();
        world.units_active.clear();
        world.units_led.clear();
        for (buildingst *b : world.building_handler.lists[BUILDING_LIST_TRADE_DEPOT]) delete b;
        world.building_handler.lists[BUILDING_LIST_TRADE_DEPOT].clear();
    }
    // Ids come from the size after the push, so the first puller is 201, and numbering starts
    // there again once pullers is cleared. Clear world.units_led before pullers, since it points
    // into them.
    void add_pullers(int n)
    {
        for (int i = 0; i < n; ++i) {
            pullers.push_back(std::make_unique<unitst>());
            pullers.back()->id = 200 + (int32_t)pullers.size();
            pullers.back()->bearer_id = wagon.id;
            world.units_led.push_back(pullers.back().get());
        }
    }
    // Appends to the three parallel coordinate lists without clearing them; a caller that wants
    // exactly these points needs an empty path first.
    void set_path(std::vector<map_posst> points)
    {
        for (const map_posst &p : points) {
            wagon.path_x.push_back(p.x);
            wagon.path_y.push_back(p.y);
            wagon.path_z.push_back(p.z);
        }
    }
    // Centre and stage are set by hand because the wagon measures its stop from the centre. The
    // building stays in the depot list, from which the destructor deletes it.
    buildingst *depot(int32_t x, int32_t y)
    {
        buildingst *b = building_handlerst_create_building(BUILDING_TYPE_TRADEDEPOT);
        b->centerx = x, b->centery = y, b->z = 0;
        b->set_stage(b->get_stage_count());
        world.building_handler.lists[BUILDING_LIST_TRADE_DEPOT].push_back(b);
        return b;
    }
    map_posst at() const { return {wagon.pos.x, wagon.pos.y, wagon.pos.z}; }
    // Both outcomes make the wagon inactive; GONE is what marks one that left over the edge, so it
    // must be absent here.
    bool given_up() const { return (wagon.flags1 & UNIT_FLAGS1_INACTIVE) && !(wagon.flags1 & UNIT_FLAGS1_GONE); }
};

TEST_F(wagons, ThreePullersAndItsVisitKeepAWagonGoing)
{
    // The last row has enough pullers and no visit, so that it fails on the visit alone.
    struct {
        int pullers;
        bool with_visit;
        bool kept;
    } cases[] = {{3, true, true}, {4, true, true}, {2, true, false}, {0, true, false}, {3, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pullers);
        // The third case leaves the wagon inactive. Without this reset the two cases after it
        // would find the flag already set and pass without testing anything.
        wagon.flags1 &= ~UNIT_FLAGS1_INACTIVE;
        wagon.flags2 = 0;
        world.units_led.clear();
        pullers.clear();
        add_pullers(c.pullers);
        plotinfo.caravans.clear();
        if (c.with_visit) plotinfo.caravans.push_back(visit);
        // True in the kept and the given-up cases alike: the result says that the unit was handled
        // as a wagon, not that it goes on.
        EXPECT_TRUE(wagon.update_wagon());
        EXPECT_EQ(given_up(), !c.kept);
    }
    unitst walker;
    EXPECT_FALSE(walker.update_wagon()) << "not a wagon";
}

TEST_F(wagons, AWagonGivenUpTakesNoFurtherStepThatTick)
{
    world.units_led.clear();
    pullers.clear();
    add_pullers(2);
    // A marker value, so that a write to the target later in the tick would show.
    wagon.target_pos = {-30000, -30000, -30000};
    for (const bool staged : {false, true}) {
        update_units(staged);
        EXPECT_TRUE(given_up());
        EXPECT_EQ(wagon.target_pos.x, -30000) << "no decision after the wagon became its item";
    }
}

TEST_F(wagons, ItStepsAlongItsPathAndTurnsByThePointAfter)
{
    // The first point is the step to take and the second decides the facing: from (21, 20) to (21,
    // 21) y grows by one, which is south, facing 3.
    set_path({{21, 20, 0}, {21, 21, 0}, {22, 21, 0}});
    wagon.set_status_counter(19, 30);
    wagon.facing_quarter = 1;
    EXPECT_TRUE(wagon.update_wagon());
    EXPECT_EQ(at(), (map_posst{21, 20, 0}));
    EXPECT_EQ(wagon.facing_quarter, 3) << "the next point lies south";
    EXPECT_EQ(wagon.path_x.size(), 2u);
    EXPECT_EQ(wagon.move_cooldown, 10);
    EXPECT_EQ(wagon.path_retry_delay, 10);
    EXPECT_EQ(wagon.get_status_counter(19), nullptr) << "moving ends the wait";
    // Around (21, 20) the footprint covers (20, 19) to (22, 21), so (22, 21) is its new corner,
    // while (19, 19) belongs to the one around (20, 20).
    EXPECT_TRUE(world.get_occupancy(22, 21, 0) & OCC_UNIT) << "the footprint goes with it";
    EXPECT_FALSE(world.get_occupancy(19, 19, 0) & OCC_UNIT);

    // Without leave to move it stays put.
    wagon.flags1 &= ~UNIT_FLAGS1_MAY_MOVE;
    EXPECT_TRUE(wagon.update_wagon());
    EXPECT_EQ(at(), (map_posst{21, 20, 0}));

    // A step it cannot take empties the path and marks it blocked.
    wagon.flags1 |= UNIT_FLAGS1_MAY_MOVE;
    // A step to (22, 20) needs x from 21 to 23, so the footprint meets this column although the
    // tile under the centre is free.
    for (int16_t y = 19; y <= 23; ++y) set_tile(23, y, 0, 265);
    wagon.path_x = {22};
    wagon.path_y = {20};
    wagon.path_z = {0};
    wagon.set_status_counter(19, 1);
    wagon.update_wagon();
    EXPECT_TRUE(wagon.path_x.empty());
    EXPECT_TRUE(wagon.flags1 & UNIT_FLAGS1_PRONE);
    EXPECT_EQ(*wagon.get_status_counter(19), 2) << "left without a path it waits";
}

TEST_F(wagons, AWagonWithoutAPathForFiveHundredTicksIsGivenUp)
{
    wagon.update_wagon();
    ASSERT_NE(wagon.get_status_counter(19), nullptr);
    EXPECT_EQ(*wagon.get_status_counter(19), 1);
    // Starts just under the limit: this update counts to 500 and keeps the wagon, and the next
    // one, finding 500 already reached, gives it up.
    wagon.set_status_counter(19, 499);
    wagon.update_wagon();
    EXPECT_FALSE(given_up());
    EXPECT_EQ(*wagon.get_status_counter(19), 500);
    wagon.update_wagon();
    EXPECT_TRUE(given_up());
}

TEST_F(wagons, ItTurnsAtTheDepotsSidesAndStopsThere)
{
    depot(24, 24);
    // Each place lies 4 tiles from the centre (24, 24) on at least one axis. On the north side a
    // wagon facing south turns from 3 to 2, while one already at 1 keeps it; the last row is a
    // corner, 4 off on both axes, and does not turn.
    struct {
        int16_t x, y;
        int8_t facing, turned;
    } cases[] = {{21, 20, 3, 2}, {24, 28, 0, 1}, {28, 22, 1, 3}, {20, 27, 2, 0}, {21, 20, 1, 1}, {20, 20, 3, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        wagon.pos = {c.x, c.y, 0};
        wagon.facing_quarter = c.facing;
        // Offers a step south, so a wagon that failed to stop would show a new y. The path is
        // empty again after each case, which leaves just this one point.
        set_path({{c.x, int16_t(c.y + 1), 0}});
        wagon.update_wagon();
        EXPECT_EQ(wagon.facing_quarter, c.turned);
        EXPECT_TRUE(wagon.path_x.empty()) << "at the depot the wagon stops";
        EXPECT_EQ(at(), (map_posst{c.x, c.y, 0}));
    }
}

TEST_F(wagons, ItFindsItsWayToTheDepot)
{
    depot(36, 20);
    wagon.path_retry_delay = 0;
    wagon.update_wagon();
    EXPECT_EQ(at(), (map_posst{21, 20, 0})) << "found and taken in the same tick";
    ASSERT_FALSE(wagon.path_x.empty());
    EXPECT_EQ(wagon.path_x.front(), 22) << "the path holds the next step first";
    EXPECT_EQ(wagon.path_x.back(), 36);
    EXPECT_EQ(wagon.path_y.back(), 20);
    // From 21 to 32 takes 11 steps; the bound of 40 merely ends the loop if the wagon never stops.
    // Leave to move is granted anew before each update.
    for (int i = 0; i < 40 && !wagon.path_x.empty(); ++i) {
        wagon.flags1 |= UNIT_FLAGS1_MAY_MOVE;
        wagon.update_wagon();
    }
    EXPECT_EQ(wagon.pos.x, 32) << "it stops 4 tiles from the centre";
}

TEST_F(wagons, AfterTheVisitItLeavesAtTheEdgeOrIsGivenUpEmpty)
{
    visit->state = 4;
    wagon.pos = {1, 20, 0};
    // The position was assigned directly, so the footprint is marked by hand; otherwise the check
    // at (2, 21), its corner, would have nothing to see cleared.
    wagon.mark_wagon_footprint();
    wagon.update_wagon();
    EXPECT_TRUE(wagon.flags1 & UNIT_FLAGS1_GONE) << "at the edge it leaves the map";
    EXPECT_FALSE(world.get_occupancy(2, 21, 0) & OCC_UNIT) << "and its footprint with it";

    // Puts the departed wagon back on the map as if it had not left, so the same one can be tried
    // inland.
    wagon.flags1 &= ~(UNIT_FLAGS1_GONE | UNIT_FLAGS1_INACTIVE);
    wagon.flags2 &= ~(UNIT_FLAGS2_LEAVING | UNIT_FLAGS2_DEPARTING);
    wagon.pos = {20, 20, 0};
    set_path({{21, 20, 0}, {30, 30, 0}});
    wagon.update_wagon();
    EXPECT_TRUE(wagon.path_x.empty()) << "a path that ends inland is dropped";
    EXPECT_FALSE(given_up());

    wagon.path_retry_delay = 0;
    wagon.update_wagon();
    ASSERT_FALSE(wagon.path_x.empty());
    const int16_t ex = wagon.path_x.back(), ey = wagon.path_y.back();
    EXPECT_TRUE(ex == 1 || ey == 1 || ex == 46 || ey == 46) << ex << "," << ey;

    // The wagon still has a path to the edge here, so the missing goods alone cause it to be given
    // up.
    for (unit_inventory_itemst *e : wagon.inventory) delete e;
    wagon.inventory.clear();
    wagon.update_wagon();
    EXPECT_TRUE(given_up()) << "an empty wagon is not taken along";
}

TEST_F(wagons, AMerchantWagonAtTheDepotAnnouncesTheArrival)
{
    depot(24, 24);
    wagon.flags1 |= UNIT_FLAGS1_VISITING_GROUP_A;
    // Standing still, 4 tiles off the depot's centre on both axes, the wagon must announce the
    // arrival without taking a step.
    wagon.flags1 &= ~UNIT_FLAGS1_MAY_MOVE;
    wagon.update_wagon();
    EXPECT_EQ(visit->state, 2);
}

}  // namespace
