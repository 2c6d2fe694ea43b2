// The converters of entity definitions.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "defs/converters/entity_converters.h"
#include "defs/support/errorlog_capture.h"

namespace {

using lines = std::vector<std::string>;

// Each row ties a converter to the name its error line must print and to a few tokens with their
// numbers. One loop checks every row: the known tokens must convert without logging, then ALL must
// give -1 and exactly one line built from the row's name. The tests after it cover what the table
// can't: wrong case, empty words, and the ethic pair, where two words are converted in one call.
struct converter_casest {
  // Serves as the trace label and also as the text expected between "Unrecognized " and " Token:
  // ", so it has to match the converter's own wording exactly.
  const char *kind;
  std::function<int32_t(std::string_view)> convert;
  std::vector<std::pair<const char *, int32_t>> known;
};

TEST(EntityConverters, KnownWordsAndTheirKindWords)
{
  const converter_casest cases[] = {
      {"Position Responsibility", position_responsibility_from_token,
       {{"LAW_MAKING", 0}, {"JUDGE", 36}, {"DELIVER_MESSAGES", 42}}},
      {"Value", value_from_token, {{"LAW", 0}, {"STOICISM", 14}, {"KNOWLEDGE", 32}, {"INTROSPECTION", 15}}},
      {"Ethic Action", ethic_action_from_token, {{"EAT_SAPIENT_OTHER", 17}, {"SLAVERY", 16}}},
      {"Ethic Response", ethic_response_from_token, {{"REQUIRED", 16}, {"NOT_APPLICABLE", 0}}},
      {"World Construction", world_construction_from_token, {{"ROAD", 0}, {"TUNNEL", 1}, {"WALL", 3}}},
      {"Religion", religion_type_from_token, {{"PANTHEON", 0}, {"REGIONAL_FORCE", 1}}},
      {"Season", season_from_token, {{"SPRING", 0}, {"WINTER", 3}}},
      {"Site", site_type_from_token, {{"PLAYER_KEEPSTEAD", 0}, {"KEEPSTEAD", 8}, {"MONUMENT", 10}}},
      {"Art Facet", art_facet_from_token, {{"OWN_RACE", 0}, {"GOOD", 2}, {"EVIL", 3}}},
      {"Art Image Element", art_image_element_from_token, {{"CREATURE", 0}, {"ITEM", 4}}},
      {"Symbol Kind", symbol_kind_from_token,
       {{"CIV", 1}, {"BRIDGE", 11}, {"TUNNEL", 12}, {"WALL", 13}, {"HOSPITAL", 18}}},
      {"Equipment Rarity", equipment_rarity_from_token, {{"COMMON", 0}, {"UNCOMMON", 1}, {"RARE", 2}, {"FORCED", 3}}},
  };
  for (const converter_casest &c : cases) {
    SCOPED_TRACE(c.kind);
    // A new capture for each row keeps the lines of one converter out of the next row's checks.
    errorlog_capture log;
    for (const auto &[token, value] : c.known) EXPECT_EQ(c.convert(token), value) << token;
    // Checked before ALL is tried, so a line logged for a good token can't be mistaken for the one
    // ALL must cause.
    EXPECT_EQ(log.take(), lines{});
    // ALL is the reader's own word wherever it is allowed; here it is unknown.
    EXPECT_EQ(c.convert("ALL"), -1);
    EXPECT_EQ(log.take(), lines{std::string("Unrecognized ") + c.kind + " Token: ALL"});
  }
}

// A misspelt symbol kind or rarity is reported, not taken as kind 0 or COMMON.
TEST(EntityConverters, MisspeltSymbolKindsAndRaritiesAreReported)
{
  errorlog_capture log;
  EXPECT_EQ(symbol_kind_from_token("civ"), -1);
  EXPECT_EQ(symbol_kind_from_token("NONE"), -1);
  EXPECT_EQ(symbol_kind_from_token(""), -1);
  EXPECT_EQ(equipment_rarity_from_token("rare"), -1);
  EXPECT_EQ(equipment_rarity_from_token(""), -1);
  // The lines must come in call order, and an empty token still gets its line, which then ends
  // right after the colon and space.
  EXPECT_EQ(log.take(), (lines{"Unrecognized Symbol Kind Token: civ", "Unrecognized Symbol Kind Token: NONE",
                               "Unrecognized Symbol Kind Token: ", "Unrecognized Equipment Rarity Token: rare",
                               "Unrecognized Equipment Rarity Token: "}));
}

TEST(EntityConverters, EthicTagConvertsBothWordsBeforeTheCheck)
{
  errorlog_capture log;
  // Both start at 0, which as a response means NOT_APPLICABLE, so the -1 checks below prove that a
  // failing call still writes its outputs.
  int16_t action = 0, response = 0;
  EXPECT_FALSE(ethic_from_tokens("KILL_FRIENDS", "MAYBE", action, response));
  EXPECT_EQ(action, -1);
  EXPECT_EQ(response, -1);
  // Two lines, action first: a bad action must not stop the response from being converted and
  // reported.
  EXPECT_EQ(log.take(), (lines{"Unrecognized Ethic Action Token: KILL_FRIENDS",
                               "Unrecognized Ethic Response Token: MAYBE"}));

  EXPECT_FALSE(ethic_from_tokens("LYING", "MAYBE", action, response));
  // LYING is known, so only the response is reported. The two lines checked earlier must not
  // return, which relies on take() emptying the log.
  EXPECT_EQ(log.take(), lines{"Unrecognized Ethic Response Token: MAYBE"});
  EXPECT_TRUE(ethic_from_tokens("LYING", "PUNISH_SERIOUS", action, response));
  EXPECT_EQ(action, 11);
  EXPECT_EQ(response, 12);
}

}  // namespace
