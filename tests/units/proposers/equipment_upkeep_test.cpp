// Equipment upkeep: the drop list is looked through and emptied, items the
// unit keeps on its body are left alone, and ammunition is fetched only by
// a unit with a quiver.
#include <gtest/gtest.h>

#include "core/id_vector.h"
#include "defs/item_types.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "units/activity.h"
#include "units/actions/action_fixture.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit_behaviour.h"
#include "units/unit_records.h"

namespace {

// Runs propose_equipment_upkeep, and in one test keep_squad_supplies, on a unit with two hands,
// and checks both the choice written and what the call changed on the unit. Items get their kind
// from the test: carry() puts one in the inventory, on_ground() lays one on the map. Item ids in
// extra_item_ids ask for dropping and those in missing_set_items for picking up; these lists live
// on the unit and carry over between calls, while upkeep() starts from an empty choice each time.
struct kind_item : itemst_for_test {
    int16_t type;
    explicit kind_item(int16_t t) : type(t) {}
    int16_t get_type() const override { return type; }
};

class equipment_upkeep : public unit_action_map {
protected:
    unitst *u = nullptr;
    unit_situationst situation;
    // Stays far below 9999, the id these tests use for an item that does not exist.
    int32_t next_id = 40;
    equipment_upkeep()
    {
        world.walk_groups_dirty = true;
        u = &make_unit(1, 5, 5);
        // Marks the body counts as current, so that the grasp counts set by hand below are taken
        // as they stand.
        u->flags2 |= UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
        u->usable_grasp_count = u->grasp_part_count = 2;
    }
    itemst &item(int16_t type)
    {
        auto *it = new kind_item(type);
        it->id = next_id++;
        world.items.all_items.push_back(it);  // ascending ids; the map frees them
        return *it;
    }
    itemst &carry(int16_t type, int16_t mode)
    {
        itemst &it = item(type);
        auto *entry = new unit_inventory_itemst();
        entry->item = &it;
        entry->mode = mode;
        entry->body_part_id = 0;
        u->inventory.push_back(entry);
        return it;
    }
    itemst &on_ground(int16_t type, int16_t x, int16_t y)
    {
        itemst &it = item(type);
        it.pos = {x, y, 0};
        it.flags |= ITEM_FLAG_ON_GROUND;
        return it;
    }
    unit_behaviour_choicest upkeep()
    {
        unit_behaviour_choicest choice;
        propose_equipment_upkeep(*u, choice, situation, false, nullptr, PRIORITY_UPKEEP);
        return choice;
    }
};

TEST_F(equipment_upkeep, ItemsKeptOnTheBodyStayAndTheDropListIsEmptiedEveryTime)
{
    // Each round leaves its item in the inventory, so back() is the one under test; the drop list
    // is filled again with that item alone.
    for (int16_t mode : {INVENTORY_HAULED, INVENTORY_STUCK_IN, INVENTORY_SEWN_INTO}) {
        itemst &it = carry(ITEM_TYPE_WEAPON, mode);
        u->extra_item_ids = {it.id};
        EXPECT_EQ(upkeep().kind, -1) << "mode " << mode;
        EXPECT_EQ(u->inventory.back()->mode, mode);
        EXPECT_TRUE(u->extra_item_ids.empty());
    }
    u->extra_item_ids = {9999};  // gone from the world
    upkeep();
    EXPECT_TRUE(u->extra_item_ids.empty());
}

TEST_F(equipment_upkeep, AmmunitionIsFetchedOnlyWithAQuiver)
{
    itemst &bolts = on_ground(ITEM_TYPE_AMMO, 8, 8);
    u->missing_set_items = {bolts.id};
    // Nothing is chosen, yet the bolts stay on the pick-up list: the second call finds them there
    // without the test adding them again.
    EXPECT_EQ(upkeep().kind, -1);
    carry(ITEM_TYPE_QUIVER, INVENTORY_WORN);
    const unit_behaviour_choicest choice = upkeep();
    EXPECT_EQ(choice.kind, BEHAVIOUR_PICK_UP_EQUIPMENT_JOB);
    EXPECT_EQ(choice.item, &bolts);
    EXPECT_EQ(choice.priority, PRIORITY_UPKEEP);
}

TEST_F(equipment_upkeep, AnItemGoneFromTheWorldLeavesThePickUpListAndAHigherChoiceStays)
{
    itemst &shield = on_ground(ITEM_TYPE_SHIELD, 6, 6);
    u->missing_set_items = {shield.id, 9999};
    unit_behaviour_choicest choice;
    choice.kind = BEHAVIOUR_WANDER;
    choice.priority = PRIORITY_MAIN;
    // The list is tidied even though the proposal cannot win: 9999 goes, the shield stays, and the
    // next call with an empty choice fetches it.
    propose_equipment_upkeep(*u, choice, situation, false, nullptr, PRIORITY_UPKEEP);
    EXPECT_EQ(choice.kind, BEHAVIOUR_WANDER);
    EXPECT_EQ(u->missing_set_items, std::vector<int32_t>{shield.id});
    EXPECT_EQ(upkeep().item, &shield);
}

TEST_F(equipment_upkeep, AUnitWithoutAWorkingHandDoesNothing)
{
    u->usable_grasp_count = 0;
    // The same shield on the same tile is fetched in the test above, so the missing hand is what
    // stops it here.
    itemst &shield = on_ground(ITEM_TYPE_SHIELD, 6, 6);
    u->missing_set_items = {shield.id};
    EXPECT_EQ(upkeep().kind, -1);
}

TEST_F(equipment_upkeep, ASquadMemberWithAnEmptyFlaskGoesForDrinkWhenItsSquadCarriesWater)
{
    auto *squad = new squadst();
    squad->id = 3;
    world.squads.push_back(squad);
    carry(ITEM_TYPE_FLASK, INVENTORY_WORN);
    auto asked_for_drink = [&] {
        // Counters from an earlier question go first, since a leftover counter 4 would read as a
        // yes.
        for (unit_status_counterst *c : u->status_counters) delete c;
        u->status_counters.clear();
        // Asked, it either heads for water or pauses its search (counter 4).
        unit_behaviour_choicest choice;
        keep_squad_supplies(*u, choice, PRIORITY_UPKEEP);
        return choice.kind != -1 || u->get_status_counter(4) != nullptr;
    };
    EXPECT_FALSE(asked_for_drink()) << "not in a squad";
    u->squad_id = 3;
    u->squad_position = 0;
    squad->carry_water = 0;
    EXPECT_FALSE(asked_for_drink()) << "the squad carries no water";
    squad->carry_water = 1;
    EXPECT_TRUE(asked_for_drink());
    // The squad leaves the world list before it is deleted, so no pointer to it stays behind
    // there.
    world.squads.clear();
    delete squad;
    for (unit_status_counterst *c : u->status_counters) delete c;
    u->status_counters.clear();
}

TEST_F(equipment_upkeep, ATrainingOrderDressesTheUnitForTheDrillItIsAt)
{
    auto *entry = new activity_entryst();
    entry->id = 7;
    world.activities.push_back(entry);
    squad_order_trainst train;
    squad_order_movest move;
    // Each case pairs an order and a drill with the item_set_index expected after the call. Ranged
    // practice gives 3 under a training order but 1 under a move order, so the kind of order
    // settles whether that drill counts.
    struct casest {
        const char *what;
        const squad_orderst *order;
        int32_t event_type;  // -1 none
        int16_t mode;
    } const cases[] = {
        {"training at ranged practice", &train, ACTIVITY_EVENT_RANGED_PRACTICE, 3},
        {"training at a drill", &train, ACTIVITY_EVENT_INDIVIDUAL_SKILL_DRILL, 1},
        {"a training order without a drill yet", &train, -1, 1},
        {"another order whatever the drill", &move, ACTIVITY_EVENT_RANGED_PRACTICE, 1},
        {"no order, the unit's own drill", nullptr, ACTIVITY_EVENT_INDIVIDUAL_SKILL_DRILL, 1},
        {"no order and no drill", nullptr, -1, 0},
    };
    for (const casest &c : cases) {
        SCOPED_TRACE(c.what);
        clear_owned_pointer_list(entry->events);
        u->activity_ids_b.clear();
        if (c.event_type == ACTIVITY_EVENT_RANGED_PRACTICE)
            entry->events.push_back(new activity_event_ranged_practicest());
        else if (c.event_type == ACTIVITY_EVENT_INDIVIDUAL_SKILL_DRILL)
            entry->events.push_back(new activity_event_individual_skill_drillst());
        if (c.event_type != -1) u->activity_ids_b = {7};
        // Starts from a value other than the expected one: 1 when 0 is expected, 0 when 1 or 3 is.
        // A call that wrote nothing would fail.
        u->item_set_index = c.mode == 0 ? 1 : 0;  // a change every time
        unit_behaviour_choicest choice;
        propose_equipment_upkeep(*u, choice, situation, false, c.order, PRIORITY_UPKEEP);
        EXPECT_EQ(u->item_set_index, c.mode);
    }
    // The unit lets go of id 7 before the entry is freed.
    u->activity_ids_b.clear();
    clear_owned_pointer_list(world.activities);
}

}  // namespace
