// What a unit says of its feelings and their causes: the remark of each
// strength band, the keywords, and the first-person circumstance sentences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/incident.h"
#include "units/unit_text_circumstances.h"
#include "units/unit_text_emotions.h"
#include "units/unit_text_speech.h"
#include "world/world.h"

namespace {

// The string starts empty, so an empty result means that no remark was made for this kind and
// strength.
std::string remark(int32_t kind, int32_t strength, bool outburst) {
  std::string out;
  say_emotion_for_strength(kind, strength, outburst, out);
  return out;
}

// Both units are passed as null, so each sentence tested through here has to come from the kind
// and the two subject numbers alone. A subject left out goes in as -1.
std::string statement(int32_t kind, int32_t subject = -1, int32_t subject2 = -1) {
  std::string out;
  append_circumstance_statement(nullptr, nullptr, out, kind, subject, subject2);
  return out;
}

// The rows for kind 64 stand on both sides of each edge: 100 and 99, 11 and 10, 1 and 0 give
// different remarks. The outburst flag changes the remark at 100 but not at 150, where the flagged
// call gives the same line as an unflagged 100.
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
  // Kind 14 has several wordings at this strength, so the remark is fetched once and held against
  // the five accepted ones; a second call might give another.
  const std::string annoyed = remark(14, 100, false);
  EXPECT_TRUE(annoyed == "How annoying!" || annoyed == "It's annoying." || annoyed == "I'm annoyed." ||
              annoyed == "That's annoying." || annoyed == "So annoying!")
      << annoyed;
}

TEST(EmotionRemarks, KeywordsSplitTwoWordNamesAndAreNotRepeated) {
  std::vector<std::string> words{"satisfaction"};
  // The list already holds "satisfaction", so of the two words of kind 79 just "grim" is added.
  // The second call then finds both words present, and kind 15 has no keyword to give.
  add_emotion_keywords(79, words);  // grim satisfaction
  add_emotion_keywords(79, words);
  add_emotion_keywords(15, words);
  // The whole vector is compared, so order counts too: the word that was there stays first and the
  // new one follows it.
  EXPECT_EQ(words, (std::vector<std::string>{"satisfaction", "grim"}));
}

TEST(CircumstanceStatements, FixedNumberedAndPeopleSentences) {
  EXPECT_EQ(statement(154), "I slept on ice.");
  EXPECT_EQ(statement(241), "I was expelled.");
  EXPECT_EQ(statement(15), "") << "a kind without a sentence";
  EXPECT_EQ(statement(300), "");
  // For kind 180 the subject is the number of a need: 2 and 7 have sentences of their own, while
  // 44 gets the general line about unmet needs.
  EXPECT_EQ(statement(180, 2, -1), "I need time to contemplate.");
  EXPECT_EQ(statement(180, 7), "I want to spend some time with family.");
  EXPECT_EQ(statement(180, 44), "I have unmet needs.");
  EXPECT_EQ(statement(179, 16), "The body of  decayed without burial.");
  EXPECT_EQ(statement(179, 1), "The body of my spouse decayed without burial.");
  EXPECT_EQ(statement(40, 2, 7), "I was  by the ghost of my mother.");
  EXPECT_EQ(statement(166, -1, 0), "I conducted a meeting in .");
  EXPECT_EQ(statement(166, -1, 5), "I conducted a meeting in a setting worthy of legends.");
  // For kind 216 the second subject chooses the adjective: 4 gives "an exceptional item" and 0
  // gives "a truly splendid item".
  EXPECT_EQ(statement(216, -1, 0), "I put on a truly splendid item.");
  EXPECT_EQ(statement(216, -1, 4), "I put on an exceptional item.");
  EXPECT_EQ(statement(25, 53), "I told somebody that I am being prevented from leaving.");
  EXPECT_EQ(statement(26, 25), "");
  EXPECT_EQ(statement(165, 17), "I talked to an acquaintance.");
  EXPECT_EQ(statement(39, 17), "I had a nightmare about the dead.");
  EXPECT_EQ(statement(273, 99), "Somebody shared a personal insight with me.");
  EXPECT_EQ(statement(103, 1), "Somebody has better sleeping arrangements than I do.");
  EXPECT_EQ(statement(112, 161), "I put a creature in a cage.");
  // Kind 57 has three accepted wordings. The one result is kept in a variable so that all three
  // comparisons and the failure message look at the same sentence.
  const std::string rain = statement(57);
  EXPECT_TRUE(rain == "I was out in the rain." || rain == "I've been rained on." || rain == "It was raining on me.")
      << rain;
}

