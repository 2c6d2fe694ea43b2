// The keepstead's dead citizens: left without memorial or tomb they rise as
// ghosts after a while, and a ghost goes back to rest once its slab is set.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/item_types.h"
#include "history/history_event_body_events.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_saved_records.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/actions/action_fixture.h"
#include "units/syndromes/ghost_record.h"
#include "units/syndromes/ghost_rising.h"
#include "units/unit_revival.h"
#include "world/map_block.h"

namespace {

class ghost_rising : public unit_action_map {
protected:
    // The world's own events are set aside so that the tests count just those they cause, and the
    // seed makes the random draws repeat from run to run.
    ghost_rising()
    {
        saved_mode_ = gamemode;
        gamemode = GAMEMODE_KEEPSTEAD;
        saved_events_ = world.history.events;
        world.history.events.clear();
        push_random_seed(5);
    }
    ~ghost_rising() override
    {
        pop_random_generator();
        for (death_recordst *d : plotinfo.dead_citizens) delete d;
        plotinfo.dead_citizens.clear();
        // What is in the list now was added during the test, so it is deleted before the saved
        // events go back. In the other order the world's own events would be deleted.
        for (history_eventst *e : world.history.events) delete e;
        world.history.events = saved_events_;
        world.building_handler.lists[BUILDING_LIST_SLAB].clear();
        if (slab_building_) {
            // The entries are deleted and the list cleared before the building goes, so the
            // building is not left with pointers to deleted entries. The slab itself is deleted
            // separately below.
            for (building_itemst *entry : slab_building_->contained_items) delete entry;
            slab_building_->contained_items.clear();
            delete slab_building_;
        }
        if (slab_) {
            auto &all = world.items.all_items;
            all.erase(std::remove(all.begin(), all.end(), slab_), all.end());
            delete slab_;
        }
        gamemode = saved_mode_;
    }
    // A dead citizen of figure 40 + id whose countdown stands at the value.
    death_recordst &dead_citizen(unitst &u, int32_t countdown, int16_t kind)
    {
        u.hist_figure_id = 40 + u.id;
        u.flags1 |= UNIT_FLAGS1_INACTIVE;
        // The unit leaves the active list as well as being flagged inactive, so a later rising can
        // be seen to put it back.
        auto &active = world.units_active;
        active.erase(std::remove(active.begin(), active.end(), &u), active.end());
        auto *record = new death_recordst();
        record->unit_id = u.id;
        record->figure_id = u.hist_figure_id;
        // reserved serves as the countdown, and it runs upwards: in the first test a call of
        // process_dead_citizens takes it from 0 to 1.
        record->reserved = countdown;
        record->ghost_kind = kind;
        plotinfo.dead_citizens.push_back(record);
        return *record;
    }
    // Sets up a finished slab for the figure. The fixture has room for one, so a second call in
    // the same test would lose the pointers the destructor needs.
    void memorial_for(int32_t figure)
    {
        slab_building_ = building_handlerst_create_building(BUILDING_TYPE_SLAB);
        slab_building_->set_stage(slab_building_->get_stage_count());
        slab_ = static_cast<item_slabst *>(new_item_of_type(ITEM_TYPE_SLAB, false));
        slab_->engraving_type = 0;
        slab_->slab_target = figure;
        world.items.all_items.push_back(slab_);
        slab_building_->contained_items.push_back(new building_itemst{slab_, 0});
        world.building_handler.lists[BUILDING_LIST_SLAB].push_back(slab_building_);
    }
    size_t revivals() const
    {
        return size_t(std::count_if(world.history.events.begin(), world.history.events.end(), [](history_eventst *e) {
            return e && e->get_type() == HISTORY_EVENT_HIST_FIGURE_REVIVED;
        }));
    }

