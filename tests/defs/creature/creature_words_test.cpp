// Creature words for texts: the words for a birth, a creature's name put in
// place of NUMBERED_NAME, and the creature picked to stand for a size.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// Kept at file scope so that the lambda given to set_keepstead_race_source can read it without a
// capture. It holds -1 until the size test sets it.
int16_t home_race = -1;

// Works on the shared world's creature handler, so a race number in these tests is a creature's
// place in the order of add_creature calls. The game mode and the keepstead race source are
// process-wide too. The constructor keeps the mode and the destructor puts it back, even after a
// failed assertion has ended a test early.
class CreatureWords : public definitions_test {
protected:
  CreatureWords() : saved_mode(gamemode) {}
  ~CreatureWords() override
  {
    gamemode = saved_mode;
    // Without this the lambda of the size test would go on answering for the tests that run later
    // in the same process.
    set_keepstead_race_source(nullptr);
  }
  static creature_handlerst &handler() { return world.raws.creatures; }
  // The handler's list holds the new creature, and the returned pointer is for further set-up.
  // Each entry of sexes makes one caste, in order, so an empty list gives a creature without
  // castes.
  static creature_rawst *add_creature(const std::string &name, const std::string &plural,
                                      std::vector<int8_t> sexes = {})
  {
    auto *creature = new creature_rawst();
    creature->name[0] = name;
    creature->name[1] = plural;
    for (int8_t sex : sexes) {
      auto *caste = new caste_rawst();
      caste->sex = sex;
      creature->caste.push_back(caste);
    }
    handler().creatures.push_back(creature);
    return creature;
  }
  std::string birth(int32_t race, int32_t caste, int32_t count, bool generic = false)
  {
    // The text starts filled so that a handler that appended to it, or left it alone, would fail
    // the comparison.
    std::string out = "stale";
    handler().get_birth_text(out, race, caste, count, generic);
    return out;
  }
  int32_t saved_mode;
};

TEST_F(CreatureWords, BirthWords)
{
  // Caste 0 has sex 0 and gives a girl, caste 1 has sex 1 and gives a boy, and -1 gives the
  // neutral child. A caste or a race that does not exist falls back to the neutral word as well.
  add_creature("toad", "toads", {0, 1, -1});
  EXPECT_EQ(birth(0, 0, 1), "a girl");
  EXPECT_EQ(birth(0, 1, 1), "a boy");
  EXPECT_EQ(birth(0, 2, 1), "a child");
  EXPECT_EQ(birth(0, 7, 1), "a child");
  EXPECT_EQ(birth(5, -1, 1), "a child");
  // Counts from 2 to 15 have a word each. Whatever lies outside, zero and negative counts
  // included, becomes "many babies".
  const std::vector<std::pair<int32_t, const char *>> counts = {
      {2, "twins"},          {3, "triplets"},     {4, "quadruplets"},      {5, "quintuplets"},
      {6, "sextuplets"},     {7, "septuplets"},   {8, "octuplets"},        {9, "nonuplets"},
      {10, "decaplets"},     {11, "undecaplets"}, {12, "duodecaplets"},    {13, "tredecaplets"},
      {14, "quattuordecaplets"}, {15, "quindecaplets"}, {16, "many babies"}, {0, "many babies"},
      {-3, "many babies"},
  };
  for (const auto &[count, words] : counts) EXPECT_EQ(birth(0, 0, count), words) << count;

  // Own names: the caste's first, by its life stages, then the creature's.
  creature_rawst &toad = *handler().creatures[0];
  toad.baby_name = "tadpole";
  toad.baby_name_plural = "tadpoles";
  caste_rawst &girl = *toad.caste[0];
  girl.baby = "polliwog";
  girl.baby_plural = "polliwogs";
  EXPECT_EQ(birth(0, 0, 1), "a tadpole");  // no baby state: the caste's name is not used
  girl.caste_flags.set_flag(CASTE_RAW_FLAG_HAS_BABYSTATE);
  EXPECT_EQ(birth(0, 0, 1), "a polliwog");
  EXPECT_EQ(birth(0, 0, 2), "polliwogs");
  // The generic argument passes over the names of both caste and creature, though both are set
  // here.
  EXPECT_EQ(birth(0, 0, 2, true), "twins");
  // The flag stays set, so this shows that an empty caste name is enough to fall through to the
  // creature's name.
  girl.baby.clear();
  EXPECT_EQ(birth(0, 0, 1), "a tadpole");
  girl.caste_flags.clear_flag(CASTE_RAW_FLAG_HAS_BABYSTATE);
  girl.caste_flags.set_flag(CASTE_RAW_FLAG_HAS_CHILDSTATE);
  girl.child_plural = "froglets";
  EXPECT_EQ(birth(0, 0, 3), "froglets");
  // The creature's child name when its baby name is empty.
  toad.baby_name.clear();
  toad.baby_name_plural.clear();
  toad.child_name = "toadling";
  // Caste 1 has no life stage flags, so its own names are out of play and the creature's are used.
  EXPECT_EQ(birth(0, 1, 1), "a toadling");
  // No plural was given for the child name, so four births fall through to the counting word
  // instead of using the singular.
  EXPECT_EQ(birth(0, 1, 4), "quadruplets");
}

