// Whether a creature or corpse target may select a race and caste, a unit, a
// historical figure or a corpse: membership by castes and classes, required
// and forbidden properties with the reanimated and ghost states, life
// properties and the syndrome rules.

#include <memory>
#include <string>
#include <vector>

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/interaction/interaction_fixture.h"
#include "defs/loading/definition_driver.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "units/unit.h"
#include "units/unit_records.h"

namespace {

// The states look different on the two kinds of candidate: a reanimated unit has an undead record
// and a reanimated figure a named curse, while a ghost has a flag of its own in either case.
enum state_kind { PLAIN, REANIMATED, GHOST };

// Loads a small set of definitions, then builds dogs in a chosen caste and state and runs them
// against requirements parsed from tag text. Units and figures are made by hand with just the
// fields the tests need, and belong to the test through unique_ptr.
class InteractionChecks : public interaction_test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(load_world_definitions({content_set("linked", "interactions/linked")}));
    // find_creature also writes the race number into dog_race, which the unit and figure builders
    // use afterwards.
    dog = world.raws.creatures.find_creature("DOG", dog_race);
    ASSERT_NE(dog, nullptr);
    // Both dog castes have blood and think; only a creature flag test could
    // tell them apart.
    for (caste_rawst *caste : dog->caste) caste->caste_flags.set_flag(CASTE_RAW_FLAG_HAS_BLOOD);
  }

  // The requirements of the first target of a definition read from `tags`.
  const interaction_target_requirementsst &requirements(const std::string &tags)
  {
    // The number of interactions loaded so far goes into the token, so repeated calls in one test
    // define T-names that differ as the list grows.
    reset_count_ = all().size();
    std::vector<std::string> text = {"interaction_generated", "[OBJECT:INTERACTION]",
                                     "[INTERACTION:T" + std::to_string(reset_count_) + "][I_TARGET:X:CREATURE]" + tags};
    auto range = register_interaction_definitions(text);
    // Registering only parses the text. Finalizing the new range turns creature and caste names
    // into numbers, so it must come before the requirements are used.
    finalize_interactions(world.raws.interactions, range.first, range.second);
    // The cast relies on the CREATURE target written in the text above. The reference points into
    // the stored definition, so a test can hold two results at once.
    return static_cast<interaction_target_creaturest *>(all()[range.first]->targets[0])->requirements;
  }

  std::unique_ptr<unitst> unit(int16_t caste, state_kind state)
  {
    auto u = std::make_unique<unitst>();
    u->race = dog_race;
    u->caste = caste;
    // A unit carries its own copy of the caste flags, taken here after SetUp has given both castes
    // blood. Later changes to the caste do not reach it.
    u->caste_flags = dog->caste[size_t(caste)]->caste_flags;
    if (state == REANIMATED) u->undead_info = new unit_undead_infost();
    if (state == GHOST) u->flags3 |= UNIT_FLAGS3_GHOST;
    return u;
  }

  std::unique_ptr<history_figurest> figure(int16_t caste, state_kind state)
  {
    auto f = std::make_unique<history_figurest>();
    f->race = dog_race;
    f->caste = caste;
    // A new figure's flag array is given its size first, so that the ghost flag has a place to be
    // set.
    f->flags.resize(16);
    if (state == REANIMATED) f->ensure_curse_info().name = "zombie dog";
    if (state == GHOST) f->flags.set_flag(HISTFIG_FLAG_GHOST);
    return f;
  }

  creature_rawst *dog = nullptr;
  int16_t dog_race = -1;

private:
  size_t reset_count_ = 0;
};

