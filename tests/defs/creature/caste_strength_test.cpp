// The strength value of a caste: the blood an attack can drink from its
// target, the size between two stages of growth, and the bonus of lacking
// blood.

#include <gtest/gtest.h>

#include "defs/creature/caste_attack.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

class CasteStrength : public definitions_test {
protected:
  CasteStrength()
  {
    // A race whose first caste has blood and whose second has none.
    auto *target = new creature_rawst();
    target->caste.push_back(new caste_rawst());
    target->caste.push_back(new caste_rawst());
    target->caste[0]->caste_flags.set_flag(CASTE_RAW_FLAG_HAS_BLOOD);
    world.raws.creatures.creatures.push_back(target);
  }
};

TEST_F(CasteStrength, DrinkingCountsOnlyAgainstBlood)
{
  caste_attackst suck;
  suck.specialattack_type = {SPECIAL_ATTACK_SUCK_BLOOD};
  suck.specialattack_min = {50};
  suck.specialattack_max = {100};
  EXPECT_EQ(suck.strength_value(-1, -1, 0), 6);
  EXPECT_EQ(suck.strength_value(0, 0, 0), 6);
  EXPECT_EQ(suck.strength_value(0, 1, 0), 1);
  EXPECT_EQ(suck.strength_value(0, 0, 1), 1);
}

TEST_F(CasteStrength, SizeBetweenStagesAndTheBloodBonus)
{
  caste_rawst caste;
  caste.forced_material = -1;
  caste.caste_flags.set_flag(CASTE_RAW_FLAG_HAS_BLOOD);
  caste.body_size = {300, 3000};
  caste.body_size_day = {0, 672};
  // 1650 at day 336, 3000 past the last stage.
  EXPECT_EQ(caste.strength_value(336, -1, -1, 0), 1650 / 50);
  EXPECT_EQ(caste.strength_value(1000, -1, -1, 0), 3000 / 50);
  caste.body_size = {70000};
  caste.body_size_day = {0};
  EXPECT_EQ(caste.compute_army_strength(), 1400);
  EXPECT_EQ(caste.army_strength, 1400);
  caste.caste_flags.clear_flag(CASTE_RAW_FLAG_HAS_BLOOD);
  caste.caste_flags.set_flag(CASTE_RAW_FLAG_FLIER);
  EXPECT_EQ(caste.strength_value(-1, -1, -1, 0), 1407);
  caste.body_size = {1};
  caste.caste_flags.clear_flag(CASTE_RAW_FLAG_FLIER);
  caste.caste_flags.set_flag(CASTE_RAW_FLAG_HAS_BLOOD);
  EXPECT_EQ(caste.strength_value(-1, -1, -1, 0), 1);  // never below 1
}

}  // namespace
