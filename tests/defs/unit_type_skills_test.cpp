// The skill and profession vocabularies and the unit type <-> skill ties.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "defs/converters/unit_type_skills.h"
#include "defs/labors.h"
#include "defs/professions.h"
#include "defs/skills.h"

namespace {

// Looks up each sample row in both directions, token to number and number to token, so a row that
// has moved fails even if its token is still present. The size then fixes the end of the range:
// 147 entries, numbered 0 to 146 with MODSKILL10 last, so -1, 147 and 148 must yield no token.
TEST(SkillVocabulary, TokensSitAtTheirFixedNumbers)
{
  const std::pair<const char *, int16_t> rows[] = {
      {"MINING", 0}, {"APPRAISAL", 73}, {"WRESTLING", 99}, {"MILITARY_TACTICS", 106},
      {"CARVE_STONE", 136}, {"MODSKILL01", 137}, {"MODSKILL10", 146},
  };
  for (const auto &[token, value] : rows) {
    EXPECT_EQ(skill_table.get_value(token), value) << token;
    EXPECT_EQ(skill_table.get_token(value), std::string(token)) << value;
  }
  EXPECT_EQ(skill_table.size(), 147u);
  for (int16_t beyond : {-1, 147, 148}) EXPECT_FALSE(skill_table.get_token(beyond)) << beyond;
}

TEST(ProfessionVocabulary, EveryNumberRoundTripsAndOutsidersHaveNoToken)
{
  for (int16_t v = 0; v <= 134; ++v) {
    auto token = profession_tokens.get_token(v);
    // ASSERT rather than EXPECT, because the next line dereferences the optional; a number without
    // a token has to end the test here.
    ASSERT_TRUE(token) << v;
    EXPECT_EQ(profession_tokens.get_value(*token), v);
  }
  const std::pair<int16_t, const char *> rows[] = {
      {0, "MINER"}, {6, "STONECUTTER"}, {8, "ENGRAVER"}, {95, "LASHER"}, {102, "STANDARD"}, {111, "GELDER"},
      {134, "MESSENGER"},
  };
  for (const auto &[value, token] : rows) EXPECT_EQ(profession_tokens.get_token(value), std::string(token));
  EXPECT_FALSE(profession_tokens.get_token(-1));
  EXPECT_FALSE(profession_tokens.get_token(135));
  // Lookup is exact: lower case and a trailing blank both miss, and NONE is not a row of the
  // table.
  for (const char *bad : {"NONE", "miner", "MINER "}) EXPECT_FALSE(profession_tokens.get_value(bad)) << bad;
}

TEST(SkillToUnitType, MapsTradeSkillsAndLeavesOthersUnmapped)
{
  EXPECT_EQ(skill_to_unit_type(SKILL_CUT_STONE), PROFESSION_STONECUTTER);
  EXPECT_EQ(skill_to_unit_type(SKILL_SNEAK), PROFESSION_HUNTER);
  EXPECT_EQ(skill_to_unit_type(SKILL_APPRAISAL), PROFESSION_TRADER);
  EXPECT_EQ(skill_to_unit_type(SKILL_WHIP), PROFESSION_LASHER);
  // -1 is the answer both for real skills that no unit type is named after and for numbers outside
  // the vocabulary, such as 200. A dagger has no trade of its own, whereas the whip above gives
  // LASHER.
  for (int16_t unmapped : std::vector<int16_t>{SKILL_DAGGER, SKILL_SHIELD, SKILL_DODGING, SKILL_NONE, 200})
    EXPECT_EQ(skill_to_unit_type(unmapped), -1) << unmapped;
}

// A single-skill trade's one skill is exactly the skill that names it.
TEST(UnitTypeSkills, SingleSkillTradesPractiseTheSkillThatNamesThem)
{
  // Counts the trades that reach the comparison. Without the total checked at the end, the loop
  // would pass even if every skill were skipped by one of the three filters.
  int single = 0;
  for (int16_t skill = 0; skill < JOB_SKILL_COUNT; ++skill) {
    const int16_t unit_type = skill_to_unit_type(skill);
    if (unit_type == -1) continue;
    // Declared inside the loop because get_unit_type_skills appends; lists kept from an earlier
    // skill would make the size tests below wrong.
    std::vector<int16_t> main, secondary;
    get_unit_type_skills(unit_type, main, secondary);
    if (main.size() != 1) continue;  // e.g. weapon trades and HUNTER have supporting skills or more
    if (!secondary.empty()) continue;
    // Two skills mapped to the same single-skill trade would fail here, since main[0] can equal
    // only one of them.
    EXPECT_EQ(main[0], skill) << *profession_tokens.get_token(unit_type);
    ++single;
  }
  EXPECT_EQ(single, 62);
}

// One unit type with the exact lists expected for it; two empty lists mean that the call must add
// nothing.
struct unit_type_skills_case {
  int16_t unit_type;
  std::vector<int16_t> main;
  std::vector<int16_t> secondary;
};

TEST(UnitTypeSkills, CompositeProfessionsListSkillsInTheirOrder)
{
  // The last two cases lie just outside the profession range 0 to 134, and must leave both lists
  // empty just as RECRUIT and CHILD do.
  const unit_type_skills_case cases[] = {
      {PROFESSION_RANGER,
       {SKILL_ANIMALTRAIN, SKILL_ANIMALCARE, SKILL_SNEAK, SKILL_DISSECT_VERMIN, SKILL_TRAPPING},
       {SKILL_CROSSBOW, SKILL_DODGING}},
      {PROFESSION_DIAGNOSER, {SKILL_DIAGNOSE}, {SKILL_DRESS_WOUNDS}},
      {PROFESSION_MASTER_AXEMAN,
       {SKILL_AXE},
       {SKILL_DODGING, SKILL_SHIELD, SKILL_ARMOR, SKILL_DISCIPLINE, SKILL_CLIMBING, SKILL_SITUATIONAL_AWARENESS}},
      // The two pike forms list their supporting skills in different orders.
      {PROFESSION_PIKEMAN,
       {SKILL_PIKE},
       {SKILL_DODGING, SKILL_ARMOR, SKILL_DISCIPLINE, SKILL_CLIMBING, SKILL_SITUATIONAL_AWARENESS}},
      {PROFESSION_MASTER_PIKEMAN,
       {SKILL_PIKE},
       {SKILL_ARMOR, SKILL_DODGING, SKILL_DISCIPLINE, SKILL_CLIMBING, SKILL_SITUATIONAL_AWARENESS}},
      {PROFESSION_MASTER_WRESTLER,
       {SKILL_WRESTLING, SKILL_BITE, SKILL_GRASP_STRIKE, SKILL_STANCE_STRIKE},
       {SKILL_DODGING, SKILL_DISCIPLINE, SKILL_CLIMBING, SKILL_SITUATIONAL_AWARENESS}},
      {PROFESSION_CHEMIST,
       {SKILL_CHEMISTRY, SKILL_KNOWLEDGE_ACQUISITION},
       {SKILL_WRITING, SKILL_PROSE, SKILL_READING, SKILL_ORGANIZATION, SKILL_RECORD_KEEPING}},
      {PROFESSION_HISTORIAN,
       {SKILL_CRITICAL_THINKING, SKILL_KNOWLEDGE_ACQUISITION, SKILL_WRITING, SKILL_PROSE, SKILL_READING},
       {SKILL_ORGANIZATION, SKILL_RECORD_KEEPING}},
      {PROFESSION_CRIMINAL, {SKILL_DAGGER, SKILL_CLIMBING, SKILL_SNEAK}, {}},
      {PROFESSION_MESSENGER, {SKILL_SPEAKING, SKILL_READING, SKILL_WRITING}, {}},
      {PROFESSION_TRADER, {SKILL_APPRAISAL}, {}},
      {PROFESSION_RECRUIT, {}, {}},
      {PROFESSION_CHILD, {}, {}},
      {PROFESSION_TAVERN_KEEPER, {}, {}},
      {-1, {}, {}},
      {135, {}, {}},
  };
  for (const unit_type_skills_case &c : cases) {
    std::vector<int16_t> main, secondary;
    get_unit_type_skills(c.unit_type, main, secondary);
    // Vector equality compares position by position, so the right skills in another order fail
    // too.
    EXPECT_EQ(main, c.main) << c.unit_type;
    EXPECT_EQ(secondary, c.secondary) << c.unit_type;
  }
}

TEST(UnitTypeSkills, AppendsToWhatTheListsHold)
{
  // Starts with one unrelated skill and calls twice. COOK must stay in front, and the second call
  // must add SNEAK again: the function neither clears the lists nor drops duplicates, so callers
  // who want a fresh answer pass empty lists.
  std::vector<int16_t> main{SKILL_COOK}, secondary;
  get_unit_type_skills(PROFESSION_HUNTER, main, secondary);
  get_unit_type_skills(PROFESSION_HUNTER, main, secondary);
  EXPECT_EQ(main, (std::vector<int16_t>{SKILL_COOK, SKILL_SNEAK, SKILL_SNEAK}));
  EXPECT_EQ(secondary, (std::vector<int16_t>{SKILL_CROSSBOW, SKILL_DODGING, SKILL_CROSSBOW, SKILL_DODGING}));
}

TEST(LaborVocabulary, NumbersSkipTheUnnamedOnes)
{
  // The number of tokens is not a bound for the numbers: HAUL_WATER is 77 although 76, just after
  // PULL_LEVER, has no token.
  EXPECT_EQ(labor_tokens.size(), 82u);
  EXPECT_EQ(labor_tokens.get_value("PULL_LEVER"), 75);
  EXPECT_EQ(labor_tokens.get_value("HAUL_WATER"), 77);
  EXPECT_EQ(labor_tokens.get_value("BOOKBINDING"), 82);
  for (int32_t unnamed : {76, 83, 93, -1}) EXPECT_FALSE(labor_tokens.get_token(unnamed)) << unnamed;
}

// Runs set_unit_type_labors on a byte array filled with preset and returns the indexes of the
// nonzero bytes, in ascending order. Expected lists must therefore be written in ascending labor
// number. With preset 0 the result is what the call opened; with 1 it shows whether the call
// closed something.
std::vector<int32_t> opened_by(int16_t unit_type, uint8_t preset = 0)
{
  uint8_t labors[UNIT_LABOR_COUNT];
  // The local array starts uninitialised, so bytes that the setter leaves alone would otherwise be
  // read with indeterminate values.
  std::fill(std::begin(labors), std::end(labors), preset);
  set_unit_type_labors(unit_type, labors);
  std::vector<int32_t> opened;
  for (int32_t i = 0; i < UNIT_LABOR_COUNT; ++i)
    if (labors[i]) opened.push_back(i);
  return opened;
}

TEST(UnitTypeLabors, OpenTheUnitTypesLaborsOnly)
{
  // An empty list means that every byte stayed 0, which is also required for the out-of-range unit
  // type -1.
  const std::pair<int16_t, std::vector<int32_t>> cases[] = {
      {PROFESSION_MINER, {LABOR_MINE}},
      {PROFESSION_ENGRAVER, {LABOR_STONECUTTER, LABOR_STONE_CARVER, LABOR_ENGRAVER, LABOR_MASON}},
      {PROFESSION_SURGEON, {LABOR_SURGERY, LABOR_DRESSING_WOUNDS}},
      {PROFESSION_BOOKBINDER, {LABOR_BOOKBINDING}},
      // Skilled, but no labor of their own.
      {PROFESSION_CLERK, {}},
      {PROFESSION_TRADER, {}},
      {PROFESSION_AXEMAN, {}},
      {PROFESSION_RECRUIT, {}},
      {-1, {}},
  };
  for (const auto &[unit_type, labors] : cases) EXPECT_EQ(opened_by(unit_type), labors) << unit_type;
  EXPECT_EQ(opened_by(PROFESSION_FARMER).size(), 20u);

  // Bytes already set stay set.
  EXPECT_EQ(opened_by(PROFESSION_CLERK, 1).size(), (size_t)UNIT_LABOR_COUNT);
}

}  // namespace