TEST_F(InteractionChecks, CandidatesPassOrFail)
{
  struct casest {
    const char *tags;
    const char *candidate;  // unit, figure or creature
    int16_t caste;          // 0 female, 1 male
    state_kind state;
    bool passes;
  };
  // Immunity wins over membership: with all dogs affected and females immune, the male passes and
  // the female fails. The states can override the caste, so a reanimated or ghost dog has no blood
  // although its caste does. Units and figures also differ: a ghost unit still counts as thinking,
  // a ghost figure does not.
  const casest cases[] = {
      {"", "creature", 0, PLAIN, true},
      {"", "unit", 1, GHOST, true},
      {"", "figure", 0, REANIMATED, true},
      {"[IT_AFFECTED_CREATURE:DOG:ALL][IT_IMMUNE_CREATURE:DOG:FEMALE]", "unit", 1, PLAIN, true},
      {"[IT_AFFECTED_CREATURE:DOG:ALL][IT_IMMUNE_CREATURE:DOG:FEMALE]", "unit", 0, PLAIN, false},
      {"[IT_AFFECTED_CREATURE:DOG:ALL][IT_IMMUNE_CREATURE:DOG:FEMALE]", "creature", 0, PLAIN, false},
      {"[IT_AFFECTED_CLASS:MAMMAL]", "figure", 0, PLAIN, true},
      {"[IT_IMMUNE_CLASS:MAMMAL]", "figure", 0, PLAIN, false},
      {"[IT_REQUIRES:HAS_BLOOD]", "unit", 0, PLAIN, true},
      {"[IT_REQUIRES:HAS_BLOOD]", "unit", 0, REANIMATED, false},
      {"[IT_REQUIRES:HAS_BLOOD]", "unit", 0, GHOST, false},
      {"[IT_FORBIDDEN:NOTHOUGHT]", "unit", 0, GHOST, true},
      {"[IT_FORBIDDEN:NOTHOUGHT]", "figure", 0, GHOST, false},
      {"[IT_FORBIDDEN:NOTHOUGHT]", "unit", 0, REANIMATED, false},
      {"[IT_REQUIRES:NO_AGING]", "figure", 0, PLAIN, false},
      {"[IT_REQUIRES:NO_AGING]", "figure", 0, GHOST, true},
      {"[IT_REQUIRES:STERILE]", "unit", 0, GHOST, true},
      {"[IT_REQUIRES:MORTAL]", "creature", 0, PLAIN, false},
      {"[IT_REQUIRES:FIT_FOR_ANIMATION]", "unit", 0, PLAIN, true},
  };
  for (const casest &c : cases) {
    // Adds the case to each failure message, since the check below is the same line for the whole
    // table.
    SCOPED_TRACE(testing::Message() << c.tags << " " << c.candidate << " caste " << c.caste << " state "
                                    << c.state);
    const interaction_target_requirementsst &r = requirements(c.tags);
    const std::string candidate = c.candidate;
    // The temporary unit lives until the end of the full expression, so the raw pointer is good
    // for the length of the check. The same holds for the figure.
    if (candidate == "unit") EXPECT_EQ(r.check_unit(unit(c.caste, c.state).get(), nullptr), c.passes);
    else if (candidate == "figure") EXPECT_EQ(r.check_figure(figure(c.caste, c.state).get(), nullptr), c.passes);
    else EXPECT_EQ(r.check_creature(dog_race, c.caste), c.passes);
  }
}

TEST_F(InteractionChecks, CreaturePairsResolveToCasteNumbers)
{
  // Mixes good pairs with a repeated pair, an unknown creature and an unknown caste, to show that
  // one bad name does not stop the rest from being resolved.
  const interaction_target_requirementsst &r =
      requirements("[IT_AFFECTED_CREATURE:DOG:ALL][IT_AFFECTED_CREATURE:DOG:ALL][IT_AFFECTED_CREATURE:WOLF:ALL]"
                   "[IT_IMMUNE_CREATURE:DOG:PUPPY][IT_IMMUNE_CREATURE:CAT:FEMALE]");
  int16_t cat_race = -1;
  const creature_rawst *cat = world.raws.creatures.find_creature("CAT", cat_race);
  ASSERT_NE(cat, nullptr);
  // ALL becomes one combined id per caste, and the repeated DOG:ALL adds no second copy. WOLF
  // leaves no entry at all.
  EXPECT_EQ(r.affected_castes, (std::vector<int32_t>{dog->caste[0]->combined_id, dog->caste[1]->combined_id}));
  EXPECT_EQ(r.immune_castes, std::vector<int32_t>{cat->caste[0]->combined_id});
  // The names are only needed until they are resolved, and the lists are empty afterwards even
  // though some names were not found.
  EXPECT_TRUE(r.affected_creature_tokens.empty());
  EXPECT_TRUE(r.immune_caste_tokens.empty());
  EXPECT_TRUE(has(log.lines(), "Unrecognized corpse target affected creature token: WOLF"));
  EXPECT_TRUE(has(log.lines(), "Unrecognized corpse target immune caste token: DOG, PUPPY"));
}

