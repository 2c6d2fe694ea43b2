// An idle citizen puts away what it hauls: with no place to store it, the
// item is dropped (every hauled item in turn when none is named), a chained
// one drops all at once, and an item of its own activity stays; a unit with
// a job, a visitor or a unit outside the keepstead keeps what it hauls.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "units/actions/action_fixture.h"
#include "units/support/carried_items.h"
#include "units/unit_put_away.h"
#include "units/unit_records.h"

namespace {

class put_away : public unit_action_map {
protected:
    unitst &citizen;
    carried_items carried;
    put_away() : citizen(make_unit(1, 3, 3)) { citizen.flags1 |= UNIT_FLAGS1_TAME; }
    size_t hauled() const
    {
        size_t n = 0;
        for (const unit_inventory_itemst *e : citizen.inventory) n += e->mode == INVENTORY_HAULED;
        return n;
    }
};

TEST_F(put_away, WithoutAPlaceToStoreItTheItemIsDropped)
{
    carried.carry(citizen, 50, INVENTORY_HAULED);
    itemst *second = carried.carry(citizen, 51, INVENTORY_HAULED);
    put_away_hauled_item(citizen, second);
    EXPECT_EQ(hauled(), 1u) << "only the named item";
    EXPECT_TRUE(second->flags & ITEM_FLAG_ON_GROUND);
    carried.carry(citizen, 52, INVENTORY_HAULED);
    put_away_hauled_item(citizen, nullptr);
    EXPECT_EQ(hauled(), 0u) << "every hauled item in turn";

    carried.carry(citizen, 53, INVENTORY_HAULED);
    carried.carry(citizen, 54, INVENTORY_HAULED);
    citizen.flags1 |= UNIT_FLAGS1_CHAINED;
    put_away_hauled_item(citizen, nullptr);
    EXPECT_EQ(hauled(), 0u) << "a chained citizen drops them all";
}

TEST_F(put_away, SomeKeepWhatTheyHaul)
{
    itemst *item = carried.carry(citizen, 50, INVENTORY_HAULED);
    auto *event_ref = static_cast<general_ref_activity_eventst *>(make_general_ref(GENERAL_REF_ACTIVITY_EVENT));
    event_ref->activity_id = 9;
    item->general_refs.push_back(event_ref);
    citizen.activity_ids_b.push_back(9);
    put_away_hauled_item(citizen, nullptr);
    EXPECT_EQ(hauled(), 1u) << "the item serves the citizen's own activity";
    citizen.activity_ids_b.clear();

    jobst job;
    citizen.current_job = &job;
    put_away_hauled_item(citizen, nullptr);
    EXPECT_EQ(hauled(), 1u) << "a unit at work";
    citizen.current_job = nullptr;

    citizen.flags1 |= UNIT_FLAGS1_VISITING_GROUP_A;
    put_away_hauled_item(citizen, nullptr);
    EXPECT_EQ(hauled(), 1u) << "not a citizen";
    citizen.flags1 &= ~UNIT_FLAGS1_VISITING_GROUP_A;

    gamemode = GAMEMODE_ADVENTURE;
    put_away_hauled_item(citizen, nullptr);
    EXPECT_EQ(hauled(), 1u) << "outside the keepstead";
    gamemode = GAMEMODE_KEEPSTEAD;
    put_away_hauled_item(citizen, nullptr);
    EXPECT_EQ(hauled(), 0u);
}

}  // namespace