TEST_F(CreatureWords, NumberedName)
{
  add_creature("goblin", "goblins");
  struct casest {
    int32_t race;
    std::string text;
    // Index of the word's first character, just after the opening bracket. The replacement covers
    // the word and its closing bracket and leaves the opening one: "a [NUMBERED_NAME]" with
    // position 3 becomes "a [zombie ghostly goblin".
    size_t position;
    bool with_subject;
    // The first number is the count, where 1 picks the singular. In the second, 2 adds "ghostly",
    // 3 adds "zombie ghostly" and 0 adds nothing. Without a subject the plural is used.
    numbered_name_subjectst subject;
    std::string expected;
  };
  // Race 4 does not exist, and there even an unknown word turns into "creature", while for goblins
  // OTHER_NAME stays as it is. A position past the end of the text changes nothing.
  const std::vector<casest> cases = {
      {0, "[NUMBERED_NAME] attack", 1, true, {3, 2}, "[ghostly goblins attack"},
      {0, "[NUMBERED_NAME] attacks", 1, true, {1, 0}, "[goblin attacks"},
      {0, "a [NUMBERED_NAME]", 3, true, {1, 3}, "a [zombie ghostly goblin"},
      {0, "[NUMBERED_NAME:X]", 1, false, {}, "[NUMBERED_NAME:X]"},  // no closing bracket after the word
      {0, "[NUMBERED_NAME]", 1, false, {}, "[goblins"},
      {0, "[OTHER_NAME]", 1, true, {1, 0}, "[OTHER_NAME]"},
      {4, "the [SOMETHING] here", 5, false, {}, "the [creature here"},
      {4, "[:x]", 1, false, {}, "[:x]"},  // an empty word
      {0, "[NUMBERED_NAME]", 40, false, {}, "[NUMBERED_NAME]"},
  };
  for (const casest &c : cases) {
    std::string text = c.text;
    handler().replace_numbered_name(c.race, text, c.position, c.with_subject ? &c.subject : nullptr);
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

TEST_F(CreatureWords, CreatureForASize)
{
  EXPECT_EQ(handler().pick_creature_for_size(0, 100000), -1);
  // Adds the next race in order. The number at the start of each note below is that race, followed
  // by its score where one is given.
  auto sized = [&](int32_t size, int16_t frequency, std::vector<int32_t> flags) {
    creature_rawst *c = add_creature("c", "cs");
    c->general_size = size;
    c->frequency = frequency;
    for (int32_t flag : flags) c->flags.set_flag(flag);
  };
  sized(500, 100, {});                                        // 0: 100 + 200
  sized(1500, 90, {});                                        // 1: 90 + 200
  sized(1500, 95, {CREATURE_RAW_FLAG_EQUIPMENT});             // 2: never picked
  sized(1999, 80, {CREATURE_RAW_FLAG_HAS_ANY_COMMON_DOMESTIC}); // 3: 80 + 100 + 200
  sized(1000, 5, {CREATURE_RAW_FLAG_GENERATED});              // 4: never picked
  // Creature 3 scores 380 against 290 for creature 1. Its size of 1999 equals the upper bound, so
  // the range includes its ends.
  EXPECT_EQ(handler().pick_creature_for_size(1000, 1999), 3);
  EXPECT_EQ(handler().pick_creature_for_size(2000, 3000), -1);
  EXPECT_EQ(handler().pick_creature_for_size(500, 500), 0);
  // Peoples: 50000, less for those of the depths.
  sized(1200, 1, {CREATURE_RAW_FLAG_OCCURS_AS_ENTITY_RACE, CREATURE_RAW_FLAG_BIOME_SUBTERRANEAN_LAVA});  // 5
  // A frequency of 1 is enough here, since the bonus for a people outweighs the 380 of creature 3.
  EXPECT_EQ(handler().pick_creature_for_size(1000, 1999), 5);
  sized(1300, 1, {CREATURE_RAW_FLAG_OCCURS_AS_ENTITY_RACE, CREATURE_RAW_FLAG_BIOME_SUBTERRANEAN_CHASM});  // 6
  EXPECT_EQ(handler().pick_creature_for_size(1000, 1999), 6);
  sized(1400, 1, {CREATURE_RAW_FLAG_OCCURS_AS_ENTITY_RACE, CREATURE_RAW_FLAG_EVIL});  // 7: 50000 + 1 + 150
  EXPECT_EQ(handler().pick_creature_for_size(1000, 1999), 7);
  // A tie goes to the first.
  sized(1400, 1, {CREATURE_RAW_FLAG_OCCURS_AS_ENTITY_RACE, CREATURE_RAW_FLAG_GOOD});  // 8
  // Creatures 7 and 8 both score 50151, so a later creature has to score higher, not equal, to
  // take the place.
  EXPECT_EQ(handler().pick_creature_for_size(1000, 1999), 7);
  // The keepstead's own race first, in keepstead play only.
  home_race = 1;
  set_keepstead_race_source([] { return home_race; });
  gamemode = GAMEMODE_KEEPSTEAD;
  // Creature 1 wins with a score of 290 against 50151, so the home race goes ahead of the scoring.
  EXPECT_EQ(handler().pick_creature_for_size(1000, 1999), 1);
  // The race source is still set, so the change of mode alone brings back the choice by score.
  gamemode = GAMEMODE_ADVENTURE;
  EXPECT_EQ(handler().pick_creature_for_size(1000, 1999), 7);
}

}  // namespace
