// The per-profession skill lists that the start-up preparation fills.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/initial_prep.h"
#include "defs/professions.h"
#include "defs/skills.h"
#include "world/world.h"

namespace {

// The second fill works on tables that already hold the lists and must not append to them: the
// hunter's secondary list stays at two entries, crossbow before dodging.
TEST(ProfessionSkillLists, HoldEachProfessionsSkillsOnceEvenWhenFilledAgain)
{
  // Tables of the test's own, so the lists in the global world are left alone.
  auto tables = std::make_unique<geometry_tablesst>();
  fill_profession_skill_lists(*tables);
  fill_profession_skill_lists(*tables);
  EXPECT_EQ(tables->profession_skills[PROFESSION_MINER], std::vector<int16_t>{SKILL_MINING});
  EXPECT_TRUE(tables->profession_skills_secondary[PROFESSION_MINER].empty());
  EXPECT_EQ(tables->profession_skills[PROFESSION_HUNTER], std::vector<int16_t>{SKILL_SNEAK});
  EXPECT_EQ(tables->profession_skills_secondary[PROFESSION_HUNTER],
            (std::vector<int16_t>{SKILL_CROSSBOW, SKILL_DODGING}));
  // A profession may have no skills; its list is then empty.
  EXPECT_TRUE(tables->profession_skills[PROFESSION_STANDARD].empty());
  EXPECT_EQ(tables->profession_skills[PROFESSION_MESSENGER].size(), 3u);
}

}  // namespace