    int32_t saved_mode_ = 0;
    std::vector<history_eventst *> saved_events_;
    buildingst *slab_building_ = nullptr;
    item_slabst *slab_ = nullptr;
};

TEST_F(ghost_rising, ADeadCitizenWhoHadBeenAGhostRisesAgainWhereItDied)
{
    // Made at 0, 0, so that standing at 1, 1 afterwards shows a move to the place of death.
    unitst &u = make_unit(1, 0, 0);
    // 10079 is one short of 10080, so the single call below brings the turn to rise. The violent
    // kind is there to show that a returning ghost does not take the kind of its death record.
    death_recordst &record = dead_citizen(u, 10079, GHOST_KIND_VIOLENT);
    u.ghost_info = new unit_ghost_infost();
    // death_place counts tiles across the whole world, 48 to a step of region_x or region_y: with
    // region_x 2, local tile 1 is 97. Rising turns this back into a local position.
    u.ghost_info->death_place[0] = 1 + 48 * world.region_x;
    u.ghost_info->death_place[1] = 1 + 48 * world.region_y;
    u.ghost_info->death_place[2] = world.region_z;
    u.ghost_info->rest_timer = 7;

    process_dead_citizens();
    EXPECT_TRUE(u.flags3 & UNIT_FLAGS3_GHOST);
    EXPECT_FALSE(u.flags1 & UNIT_FLAGS1_INACTIVE);
    // Exactly one entry: the unit is back on the active list and not listed twice.
    EXPECT_EQ(std::count(world.units_active.begin(), world.units_active.end(), &u), 1);
    EXPECT_EQ(u.pos.x, 1);
    EXPECT_EQ(u.pos.y, 1);
    // A ghost that returns keeps its record, as kind 0, restless for a
    // year again.
    EXPECT_EQ(u.ghost_info->kind, 0);
    EXPECT_EQ(u.ghost_info->kind_at_rising, 0);
    EXPECT_EQ(u.ghost_info->rest_timer, GHOST_REST_FULL);
    EXPECT_TRUE(u.ghost_info->flags & GHOST_FLAG_RETURNED);
    EXPECT_TRUE(world.get_occupancy(1, 1, 0) & OCC_UNIT_PRONE) << "it rises lying";
    EXPECT_EQ(record.reserved, 0);
    // Asserted, because calling back() on an empty list below would be undefined.
    ASSERT_EQ(revivals(), 1u);
    const auto *event = static_cast<const history_event_hist_figure_revivedst *>(world.history.events.back());
    EXPECT_EQ(event->hfid, 41);
    EXPECT_EQ(event->ghost, 0);

    // Risen, it only counts on while nothing lays it to rest.
    process_dead_citizens();
    EXPECT_EQ(record.reserved, 1);
    EXPECT_TRUE(u.flags3 & UNIT_FLAGS3_GHOST);
}

TEST_F(ghost_rising, AGhostGoesBackToRestOnceItsMemorialIsSet)
{
    unitst &u = make_unit(1, 1, 0);
    // 50 is far from the turn to rise, which shows that a ghost is laid to rest without waiting
    // for its countdown.
    death_recordst &record = dead_citizen(u, 50, GHOST_KIND_HOWLING_SPIRIT);
    // Called directly on a unit that has no ghost record yet, so it makes one and takes the kind
    // from the death record.
    return_as_ghost(u, u.pos.x, u.pos.y, u.pos.z);
    EXPECT_EQ(u.ghost_info->death_place[0], 1 + 48 * world.region_x) << "a first rising keeps the tile it rose on";
    EXPECT_EQ(u.ghost_info->kind, GHOST_KIND_HOWLING_SPIRIT) << "the kind its death record keeps";
    EXPECT_FALSE(u.ghost_info->flags & GHOST_FLAG_RETURNED);
    EXPECT_EQ(u.ghost_info->rest_timer, GHOST_REST_FULL);
    memorial_for(u.hist_figure_id);

    process_dead_citizens();
    EXPECT_FALSE(u.flags3 & UNIT_FLAGS3_GHOST);
    EXPECT_TRUE(u.flags1 & UNIT_FLAGS1_INACTIVE);
    EXPECT_GE(record.reserved, 0);
    EXPECT_LE(record.reserved, 10080);
    // return_as_ghost writes no revival event itself, and going back to rest adds none.
    EXPECT_EQ(revivals(), 0u);
}

// The dead that cannot rise at their turn wait a while longer: those laid to
// rest, and those with nowhere on the map to rise.
TEST_F(ghost_rising, TheDeadWhoCannotRiseWaitLonger)
{
    unitst &buried = make_unit(1, 1, 1);
    death_recordst &buried_record = dead_citizen(buried, 10079, GHOST_KIND_MURDEROUS);
    buried.ghost_info = new unit_ghost_infost();
    memorial_for(buried.hist_figure_id);
    unitst &lost = make_unit(2, 0, 1);
    death_recordst &lost_record = dead_citizen(lost, 10079, GHOST_KIND_MURDEROUS);
    lost.ghost_info = new unit_ghost_infost();
    // The unit's own position is off the map and its new ghost record names no place of death,
    // which leaves nowhere to rise.
    lost.pos.x = -30000;

    process_dead_citizens();
    for (const death_recordst *record : {&buried_record, &lost_record}) {
        EXPECT_LE(record->reserved, 10080);
        // The lower bound is -1020. From there, at one step a call, it takes 11100 calls to come
        // back to 10080.
        EXPECT_GE(record->reserved, 10080 - 11100);
    }
    EXPECT_FALSE(buried.flags3 & UNIT_FLAGS3_GHOST);
    EXPECT_FALSE(lost.flags3 & UNIT_FLAGS3_GHOST);
    EXPECT_EQ(revivals(), 0u);
}

}  // namespace
