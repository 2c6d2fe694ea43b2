// The dreams and needs a personality is given: dreams only with imagination,
// from the values held; needs by the bands of facets and values, severities
// only ever raised.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/personality_vocab.h"
#include "units/personality.h"

namespace {

// Keyed by type, so the order in which needs were added does not matter to a comparison. The id is
// dropped, and of two needs with the same type the later one would win.
std::map<int32_t, int32_t> needs_of(const personalityst &p)
{
  std::map<int32_t, int32_t> out;
  for (const need_entryst *n : p.need) out[n->type] = n->severity;
  return out;
}

// The token must be in the value table, since the lookup is dereferenced directly.
void own_value(personalityst &p, const char *token, int32_t strength)
{
  p.value.push_back(new value_entryst{*value_type_table.get_value(token), strength});
}

TEST(PersonalityNeeds, AnAverageMindNeedsALittleOfEverythingButWandering)
{
  personalityst p;
  p.set_up_needs();
  const std::map<int32_t, int32_t> expected = {
      {NEED_BE_WITH_PEOPLE, 1}, {NEED_BE_OCCUPIED, 1},  {NEED_DO_SOMETHING_CREATIVE, 1},
      {NEED_DO_SOMETHING_EXCITING, 1}, {NEED_ACQUIRE_SOMETHING, 1}, {NEED_DRINK_ALCOHOL, 1},
      {NEED_EAT_FOOD, 1},       {NEED_FIGHT, 1},        {NEED_CAUSE_TROUBLE, 1},
      {NEED_ARGUE, 1},          {NEED_BE_EXTRAVAGANT, 1}, {NEED_LEARN_SOMETHING, 1},
      {NEED_HELP_SOMEBODY, 1},  {NEED_THINK_ABSTRACTLY, 1},
  };
  EXPECT_EQ(needs_of(p), expected);
  // Again on the same mind: nothing changes.
  p.set_up_needs();
  EXPECT_EQ(needs_of(p), expected);
}

TEST(PersonalityNeeds, FacetAndValueBands)
{
  // The severity is 10 from 91 up, 5 from 76, 2 from 61, 1 from 40, and below 40 there is no need.
  // Arguing runs the other way and uses 100 minus the friendliness: 9 counts as 91 and gives 10,
  // 61 counts as 39 and gives none.
  const struct {
    int32_t gregarious, gregarious_need, friendly, argue;
  } facet_cases[] = {{91, 10, 9, 10}, {90, 5, 10, 5},  {76, 5, 24, 5}, {75, 2, 25, 2},
                     {61, 2, 39, 2},  {60, 1, 40, 1},  {40, 1, 60, 1}, {39, 0, 61, 0}};
  for (const auto &c : facet_cases) {
    personalityst p;
    p.facets[FACET_GREGARIOUSNESS] = int16_t(c.gregarious);
    p.facets[FACET_FRIENDLINESS] = int16_t(c.friendly);
    p.set_up_needs();
    auto needs = needs_of(p);
    // Indexing the map with a missing type yields 0, which is how the rows with severity 0 check
    // that the need is absent.
    EXPECT_EQ(needs[NEED_BE_WITH_PEOPLE], c.gregarious_need) << c.gregarious;
    EXPECT_EQ(needs[NEED_ARGUE], c.argue) << c.friendly;
  }
  // Values have coarser bands than facets: nothing up to 10, then 1 up to 25, 2 up to 40 and 5
  // from 41.
  const struct {
    int32_t strength, severity;
  } value_cases[] = {{10, 0}, {11, 1}, {25, 1}, {26, 2}, {40, 2}, {41, 5}, {50, 5}};
  for (const auto &c : value_cases) {
    personalityst p;
    own_value(p, "ROMANCE", c.strength);
    p.set_up_needs();
    EXPECT_EQ(needs_of(p)[NEED_MAKE_ROMANCE], c.severity) << c.strength;
  }
}

TEST(PersonalityNeeds, NatureAndExcitementCallForGreatBeasts)
{
  personalityst p;
  own_value(p, "NATURE", 30);
  p.facets[FACET_EXCITEMENT_SEEKING] = 80;
  p.set_up_needs();
  auto needs = needs_of(p);
  EXPECT_EQ(needs[NEED_SEE_ANIMAL], 2);
  EXPECT_EQ(needs[NEED_SEE_GREAT_BEAST], 2);
  EXPECT_EQ(needs[NEED_WANDER], 2);  // curiosity 50 gives 1; the higher stays
  personalityst q;
  // The same thirst for excitement with a weaker love of nature: 20 still gives the animal need at
  // 1, but it is too little for the great beast.
  own_value(q, "NATURE", 20);
  q.facets[FACET_EXCITEMENT_SEEKING] = 80;
  q.set_up_needs();
  // count() tells a need that was not made from one with severity 0, which operator[] would not.
  EXPECT_EQ(needs_of(q).count(NEED_SEE_GREAT_BEAST), 0u);
  EXPECT_EQ(needs_of(q)[NEED_SEE_ANIMAL], 1);
}

TEST(PersonalityDreams, ImaginationAndValuesChooseTheDream)
{
  personalityst dull;
  // At 24 the imagination is too low for any dream, so even a very strong value of power brings
  // none.
  dull.facets[FACET_IMAGINATION] = 24;
  own_value(dull, "POWER", 50);
  dull.roll_dream();
  dull.roll_dream();
  EXPECT_TRUE(dull.goal.empty());

  personalityst plain;  // no culture, no values, ordinary ambition
  plain.roll_dream();
  EXPECT_TRUE(plain.goal.empty());
  // Ambition alone is enough for a dream, without any value behind it.
  plain.facets[FACET_AMBITION] = 80;
  plain.roll_dream();
  ASSERT_EQ(plain.goal.size(), 1u);
  EXPECT_EQ(plain.goal[0]->type, GOAL_ATTAIN_RANK_IN_SOCIETY);
  EXPECT_EQ(plain.goal[0]->target, -1);

  // Great anxiety with hardly any trust leads to the wish to rule the world, although the one
  // value held is for art.
  personalityst fearful;
  fearful.facets[FACET_ANXIETY_PROPENSITY] = 95;
  fearful.facets[FACET_TRUST] = 5;
  own_value(fearful, "ARTWORK", 50);
  fearful.roll_dream();
  fearful.roll_dream();
  ASSERT_EQ(fearful.goal.size(), 2u);
  EXPECT_EQ(fearful.goal[0]->type, GOAL_RULE_THE_WORLD);
  // Ids are given in order from 0, so a second roll adds a dream beside the first instead of
  // replacing it.
  EXPECT_EQ(fearful.goal[0]->id, 0);
  EXPECT_EQ(fearful.goal[1]->id, 1);

  std::set<int32_t> kinds;
  // Power allows two dreams and the seed decides between them. Comparing whole sets shows that
  // both turn up in thirty tries and that no third kind does.
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    personalityst powerful;
    own_value(powerful, "POWER", 30);
    push_random_seed(seed);
    powerful.roll_dream();
    pop_random_generator();
    ASSERT_EQ(powerful.goal.size(), 1u);
    kinds.insert(powerful.goal[0]->type);
  }
  EXPECT_EQ(kinds, (std::set<int32_t>{GOAL_RULE_THE_WORLD, GOAL_ATTAIN_RANK_IN_SOCIETY}));
}

TEST(PersonalityDreams, OwnValuesBringADreamAndNeedsOnlyWithAGameInPlay)
{
  // The mode is a global that decides whether needs are rolled at all. The checks in between are
  // EXPECTs, which carry on after a failure, so the last line still puts the mode back.
  const int32_t saved = gamemode;
  personalityst p;
  gamemode = GAMEMODE_NONE;
  p.roll_personal_values();
  EXPECT_TRUE(p.need.empty());
  gamemode = GAMEMODE_ADVENTURE;
  personalityst q;
  q.roll_personal_values();
  EXPECT_FALSE(q.need.empty());
  gamemode = saved;
}

}  // namespace
