// Tidying up: an orderly owner, about one call in ten, takes the first of its
// belongings that has a reachable place to its own chest; an untidy or a
// hungry one never does, and nor does one whose only belonging is stored.
#include <gtest/gtest.h>

#include "core/random.h"
#include "defs/personality_vocab.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item_kinds.h"
#include "units/actions/action_fixture.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/unit_behaviour.h"
#include "units/unit_soul.h"
#include "world/next_ids.h"

namespace {

// Sets up an orderly owner and a finished chest inside a bedroom zone. The tests drop belongings
// with belonging() and count with proposals() how often the owner decides to put one away,
// changing one condition at a time.
class store_owned_item : public unit_action_map {
protected:
    store_owned_item() : owner(make_unit(1, 1, 1))
    {
        // Marks the walk groups as out of date, because a belonging only counts when its place can
        // be reached.
        world.walk_groups_dirty = true;
        owner.create_soul()->personality.facets[FACET_ORDERLINESS] = 100;
        chest = building_handlerst_create_building(BUILDING_TYPE_BOX);
        chest->x1 = chest->x2 = chest->centerx = 3;
        chest->y1 = chest->y2 = chest->centery = 2;
        chest->z = 0;
        chest->add_to_kind_lists(true);
        auto &actual = static_cast<building_actualst &>(*chest);
        // Raises the chest to its last construction stage, so that it stands as finished
        // furniture.
        actual.construction_stage = actual.get_stage_count();
        actual.add_contained_item(new item_boxst(false))->use_mode = 2;
        auto *zone = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
        zone->set_zone_type(CIVZONE_TYPE_BEDROOM);
        zone->z = 0;
        // The zone spans x 0 to 5 and y 0 to 3, which takes in the chest at 3,2. The extents need
        // one byte per tile, 6 * 4 = 24, so change both together.
        zone->room.x = 0, zone->room.y = 0, zone->room.width = 6, zone->room.height = 4;
        zone->room.extents = new uint8_t[24];
        std::fill_n(zone->room.extents, 24, uint8_t(1));
        // Chest and zone point at each other; both links are needed to find the room from the
        // chest and the chest from the room.
        zone->contained_buildings.push_back(chest);
        chest->relations.push_back(zone);
        zone->remove_owner(&owner);
    }
    ~store_owned_item() override
    {
        world.building_handler.clear();
        next_building_global_id = saved_next_id_;
    }
    // Makes a bar that belongs to the owner and lies on the ground. The order of calls matters,
    // since the first belonging that can be placed is the one taken.
    item_barst &belonging(int16_t x, int16_t y)
    {
        auto *item = new item_barst(false);
        item->set_owner(owner);
        item->flags |= ITEM_FLAG_ON_GROUND;
        item->pos = {x, y, 0};
        return *item;
    }
    // How many of 200 calls propose, and the last proposal made.
    int32_t proposals(unit_behaviour_choicest &last)
    {
        unit_situationst situation;
        int32_t n = 0;
        // A fixed seed makes the count the same on each run.
        push_random_seed(41);
        for (int32_t i = 0; i < 200; ++i) {
            // The choice is new on each pass, because one that already stands would keep later
            // calls from proposing.
            unit_behaviour_choicest choice;
            owner.propose_store_owned_item(choice, situation, PRIORITY_UPKEEP);
            // Kind -1 means that nothing was proposed; last then keeps the previous proposal, or
            // stays as the caller passed it.
            if (choice.kind == -1) continue;
            ++n;
            last = choice;
        }
        pop_random_generator();
        return n;
    }

    unitst &owner;
    buildingst *chest = nullptr;
    int32_t saved_next_id_ = next_building_global_id;
};

TEST_F(store_owned_item, AnOrderlyOwnerTakesItsFirstPlaceableBelongingToItsChest)
{
    item_barst &first = belonging(20, 20);
    belonging(21, 20);
    unit_behaviour_choicest last;
    const int32_t n = proposals(last);
    // One in ten of 200 calls is about 20; the bounds are wide enough to check the rate without
    // fixing the exact draws.
    EXPECT_GT(n, 5);
    EXPECT_LT(n, 45) << "about one call in ten";
    EXPECT_EQ(last.kind, BEHAVIOUR_STORE_HAULED_ITEM);
    EXPECT_EQ(last.priority, PRIORITY_UPKEEP);
    EXPECT_EQ(last.item, &first);
    // The target is the chest's tile, 3,2, not the place where the bar lies.
    EXPECT_EQ(last.x, chest->centerx);
    EXPECT_EQ(last.y, chest->centery);

    unit_behaviour_choicest busy;
    busy.offer(BEHAVIOUR_STORE_OWNED_ITEM_JOB, PRIORITY_UPKEEP);
    unit_situationst situation;
    owner.propose_store_owned_item(busy, situation, PRIORITY_UPKEEP);
    EXPECT_EQ(busy.kind, BEHAVIOUR_STORE_OWNED_ITEM_JOB) << "a choice at 50 already stands";
}

TEST_F(store_owned_item, NoTidyingWhenUntidyHungryOrAlreadyStored)
{
    item_barst &bar = belonging(20, 20);
    unit_behaviour_choicest last;
    owner.current_soul->personality.facets[FACET_ORDERLINESS] = 10;
    EXPECT_EQ(proposals(last), 0) << "orderliness 10 never tidies";
    // Orderliness goes back to 100 before hunger is raised, so that hunger alone explains the next
    // zero.
    owner.current_soul->personality.facets[FACET_ORDERLINESS] = 100;
    owner.hunger_timer = 50000;
    EXPECT_EQ(proposals(last), 0) << "urgent needs first";
    owner.hunger_timer = 0;
    // The bar leaves the ground before it goes into the chest, so its flags agree with where it
    // is.
    bar.flags &= ~ITEM_FLAG_ON_GROUND;
    static_cast<building_actualst &>(*chest).add_contained_item(&bar);
    EXPECT_EQ(proposals(last), 0) << "already in its own furniture";
}

}  // namespace
