// Material state words, and the first token of a material reference.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/converters/material_converters.h"
#include "defs/support/errorlog_capture.h"

namespace {

using states = std::vector<int16_t>;

// Turns state words into numbers in two ways, one state or a list of them, then checks the first
// word of a material reference. Each single word goes through both state readers, which must
// agree; group words work only in the list reader. The material part asks two separate questions
// of a token, its type number and whether it can stand alone, and then goes back from number to
// token.
TEST(MaterialStateConverters, SingleAndListForms)
{
  errorlog_capture log;
  const std::pair<const char *, int16_t> singles[] = {
      {"SOLID", 0}, {"LIQUID", 1},       {"GAS", 2},     {"POWDER", 3},  {"SOLID_POWDER", 3},
      {"PASTE", 4}, {"SOLID_PASTE", 4},  {"PRESSED", 5}, {"SOLID_PRESSED", 5},
  };
  // Filled with values that are no expected state, so a reader that appended instead of replacing
  // would fail on the first word, where the list must be exactly {0}.
  states list = {9, 9, 9};
  for (const auto &[token, state] : singles) {
    EXPECT_EQ(material_state_from_token(token), state) << token;
    material_states_from_token(token, list);
    EXPECT_EQ(list, states{state}) << token;
  }
  material_states_from_token("ALL", list);
  // The order is part of the check: the four solid forms come first, then liquid and gas, so
  // ALL_SOLID gives the first four entries of ALL.
  EXPECT_EQ(list, (states{0, 3, 4, 5, 1, 2}));
  material_states_from_token("ALL_SOLID", list);
  EXPECT_EQ(list, (states{0, 3, 4, 5}));
  EXPECT_EQ(log.take(), std::vector<std::string>{});

  // Group words are for the list form only; a bad word empties the list.
  EXPECT_EQ(material_state_from_token("ALL"), -1);
  // The list still holds the four states of ALL_SOLID here, which is what makes the emptying
  // visible. Case matters, so "all" is not the group word.
  material_states_from_token("all", list);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(log.take(), (std::vector<std::string>{"Unrecognized Material State Token: ALL",
                                                  "Unrecognized Material State Token: all"}));
}

// Having a type doesn't mean standing alone: COAL is type 7 but not standalone, while WATER is
// type 6 and is.
TEST(MaterialTokenConverters, TypesAndStandaloneTokens)
{
  errorlog_capture log;
  struct rowst {
    const char *token;
    int32_t type;
    bool standalone;
  };
  const rowst rows[] = {
      {"STONE", 0, false}, {"METAL", 0, false},   {"INORGANIC", 0, false}, {"AMBER", 1, true},
      {"WATER", 6, true},  {"COAL", 7, false},    {"GRIME", 18, true},     {"UNKNOWN_SUBSTANCE", 17, true},
      {"NONE", -1, false}, {"GET_MATERIAL_FROM_REAGENT", -1, false},       {"CREATURE_MAT", -1, false},
      {"water", -1, false},
  };
  for (const rowst &r : rows) {
    // With the last argument false an unknown word such as "water" gives -1 in silence, which the
    // empty log after the loop confirms.
    EXPECT_EQ(material_type_from_token(r.token, "", false), r.type) << r.token;
    EXPECT_EQ(is_standalone_material_token(r.token), r.standalone) << r.token;
  }
  EXPECT_EQ(log.take(), std::vector<std::string>{});

  // ANY_HARD_STONE stands alone but is no material type.
  EXPECT_TRUE(is_standalone_material_token("ANY_HARD_STONE"));
  EXPECT_EQ(material_type_from_token("ANY_HARD_STONE", "", true), -1);
  // Reporting is on, yet neither of these two words logs a line. A result of -1 therefore doesn't
  // by itself mean a bad token.
  EXPECT_EQ(material_type_from_token("NONE", "X", true), -1);
  EXPECT_EQ(material_type_from_token("GET_MATERIAL_FROM_REAGENT", "X", true), -1);
  EXPECT_EQ(log.take(), std::vector<std::string>{"Unrecognized Material Token: ANY_HARD_STONE"});

  EXPECT_STREQ(builtin_material_token(7), "COAL");
  EXPECT_STREQ(builtin_material_token(18), "GRIME");
  // Numbers on both sides of the named range give null, including 0, the type shared by STONE,
  // METAL and INORGANIC, so a caller must test the result before using it as text.
  for (int32_t outside : {-1, 0, 19, 619}) EXPECT_EQ(builtin_material_token(outside), nullptr) << outside;
}

}  // namespace