TEST_F(InteractionChecks, LifePropertiesFollowTheMasks)
{
  const interaction_target_requirementsst &mortal = requirements("[IT_REQUIRES:MORTAL]");
  auto u = unit(0, PLAIN);
  // A year of old age is what makes this unit mortal. The removed mask then takes the property
  // away although the year is still set.
  u->old_year = 80;
  EXPECT_TRUE(mortal.check_unit(u.get(), nullptr));
  u->curse_removed_life = LIFE_FLAG_MORTAL;
  EXPECT_FALSE(mortal.check_unit(u.get(), nullptr));
  // A figure whose removed mask alone has MORTAL still dies of age.
  auto f = figure(0, PLAIN);
  f->age_death_year = 80;
  f->ensure_curse_info().removed_life = LIFE_FLAG_MORTAL;
  EXPECT_TRUE(mortal.check_figure(f.get(), nullptr));
  // A missing unit is refused, not read.
  EXPECT_FALSE(mortal.check_unit(nullptr, nullptr));

  EXPECT_TRUE(unit(0, PLAIN)->is_subject_to_aging());
  EXPECT_FALSE(unit(0, GHOST)->is_subject_to_aging());
  auto cursed = unit(0, PLAIN);
  cursed->curse_added_life = LIFE_FLAG_NO_AGING;
  EXPECT_FALSE(cursed->is_subject_to_aging());
  // With NO_AGING in both masks the removal wins, so the unit ages again.
  cursed->curse_removed_life = LIFE_FLAG_NO_AGING;
  EXPECT_TRUE(cursed->is_subject_to_aging());
}

TEST_F(InteractionChecks, SyndromeRules)
{
  const interaction_target_requirementsst &r =
      requirements("[IT_CANNOT_TARGET_IF_ALREADY_AFFECTED][IT_CANNOT_HAVE_SYNDROME_CLASS:CURSE]");
  const interactionst &curse = interaction("BARK_CURSE");
  // at() throws when the effect has no syndrome, so a change in the loaded definitions fails here
  // instead of reading past the end.
  const syndromest *barking = effect<interaction_effect_add_syndromest>("BARK_CURSE").syndromes.at(0);
  syndromest plain;
  plain.id = barking->id + 1;  // a syndrome of its own, not a renewal of the curse
  auto u = unit(1, PLAIN);
  EXPECT_TRUE(r.check_unit(u.get(), &curse));
  // This syndrome neither comes from the curse nor has the class CURSE, so both rules let the unit
  // pass.
  u->add_syndrome(&plain, -1, -1, 10, false, std::nullopt, std::nullopt);
  EXPECT_TRUE(r.check_unit(u.get(), &curse));
  u->add_syndrome(barking, -1, -1, 10, false, std::nullopt, std::nullopt);
  EXPECT_FALSE(r.check_unit(u.get(), &curse));
  // Without the interaction the first rule refuses nobody; the class rule
  // still bars.
  EXPECT_TRUE(requirements("[IT_CANNOT_TARGET_IF_ALREADY_AFFECTED]").check_unit(u.get(), nullptr));
  // No interaction is given, so the refusal comes from the class rule alone.
  EXPECT_FALSE(r.check_unit(u.get(), nullptr));

  auto f = figure(1, PLAIN);
  EXPECT_TRUE(r.check_figure(f.get(), &curse));
  histfig_curse_infost &record = f->ensure_curse_info();
  // The two lists run in parallel, one effect number for each interaction id, so both are extended
  // together. For a figure this record takes the place of the unit's syndromes.
  record.interaction_ids.push_back(curse.id);
  record.effect_numbers.push_back(0);
  EXPECT_FALSE(r.check_figure(f.get(), &curse));
}

TEST_F(InteractionChecks, CorpsesFitForRisingOrNot)
{
  const interaction_target_requirementsst &resurrect = requirements("[IT_REQUIRES:FIT_FOR_RESURRECTION]");
  // A forbidden property turns the answer round: this check fails for a corpse that is fit for
  // animation.
  const interaction_target_requirementsst &animate = requirements("[IT_FORBIDDEN:FIT_FOR_ANIMATION]");
  corpse_body_viewst corpse;
  corpse.race = dog_race;
  corpse.caste = 0;
  EXPECT_TRUE(resurrect.check_corpse(&corpse));
  // A body without head or grasping parts rises whole unless its first part
  // is gone.
  EXPECT_FALSE(animate.check_corpse(&corpse));
  // Bit 1 in the first entry marks the first body part as missing. The view keeps only a pointer
  // to this vector, so the vector has to outlive the checks.
  const std::vector<uint32_t> missing_first = {1u << 1};
  corpse.part_states = &missing_first;
  EXPECT_FALSE(resurrect.check_corpse(&corpse));
  EXPECT_FALSE(resurrect.check_corpse(nullptr));
  corpse.race = 99;
  EXPECT_FALSE(resurrect.check_corpse(&corpse));
}

}  // namespace
