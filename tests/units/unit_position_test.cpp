// Where a unit really is: its own tile, or its cage's.

#include <gtest/gtest.h>

#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "world/support/local_map.h"

namespace {

// Takes one unit through three states, a cage reference without the caged flag, both together, and
// the flag alone, and reads its position after each.
class UnitPosition : public local_map_test {};

TEST_F(UnitPosition, OnlyACagedUnitIsWhereItsCageIs)
{
    unitst unit;
    unit.pos = {3, 4, 5};
    auto *cage = new item_cagest(false);
    cage->pos = {10, 11, 2};
    auto *in_cage = new general_ref_contained_in_itemst();
    in_cage->item_id = cage->id;
    unit.general_refs.push_back(in_cage);
    int16_t x = 0, y = 0, z = 0;
    get_unit_position(unit, x, y, z);
    EXPECT_EQ(x, 3) << "a reference without the caged flag is not a cage";
    EXPECT_EQ(z, 5);

    unit.flags1 |= UNIT_FLAGS1_CAGED;
    get_unit_position(unit, x, y, z);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 11);
    EXPECT_EQ(z, 2);

    // The list is emptied before the reference is freed, so the lookup cannot follow a dangling
    // pointer; the caged flag stays set.
    unit.general_refs.clear();
    delete in_cage;
    get_unit_position(unit, x, y, z);
    EXPECT_EQ(x, -30000) << "caged with no cage: nowhere, on every axis";
    EXPECT_EQ(y, -30000);
    EXPECT_EQ(z, -30000);
}

}  // namespace
