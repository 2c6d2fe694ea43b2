// Item types, professions, skills and labors by token and back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/converters/item_type_converters.h"
#include "defs/converters/profession_converters.h"
#include "defs/converters/skill_converters.h"
#include "defs/support/errorlog_capture.h"

namespace {

using lines = std::vector<std::string>;

// Takes item types, professions, skills and labors from token to number and, except for labors,
// back again. Single rows fix known numbers, and loops over the whole range show that the two
// directions agree. The families differ in how they treat the word NONE, and the log is read
// between groups to show which words count as errors.
TEST(ItemTypeConverters, TokensSynonymAndNone)
{
  errorlog_capture log;
  // STONE is a second word for 4, which is written back as BOULDER.
  const std::pair<const char *, int32_t> rows[] = {
      {"BAR", 0}, {"BOULDER", 4}, {"STONE", 4}, {"BRANCH", 91}, {"BOLT_THROWER_PARTS", 92}, {"NONE", -1},
  };
  for (const auto &[token, type] : rows) EXPECT_EQ(item_type_from_token(token, "CTX"), type) << token;
  EXPECT_EQ(log.take(), lines{});

  std::string out = "old";
  // A full round trip also proves that no two numbers share a token, since one of them would read
  // back wrongly.
  for (int16_t v = 0; v <= 92; ++v) EXPECT_EQ(item_type_from_token(get_item_type_token(v, out), ""), v);
  EXPECT_EQ(get_item_type_token(4, out), "BOULDER");
  EXPECT_EQ(get_item_type_token(-1, out), "NONE");
  // Numbers on both sides of the range are written as NONE, so 93 would read back as -1.
  EXPECT_EQ(get_item_type_token(93, out), "NONE");
}

TEST(ProfessionConverters, TokensNoneAndParents)
{
  errorlog_capture log;
  EXPECT_EQ(profession_from_token("MINER", true), 0);
  EXPECT_EQ(profession_from_token("STONE_CARVER", true), 7);
  EXPECT_EQ(profession_from_token("MESSENGER", true), 134);
  // For professions NONE is a known word, so its -1 comes without an error line.
  EXPECT_EQ(profession_from_token("NONE", true), -1);
  EXPECT_EQ(log.take(), lines{});
  EXPECT_EQ(profession_from_token("miner", true), -1);
  EXPECT_EQ(profession_from_token("MINER ", true), -1);
  EXPECT_EQ(profession_from_token("", true), -1);
  EXPECT_EQ(log.take(), (lines{"Unrecognized Unit Type Token: miner", "Unrecognized Unit Type Token: MINER ",
                               "Unrecognized Unit Type Token: "}));

  std::string out;
  for (int16_t v = 0; v <= 134; ++v) EXPECT_EQ(profession_from_token(get_profession_token(v, out), true), v);
  EXPECT_EQ(get_profession_token(-1, out), "NONE");
  EXPECT_EQ(get_profession_token(135, out), "NONE");

  // Each row is a profession and its parent. One without a parent gives itself, and so do -1 and
  // 135, which are outside the range; the result is therefore no proof that the number was valid.
  const std::pair<int16_t, int16_t> parents[] = {
      {4, 1},     {2, 1},     {9, 5},     {15, 10},   {60, 41},   {57, 41},   {124, 117}, {115, 112},
      {0, 0},     {1, 1},     {66, 66},   {74, 74},   {111, 111}, {116, 116}, {125, 125}, {126, 126},
      {134, 134}, {-1, -1},   {135, 135}, {73, 69},   {36, 25},   {65, 61},
  };
  for (const auto &[profession, parent] : parents) EXPECT_EQ(get_parent_profession(profession), parent) << profession;
}

TEST(SkillAndLaborConverters, TokensAndTheirErrors)
{
  errorlog_capture log;
  EXPECT_EQ(skill_from_token("MINING", true), 0);
  EXPECT_EQ(skill_from_token("GELD", true), 115);
  EXPECT_EQ(skill_from_token("CARVE_STONE", true), 136);
  // The last of the skill numbers, matching the upper end of the loop below.
  EXPECT_EQ(skill_from_token("MODSKILL10", true), 146);
  EXPECT_EQ(labor_from_token("MINE"), 0);
  EXPECT_EQ(labor_from_token("BUILD_CONSTRUCTION"), 80);
  EXPECT_EQ(labor_from_token("BOOKBINDING"), 82);
  EXPECT_EQ(log.take(), lines{});

  // NONE is no skill or labor word.
  EXPECT_EQ(skill_from_token("NONE", false), -1);
  EXPECT_EQ(log.take(), lines{});
  // Unlike item types and professions, skills treat NONE as an unknown word. The value is -1
  // either way, but here it costs an error line.
  EXPECT_EQ(skill_from_token("NONE", true), -1);
  EXPECT_EQ(labor_from_token("NONE"), -1);
  EXPECT_EQ(labor_from_token(""), -1);
  EXPECT_EQ(log.take(), (lines{"Unrecognized Skill Token: NONE", "Unrecognized Labor Token: NONE",
                               "Unrecognized Labor Token: "}));

  std::string out;
  for (int16_t v = 0; v <= 146; ++v) EXPECT_EQ(skill_from_token(get_skill_token(v, out), true), v);
  // The writer still uses NONE outside the range, so text written for such a number is logged as
  // an error when read back with reporting on.
  EXPECT_EQ(get_skill_token(-1, out), "NONE");
  EXPECT_EQ(get_skill_token(147, out), "NONE");
}

}  // namespace
