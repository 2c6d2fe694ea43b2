// Merchants loading their caravan's goods back from the depot: a wagon takes
// them from close to the depot, a merchant without a beast waits, and a
// caravan with nothing of its own left, or one bringing tribute, departs.
#include <gtest/gtest.h>

#include <memory>

#include "history/entity.h"
#include "keepstead/plotinfo.h"
#include "keepstead/visit_records.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/actions/action_fixture.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/unit_situation.h"
#include "world/support/buildings.h"

namespace {

// Runs the loading of trade goods through the behaviour dispatcher and reads the outcome from the
// merchant's inventory and the caravan's state. One civilization id joins the parts: the fixture's
// entity and caravan, the units from merchant() and the owner reference on goods() all carry it.
// Each load() is a single step, and state 3 turning into 4 marks the departure.
constexpr int32_t CIV = 12;

class merchant_loading : public unit_action_map {
protected:
    merchant_loading()
    {
        saved_entities_ = world.entities;
        civ_.id = CIV;
        world.entities = {&civ_};
        caravan_ = new caravan_recordst();
        caravan_->entity_id = CIV;
        caravan_->state = 3;
        plotinfo.caravans.push_back(caravan_);
        depot_ = place_building<building_tradedepotst>(BUILDING_LIST_TRADE_DEPOT, 10, 10, 0);
    }
    ~merchant_loading() override
    {
        // The caravan leaves the global list before it is deleted, so the list never holds a freed
        // pointer.
        std::erase(plotinfo.caravans, caravan_);
        delete caravan_;
        world.entities = saved_entities_;
    }
    unitst &merchant(int32_t id, int16_t x, int16_t y, bool wagon)
    {
        unitst &u = make_unit(id, x, y);
        u.civ_id = CIV;
        u.flags1 |= UNIT_FLAGS1_VISITING_GROUP_A;
        if (wagon) u.flags3 |= UNIT_FLAGS3_EQUIPMENT;
        return u;
    }
    itemst &goods()
    {
        auto *item = new item_barst(false);
        // The trader flag and the owner reference together mark the bar as the caravan's own
        // goods.
        item->flags |= ITEM_FLAG_TRADER;
        general_refst *owner = make_general_ref(GENERAL_REF_ENTITY_ITEMOWNER);
        owner->set_id(CIV);
        item->general_refs.push_back(owner);
        depot_->add_contained_item(item);
        return *item;
    }
    static void load(unitst &u)
    {
        unit_behaviour_choicest choice;
        choice.kind = BEHAVIOUR_LOAD_TRADE_GOODS;
        unit_situationst situation;
        // Clears the wait between moves so that the step can act on this very call.
        u.move_cooldown = 0;
        u.carry_out_behaviour(choice, situation);
    }

    caravan_recordst *caravan_ = nullptr;
    building_tradedepotst *depot_ = nullptr;

private:
    historical_entityst civ_;
    std::vector<historical_entityst *> saved_entities_;
};

TEST_F(merchant_loading, AWagonTakesGoodsWithinFourTilesOfTheDepotOnly)
{
    goods();
    // The depot is placed at 10, 10: x 15 is five tiles off and refused, x 14 is four and still
    // close enough.
    unitst &far = merchant(1, 15, 10, true);
    load(far);
    EXPECT_TRUE(far.inventory.empty());
    unitst &near = merchant(2, 14, 10, true);
    load(near);
    EXPECT_EQ(near.inventory.size(), 1u);
    EXPECT_EQ(caravan_->state, 3);
}

TEST_F(merchant_loading, AMerchantWithoutABeastWaits)
{
    goods();
    unitst &u = merchant(1, 10, 11, false);
    load(u);
    EXPECT_TRUE(u.inventory.empty());
    EXPECT_EQ(caravan_->state, 3);
}

TEST_F(merchant_loading, NothingLeftOrATributeSendsTheCaravanOff)
{
    unitst &u = merchant(1, 10, 11, true);
    load(u);
    EXPECT_EQ(caravan_->state, 4) << "no goods of its own are left";
    caravan_->state = 3;
    caravan_->flags |= CARAVAN_FLAG_TRIBUTE;
    // With goods in the depot again, the second departure can come just from the tribute flag, not
    // from an empty depot.
    goods();
    load(u);
    EXPECT_EQ(caravan_->state, 4);
    EXPECT_TRUE(u.inventory.empty());
}

}  // namespace
