// Profession nouns and titles as a viewer sees them.
#include <gtest/gtest.h>

#include <string>

#include "units/profession_names.h"
#include "units/support/one_caste_creature.h"

namespace {

// Asks for profession words in many forms, first the bare nouns and then titles that add the
// creature's race. The noun lookup fills two strings, a prefix and the word itself, which the
// helper joins with a bar, so "hunting|" is a prefix with an empty noun. Titles put such a prefix
// before the race word and other professions after it.
std::string noun(int32_t profession, int32_t race, bool plural, bool capitalise = false, int32_t caste = -1) {
  std::string out, prefix;
  bool omit = false;
  get_profession_name(out, prefix, profession, race, omit, caste, plural, capitalise);
  return prefix.empty() ? out : prefix + "|" + out;
}

TEST(ProfessionNames, NounsRegularIrregularAndPrefixed) {
  EXPECT_EQ(noun(0, -1, false), "miner");
  EXPECT_EQ(noun(0, -1, true), "miners");
  EXPECT_EQ(noun(25, -1, true), "craftsmen");
  // Capitalising is off in this call, so the capitals belong to the name itself.
  EXPECT_EQ(noun(76, -1, true), "Hammer Lords");
  EXPECT_EQ(noun(7, -1, false, true), "Stone Carver");
  EXPECT_EQ(noun(98, -1, false), "hunting|");
  EXPECT_EQ(noun(103, -1, true), "children");
  EXPECT_EQ(noun(104, -1, false), "baby");
  std::string untouched = "old";
  bool omit = true;
  std::string prefix;
  // The number is past the last profession. Both out values start with something other than a
  // default, so any write to them would show.
  get_profession_name(untouched, prefix, 135, -1, omit, -1, false, false);
  EXPECT_EQ(untouched, "old");
  EXPECT_TRUE(omit) << "beyond the professions nothing is touched";
}

TEST(ProfessionNames, TitlesLeaveOutTheViewersRaceAndFallBackToPeasant) {
  one_caste_creature stoutling;
  stoutling.creature().name[0] = "stoutling";
  stoutling.creature().name[1] = "stoutlings";
  const int32_t race = stoutling.race;
  std::string title;
  // The viewer's race equals the creature's, so the race word is dropped and peasant fills the
  // gap. The result is true when the race was left out, and false for the viewer -1 below.
  EXPECT_TRUE(get_profession_title(title, 102, race, -1, false, false, race));
  EXPECT_EQ(title, "peasant");
  EXPECT_FALSE(get_profession_title(title, 102, race, -1, false, false, -1));
  EXPECT_EQ(title, "stoutling");
  get_profession_title(title, 102, race, -1, true, false, -1);
  EXPECT_EQ(title, "stoutlings");
  get_profession_title(title, 0, race, -1, false, true, -1);
  EXPECT_EQ(title, "Stoutling Miner");
  get_profession_title(title, 98, race, -1, true, false, -1);
  EXPECT_EQ(title, "hunting stoutling") << "a prefixed profession never takes the plural";
  // These words sit on the caste, so the call below passes caste 0 instead of the -1 used above.
  stoutling.caste().child = "stoutlingkin";
  stoutling.caste().child_plural = "stoutlingkins";
  get_profession_title(title, 103, race, 0, false, false, -1);
  EXPECT_EQ(title, "stoutlingkin") << "the caste's own child word names the creature";
}

}  // namespace
