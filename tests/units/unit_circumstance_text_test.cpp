// The words of a circumstance in their plain and clause forms.
#include <gtest/gtest.h>

#include <string>

#include "core/game_mode.h"
#include "history/histfig.h"
#include "history/incident.h"
#include "history/world_history.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_circumstance_text.h"
#include "world/world.h"

namespace {

// Starts from an empty string, so the result is exactly what append_circumstance_phrase added.
// Text already in the target is tried apart, in the last test, which calls the function directly.
std::string words(const unitst &unit, int32_t kind, int32_t subject, int32_t subject2, bool clause) {
  std::string out;
  append_circumstance_phrase(unit, out, kind, subject, subject2, clause);
  return out;
}

// Runs each row twice on the same unit, first with the clause flag off and then on. Sex 0 is what
// yields "she" and "her" in the rows with a pronoun; the sex 1 unit of the last test yields "he".
TEST(CircumstanceText, PlainAndClauseForms) {
  unitst she;
  she.sex = 0;
  struct casest {
    int32_t kind, subject, subject2;
    const char *plain, *clause;
  };
  // Rows that share a kind probe how the subjects choose the words. Kind 160 speaks of a parent
  // for subject 12 and of siblings for 11, and yields nothing for 5; with subject 12, a second
  // subject of 3 adds "of triplets". Kind 216 says "exceptional" for 4 but "truly splendid" for
  // both 0 and 7. Texts are compared exactly, so the spaces in the rows for 170 and 233 count too.
  const casest cases[] = {
      {0, -1, 0, "conflict", "while in conflict"},
      {1, -1, 0, "experiencing trauma", "after experiencing trauma"},
      {46, -1, 0, "being drowsy", "when drowsy"},
      {84, -1, 0, "having no shirt", "to have no shirt"},
      {65, -1, 0, "having her punishment reduced", "to have her punishment reduced"},
      {12, -1, 0, "a new romance", "as she was caught up in a new romance"},
      {14, -1, 0, "being near to a conflict", "being near to a conflict"},
      {251, -1, 0, "being far away", "from afar"},
      {54, -1, 0, "", ""},
      {54, -1, 2, "being disturbed during sleep by loud noises", "after being disturbed during sleep by loud noises"},
      {216, -1, 4, "putting on an exceptional item", "after putting on an exceptional item"},
      {216, -1, 0, "putting on a truly splendid item", "after putting on a truly splendid item"},
      {216, -1, 7, "putting on a truly splendid item", "after putting on a truly splendid item"},
      {180, 2, -1, "being unable to pray for too long", "after being unable to pray for too long"},
      {180, 40, -1, "", ""},
      {40, 2, 1, "being tormented by her own dead mother", "after being tormented by her own dead mother"},
      {148, -1, -3, "sleeping in an awful bedroom", "after sleeping in an awful bedroom"},
      {170, -1, 0, "having  tomb after gaining another year", "having  tomb after gaining another year"},
      {112, 500, -1, "work", "at work"},
      {275, 12, -1, "discussing a child's problems", "discussing a child's problems"},
      {208, -1, 0, "playing with a toy", "after playing with a toy"},
      {234, -7, 0, "viewing a piece in a personal museum", "after viewing a piece in a personal museum"},
      {217, 0, 20, "realizing the value of law", "after realizing the value of law"},
      {160, 12, 1, "becoming a parent", "after becoming a parent"},
      {160, 12, 3, "becoming a parent of triplets", "after becoming a parent of triplets"},
      {160, 11, 2, "gaining siblings", "after gaining siblings"},
      {160, 5, 2, "", ""},
      {188, -5, 0, "performing", "while performing"},
      {189, -5, 0, "watching a performance", "after watching a performance"},
      {194, -5, 0, "", ""},
      {233, -5, 0, "", "during "},
      {6, -1, 0, "", ""},
      {257, -1, 0, "", ""},
      {281, -1, 0, "", ""},
      {-1, -1, 0, "", ""},
  };
  // The kind is streamed into the failure message. Since several rows share a kind, the expected
  // text printed beside it tells which row failed.
  for (const casest &c : cases) {
    EXPECT_EQ(words(she, c.kind, c.subject, c.subject2, false), c.plain) << c.kind;
    EXPECT_EQ(words(she, c.kind, c.subject, c.subject2, true), c.clause) << c.kind;
  }
}

// The value travels in the second subject. 127 and 128 lie on either side of a step from "fine" to
// "very fine", while 639 and 5000 share the top word.
TEST(CircumstanceText, ABuildingsWorthByItsValue) {
  unitst she;
  she.sex = 0;
  const std::pair<int32_t, const char *> worth[] = {
      {127, "fine"}, {128, "very fine"}, {300, "splendid"}, {639, "completely sublime"}, {5000, "completely sublime"}};
  for (const auto &[value, word] : worth) {
    const std::string plain = words(she, 27, -1, value, false);
    // rfind with position 0 can match only at the start, so a result of 0 means the phrase begins
    // with this prefix. What follows the worth word is left open.
    EXPECT_EQ(plain.rfind(std::string("a ") + word + " ", 0), 0u) << plain;
  }
  // Kind 30 gives the value 300 the same word, "splendid", as kind 27 does above.
  EXPECT_EQ(words(she, 30, -1, 300, true).rfind("near her own splendid tastefully arranged ", 0), 0u);
  // With the worth word left out, the spaces on both sides of it remain, hence two after the
  // article.
  EXPECT_EQ(words(she, 27, -1, -1, false).rfind("a  ", 0), 0u) << "no worth word for a negative value";
}

// Knowledge of the victim grows step by step: no incident, an incident with a race, then a
// participant tied to a historical figure. The order matters, as each step builds on the world
// state left by the one before.
TEST(CircumstanceText, ADeathSeenNamesTheVictimAsFarAsItIsKnown) {
  one_caste_creature goblin;
  goblin.creature().name[0] = "goblin";
  unitst me;
  me.race = goblin.race + 1;  // another kind of creature
  // The subject 40 is an incident id, looked up in world.incidents, which has no such entry at
  // this point.
  EXPECT_EQ(words(me, 2, 40, 0, true), "after seeing somebody die") << "no such incident";
  EXPECT_EQ(words(me, 240, 40, 0, false), "seeing somebody's dead body");
  incidentst incident;
  incident.id = 40;
  incident.participants[0].race = goblin.race;
  // The world receives pointers to objects on this test's stack, so both lists must be emptied
  // before the test returns.
  world.incidents.push_back(&incident);
  EXPECT_EQ(words(me, 2, 40, 0, false), "seeing a goblin die");
  EXPECT_EQ(words(me, 240, 40, 0, false), "seeing a goblin's dead body");
  history_figurest figure;
  figure.global_id = 700;
  figure.race = int16_t(goblin.race);
  world.history.figures.push_back(&figure);
  // Naming a figure turns "a goblin" into "the goblin" followed by more text, so from here on the
  // checks look at the start of the phrase.
  incident.participants[0].figure = 700;
  EXPECT_EQ(words(me, 2, 40, 0, false).rfind("seeing the goblin ", 0), 0u) << "a figure of another race";
  me.race = goblin.race;
  EXPECT_EQ(words(me, 2, 40, 0, false).rfind("seeing the goblin ", 0), std::string::npos) << "of the unit's own race";
  world.history.figures.clear();
  world.incidents.clear();
}

// The same phrase is asked for before and after the unit becomes the adventurer, so the change
// from "he was" to "you were" comes from the mode and the pointer set in between.
TEST(CircumstanceText, TheAdventurerIsAddressedAndTextAlreadyThereStays) {
  const int32_t saved_mode = gamemode;
  unitst me;
  me.sex = 1;
  EXPECT_EQ(words(me, 12, -1, 0, true), "as he was caught up in a new romance");
  gamemode = GAMEMODE_ADVENTURE;
  world.adventurer = &me;
  EXPECT_EQ(words(me, 12, -1, 0, true), "as you were caught up in a new romance");
  EXPECT_EQ(words(me, 35, -1, 0, false), "your spouse's miscarriage");
  // Both are globals: the pointer would outlive the unit it names, and the mode would carry over
  // into later tests.
  world.adventurer = nullptr;
  gamemode = saved_mode;
  std::string out = "He felt ";
  append_circumstance_phrase(me, out, 0, -1, 0, true);
  EXPECT_EQ(out, "He felt while in conflict");
}

}  // namespace
