// Whether a unit can be gelded and the mean temperature of its body.
#include <gtest/gtest.h>

#include "defs/creature_flags.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_records.h"

TEST(UnitSmallUnitQueries, OnlyAGeldableLivingUngeldedAnimalCanBeGelded)
{
    one_caste_creature creature;
    unitst u;
    u.race = creature.race;
    u.caste = 0;
    u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    EXPECT_FALSE(u.can_be_gelded());
    u.caste_flags.set_flag(CASTE_RAW_FLAG_GELDABLE);
    EXPECT_TRUE(u.can_be_gelded());
    u.flags3 |= 1u << 28;  // gelded already
    EXPECT_FALSE(u.can_be_gelded());
    u.flags3 = UNIT_FLAGS3_GHOST;
    EXPECT_FALSE(u.can_be_gelded());
}

TEST(UnitSmallUnitQueries, TheMeanTemperatureSkipsMissingPartsAndPartsWithout)
{
    unitst u;
    EXPECT_EQ(u.get_average_part_temperature(), 60001);
    u.body_part_temperatures.resize(4);
    u.body_part_status.assign(4, 0);
    u.body_part_temperatures[0].temperature = 10000;
    u.body_part_temperatures[1].temperature = 10003;
    u.body_part_temperatures[2].temperature = 20000;
    u.body_part_status[2] = BODY_PART_STATUS_MISSING;
    EXPECT_EQ(u.get_average_part_temperature(), 10001);
    u.body_part_status.assign(4, BODY_PART_STATUS_MISSING);
    EXPECT_EQ(u.get_average_part_temperature(), 60001);
}
