// Laying units down, taking their marks off the map, and leaving the map.
#include <gtest/gtest.h>

#include "objects/general_ref.h"
#include "units/actions/action_fixture.h"
#include "units/unit_records.h"

namespace {
using unit_occupancy = unit_action_map;
}

// Checks the marks units leave on map tiles, whether a unit may leave the map, and how it tells
// items held by others, gripped or lodged in it. Units come from the shared map fixture, and the
// tests read tile marks back through occupancy. Standing and lying units have separate marks that
// are cleared by different rules. A caged unit is left out of this: knocking it down returns with
// its climbing hold and the tile as they were.
TEST_F(unit_occupancy, KnockingDownACagedUnitChangesNothing)
{
    unitst &u = make_unit(1, 2, 2);
    u.flags1 |= UNIT_FLAGS1_CAGED;
    u.climb_hold.pos = {2, 3, 0};
    u.knock_down();
    EXPECT_FALSE(u.flags1 & UNIT_FLAGS1_PRONE);
    EXPECT_EQ(u.climb_hold.pos.x, 2);
    EXPECT_FALSE(occupancy(2, 2, 0) & OCC_UNIT_PRONE);
}

TEST_F(unit_occupancy, LyingMarkStaysWhileAnotherUnitLiesThere)
{
    unitst &a = make_unit(1, 2, 2);
    unitst &b = make_unit(2, 2, 2);
    // Each unit clears its standing mark before going down, so the tile ends with the lying mark
    // alone.
    for (unitst *u : {&a, &b}) {
        u->remove_occupancy();
        u->knock_down();
    }
    EXPECT_FALSE(occupancy(2, 2, 0) & OCC_UNIT);
    a.remove_occupancy();
    EXPECT_TRUE(occupancy(2, 2, 0) & OCC_UNIT_PRONE);
    // Unit a stands up and moves away, leaving b as the last one lying here, so b's removal clears
    // the mark.
    a.flags1 &= ~UNIT_FLAGS1_PRONE;
    a.pos = {5, 5, 0};
    b.remove_occupancy();
    EXPECT_FALSE(occupancy(2, 2, 0) & OCC_UNIT_PRONE);
}

TEST_F(unit_occupancy, StandingMarkAlwaysGoes)
{
    make_unit(1, 2, 2);
    unitst &b = make_unit(2, 2, 2);
    b.remove_occupancy();
    // Unit 1 still stands here, yet the mark is gone: unlike lying, standing is not checked for
    // others.
    EXPECT_FALSE(occupancy(2, 2, 0) & OCC_UNIT);
}

TEST_F(unit_occupancy, LeavingTheMapFollowsLeadAndCarriedUnits)
{
    unitst &asker = make_unit(1, 2, 2);
    unitst &u = make_unit(2, 3, 2);
    u.led_by_unit_id = asker.id;
    EXPECT_TRUE(u.can_leave_map(&asker));
    EXPECT_FALSE(u.can_leave_map(nullptr));  // someone else leads it

    unitst &animal = make_unit(3, 4, 2);
    unitst &carried = make_unit(4, 4, 3);
    u.leading_unit_id = animal.id;
    animal.led_by_unit_id = u.id;
    carried.relationship_ids[8] = u.id;
    world.units_led.push_back(&carried);
    EXPECT_TRUE(u.can_leave_map(&asker));
    // The same question was answered yes just before, so this bit on one carried unit is enough to
    // hold back its carrier.
    carried.flags3 |= 1u << 8;
    EXPECT_FALSE(u.can_leave_map(&asker));
    carried.flags3 = 0;

    // A ring of leading links answers no instead of going round for ever.
    unitst &c = make_unit(5, 6, 6);
    unitst &d = make_unit(6, 7, 6);
    unitst &e = make_unit(7, 8, 6);
    c.leading_unit_id = d.id;
    d.leading_unit_id = e.id;
    e.leading_unit_id = c.id;
    EXPECT_FALSE(c.can_leave_map(nullptr));
    // The list is global and points at this test's units.
    world.units_led.clear();
}

TEST_F(unit_occupancy, ItemsHeldByOthersGrippedWithOrLodged)
{
    unitst &u = make_unit(1, 2, 2);
    auto *item = new itemst_for_test();
    item->id = 50;
    world.items.all_items.push_back(item);
    EXPECT_FALSE(u.is_item_held_by_other(*item));
    item->add_general_ref(GENERAL_REF_UNIT_HOLDER, u.id);
    EXPECT_FALSE(u.is_item_held_by_other(*item));
    // One foreign holder is enough, even beside the unit's own reference. Only ids are compared,
    // as no unit 9 was made here.
    item->add_general_ref(GENERAL_REF_UNIT_HOLDER, 9);
    EXPECT_TRUE(u.is_item_held_by_other(*item));

    EXPECT_FALSE(u.grips_with_item(nullptr));
    EXPECT_FALSE(u.grips_with_item(item));
    unit_hold_entryst hold;
    hold.own_item_id = 50;
    u.holds.push_back(hold);
    EXPECT_TRUE(u.grips_with_item(item));

    EXPECT_EQ(u.find_lodged_item_entry(*item), nullptr);
    auto *entry = new unit_inventory_itemst();
    entry->item = item;
    entry->mode = INVENTORY_STUCK_IN;
    u.inventory.push_back(entry);
    EXPECT_EQ(u.find_lodged_item_entry(*item), entry);
    // Unlinked before the delete so that the unit keeps no dangling entry.
    u.inventory.clear();
    delete entry;
}
