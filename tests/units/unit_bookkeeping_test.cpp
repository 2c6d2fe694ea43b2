// A departing unit's records: its caravan and invasion, its mandates and
// demands, its training assignments and the units following it.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "keepstead/mandate.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "keepstead/visit_records.h"
#include "units/actions/action_fixture.h"
#include "units/unit_bookkeeping.h"

namespace {

constexpr uint32_t CAME_WITH_CARAVAN = 1u << 6;

class unit_bookkeeping : public unit_action_map {
protected:
    unit_bookkeeping()
    {
        saved_gamemode_ = gamemode;
        gamemode = GAMEMODE_KEEPSTEAD;
    }
    ~unit_bookkeeping() override
    {
        for (caravan_recordst *c : plotinfo.caravans) delete c;
        plotinfo.caravans.clear();
        for (invasionst *i : plotinfo.invasions.list) delete i;
        plotinfo.invasions.list.clear();
        for (mandatest *m : world.mandates) delete m;
        world.mandates.clear();
        plotinfo.section_values.training_assignments.clear();
        world.reports.reports.clear();
        gamemode = saved_gamemode_;
    }
    caravan_recordst &caravan(int32_t entity)
    {
        auto *c = new caravan_recordst();
        c->entity_id = entity;
        plotinfo.caravans.push_back(c);
        return *c;
    }

private:
    int32_t saved_gamemode_ = 0;
};

}  // namespace

TEST_F(unit_bookkeeping, ACaravanMemberMarksItsCaravanLeftOrLost)
{
    caravan_recordst &other = caravan(4);
    caravan_recordst &own = caravan(5);
    unitst &trader = make_unit(1, 2, 2);
    trader.civ_id = 5;
    trader.flags1 |= CAME_WITH_CARAVAN;
    unitst &follower = make_unit(2, 3, 3);
    follower.follow_unit = trader.id;

    remove_from_bookkeeping(trader, false);
    EXPECT_EQ(own.flags, 0x1 | 0x8);
    EXPECT_EQ(other.flags, 0);
    EXPECT_EQ(follower.follow_unit, -1);

    own.flags = 0;
    remove_from_bookkeeping(trader, true);
    EXPECT_EQ(own.flags, 0x1 | 0x2);
}

TEST_F(unit_bookkeeping, MandatesDemandsAndTrainingGoWithTheUnit)
{
    unitst &noble = make_unit(1, 2, 2, 0, "Urist");
    unitst &other = make_unit(2, 3, 3);
    for (unitst *issuer : {&noble, &noble, &other}) {
        auto *m = new mandatest();
        m->unit = issuer;
        world.mandates.push_back(m);
    }
    noble.demands.resize(2);
    auto &training = plotinfo.section_values.training_assignments;
    training = {{noble.id, other.id, 0}, {7, noble.id, 0}, {8, other.id, 0}};
    auto *invasion = new invasionst();
    invasion->id = 3;
    plotinfo.invasions.list.push_back(invasion);
    noble.keepstead_group_id = 3;

    remove_from_bookkeeping(noble, true);
    ASSERT_EQ(world.mandates.size(), 1u);
    EXPECT_EQ(world.mandates[0]->unit, &other);
    EXPECT_TRUE(noble.demands.empty());
    bool said = false;
    for (const reportst *r : world.reports.reports) said |= r->text.find("'s mandates have ended.") != std::string::npos;
    EXPECT_TRUE(said);
    ASSERT_EQ(training.size(), 2u);
    EXPECT_EQ(training[0][0], 7);
    EXPECT_EQ(training[0][1], -1);
    EXPECT_EQ(training[1][1], other.id);
    // Only a unit leaving alive marks its invasion.
    EXPECT_EQ(invasion->flags, 0);
    remove_from_bookkeeping(noble, false);
    EXPECT_EQ(invasion->flags, 0x100);
}
