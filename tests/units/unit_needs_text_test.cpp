// The Personality tab's pages: the closing paragraph of Traits, the likes on
// Preferences with their joiners and reasons, and the Needs page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/random.h"
#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "units/personality.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_gear.h"
#include "units/unit_needs_text.h"
#include "units/unit_preference_text.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

using lines_t = std::vector<std::string>;

// One named male unit with a soul, a creature and three colors in the raws, from which each test
// builds the text of a page. Tests add likes and needs through the helpers, and the destructor
// frees them and empties the raws.
class PersonalityPages : public ::testing::Test {
protected:
  // Some tests reseed the shared fast generator, so its state is kept here and put back at the
  // end.
  PersonalityPages() : saved_fast(fast_random_state) {
    unit.sex = 1;
    unit.profession = 0;
    unit.souls.push_back(&soul);
    unit.current_soul = &soul;
    unit.name.has_name = true;
    unit.name.firstname = "Urist";
    // The tests name colors by their place in this list: 0 is red, 1 blue and 2 green.
    for (const char *c : {"red", "blue", "green"}) {
      auto *d = new descriptor_color_rawst();
      d->name = c;
      world.raws.descriptors.colors.push_back(d);
    }
    creature.creature().name[1] = "dogs";
    creature.creature().prefstring = {"loyalty"};
  }
  ~PersonalityPages() override {
    for (auto *d : world.raws.descriptors.colors) delete d;
    world.raws.descriptors.colors.clear();
    for (unit_preference *p : soul.preferences) delete p;
    soul.preferences.clear();
    for (need_entryst *n : soul.personality.need) delete n;
    soul.personality.need.clear();
    // The soul is a member and not the unit's own, so the unit is made to forget it before either
    // is destroyed.
    unit.souls.clear();
    unit.current_soul = nullptr;
    fast_random_state = saved_fast;
  }
  // Returns the new entry so that a test can set further fields on it. An inactive like stays in
  // the list with no flags.
  unit_preference &like(int16_t type, int32_t id, bool active = true) {
    auto *p = new unit_preference();
    p->type = type;
    p->ids[0] = id;
    p->flags = active ? UNIT_PREFERENCE_NOTICED : 0;
    soul.preferences.push_back(p);
    return *p;
  }
  void need(int32_t type, int32_t level, int32_t subject = -1) {
    auto *n = new need_entryst();
    n->type = type;
    n->level = level;
    n->spec_id = subject;
    soul.personality.need.push_back(n);
  }
  // Marks the fraction as current, so that the pages go by the numbers given here.
  void focus(int32_t num, int32_t den) {
    soul.personality.focus_numerator = num;
    soul.personality.focus_denominator = den;
    soul.personality.flags |= PERSONALITY_FLAG_FOCUS_CURRENT;
  }
  one_caste_creature creature;
  unit_soulst soul;
  unitst unit;
  uint64_t saved_fast;
};

// The three conditions set here each give one sentence, in the order drink, outdoors, hardness.
TEST_F(PersonalityPages, TheClosingParagraphTellsDrinkTheOutdoorsAndHardness) {
  unit.set_status_counter(13, 250000);
  soul.personality.mountain = 2;
  soul.personality.hardness = 50;
  EXPECT_EQ(unit_closing_traits_paragraph(unit),
            "[C:7:0:1]He needs alcohol to get through the working day and really wants a drink.  "
            "He likes working outdoors and grumbles only mildly at inclement weather.  "
            "He is getting used to tragedy.  ");
  // This unit borrows the same soul but has no drink counter set. With mountain at 0 and hardness
  // at 10 no sentence applies, and only the color tag is left.
  unitst calm;
  calm.souls.push_back(&soul);
  calm.current_soul = &soul;
  soul.personality.mountain = 0;
  soul.personality.hardness = 10;
  EXPECT_EQ(unit_closing_traits_paragraph(calm), "[C:7:0:1]") << "a soul always gets the paragraph";
  calm.souls.clear();
  calm.current_soul = nullptr;
}

// An empty list gives an empty string, while a list with only inactive likes still gives the color
// tag. The inactive red stays in the list throughout, yet red is told once.
TEST_F(PersonalityPages, LikesAreJoinedAndInactiveOnesLeftOut) {
  EXPECT_EQ(unit_preferences_text(unit), "") << "no likes at all";
  like(UNIT_PREFERENCE_COLOR, 0, false);
  EXPECT_EQ(unit_preferences_text(unit), "[C:7:0:1]");
  like(UNIT_PREFERENCE_COLOR, 0);
  EXPECT_EQ(unit_preferences_text(unit), "[C:7:0:1]Urist likes the color red.  ");
  like(UNIT_PREFERENCE_COLOR, 1);
  like(UNIT_PREFERENCE_COLOR, 2);
  EXPECT_EQ(unit_preferences_text(unit),
            "[C:7:0:1]Urist likes the color red, the color blue and the color green.  ");
  // A missing poetic form keeps its place among the joiners.
  for (unit_preference *p : soul.preferences) delete p;
  soul.preferences.clear();
  // Neither form exists, so both phrases are empty but are still joined: nothing, a comma,
  // nothing, then "and the color green". That is where the two blanks after the comma come from.
  like(9, 404);
  like(9, 405);
  like(UNIT_PREFERENCE_COLOR, 2);
  EXPECT_EQ(unit_preferences_text(unit), "[C:7:0:1]Urist likes ,  and the color green.  ");
}

