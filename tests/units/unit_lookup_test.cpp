/*
 * Checks that a unit is found by its id in the world's list, that the hint then holds its index,
 * and that an unknown id or an empty list gives null.
 */
#include <gtest/gtest.h>

#include <vector>

#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/world.h"

TEST(UnitLookup, ByHintSearchesTheWorldsUnits)
{
    std::vector<unitst *> saved = world.units_all;
    unitst units[3];
    // Ids 0, 10 and 20, so id 20 is at index 2.
    for (int i = 0; i < 3; ++i) units[i].id = 10 * i;
    world.units_all = {&units[0], &units[1], &units[2]};
    int32_t hint = 0;
    EXPECT_EQ(find_unit_by_id_hint(20, hint), &units[2]);
    EXPECT_EQ(hint, 2);
    EXPECT_EQ(find_unit_by_id_hint(-1, hint), nullptr);
    world.units_all.clear();
    EXPECT_EQ(find_unit_by_id_hint(20, hint), nullptr);
    world.units_all = saved;
}
