// Names an entity makes: the word symbols of each name kind, its language,
// and the syllable words of peoples who speak in utterances.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/entity_raw.h"
#include "defs/name_vocab.h"
#include "history/entity.h"
#include "history/entity_names.h"
#include "history/language.h"
#include "history/name.h"
#include "history/support/language_fixture.h"
#include "units/support/one_caste_creature.h"
#include "world/world.h"

namespace {

// A rich language in the world's tables, a definition whose site names never
// use HAND and whose other names never use STONE, and an entity of it.
class EntityNames : public ::testing::Test {
 protected:
  // The words and the seed have to be in place before a name is made. Both are shared state, which
  // TearDown gives back.
  void SetUp() override
  {
    fill_rich_language(world.language);
    definition.translation_token = "DWARF";
    // Every word but HAND names sites, every word but STONE the rest.
    const int32_t stone = world.language.find_word("STONE"), hand = world.language.find_word("HAND");
    std::vector<int32_t> site_words, other_words;
    for (int32_t word = 0; word < int32_t(world.language.words.size()); ++word) {
      if (word != hand) site_words.push_back(word);
      if (word != stone) other_words.push_back(word);
    }
    // Slot 2 serves the site names and slot 0 the squad names. The selected and the subselected
    // set get the same words, so the barred word cannot come in through either.
    fill_name_word_set(world.language, definition.selected_words[2], site_words);
    fill_name_word_set(world.language, definition.subselected_words[2], site_words);
    fill_name_word_set(world.language, definition.selected_words[0], other_words);
    fill_name_word_set(world.language, definition.subselected_words[0], other_words);
    entity.entity_raw = &definition;
    push_random_seed(5);
  }
  void TearDown() override
  {
    pop_random_generator();
    world.language.clear();
  }

  // Every word the name uses.
  static std::vector<int32_t> words_of(const namest &name)
  {
    std::vector<int32_t> used;
    // A name has a fixed row of word places, and -1 marks a place without a word.
    for (int32_t word : name.words)
      if (word != -1) used.push_back(word);
    return used;
  }

  // Declared before the entity that points at it, and so destroyed after it.
  entity_rawst definition;
  historical_entityst entity;
};

}  // namespace

// Several kinds can share a category: sites and outcasts both use 2, squads and keepsteads 0.
// Those two are the slots that the fixture fills with words.
TEST(EntityNameKinds, EachKindNamesFromItsCategory)
{
  const std::pair<int16_t, int32_t> cases[] = {
      {NAME_TYPE_ENTITY_SITE, 2}, {NAME_TYPE_ENTITY_OUTCAST, 2}, {NAME_TYPE_ENTITY_CIV, 1}, {NAME_TYPE_SQUAD, 0},
      {NAME_TYPE_KEEPSTEAD, 0},   {NAME_TYPE_CONSTRUCTION_ROAD, 10}, {NAME_TYPE_CONSTRUCTION_WALL, 13},
      {NAME_TYPE_CONSTRUCTION_BRIDGE, 11}, {NAME_TYPE_BUILDING_HOSPITAL, 18}, {NAME_TYPE_WAR, 7},
  };
  for (const auto &[kind, category] : cases) EXPECT_EQ(entity_name_symbol_category(kind), category) << kind;
}

TEST_F(EntityNames, SitesTakeTheSiteWordsOtherKindsTheGeneralOnes)
{
  const int32_t stone = world.language.find_word("STONE"), hand = world.language.find_word("HAND");
  // One random name could miss the barred word by chance, so many are drawn. The pushed seed makes
  // the draws the same on each run.
  for (int32_t draw = 0; draw < 20; ++draw) {
    namest site, squad;
    entity.make_name(site, NAME_TYPE_ENTITY_SITE);
    entity.make_name(squad, NAME_TYPE_SQUAD);
    ASSERT_TRUE(site.has_name);
    EXPECT_EQ(site.type, NAME_TYPE_ENTITY_SITE);
    EXPECT_EQ(site.language, 0) << "the definition's own language";
    for (int32_t word : words_of(site)) EXPECT_NE(word, hand);
    for (int32_t word : words_of(squad)) EXPECT_NE(word, stone);
    // A name without words would pass both loops above, so the site is also checked for having
    // some.
    EXPECT_FALSE(words_of(site).empty());
  }
}

TEST_F(EntityNames, APeopleOfUtterancesGetsOneCapitalisedWord)
{
  one_caste_creature speakers;
  // This flag on the entity's race replaces the vocabulary: the name gets language -1, no word
  // indices, and its text in the first name.
  speakers.creature().flags.set_flag(CREATURE_RAW_FLAG_HAS_ANY_UTTERANCES);
  entity.race = int16_t(speakers.race);
  for (int16_t kind : {int16_t(NAME_TYPE_ENTITY_SITE), int16_t(NAME_TYPE_KEEPSTEAD)}) {
    namest name;
    name.nickname = "old";
    entity.make_name(name, kind);
    EXPECT_TRUE(name.has_name);
    EXPECT_EQ(name.language, -1);
    EXPECT_TRUE(words_of(name).empty());
    EXPECT_TRUE(name.nickname.empty()) << "the name starts afresh";
    ASSERT_GE(name.firstname.size(), 4u);
    // The cast keeps characters above 127 from reaching the character tests as negative numbers,
    // for which the C library defines no result.
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name.firstname[0])));
    for (size_t i = 1; i < name.firstname.size(); ++i)
      EXPECT_TRUE(std::islower(static_cast<unsigned char>(name.firstname[i]))) << name.firstname;
  }
}