// Likes of type 3 are gathered into a second sentence. The one with id -1 has no name but still
// takes its place after "and", which leaves "dogs and ." at the end.
TEST_F(PersonalityPages, CreaturesAreLikedForAReasonAndHatedInTheirOwnSentence) {
  like(UNIT_PREFERENCE_CREATURE, creature.race).value32 = 12345;
  like(3, creature.race);
  like(3, -1);
  EXPECT_EQ(unit_preferences_text(unit),
            "[C:7:0:1]Urist likes dogs for their loyalty.  He absolutely detests dogs and .  ");
}

TEST_F(PersonalityPages, APreferencePhraseDependsOnlyOnTheSeed) {
  creature.creature().prefstring = {"a", "b", "c", "d", "e"};
  std::string first, again;
  creature_preference_string(first, creature.race, 777);
  // The state is set to the seed and moved on by one increment, so a call makes exactly one draw.
  EXPECT_EQ(fast_random_state, 777u + 0x9E3779B97F4A7C15ull) << "the shared state is left at seed + increment";
  // A different state before the second call shows that the earlier state has no say in the
  // choice.
  fast_random_state = 1;
  creature_preference_string(again, creature.race, 777);
  EXPECT_EQ(first, again);
  std::string untouched = " for their ";
  // Neither -1 nor the id after the fixture's creature names a race, so the string is left as it
  // was.
  creature_preference_string(untouched, -1, 777);
  creature_preference_string(untouched, creature.race + 1, 777);
  EXPECT_EQ(untouched, " for their ");
  creature.creature().prefstring = {"only"};
  // With a single phrase every seed must land on it, including both ends of the 32-bit range.
  for (uint32_t seed : {0u, 1u, 99u, 0xffffffffu}) {
    std::string one;
    creature_preference_string(one, creature.race, seed);
    EXPECT_EQ(one, "only");
  }
}

// The summary goes by numerator over denominator: 10/10 would read like 4/4, above it the unit is
// focused and below it distracted or unfocused. A denominator of 0 reads as untroubled.
TEST_F(PersonalityPages, TheFocusSummaryByItsFraction) {
  need(3, 0);
  struct casest {
    int32_t num, den;
    const char *line;
  };
  const casest cases[] = {
      {4, 4, "[C:7:0:0]Overall, he is untroubled by unmet needs."},
      {13, 10, "[C:2:0:0]Overall, he is quite focused with satisfied needs."},
      {14, 10, "[C:2:0:1]Overall, he is very focused with satisfied needs."},
      {11, 10, "[C:7:0:1]Overall, he is somewhat focused with satisfied needs."},
      {6, 10, "[C:4:0:1]Overall, he is badly distracted by unmet needs."},
      {8, 10, "[C:6:0:1]Overall, he is distracted by unmet needs."},
      {9, 10, "[C:6:0:0]Overall, he is unfocused by unmet needs."},
      {0, 0, "[C:7:0:0]Overall, he is untroubled by unmet needs."},
  };
  unit.profession = 103;  // a child: the summary alone
  for (const casest &c : cases) {
    focus(c.num, c.den);
    lines_t lines;
    write_unit_needs_text(unit, lines);
    EXPECT_EQ(lines, lines_t{c.line}) << c.num << "/" << c.den;
  }
}

// Each need is told by its level: 300 is unfettered, 150 untroubled, 0 not distracted, -1000
// unfocused and -20000 distracted. The two prayer needs share a type but differ in wording, as one
// is met and the other is not.
TEST_F(PersonalityPages, EachNeedByItsBandMetOrUnmet) {
  need(3, 0);
  need(21, 300);
  need(2, 150);
  need(2, -1000, 55);
  // Type 40 gives no words of its own, so its line ends right after "distracted".
  need(40, -20000);
  focus(4, 4);
  lines_t lines;
  write_unit_needs_text(unit, lines);
  ASSERT_EQ(lines.size(), 11u);
  // The deity's name follows " to "; a figure not in the world gives its own words.
  EXPECT_EQ(lines[8].rfind("[C:6:0:0]He is unfocused after being unable to pray to ", 0), 0u) << lines[8];
  // The end of this line depends on the words for the unknown figure, so it is blanked before the
  // whole page is compared.
  lines[8].clear();
  const lines_t expected = {"[C:7:0:0]Overall, he is untroubled by unmet needs.",
                            "",
                            "[C:7:0:0]He is not distracted after being unoccupied.",
                            "",
                            "[C:2:0:1]He is unfettered after eating a good meal.",
                            "",
                            "[C:7:0:1]He is untroubled after meditation.",
                            "",
                            "",
                            "",
                            "[C:6:0:1]He is distracted ."};
  EXPECT_EQ(lines, expected);

  unit.mood = 7;  // berserk: no Needs page
  lines.clear();
  write_unit_needs_text(unit, lines);
  EXPECT_TRUE(lines.empty());
  // The mood is put back to none so that the trance alone accounts for the empty page.
  unit.mood = -1;
  unit.soldier_mood = 0;  // a martial trance
  write_unit_needs_text(unit, lines);
  EXPECT_TRUE(lines.empty());
}

// The old line must be gone after the first call, and page 4 must clear what page 2 wrote.
TEST_F(PersonalityPages, PagesAreReplacedAndAPageOutsideTheTabIsEmpty) {
  like(UNIT_PREFERENCE_COLOR, 0);
  lines_t lines = {"old"};
  write_unit_personality_page(unit, 2, lines);
  EXPECT_EQ(lines, lines_t{"[C:7:0:1]Urist likes the color red.  "});
  write_unit_personality_page(unit, 4, lines);
  EXPECT_TRUE(lines.empty());
  write_unit_personality_page(unit, 0, lines);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "[C:7:0:1]") << "the closing paragraph ends the Traits page";
}

}  // namespace
