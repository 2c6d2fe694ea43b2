// What a unit says of its feelings and their causes: the remark of each
// strength band, the keywords, and the first-person circumstance sentences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "units/unit_text_circumstances.h"
#include "units/unit_text_emotions.h"

namespace {

std::string remark(int32_t kind, int32_t strength, bool outburst) {
  std::string out;
  say_emotion_for_strength(kind, strength, outburst, out);
  return out;
}

std::string statement(int32_t kind, int32_t subject = -1, int32_t subject2 = -1) {
  std::string out;
  append_circumstance_statement(nullptr, nullptr, out, kind, subject, subject2);
  return out;
}

TEST(EmotionRemarks, TheStrengthChoosesTheBand) {
  struct casest {
    int32_t kind, strength;
    bool outburst;
    const char *expected;
  };
  const casest cases[] = {
      {64, 100, true, "Ahhhhhhh!  No!"},      {64, 100, false, "I must not succumb to fear!"},
      {64, 150, true, "I must not succumb to fear!"}, {64, 99, false, "Begone fear!"},
      {64, 11, false, "Begone fear!"},        {64, 10, false, "This doesn't scare me."},
      {64, 1, false, "This doesn't scare me."}, {64, 0, false, "This does not scare me."},
      {0, 100, true, ""},                     // acceptance has no outburst
      {15, 50, false, ""},                    // a number without a token
      {-1, 50, false, ""},                    {169, 100, false, ""},
  };
  for (const casest &c : cases)
    EXPECT_EQ(remark(c.kind, c.strength, c.outburst), c.expected) << c.kind << " at " << c.strength;
  const std::string annoyed = remark(14, 100, false);
  EXPECT_TRUE(annoyed == "How annoying!" || annoyed == "It's annoying." || annoyed == "I'm annoyed." ||
              annoyed == "That's annoying." || annoyed == "So annoying!")
      << annoyed;
}

TEST(EmotionRemarks, KeywordsSplitTwoWordNamesAndAreNotRepeated) {
  std::vector<std::string> words{"satisfaction"};
  add_emotion_keywords(79, words);  // grim satisfaction
  add_emotion_keywords(79, words);
  add_emotion_keywords(15, words);
  EXPECT_EQ(words, (std::vector<std::string>{"satisfaction", "grim"}));
}

TEST(CircumstanceStatements, FixedNumberedAndPeopleSentences) {
  EXPECT_EQ(statement(154), "I slept on ice.");
  EXPECT_EQ(statement(241), "I was expelled.");
  EXPECT_EQ(statement(15), "") << "a kind without a sentence";
  EXPECT_EQ(statement(300), "");
  EXPECT_EQ(statement(180, 2, -1), "I need time to contemplate.");
  EXPECT_EQ(statement(180, 7), "I want to spend some time with family.");
  EXPECT_EQ(statement(180, 44), "I have unmet needs.");
  EXPECT_EQ(statement(179, 16), "The body of  decayed without burial.");
  EXPECT_EQ(statement(179, 1), "The body of my spouse decayed without burial.");
  EXPECT_EQ(statement(40, 2, 7), "I was  by the ghost of my mother.");
  EXPECT_EQ(statement(166, -1, 0), "I conducted a meeting in .");
  EXPECT_EQ(statement(166, -1, 5), "I conducted a meeting in a setting worthy of legends.");
  EXPECT_EQ(statement(216, -1, 0), "I put on a truly splendid item.");
  EXPECT_EQ(statement(216, -1, 4), "I put on an exceptional item.");
  EXPECT_EQ(statement(25, 53), "I told somebody that I am being prevented from leaving.");
  EXPECT_EQ(statement(26, 25), "");
  EXPECT_EQ(statement(165, 17), "I talked to an acquaintance.");
  EXPECT_EQ(statement(39, 17), "I had a nightmare about the dead.");
  EXPECT_EQ(statement(273, 99), "Somebody shared a personal insight with me.");
  EXPECT_EQ(statement(103, 1), "Somebody has better sleeping arrangements than I do.");
  EXPECT_EQ(statement(112, 161), "I put a creature in a cage.");
  const std::string rain = statement(57);
  EXPECT_TRUE(rain == "I was out in the rain." || rain == "I've been rained on." || rain == "It was raining on me.")
      << rain;
}

}  // namespace
