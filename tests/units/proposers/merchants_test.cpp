// Merchants and the trade depot: the first finished depot of the list, near
// below 4 tiles, the arrival told once, the missing depot told once per
// visit (marked told even with the message switched off).
#include <gtest/gtest.h>

#include "keepstead/plotinfo.h"
#include "keepstead/visit_records.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_records.h"
#include "world/support/local_map.h"
#include "world/tiletype.h"

namespace {

// Runs the merchant step of one trader against depots placed by hand and checks the proposed
// behaviour, the state of its caravan record and the reports. The trader finds its record through
// its civ_id, which equals the record's entity_id, and that record remembers what has been told.
// Far from a finished depot it is sent there, close by it unloads and the record goes from state 1
// to 2, and without a depot the complaint is noted in told. Depots are tried in list order, so the
// order of depot() calls in a test matters.
class merchants : public local_map_test {
protected:
    unitst trader;
    unit_situationst situation;
    caravan_recordst *visit = nullptr;
    itemst_for_test goods;
    merchants()
    {
        make_map(2, 2, 1, TILETYPE_LAYER_FLOOR_1);
        trader.id = 1;
        trader.civ_id = 40;
        trader.flags1 |= UNIT_FLAGS1_VISITING_GROUP_A;
        visit = new caravan_recordst();
        visit->entity_id = 40;
        plotinfo.caravans.push_back(visit);
        auto *entry = new unit_inventory_itemst;
        // The entry points at a fixture member, so the destructor deletes the entry but not the
        // item.
        entry->item = &goods;
        trader.inventory.push_back(entry);
    }
    ~merchants() override
    {
        plotinfo.caravans.clear();
        delete visit;
        for (unit_inventory_itemst *e : trader.inventory) delete e;
        trader.inventory.clear();
    }
    buildingst *depot(int32_t x, int32_t y, bool built = true)
    {
        buildingst *b = building_handlerst_create_building(BUILDING_TYPE_TRADEDEPOT);
        b->centerx = x, b->centery = y, b->z = 0;
        // A building is finished when its stage reaches its stage count; stage 0 leaves it
        // unfinished.
        b->set_stage(built ? b->get_stage_count() : 0);
        world.building_handler.lists[BUILDING_LIST_TRADE_DEPOT].push_back(b);
        return b;
    }
    unit_behaviour_choicest propose()
    {
        unit_behaviour_choicest choice;
        trader.propose_merchant_step(choice, situation, PRIORITY_MAIN);
        return choice;
    }
};

TEST_F(merchants, TheyHeadForTheFirstFinishedDepotEvenWhenAnotherIsNearer)
{
    // The unfinished depot is first in the list but skipped. The next one, at 25, 25, wins
    // although the third is 2 tiles away; the goal lies one tile above its centre.
    depot(5, 5, false);
    depot(25, 25);
    depot(12, 10);
    trader.pos = {12, 12, 0};
    const unit_behaviour_choicest c = propose();
    EXPECT_EQ(c.kind, BEHAVIOUR_GO_NEAR_POINT);
    EXPECT_EQ(c.x, 25);
    EXPECT_EQ(c.y, 24);
}

TEST_F(merchants, NearIsBelowFourTilesAndTheArrivalIsToldOnce)
{
    buildingst *d = depot(10, 10);
    trader.target_pos = {10, 9, 0};
    trader.pos = {14, 10, 0};  // 4.0 away
    EXPECT_EQ(propose().kind, -1);
    EXPECT_EQ(visit->state, 1);
    // The offsets are 3 and 2, so the distance is the root of 13, about 3.6 and below 4. At
    // exactly 4.0 the trader neither unloaded nor changed the state.
    trader.pos = {13, 12, 0};  // 3.6 away
    const unit_behaviour_choicest c = propose();
    EXPECT_EQ(c.kind, BEHAVIOUR_UNLOAD_TRADE_GOODS);
    EXPECT_EQ(c.target_building, d);
    EXPECT_EQ(c.target_unit, &trader);
    EXPECT_EQ(visit->state, 2);
    EXPECT_EQ(last_report_text(), "Merchants have arrived and are unloading their goods.");
    const size_t reports = world.reports.reports.size();
    propose();
    EXPECT_EQ(world.reports.reports.size(), reports) << "once per visit";
}

TEST_F(merchants, TheMissingDepotIsToldOncePerVisit)
{
    trader.pos = {3, 3, 0};
    d_init.announcement_flags[243] = 0;
    propose();
    EXPECT_EQ(visit->told, 1) << "told even with the message off";
    EXPECT_TRUE(world.reports.reports.empty());

    // Clearing the mark lets the message be told again, this time with the display on. Of the two
    // calls that follow, the second finds the mark set and adds no report.
    visit->told = 0;
    d_init.announcement_flags[243] = ANNOUNCEMENT_FLAG_D_DISPLAY;
    propose();
    propose();
    ASSERT_EQ(world.reports.reports.size(), 1u);
    EXPECT_EQ(last_report_text(), "The merchants need a trade depot to unload their goods.");
}

} // namespace
