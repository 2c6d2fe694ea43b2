// The appearance, word property, shaping, rate scale, replacement and genetic
// model converters, and the tool-use, habit and lair converters.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "defs/converters/appearance_converters.h"
#include "defs/converters/tool_lair_converters.h"
#include "defs/support/errorlog_capture.h"

namespace {

using lines = std::vector<std::string>;

// Feeds words to the converters and checks both the number that comes back and the lines left in
// the error log. Each test opens its own errorlog_capture before the first call and compares the
// whole list of lines, so a missing report and an extra one both fail. The expected lines stand in
// the order of the calls, so moving a call means moving its line. Shapings differ from the rest in
// filling a vector instead of returning a number.
TEST(AppearanceConverters, ShapingsModifiersAndWordProperties)
{
  errorlog_capture log;
  // The leftover values prove that the list is replaced, not added to.
  std::vector<int16_t> shapings{9, 9};
  tissue_layer_shapings_from_token(shapings, "STANDARD_HAIR_SHAPINGS", true, "X");
  EXPECT_EQ(shapings, (std::vector<int16_t>{0, 1, 2, 3, 4}));
  tissue_layer_shapings_from_token(shapings, "STANDARD_SIDEBURNS_SHAPINGS", true, "X");
  EXPECT_EQ(shapings, (std::vector<int16_t>{0, 1, 4}));
  // An unknown word still empties the list, report flag or not, so the 0, 1, 4 of the call before
  // must not survive.
  tissue_layer_shapings_from_token(shapings, "MOHAWK", false, "X");
  EXPECT_TRUE(shapings.empty());
  // The last argument goes in front of the message with a colon; when it is empty, as in the next
  // call, the colon goes too.
  tissue_layer_shapings_from_token(shapings, "MOHAWK", true, "CREATURE_X");
  tissue_layer_shapings_from_token(shapings, "MOHAWK", true, "");
  EXPECT_EQ(appearance_modifier_type_from_token("WRINKLY", true), 7);
  EXPECT_EQ(appearance_modifier_type_from_token("RASPY_VOICE", true), 23);
  // The same unknown word is tried with the flag clear and then set, and only the second call adds
  // a line, so TALLNESS appears once below.
  EXPECT_EQ(appearance_modifier_type_from_token("TALLNESS", false), -1);
  EXPECT_EQ(appearance_modifier_type_from_token("TALLNESS", true), -1);
  EXPECT_EQ(word_property_from_token("PLURAL"), 1);
  EXPECT_EQ(word_property_from_token(""), -1);
  EXPECT_EQ(log.lines(), (lines{
                             "CREATURE_X:Unrecognized Tissue Layer Shapings Token: MOHAWK",
                             "Unrecognized Tissue Layer Shapings Token: MOHAWK",
                             "Unrecognized Appearance Modifier Token: TALLNESS",
                             "Unrecognized Word Property Token: ",
                         }));
}

// Rate scales, replacement methods and genetic models report a word they do
// not know whatever the report flag says; NONE is no genetic model, silently.
TEST(AppearanceConverters, ChangeOverTimeAndInheritance)
{
  errorlog_capture log;
  EXPECT_EQ(appearance_rate_scale_from_token("YEARLY", true), 3);
  EXPECT_EQ(replacement_method_from_token("ROOT", true), 1);
  EXPECT_EQ(genetic_model_from_token("DOMINANT_MORE", true), 2);
  EXPECT_EQ(genetic_model_from_token("NONE", true), -1);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(appearance_rate_scale_from_token("HOURLY", false), -1);
  EXPECT_EQ(replacement_method_from_token("SWAP", false), -1);
  EXPECT_EQ(genetic_model_from_token("BLEND", false), -1);
  EXPECT_EQ(log.lines(), (lines{
                             "Unrecognized Appearance Modifier Rate Scale Token: HOURLY",
                             "Unrecognized Replacement Method Token: SWAP",
                             "Unrecognized Genetic Model Token: BLEND",
                         }));
}

TEST(ToolLairConverters, FourVocabulariesAlwaysReport)
{
  errorlog_capture log;
  EXPECT_EQ(tool_use_from_token("HIVE"), 12);
  EXPECT_EQ(tool_use_from_token("GAMES_OF_CHANCE"), 25);
  EXPECT_EQ(habit_from_token("GIANT_NEST"), 9);
  EXPECT_EQ(lair_type_from_token("WILDERNESS_LOCATION"), 4);
  EXPECT_EQ(lair_characteristic_from_token("HAS_DOORS"), 0);
  // HAS_DOORS was accepted as a lair characteristic just above but is no lair type: the two
  // vocabularies are separate, even for words that belong to the same subject.
  EXPECT_EQ(lair_type_from_token("HAS_DOORS"), -1);
  EXPECT_EQ(lair_type_from_token("shrine"), -1);
  // The empty word counts as unknown, and its line ends right after the colon and space.
  EXPECT_EQ(tool_use_from_token(""), -1);
  EXPECT_EQ(log.lines(), (lines{"Unrecognized Lair Token: HAS_DOORS", "Unrecognized Lair Token: shrine",
                                "Unrecognized Tool Use Token: "}));
}

}  // namespace
