// Words cut to their first syllable.
#include <gtest/gtest.h>

#include "history/entity.h"
#include "history/word_trim.h"

// A word is cut in front of its second switch between vowels and consonants. In "stan" the first
// switch is t to a and the second a to n, so "sta" remains. A word with fewer than two switches
// stays whole.
TEST(WordTrim, CutsAfterTheFirstChangeBack)
{
  struct casest {
    const char *word, *expected;
  };
  const casest cases[] = {
      {"stan", "sta"},     // consonant, consonant, vowel, consonant
      {"osta", "ost"},     // vowel, consonant, consonant, vowel
      {"abab", "ab"},      // alternating: two letters
      {"ab", "ab"},        // too short
      {"rst", "rst"},      // consonants only
      {"aei", "aei"},      // vowels only
      {"bl\x82th", "bl\x82"},  // an accented vowel counts as a vowel
  };
  for (const casest &c : cases) {
    std::string word = c.word;
    trim_to_first_syllable(word);
    EXPECT_EQ(word, c.expected) << c.word;
  }
}

// The three image lists run in parallel: one position gives an entry's kind, its id and its subid.
// With no entry of kind 0 both outputs become -1, which the starting value 5 makes visible.
TEST(EntityImages, OnlyKindZeroEntriesAreDrawn)
{
  historical_entityst entity;
  int32_t chunk = 5;
  int16_t index = 5;
  entity.pick_random_image(chunk, index);  // no entries
  EXPECT_EQ(chunk, -1);
  EXPECT_EQ(index, -1);

  entity.art_image_types = {1, 2};
  entity.art_image_ids = {10, 20};
  entity.art_image_subids = {1, 2};
  entity.pick_random_image(chunk, index);
  EXPECT_EQ(chunk, -1);
  EXPECT_EQ(index, -1);

  entity.art_image_types = {1, 0, 2};
  entity.art_image_ids = {10, 30, 20};
  entity.art_image_subids = {1, 3, 2};
  entity.pick_random_image(chunk, index);  // the one candidate, drawn without a random number
  EXPECT_EQ(chunk, 30);
  EXPECT_EQ(index, 3);

  // Positions 0 and 2 qualify, so a draw may give 10 with 1 or 20 with 2. The pair is tested
  // together, since an id and a subid from different entries would not belong together.
  entity.art_image_types = {0, 1, 0};
  entity.art_image_ids = {10, 30, 20};
  entity.art_image_subids = {1, 3, 2};
  for (int i = 0; i < 20; ++i) {
    entity.pick_random_image(chunk, index);
    EXPECT_TRUE((chunk == 10 && index == 1) || (chunk == 20 && index == 2)) << chunk;
  }
}

TEST(EntityHelpers, MapSymbolsLeftOutGiveAnX)
{
  historical_entityst entity;
  uint8_t glyph = 0, c1 = 0, c2 = 0, c3 = 0;
  entity.map_symbol_excluded = {1, 2};
  entity.map_symbol_glyphs = {'a', 'b'};
  // Colours are looked up at the symbol's own position: 7 goes with 'a' and 8 with 'b', so the 8
  // expected below shows that glyph and colour came from the same entry.
  for (auto &colours : entity.map_symbol_colours) colours = {7, 8};
  entity.pick_map_symbol(glyph, c1, c2, c3);
  EXPECT_EQ(glyph, 'X');
  EXPECT_EQ(c1, 4);
  EXPECT_EQ(c2, 4);
  EXPECT_EQ(c3, 1);
  entity.map_symbol_excluded = {1, 0};
  entity.pick_map_symbol(glyph, c1, c2, c3);
  EXPECT_EQ(glyph, 'b');
  EXPECT_EQ(c3, 8);
}

TEST(EntityPositions, AssignCopiesEveryMember)
{
  entity_positionst king;
  king.id = 3;
  king.name[1] = "kings";
  king.precedence = 1;
  king.flags.resize(16);
  king.flags.set_flag(12);
  king.responsibilities[42] = 1;
  entity_positionst copy;
  copy.assign(king);
  EXPECT_EQ(copy.id, 3);
  EXPECT_EQ(copy.name[1], "kings");
  EXPECT_EQ(copy.precedence, 1);
  EXPECT_TRUE(copy.flags.is_set(12));
  // The contents match while the addresses differ; with shared storage a flag set on one position
  // would also change the other.
  EXPECT_NE(copy.flags.bytes, king.flags.bytes);  // its own flag storage
  EXPECT_EQ(copy.responsibilities[42], 1);
  // Assigning to itself must not clear a member before it is read.
  copy.assign(copy);
  EXPECT_EQ(copy.name[1], "kings");
}

TEST(EntityItemUses, EachKindAsksOnlyItsOwnList)
{
    historical_entityst civ;
    civ.trapcomp_types = {2};
    civ.toy_types = {0, 4};
    civ.instrument_types = {1};
    civ.tool_types = {7};
    struct casest {
        bool (historical_entityst::*uses)(int16_t) const;
        int16_t listed, unlisted;
    };
    // Each unlisted number stands in another kind's list, such as 1 for trapcomp, which the
    // instruments list, so a look into the wrong list gives a false yes.
    for (const casest &c : {casest{&historical_entityst::uses_trapcomp_type, 2, 1},
                            casest{&historical_entityst::uses_toy_type, 4, 2},
                            casest{&historical_entityst::uses_instrument_type, 1, 7},
                            casest{&historical_entityst::uses_tool_type, 7, 1}}) {
        EXPECT_TRUE((civ.*c.uses)(c.listed));
        EXPECT_FALSE((civ.*c.uses)(c.unlisted));
        EXPECT_FALSE((civ.*c.uses)(-1));
    }
}
