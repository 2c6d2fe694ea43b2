// Place names drawn against the names already in use: a taken text is drawn
// again, and a language too small to give anything new ends with a repeat
// instead of drawing forever.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/random.h"
#include "defs/name_vocab.h"
#include "history/language.h"
#include "history/name.h"
#include "history/support/language_fixture.h"
#include "world/world.h"
#include "worldgen/world_names.h"

namespace {

class PlaceNames : public ::testing::Test {
protected:
  void SetUp() override { push_random_seed(11); }
  void TearDown() override
  {
    pop_random_generator();
    world.language.clear();
  }

  // The texts of `count` river names drawn against one set.
  static std::vector<std::string> draw_rivers(int32_t count, place_name_texts &taken)
  {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < count; ++i) {
      namest name;
      name_generated_river(name, taken);
      EXPECT_TRUE(name.has_name);
      texts.emplace_back();
      name.get_translated_name(texts.back(), true, false);
    }
    return texts;
  }
};

TEST_F(PlaceNames, ANameInUseIsDrawnAgain)
{
  fill_rich_language(world.language);
  place_name_texts taken;
  const std::vector<std::string> texts = draw_rivers(60, taken);
  EXPECT_EQ(taken.size(), texts.size());
  for (const std::string &text : texts) EXPECT_TRUE(taken.count(text)) << text;

  // A name taken beforehand is never given again.
  pop_random_generator();
  push_random_seed(11);
  place_name_texts held = {texts[0]};
  const std::vector<std::string> again = draw_rivers(10, held);
  for (const std::string &text : again) EXPECT_NE(text, texts[0]);
}

TEST_F(PlaceNames, AnExhaustedLanguageEndsWithARepeat)
{
  add_word(world.language, {"IRON", "iron", "irons", "", "", ALL_NOUN_PLACES});
  add_lowercase_translation(world.language, "DWARF");
  finalize_language_tables(world.language, 0, 1, 0, 0, 0, 1);
  place_name_texts taken;
  const std::vector<std::string> texts = draw_rivers(30, taken);
  EXPECT_LT(taken.size(), texts.size());
  EXPECT_FALSE(taken.empty());
}

TEST_F(PlaceNames, NoWordsLeaveTheNameEmptyAndTheSetAlone)
{
  place_name_texts taken;
  namest name;
  name_generated_peak(name, true, taken);
  name_generated_region(name, 2, taken);
  EXPECT_FALSE(name.has_name);
  EXPECT_TRUE(taken.empty());
}

}  // namespace
