// The small converters of item improvements, interactions and creature
// graphics entries: values at the telling places, synonyms, words that belong
// to a neighbouring vocabulary, and the error line of each kind.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "defs/converters/creature_graphics_converters.h"
#include "defs/converters/improvement_converters.h"
#include "defs/converters/interaction_converters.h"
#include "defs/support/errorlog_capture.h"

namespace {

using lines = std::vector<std::string>;
using converter = std::function<int32_t(std::string_view)>;

// Puts many small converters through the same steps by way of a table: known words give their
// numbers without a line, then one unknown word gives -1 and exactly its own line. Every converter
// is held in one form, a function of the word alone. Taking the log after each step empties it, so
// lines never carry over to the next check or row. A second test covers the converters that can be
// told to stay quiet.
struct casest {
  const char *name;
  converter convert;
  std::vector<std::pair<const char *, int32_t>> known;
  const char *unknown;
  const char *line;  // what the unknown word writes
};

TEST(DefinitionWordConverters, ValuesSynonymsAndErrorLines)
{
  // These three converters also take a report flag, which the table's form has no room for; the
  // lambdas fix it to true so that the refused word writes its line.
  const converter texture = [](std::string_view t) { return creature_texture_from_token(t, true); };
  const converter small_texture = [](std::string_view t) { return creature_small_texture_from_token(t, true); };
  const converter entity_link = [](std::string_view t) { return histfig_entity_link_from_token(t, true); };
  // Several refused words are valid in a neighbouring row, which shows that the lists are not
  // mixed: HANDLE is specific improvement 0 but no general improvement, GHOST is creature texture
  // 5 but no small texture, and ENEMY is entity link 8 but no figure link. Two words with one
  // number, such as GLAZED and COVERED, are synonyms.
  const casest cases[] = {
      {"improvements", improvement_from_token,
       {{"ART_IMAGE", 0}, {"GLAZED", 1}, {"COVERED", 1}, {"SPECIFIC", 5}, {"ITEMSPECIFIC", 5}, {"IMAGE_SET", 13},
        {"COLORATION", 14}},
       "HANDLE", "Unrecognized Item Improvement Token: HANDLE"},
      {"specific improvements", specific_improvement_from_token,
       {{"HANDLE", 0}, {"TRACTION_BENCH_CHAIN", 3}}, "ROPE",
       "Unrecognized Specific Item Improvement Token: ROPE"},
      {"location hints", location_hint_from_token, {{"IN_WATER", 0}, {"OUTSIDE", 5}}, "outside",
       "Unrecognized Location Hint Token: outside"},
      {"usage hints", usage_hint_from_token, {{"MAJOR_CURSE", 0}, {"NEGATIVE_SOCIAL_RESPONSE", 6},
       {"MINOR_BLESSING", 12}}, "BLESSING", "Unrecognized Usage Hint Token: BLESSING"},
      {"breath attacks", breath_attack_from_token,
       {{"TRAILING_DUST_FLOW", 0}, {"UNDIRECTED_GAS", 5}, {"SPATTER_POWDER", 16}, {"SHARP_ROCK", 20}}, "FIRE",
       "Unrecognized Breath Attack Token: FIRE"},
      {"goals", goal_from_token, {{"STAY_ALIVE", 0}, {"IMMORTALITY", 11}, {"BATHE_WORLD_IN_CHAOS", 14}}, "",
       "Unrecognized Goal Token: "},
      {"creature textures", texture, {{"DEFAULT", 0}, {"ADVENTURER", 4}, {"GHOST", 5}, {"CORPSE", 6}}, "REMAINS",
       "Unrecognized Creature Texture Token: REMAINS"},
      {"small creature textures", small_texture, {{"VERMIN", 0}, {"REMAINS", 10}, {"HIVE", 11}}, "GHOST",
       "Unrecognized Creature Small Texture Token: GHOST"},
      {"figure links", histfig_hf_link_from_token, {{"MOTHER", 0}, {"PRISONER", 6}, {"DECEASED_SPOUSE", 15}},
       "ENEMY", "Unrecognized Historical Figure Hist Fig Link Token: ENEMY"},
      {"entity links", entity_link, {{"MEMBER", 0}, {"PRISONER", 6}, {"ENEMY", 8}, {"CRIMINAL", 9}}, "POSITION",
       "Unrecognized Historical Figure Entity Link Token: POSITION"},
  };
  errorlog_capture log;
  for (const casest &c : cases) {
    // The check on the refused word prints no message of its own, so this names the row when
    // something in it fails.
    SCOPED_TRACE(c.name);
    for (const auto &[token, value] : c.known) EXPECT_EQ(c.convert(token), value) << token;
    EXPECT_EQ(log.take(), lines{});
    EXPECT_EQ(c.convert(c.unknown), -1);
    EXPECT_EQ(log.take(), lines{c.line});
  }
}

TEST(DefinitionWordConverters, ReportSwitchAndTheEmptySiteLinkVocabulary)
{
  errorlog_capture log;
  // Each of these first three words is known to a sister converter (MEMBER is entity link 0,
  // DEFAULT creature texture 0, MOTHER figure link 0) and still gives -1 here.
  EXPECT_EQ(creature_texture_from_token("MEMBER", false), -1);
  EXPECT_EQ(creature_small_texture_from_token("DEFAULT", false), -1);
  EXPECT_EQ(histfig_entity_link_from_token("MOTHER", false), -1);
  EXPECT_EQ(histfig_site_link_from_token("MEMBER", false), -1);
  EXPECT_EQ(histfig_site_link_from_token("LAIR", false), -1);
  // Five refusals with the flag clear must leave nothing behind; this also empties the log for the
  // reported case that follows.
  EXPECT_EQ(log.take(), lines{});
  // The same word as in the quiet call above, so only the flag can account for the line.
  EXPECT_EQ(histfig_site_link_from_token("MEMBER", true), -1);
  EXPECT_EQ(log.take(), lines{"Unrecognized Historical Figure Site Link Token: MEMBER"});
}

}  // namespace
