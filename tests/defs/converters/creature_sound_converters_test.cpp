// The words of a SOUND tag: each known word, NONE without a line, and a line
// for any other word, the empty word and a word in the wrong case included.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/converters/creature_sound_converters.h"
#include "defs/support/errorlog_capture.h"

namespace {

using lines = std::vector<std::string>;

TEST(CreatureSoundConverters, KnownWordsNoneAndErrorLines)
{
  errorlog_capture log;
  EXPECT_EQ(creature_sound_from_token("ALERT"), 0);
  EXPECT_EQ(creature_sound_from_token("PEACEFUL_INTERMITTENT"), 1);
  EXPECT_EQ(creature_sound_method_from_token("VOCALIZATION"), 0);
  EXPECT_EQ(creature_sound_from_token("NONE"), -1);
  EXPECT_EQ(creature_sound_method_from_token("NONE"), -1);
  EXPECT_TRUE(log.take().empty());

  EXPECT_EQ(creature_sound_from_token("PEACEFUL"), -1);
  EXPECT_EQ(creature_sound_from_token(""), -1);
  EXPECT_EQ(creature_sound_method_from_token("vocalization"), -1);
  EXPECT_EQ(log.take(), (lines{
                            "Unrecognized Creature Sound Token: PEACEFUL",
                            "Unrecognized Creature Sound Token: ",
                            "Unrecognized Creature Sound Method Token: vocalization",
                        }));
}

}  // namespace
