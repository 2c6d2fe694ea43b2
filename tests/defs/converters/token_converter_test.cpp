// The common converter pattern: exact matching, the uniform error line, the
// file's header once, the report switch, the context prefix and the warning
// window of DISPLAY_ALL_ERRORLOGS.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/init.h"
#include "defs/converters/entity_converters.h"
#include "defs/converters/item_type_converters.h"
#include "defs/converters/material_converters.h"
#include "defs/converters/profession_converters.h"
#include "defs/converters/skill_converters.h"
#include "defs/support/errorlog_capture.h"

namespace {

using lines = std::vector<std::string>;

// Pins what the token converters do with a word they do not know: they return -1, and log one line
// unless told to stay quiet. A file header set beforehand waits until the first such line and is
// then written once. The tests read the log after each group of calls, and taking the lines also
// empties it, so each comparison covers just the calls since the last one.
TEST(TokenConverters, OneFileWithTwoBadSeasonsHeadsItsLinesOnce)
{
  errorlog_capture log;
  errorlog_set_context("*** Error(s) found in the file \"entity_default.txt\"");
  EXPECT_EQ(season_from_token("Spring"), -1);
  // An empty word is an error like any other, and its line ends right after the colon and space.
  EXPECT_EQ(season_from_token(""), -1);
  EXPECT_EQ(season_from_token("SPRING"), 0);
  EXPECT_EQ(log.take(), (lines{"*** Error(s) found in the file \"entity_default.txt\"",
                               "Unrecognized Season Token: Spring", "Unrecognized Season Token: "}));

  // Readers that try several kinds of word in turn silence the converters.
  errorlog_set_context("*** Error(s) found in the file \"creature_other.txt\"");
  // A fresh header is pending here, and it must stay unwritten too, because no error line follows
  // it.
  EXPECT_EQ(skill_from_token("Spring", false), -1);
  EXPECT_EQ(profession_from_token("Spring", false), -1);
  EXPECT_EQ(material_type_from_token("Spring", "REACTION", false), -1);
  EXPECT_EQ(log.take(), lines{});
  // ... and a known word gives the same value either way.
  EXPECT_EQ(skill_from_token("MINING", false), skill_from_token("MINING", true));
  EXPECT_EQ(profession_from_token("MONK", false), profession_from_token("MONK", true));
  EXPECT_EQ(log.take(), lines{});
}

TEST(TokenConverters, MatchingIsWholeAndCaseSensitive)
{
  errorlog_capture log;
  // Each word misses in one way: case, a space before, a space after, a letter short, a letter
  // over. The log repeats the word untouched, which is why " SOLID" leaves two spaces after the
  // colon.
  for (const char *near : {"solid", " SOLID", "SOLID ", "SOLI", "SOLIDS"}) {
    EXPECT_EQ(material_state_from_token(near), -1) << near;
  }
  EXPECT_EQ(material_state_from_token("SOLID"), 0);
  EXPECT_EQ(log.take(), (lines{"Unrecognized Material State Token: solid", "Unrecognized Material State Token:  SOLID",
                               "Unrecognized Material State Token: SOLID ", "Unrecognized Material State Token: SOLI",
                               "Unrecognized Material State Token: SOLIDS"}));
  // A 16-bit miss is -1 signed and 65535 unsigned.
  int16_t miss = ethic_action_from_token("NOPE");
  EXPECT_EQ(miss, -1);
  // Code that keeps the result in a uint16_t has to compare it with 65535, since comparing that
  // variable with -1 is false after promotion to int.
  EXPECT_EQ(uint16_t(miss), 65535);
}

TEST(TokenConverters, ContextHeadsTheLineOnlyWhenGiven)
{
  errorlog_capture log;
  // A context is put in front with a colon, and an empty one leaves out the colon as well.
  EXPECT_EQ(item_type_from_token("FOO", "BUTCHER_SPECIAL"), -1);
  EXPECT_EQ(item_type_from_token("FOO", ""), -1);
  EXPECT_EQ(item_type_from_token("", ""), -1);
  EXPECT_EQ(material_type_from_token("FOO", "EXTRACT_STORAGE", true), -1);
  EXPECT_EQ(material_type_from_token("FOO", "", true), -1);
  EXPECT_EQ(log.take(), (lines{"BUTCHER_SPECIAL:Unrecognized Item Token: FOO", "Unrecognized Item Token: FOO",
                               "Unrecognized Item Token: ", "EXTRACT_STORAGE:Unrecognized Material Token: FOO",
                               "Unrecognized Material Token: FOO"}));
}

TEST(TokenConverters, ItemTypeTokensBothWays)
{
  errorlog_capture log;
  struct row {
    const char *token;
    int16_t type;
  };
  // Reading and then writing must give back the same spelling for these rows, which a synonym
  // would not do.
  for (const row &r : {row{"BALLISTAARROWHEAD", 66}, row{"BOLT_THROWER_PARTS", 92}, row{"TRACTION_BENCH", 84},
                       row{"ORTHOPEDIC_CAST", 85}, row{"BAR", 0}}) {
    EXPECT_EQ(item_type_from_token(r.token, ""), r.type);
    std::string back;
    EXPECT_EQ(get_item_type_token(r.type, back), r.token);
  }
  // NONE is a known item word whose value happens to be -1, so nothing is logged. The next call
  // returns the same -1 for an unknown word, and only the log tells them apart.
  EXPECT_EQ(item_type_from_token("NONE", ""), -1);
  EXPECT_TRUE(log.take().empty());
  EXPECT_EQ(item_type_from_token("NOT_AN_ITEM", ""), -1);
  EXPECT_EQ(log.take(), (lines{"Unrecognized Item Token: NOT_AN_ITEM"}));
  std::string none;
  // 93 is one past the last item type.
  EXPECT_EQ(get_item_type_token(93, none), "NONE");
}

TEST(TokenConverters, DisplayAllErrorlogsShowsEachLineInAWindow)
{
  errorlog_capture log;
  // The settings are global, so a copy is kept and put back; otherwise the flag would stay on for
  // later tests.
  initst saved = init;
  init.media_flags.set_flag(INIT_MEDIA_FLAG_DISPLAY_ALL_ERRORLOGS);
  lines shown;
  errorlog_set_window_handler([&](const std::string &text) { shown.push_back(text); });

  // Of the four calls two reach the window: GOOD is a known facet, and the last call asks for no
  // report, which silences the window too.
  art_facet_from_token("UGLY");
  art_facet_from_token("GOOD");
  labor_from_token("NONE");
  skill_from_token("UGLY", false);

  // The handler holds a reference to a local list, so it has to be removed before the test ends.
  errorlog_set_window_handler({});
  init = saved;
  EXPECT_EQ(shown, (lines{"Unrecognized Art Facet Token: UGLY", "Unrecognized Labor Token: NONE"}));
  // The window does not replace the log: both get the same lines in the same order.
  EXPECT_EQ(log.lines(), shown);
}

}  // namespace
