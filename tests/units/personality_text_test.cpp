// The personality paragraphs: values the creature holds its own way joined
// into one sentence, its dreams, and its facets, most extreme first, with
// passing changes and conflicts against its values.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "defs/personality_vocab.h"
#include "defs/professions.h"
#include "units/personality.h"
#include "units/personality_text.h"
#include "units/support/one_caste_creature.h"

namespace {

void own_value(personalityst &p, const char *token, int32_t strength)
{
  p.value.push_back(new value_entryst{*value_type_table.get_value(token), strength});
}

// The defaults ask for the personal part alone, with no race and no markup. The sex picks the
// pronoun: 0 is she, 1 is he and 2 is it. Race and sex stand in the opposite order in the function
// called.
std::string values_of(const personalityst &p, int32_t sex, int32_t parts = VALUES_PART_PERSONAL, int32_t race = -1,
                      bool markup = false)
{
  std::string out;
  write_values_description(p, race, sex, out, markup, parts);
  return out;
}

std::string facets_of(const personalityst &p, int32_t sex, bool markup = false)
{
  std::string out;
  write_facets_description(p, sex, out, markup);
  return out;
}

TEST(ValuesDescription, OwnValuesJoinIntoOneSentenceByStrength)
{
  personalityst p;
  own_value(p, "MERRIMENT", 15);
  own_value(p, "LOYALTY", 30);
  own_value(p, "ARTWORK", 10);  // not strong, and no culture holds it
  // Loyalty comes first although it was added second, because 30 outweighs 15. Artwork at 10 is
  // still in the neutral band and is left out.
  EXPECT_EQ(values_of(p, 0),
            "She personally greatly prizes loyalty and finds merrymaking and partying worthwhile activities.  ");
  own_value(p, "TRUTH", -30);
  // Strength counts by its size, whatever the sign, so -30 for truth is placed ahead of the 15 for
  // merriment. With three values, a comma separates the first two and the last is joined by "and".
  EXPECT_EQ(values_of(p, 1),
            "He personally greatly prizes loyalty, sees lying as an important means to an end and finds "
            "merrymaking and partying worthwhile activities.  ");
  // The cultural part alone says nothing without a culture.
  EXPECT_EQ(values_of(p, 1, VALUES_PART_CULTURE), "");
  // rfind with position 0 can match at the very start only, so comparing it with 0 checks the
  // prefix.
  EXPECT_EQ(values_of(p, 1, VALUES_PART_PERSONAL, -1, true).rfind("[P][C:3:0:1]He personally ", 0), 0u);
}

TEST(ValuesDescription, BandEdgesChooseTheirPhrases)
{
  // Each row sits on the edge of a band: 11 to 25, 26 to 40 and 41 up on the liking side, and the
  // same sizes with a minus sign on the other.
  const struct {
    int32_t strength;
    const char *phrase;
  } cases[] = {{41, "has the highest regard for loyalty"}, {40, "greatly prizes loyalty"},
               {26, "greatly prizes loyalty"},             {25, "values loyalty"},
               {11, "values loyalty"},                     {-11, "views loyalty unfavorably"},
               {-25, "views loyalty unfavorably"},         {-26, "disdains loyalty"},
               {-41, "is disgusted by the idea of loyalty"}};
  for (const auto &c : cases) {
    personalityst p;
    own_value(p, "LOYALTY", c.strength);
    EXPECT_EQ(values_of(p, 2), std::string("It personally ") + c.phrase + ".  ") << c.strength;
  }
}

TEST(ValuesDescription, TheCraftWordIsTheRacesOwn)
{
  one_caste_creature creature;
  personalityst p;
  own_value(p, "CRAFTSMANSHIP", 15);
  EXPECT_EQ(values_of(p, 1, VALUES_PART_PERSONAL, creature.race), "He personally values good craftsmanship.  ");
  // The phrase takes the race's own word for a craftsman and adds "ship", so renaming the
  // profession turns "craftsmanship" into "artisanship".
  creature.creature().singular[PROFESSION_CRAFTSMAN] = "artisan";
  EXPECT_EQ(values_of(p, 1, VALUES_PART_PERSONAL, creature.race), "He personally values good artisanship.  ");
}

TEST(ValuesDescription, DreamsFollowTheValuesAndTellWhenRealized)
{
  personalityst p;
  // The dream of immortality is marked as realized like the family one, yet the expected text does
  // not mention it.
  p.goal.push_back(new personality_goalst{0, GOAL_IMMORTALITY, -1, {}, PERSONALITY_GOAL_REALIZED});
  p.goal.push_back(new personality_goalst{1, GOAL_START_A_FAMILY, -1, {}, PERSONALITY_GOAL_REALIZED});
  p.goal.push_back(new personality_goalst{2, GOAL_RULE_THE_WORLD, -1, {}, 0});
  EXPECT_EQ(values_of(p, 0),
            "She dreams of raising a family, and this dream was realized.  She dreams of ruling the world.  ");
  EXPECT_EQ(values_of(p, 0, VALUES_PART_PERSONAL, -1, true).rfind("[C:6:0:1]She dreams", 0), 0u);
  // Dreams belong to the personal part, so the cultural part alone leaves them out.
  EXPECT_EQ(values_of(p, 0, VALUES_PART_CULTURE), "");
}

TEST(FacetsDescription, OutlyingFacetsMostExtremeFirstInFacetOrderOnTies)
{
  personalityst p;
  // 61 and 39 are both 11 away from 50, so this is a tie and facet order puts greed first. The 40
  // and 60 below are the edges of the middle band and yield no sentence.
  p.facets[FACET_GREED] = 61;
  p.facets[FACET_IMMODERATION] = 39;
  p.facets[FACET_VIOLENT] = 40;
  p.facets[FACET_LOVE_PROPENSITY] = 60;
  EXPECT_EQ(facets_of(p, 1), "He has a greedy streak.  He doesn't often experience strong cravings or urges.  ");
  p.facets[FACET_GREED] = 95;
  // Now 4 is 46 away from the middle and 95 is 45 away, so the order turns round by a single
  // point.
  p.facets[FACET_IMMODERATION] = 4;
  EXPECT_EQ(facets_of(p, 1).rfind("He never feels tempted to overindulge in anything.  He is as avaricious", 0), 0u);
  personalityst ordinary;
  // With markup on, the paragraph opening is written even when no facet stands out.
  EXPECT_EQ(facets_of(ordinary, 1, true), "[P][C:7:0:1]");
}

TEST(FacetsDescription, ConflictsWithValuesAndPassingChanges)
{
  personalityst p;
  p.facets[FACET_VIOLENT] = 80;
  own_value(p, "TRANQUILITY", 20);
  // One value at odds with the facet is named in the sentence. Once a second one is added below,
  // the text stops naming them and speaks of more than one reason.
  EXPECT_EQ(facets_of(p, 0),
            "She would never pass up a chance for a good fistfight, though she is disturbed by this since she values "
            "quiet so, at least in the abstract.  ");
  own_value(p, "MARTIAL_PROWESS", -20);
  EXPECT_EQ(facets_of(p, 0), "She would never pass up a chance for a good fistfight, though she is conflicted by "
                             "this for more than one reason.  ");

  personalityst q;
  q.uwss_pers_change = facet_change_array_new();
  (*q.uwss_pers_change)[FACET_GREED] = 20;
  // A passing change of 20 gets a sentence of its own although the facet itself is ordinary. A
  // change of 5 is too small to mention.
  EXPECT_EQ(facets_of(q, 1), "He is currently more greedy.  ");
  (*q.uwss_pers_change)[FACET_GREED] = 5;
  EXPECT_EQ(facets_of(q, 1), "");
  q.facets[FACET_GREED] = 70;
  (*q.uwss_pers_change)[FACET_GREED] = -15;
  // The first sentence goes by the lasting facet of 70. Had the change been counted in, 70 - 15 =
  // 55 would fall in the middle band and the greedy streak would not be mentioned.
  EXPECT_EQ(facets_of(q, 1), "He has a greedy streak.  He is currently less greedy.  ");
}

}  // namespace
