// The soldier professions an entity's weapon skills give.
#include <gtest/gtest.h>

#include <vector>

#include "defs/professions.h"
#include "defs/skills.h"
#include "history/entity.h"

TEST(EntitySoldierProfessions, EachMappedWeaponSkillAddsItsSoldierInOrder)
{
  historical_entityst entity;
  // The dagger and the bite train no soldier; what the list held stays.
  entity.weapon_skills = {SKILL_AXE, SKILL_DAGGER, SKILL_BOW, SKILL_BITE, SKILL_WRESTLING};
  std::vector<int16_t> professions = {PROFESSION_MINER};
  entity.get_soldier_professions(professions);
  EXPECT_EQ(professions,
            (std::vector<int16_t>{PROFESSION_MINER, PROFESSION_AXEMAN, PROFESSION_BOWMAN, PROFESSION_WRESTLER}));

  historical_entityst unarmed;
  professions.clear();
  unarmed.get_soldier_professions(professions);
  EXPECT_TRUE(professions.empty());
}