// The sentences that name a thing of the world, said of records that are
// missing: each takes its name service's fall-back or its own plain form.
TEST(CircumstanceStatements, SentencesNamingThingsOfTheWorld) {
  struct casest {
    int32_t kind, subject, subject2;
    const char *said;
  };
  // A subject of -1 and an id without a record are different cases. Kind 122 with -1 says "a new
  // friend", but with 7 it goes through the name lookup and says "an unknown creature". In the
  // sibling rows of kind 160 the second subject is a count: 1 gives "a new sibling", 2 gives "new
  // siblings".
  const casest cases[] = {
      {122, -1, -1, "I made a new friend."},
      {122, 7, -1, "I made friends with an unknown creature."},
      {123, -1, -1, "I am forming a grudge against somebody."},
      {212, -1, -1, "I got into an argument."},
      {229, 4, -1, "I defeated an unknown creature."},
      {265, 4, -1, "an unknown creature and I are divorced."},
      {279, 4, -1, "I have communed with an unknown creature in this holy place."},
      {5, 12, -1, "Slayer."},
      {19, 12, -1, "There was an incident."},
      {188, 12, -1, ""},
      {10, 3, -1, "This is a true masterpiece."},
      {236, 3, -1, "I acquired an unknown artifact."},
      {193, 3, -1, ""},
      {195, 3, -1, ""},
      {194, -5, -1, "I learned powerful knowledge."},
      {233, 8, -1, "It was."},
      {234, -1, -1, "I saw a piece on display in my personal museum."},
      {235, 99, -1, "I saw a piece on display."},
      {208, -1, -1, "I played with a toy."},
      {184, 0, 8, "I just don't understand individual happiness."},
      {183, 0, 40, "I've made a breakthrough regarding the meaning of individual happiness."},
      {202, 3, -1, "I can now reside in an unknown site."},
      {252, 3, -1, "An unknown civilization will be recognized."},
      {277, 3, -1, "I have performed the rites of an unknown civilization in this dubious place."},
      {280, 3, 4, "The forces of an unknown civilization have shattered against an unknown site."},
      {134, -1, -1, "I was attacked by the dead."},
      {124, -1, -1, "I was accosted by ."},
      {160, 1, -1, "I got married."},
      {160, 11, 1, "I have a new sibling."},
      {160, 11, 2, "I have new siblings."},
      {160, 12, 1, "I have become a parent."},
      {160, 5, -1, ""},
  };
  for (const casest &c : cases)
    EXPECT_EQ(statement(c.kind, c.subject, c.subject2), c.said) << "kind " << c.kind << " subject " << c.subject;
  // Kind 217 takes a value as its first subject and a signed level as its second; 31 with -10
  // speaks of "nuances of peace", under either of two openings.
  const std::string value = statement(217, 31, -10);
  EXPECT_TRUE(value == "I realized nuances of peace." || value == "I am awoken to nuances of peace.") << value;
  // The opening is left unchecked here and the text is compared from "the value" on. The ASSERT
  // has to come first, because substr throws when find has returned npos.
  const std::string unnamed = statement(217, 40, 11);
  ASSERT_NE(unnamed.find("the value"), std::string::npos) << unnamed;
  EXPECT_EQ(unnamed.substr(unnamed.find("the value")), "the value of .");
}

// A slaying is told of its doer, the incident's second party.
TEST(CircumstanceStatements, ASlayingNamesItsDoer) {
  // The id 30 is what the statement receives as its subject. Only the second participant is set at
  // first, so the sentence must do without a victim; figure 77 has no record and is told as "an
  // unknown creature".
  auto *slaying = new incidentst();
  slaying->id = 30;
  slaying->participants[1].figure = 77;
  world.incidents.push_back(slaying);
  const std::string said = statement(5, 30);
  EXPECT_TRUE(said == "an unknown creature, slayer." || said == "an unknown creature has killed.") << said;
  // The record is changed in place and looked up again by its id, so the second statement gains a
  // victim without a new incident being registered.
  slaying->participants[0].figure = 78;
  const std::string named = statement(5, 30);
  EXPECT_TRUE(named == "an unknown creature, slayer of an unknown creature." ||
              named == "an unknown creature killed an unknown creature.")
      << named;
  // The world list lets go of the pointer before the record is deleted, so no later test can find
  // a dead incident.
  world.incidents.clear();
  delete slaying;
}

TEST(SpokenWords, ALispDoublesEveryS) {
  std::string line = "Yes, sir.";
  apply_lisp(line);
  // Every run of s is two to four letters; nothing else changes.
  std::string squeezed;
  size_t run = 0;
  // The added "#" closes a run of s that might end the line, since a run is checked only when
  // another character follows. It stays in the squeezed text and so appears in the expected
  // string.
  for (const char c : line + "#") {
    if (c == 's') {
      ++run;
      continue;
    }
    // A run is measured here and put back as a single s: "Yesss," has a run of three at the comma
    // and is squeezed to "Yes,".
    if (run) {
      EXPECT_GE(run, 2u) << line;
      EXPECT_LE(run, 4u) << line;
      squeezed += 's';
      run = 0;
    }
    squeezed += c;
  }
  EXPECT_EQ(squeezed, "Yes, sir.#");
  std::string capital = "SO";
  apply_lisp(capital);
  // Between three and five characters means that one to three were put between the S and the O.
  // Their case is not checked.
  ASSERT_GE(capital.size(), 3u);
  EXPECT_EQ(capital.front(), 'S');
  EXPECT_EQ(capital.back(), 'O');
  EXPECT_LE(capital.size(), 5u);
  std::string none = "No change";
  apply_lisp(none);
  EXPECT_EQ(none, "No change");
}

TEST(SpokenWords, ABabyBabblesInSyllables) {
  // The babble varies from call to call, so fifty words are checked for their shape and not for
  // their text.
  for (int32_t k = 0; k < 50; ++k) {
    const std::string word = make_baby_babble(-1, -1);
    // The size test comes first because size() - 3 would wrap round for a shorter word, and
    // compare throws on a start beyond the end.
    const bool dots = word.size() > 3 && word.compare(word.size() - 3, 3, "...") == 0;
    // The ending is three dots or one exclamation mark: "gaba..." loses three characters and
    // "gaba!" one, and both leave "gaba".
    const std::string stem = word.substr(0, word.size() - (dots ? 3 : 1));
    EXPECT_TRUE(dots || word.back() == '!') << word;
    // This is an ASSERT because the loop below reads stem[i + 1], which is in range only for an
    // even length.
    ASSERT_TRUE(stem.size() == 2 || stem.size() == 4 || stem.size() == 6) << word;
    for (size_t i = 0; i < stem.size(); i += 2) {
      EXPECT_NE(std::string("gbdm").find(stem[i]), std::string::npos) << word;
      EXPECT_EQ(stem[i + 1], 'a') << word;
    }
  }
}

}  // namespace
