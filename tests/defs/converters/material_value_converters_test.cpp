// The single-argument readers of definitions: the side indicator words.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/converters/material_value_converters.h"
#include "defs/support/errorlog_capture.h"

namespace {

using lines = std::vector<std::string>;

// Maps five words to the numbers 0 to 4 and gives -1 for anything else. The flag only decides
// whether an unknown word is logged; the result is the same either way.
TEST(SideIndicatorConverter, WordsAndTheReportFlag)
{
  errorlog_capture log;
  const std::pair<const char *, int32_t> words[] = {
      {"YOU", 0}, {"BRAWL", 1}, {"NON_LETHAL", 2}, {"LETHAL", 3}, {"ALLY", 4},
  };
  for (const auto &[word, value] : words) EXPECT_EQ(side_indicator_from_token(word, true), value) << word;
  EXPECT_EQ(log.take(), lines{});

  // With the flag off the -1 is the only sign of a bad word, so the caller has to check for it.
  EXPECT_EQ(side_indicator_from_token("ENEMY", false), -1);
  EXPECT_EQ(log.take(), lines{});
  // Case counts here: ALLY is 4, but "ally" is unknown.
  EXPECT_EQ(side_indicator_from_token("ally", true), -1);
  EXPECT_EQ(side_indicator_from_token("", true), -1);
  EXPECT_EQ(log.take(), (lines{"Unrecognized Side Indicator Token: ally", "Unrecognized Side Indicator Token: "}));
}

}  // namespace
