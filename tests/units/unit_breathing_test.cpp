// Whether a unit needs air, from its caste and its wounds' effects, and its
// cached weight.
#include <gtest/gtest.h>

#include "defs/creature_flags.h"
#include "units/unit.h"
#include "units/unit_records.h"

namespace {

// A wound whose effects add or remove NOBREATHE (bit 5 of the first words).
unit_woundst *nobreathe_wound(bool add, bool remove)
{
    auto *w = new unit_woundst();
    w->effects = new unit_wound_effectsst();
    if (add) w->effects->added_tags1 |= 1u << 5;
    if (remove) w->effects->removed_tags1 |= 1u << 5;
    return w;
}

TEST(UnitBreathing, CasteAndWoundEffectsDecide)
{
    struct casest {
        bool caste_nobreathe, wound_adds, wound_removes, needs;
    };
    // The wound's removal outranks both sources of the flag: {false, true, true, true} adds
    // NOBREATHE and removes it in one wound, and the unit breathes, just as it does when the flag
    // comes from the caste and a wound removes it.
    const casest cases[] = {
        {false, false, false, true}, {false, true, false, false}, {false, true, true, true},
        {true, false, false, false}, {true, true, true, true},   {true, false, true, true},
    };
    for (const casest &c : cases) {
        unitst u;
        u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        if (c.caste_nobreathe) u.caste_flags.set_flag(CASTE_RAW_FLAG_NOBREATHE);
        // This wound comes first in the list, so the check has to step past it to reach the wound
        // that carries the effects.
        u.wounds.push_back(new unit_woundst());  // no effects
        if (c.wound_adds || c.wound_removes) u.wounds.push_back(nobreathe_wound(c.wound_adds, c.wound_removes));
        EXPECT_EQ(u.needs_to_breathe(), c.needs)
            << c.caste_nobreathe << c.wound_adds << c.wound_removes;
        // The test owns the wounds, and clearing the list keeps dangling pointers out of u when it
        // goes out of scope.
        for (unit_woundst *w : u.wounds) delete w;
        u.wounds.clear();
    }
    // No caste flags or wounds are set up for these two units, so the flags3 bit alone must give
    // the answer.
    unitst ghost;
    ghost.flags3 |= UNIT_FLAGS3_GHOST;
    EXPECT_FALSE(ghost.needs_to_breathe());
    unitst equipment;
    equipment.flags3 |= UNIT_FLAGS3_EQUIPMENT;
    EXPECT_FALSE(equipment.needs_to_breathe());
}

TEST(UnitBreathing, AUnitOfNoKnownRaceWeighsNothingAndStaysStale)
{
    unitst u;
    u.size_base = 7000;
    EXPECT_EQ(u.get_weight(), 0) << "the weight comes from the body definition, not the bare size";
    EXPECT_FALSE(u.flags3 & UNIT_FLAGS3_WEIGHT_VALID) << "so the next caller computes again";
}

}  // namespace
