// An item held by several units: one keeps it, the others let go, and the
// outcome is told the way the holders saw it.

#include <gtest/gtest.h>

#include <string>

#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/item_owner_possession.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

class ItemPossession : public local_map_test {
protected:
    unitst first, second;
    item_ringst *ring = nullptr;

    ItemPossession()
    {
        make_map(1, 1, 1);
        first.id = 1;
        second.id = 2;
        world.units_all = {&first, &second};
        ring = new item_ringst(false);
        ring->mat_type = -1;
    }
    ~ItemPossession() override
    {
        world.units_all.clear();
        world.adventurer = nullptr;
    }
    // The item in the unit's hand, and the unit among its holders.
    void hold(unitst &unit, int16_t mode = INVENTORY_WEAPON)
    {
        auto *entry = new unit_inventory_itemst();
        entry->item = ring;
        entry->mode = mode;
        unit.inventory.push_back(entry);
        ring->add_general_ref(GENERAL_REF_UNIT_HOLDER, unit.id);
    }
    static bool holds(const unitst &unit, const itemst &item)
    {
        for (const unit_inventory_itemst *entry : unit.inventory)
            if (entry->item == &item) return true;
        return false;
    }
    std::string last_report() const
    {
        return world.reports.reports.empty() ? std::string() : world.reports.reports.back()->text;
    }
    std::string ring_name() const
    {
        std::string name;
        ring->get_full_name(name, 0, 0);
        return name;
    }
};

TEST_F(ItemPossession, OneHolderKeepsItAndTheOtherLetsGo)
{
    hold(first);
    hold(second);
    report_possession_change(*ring, true, true, false);
    EXPECT_NE(holds(first, *ring), holds(second, *ring));
    int32_t holders = 0;
    for (const general_refst *ref : ring->general_refs) holders += ref->get_type() == GENERAL_REF_UNIT_HOLDER;
    EXPECT_EQ(holders, 1);
    // Keepstead mode with no adventurer: an uninvolved outcome stays untold.
    EXPECT_EQ(last_report(), "");
}

TEST_F(ItemPossession, TheAdventurerIsToldWhatTheyKept)
{
    gamemode = GAMEMODE_ADVENTURE;
    world.adventurer = &first;
    hold(first);
    report_possession_change(*ring, true, true, false);
    EXPECT_EQ(last_report(), "You gain possession of the " + ring_name() + ".");
    report_possession_change(*ring, false, true, false);
    EXPECT_EQ(last_report(), "You maintain possession of the " + ring_name() + ".");
    // Without `report` nothing is told.
    world.reports.reports.clear();
    report_possession_change(*ring, true, false, true);
    EXPECT_EQ(last_report(), "");
}

TEST_F(ItemPossession, NoHolderChangesNothing)
{
    report_possession_change(*ring, true, true, true);
    EXPECT_EQ(last_report(), "");
}

}  // namespace
