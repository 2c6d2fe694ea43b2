// What a value-level reference says about its value.

#include <gtest/gtest.h>

#include <string>

#include "core/random.h"
#include "objects/general_ref.h"

namespace {

// Checks how the level of a value-level reference chooses its wording: above 10 speaks for the
// value, below -10 against it, and -10 to 10 inclusive is neutral. Title words are drawn at
// random, so that test runs on its own seeded generator.
TEST(ValueLevel, DescriptionsByTheBandOfTheLevel)
{
  general_ref_value_levelst ref;
  struct row {
    int32_t value, level;
    const char *text;
  };
  for (const row &r : {row{21, 30, "the value of martial prowess"}, row{21, -30, "the worthlessness of martial prowess"},
                       row{16, -10, "nuances of self-control"}, row{16, 10, "nuances of self-control"},
                       row{16, -11, "the worthlessness of self-control"}, row{16, 11, "the value of self-control"}}) {
    ref.value = r.value;
    ref.level = r.level;
    std::string out = "junk";
    ref.get_description(out, 2);
    EXPECT_EQ(out, r.text) << r.value << " " << r.level;
  }
}

TEST(ValueLevel, TitleWordsDrawOnceAndFollowTheBand)
{
  general_ref_value_levelst ref;
  EXPECT_EQ(ref.draw_title_word(), "Values");  // as made: no value
  ref.value = 33;
  EXPECT_EQ(ref.draw_title_word(), "Values");
  // POWER's third word depends on the level: draw until it comes up.
  ref.value = 4;
  // The seed makes the draws repeatable, and popping the generator afterwards gives later code its
  // former one back.
  push_random_seed(11);
  bool seen_mastery = false, seen_tyranny = false;
  for (int i = 0; i < 60; ++i) {
    // Alternates between the two sides of the band's edge: at -10 the third word is Mastery, at
    // -11 it is Tyranny.
    ref.level = (i % 2) ? -11 : -10;
    const std::string word = ref.draw_title_word();
    EXPECT_TRUE(word == "Power" || word == "Might" || word == (ref.level < -10 ? "Tyranny" : "Mastery")) << word;
    seen_mastery |= word == "Mastery";
    seen_tyranny |= word == "Tyranny";
  }
  pop_random_generator();
  EXPECT_TRUE(seen_mastery);
  EXPECT_TRUE(seen_tyranny);
}

}  // namespace
