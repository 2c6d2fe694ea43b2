// Creature finalisation through the loader (fixture set "finishing"): the
// creature flags from the castes, combined caste ids and the list by name,
// layer thicknesses and tissue lookups, numbered parts, the strength value,
// defaults (gaits, lair, attraction, grazing), resolved words, and the
// repairs with their lines under one context line per creature.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/caste_body.h"
#include "defs/creature/caste_attack.h"
#include "defs/creature/caste_gait.h"
#include "defs/creature/caste_records.h"
#include "defs/creature/tissue.h"
#include "defs/creature_flags.h"
#include "defs/d_init.h"
#include "defs/support/creature_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

using lines = std::vector<std::string>;
using numbers = std::vector<int32_t>;

// Each test gets the set "finishing" loaded afresh and then only reads the finished records out of
// the global world. The fatal assertion in SetUp keeps a test body from running on a half-loaded
// world, where the lookups by token would fail in confusing ways.
class CreatureFinalization : public creature_definitions_test {
protected:
  void SetUp() override { ASSERT_TRUE(load_world_definitions({creature_set("finishing")})); }

  // Gives a reference into the creature's own caste list, so it must not outlive the loaded set.
  // An index past the list throws from at() instead of reading beyond the end.
  static caste_rawst &caste_of(const std::string &creature_token, size_t index = 0)
  {
    return *creature(creature_token).caste.at(index);
  }
  static numbers thicknesses(const caste_body_partst &part)
  {
    numbers out;
    for (const caste_tissue_layerst *layer : part.layers) out.push_back(layer->relative_thickness);
    return out;
  }
  // A gait stores only a number into the handler's shared gait_names. A name of -1 becomes a huge
  // size_t and throws from at(), but gaits[kind][at] is unchecked, so the caller must know that
  // the list holds that entry.
  static std::string gait_name(const caste_rawst &caste, int32_t kind, size_t at)
  {
    return world.raws.creatures.gait_names.at(size_t(caste.body_info.gaits[kind][at]->name));
  }
};

TEST_F(CreatureFinalization, TwoSexesMakeABreedingCreature)
{
  const creature_rawst &paired = creature("PAIRED");
  // The flag number is printed on failure, since the loop gives every flag the same source line.
  for (int16_t flag : {CREATURE_RAW_FLAG_HAS_MALE, CREATURE_RAW_FLAG_HAS_FEMALE, CREATURE_RAW_FLAG_TWO_GENDERS,
                       CREATURE_RAW_FLAG_MATES_TO_BREED, CREATURE_RAW_FLAG_ALL_CASTES_ALIVE,
                       CREATURE_RAW_FLAG_HAS_ANY_GRASP})
    EXPECT_TRUE(paired.flags.is_set(flag)) << flag;
  const caste_rawst &female = caste_of("PAIRED", 0), &male = caste_of("PAIRED", 1);
  // A new caste record holds -1 here (see CreatureRecords), so the triples are filled in on the
  // way to the finished creature. Each adds up to 100, and the triple for the other sex is that
  // for the own sex in reverse.
  EXPECT_EQ(numbers(std::begin(male.orientation_male), std::end(male.orientation_male)), (numbers{75, 20, 5}));
  EXPECT_EQ(numbers(std::begin(male.orientation_female), std::end(male.orientation_female)), (numbers{5, 20, 75}));
  EXPECT_EQ(numbers(std::begin(female.orientation_male), std::end(female.orientation_male)), (numbers{5, 20, 75}));

  // Combined ids run through every caste of every creature in order.
  const creature_handlerst &handler = world.raws.creatures;
  // PAIRED is read first and its two castes take 0 and 1, so the first caste of THICK, the next
  // creature, gets 2.
  EXPECT_EQ(female.combined_id, 0);
  EXPECT_EQ(male.combined_id, 1);
  EXPECT_EQ(caste_of("THICK").combined_id, 2);
  // The eleven creatures listed by name below have one caste each, save PAIRED and STRONG with
  // two: 11 + 2 = 13.
  EXPECT_EQ(handler.caste_count, 13);
  // These two lists lead back from a combined id: id 2 belongs to creature 1 (THICK), and id 1 is
  // caste 1 within its creature, the male of PAIRED.
  EXPECT_EQ(handler.caste_creature.at(2), 1);
  EXPECT_EQ(handler.caste_index.at(1), 1);
  std::vector<std::string> by_name;
  for (const creature_rawst *c : handler.creatures_by_name) by_name.push_back(c->token);
  // The list is sorted by token and apart from the file order: PAIRED comes first in the files but
  // sixth here. Positions in it are therefore no creature indices.
  EXPECT_EQ(by_name, (lines{"GHOST_KIND", "GRAZING", "MISNAMED", "NOWHERE", "NUMBERED", "PAIRED", "REVERSED",
                            "STRONG", "THICK", "TISSUELESS", "WORDY"}));
  EXPECT_TRUE(paired.temporary_simple_name.empty());

  // Defaults: size, lair, gaits for a walker with hands, and the grasp.
  EXPECT_EQ(male.body_size, numbers{10000});
  EXPECT_EQ(male.general_size, 10000);
  EXPECT_EQ(paired.general_size, 10000);
  EXPECT_EQ(male.lair_type, std::vector<int16_t>{1});
  EXPECT_EQ(gait_name(male, CASTE_GAIT_WALK, 0), "Walk");
  EXPECT_EQ(male.body_info.gaits[CASTE_GAIT_CRAWL][0]->speed, 2900);
  EXPECT_EQ(gait_name(male, CASTE_GAIT_CLIMB, 0), "Climb");
  EXPECT_TRUE(male.body_info.gaits[CASTE_GAIT_FLY].empty());
  // An empty gait list has the default -1, so code must test for it before using the default as a
  // position.
  EXPECT_EQ(male.body_info.gait_default[CASTE_GAIT_FLY], -1);
  EXPECT_TRUE(male.caste_flags.is_set(CASTE_RAW_FLAG_HAS_GRASP));

  // The hide burns at 10100: the caste stands one degree less, and so does the
  // creature.
  EXPECT_EQ(male.safe_high_temp, 10099);
  EXPECT_EQ(paired.safe_high_temp, 10099);
  // The part keeps the burning point itself; the one degree is taken off only in the caste and
  // creature values above.
  EXPECT_EQ(male.body_info.body_parts[0]->max_temp, 10100);
  EXPECT_EQ(male.body_info.body_parts[0]->spec_heat_total, 3000);
  EXPECT_TRUE(finalisation_errors("PAIRED").empty());
}

TEST_F(CreatureFinalization, LayersAreMeasuredInThousandths)
{
  const caste_rawst &thick = caste_of("THICK");
  const caste_body_partst &body = *thick.body_info.body_parts[0];
  // The stored thickness is a share of the whole part, not the number given: layers in the
  // proportion 1:1:2 come out as 250, 250 and 500 of 1000.
  EXPECT_EQ(thicknesses(body), (numbers{250, 250, 500}));
  EXPECT_EQ(body.thickness_total, 1000);
  // The two lists run side by side over the layers of the body. Entry 2 reads as part 0, layer 2
  // within that part.
  EXPECT_EQ(thick.body_info.layer_part, (std::vector<int16_t>{0, 0, 0}));
  EXPECT_EQ(thick.body_info.layer_in_part, (std::vector<int16_t>{0, 1, 2}));
  // The hide and the meat material; the first tissue wins the tie for the
  // material the caste is made of.
  const int32_t index = find_definition_index(world.raws.creatures.creatures, "THICK");
  EXPECT_EQ(thick.body_info.tissue_mat_type, (std::vector<int16_t>{19, 20}));
  // Type 19 is the creature's first own material, as the lookup in creature_queries_test.cpp
  // shows. The type alone does not say whose material it is, so forced_matgloss holds the
  // creature's index beside it.
  EXPECT_EQ(thick.forced_material, 19);
  EXPECT_EQ(thick.forced_matgloss, index);
  EXPECT_EQ(thick.meat_mat_type, 20);
  EXPECT_EQ(thick.butcher_kind, (numbers{1, 29}));

  // A layer naming a missing tissue falls back on the first tissue but keeps
  // its own unset values.
  const caste_body_partst &misnamed = *caste_of("MISNAMED").body_info.body_parts[0];
  EXPECT_EQ(misnamed.layers[0]->tissue, 0);
  EXPECT_EQ(misnamed.layers[0]->healing_rate, -1);
  // The layer with the replaced tissue still counts towards the part's thickness: two equal layers
  // give 500 each.
  EXPECT_EQ(thicknesses(misnamed), (numbers{500, 500}));
  // Messages count layers from 1, so "layer 1" is layers[0] in the checks above.
  EXPECT_EQ(finalisation_errors("MISNAMED"),
            lines{"MISNAMED:DEFAULT:upper body, layer 1: Tissue SCALE was not found, using first tissue instead"});
}

TEST_F(CreatureFinalization, ACreatureWithoutTissuesIndexesNone)
{
  // Without tissues there is no first tissue to fall back on: the layers keep
  // none, and every line comes after one context line.
  const caste_rawst &tissueless = caste_of("TISSUELESS");
  // Every part is checked, the hands included, because -1 must be ruled out before a layer's
  // tissue is used as an index.
  for (const caste_body_partst *part : tissueless.body_info.body_parts)
    for (const caste_tissue_layerst *layer : part->layers) EXPECT_EQ(layer->tissue, -1);
  EXPECT_TRUE(tissueless.butcher_mat_type.empty());
  EXPECT_EQ(finalisation_errors("TISSUELESS"),
            (lines{
                "TISSUELESS:DEFAULT:upper body: No tissue thickness",
                "TISSUELESS:DEFAULT:right hand, layer 1: Tissue SKIN was not found and the creature has no tissue "
                "to use instead",
                "TISSUELESS:DEFAULT:left hand, layer 1: Tissue SKIN was not found and the creature has no tissue "
                "to use instead",
            }));
  // The context line is looked for in the whole log. TISSUELESS has three errors but one such
  // line, and PAIRED, without errors, has none, so the line depends on there being something to
  // report.
  const lines all = log.lines();
  EXPECT_EQ(std::count(all.begin(), all.end(), "*** Error(s) finalizing the creature TISSUELESS"), 1);
  EXPECT_EQ(std::count(all.begin(), all.end(), "*** Error(s) finalizing the creature PAIRED"), 0);
}

TEST_F(CreatureFinalization, NumberedPartsWithChildrenBecomeSingle)
{
  const caste_rawst &numbered = caste_of("NUMBERED");
  const caste_body_partlist &parts = numbered.body_info.body_parts;
  // Stops the test here if the count is off, since the checks below index up to parts[3] without a
  // bounds check.
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[1]->number, 1);
  // The part that was set back to 1 also leaves the numbered groups, hence -1. The part that keeps
  // its 10 takes group 0.
  EXPECT_EQ(parts[1]->numbered_group, -1);
  EXPECT_EQ(parts[3]->number, 10);
  EXPECT_EQ(parts[3]->numbered_group, 0);
  // One bit stands for each member of the group: ten members give 2^10 - 1 = 1023. The part set
  // back to a single one adds no mask.
  EXPECT_EQ(numbered.body_info.numbered_group_masks, numbers{1023});
  EXPECT_EQ(finalisation_errors("NUMBERED"),
            lines{"DEFAULT : TENT : Numbered body parts cannot have children -- number set to 1 (make individual "
                  "parts if possible)"});
}

TEST_F(CreatureFinalization, ReversedRangesArePutInOrder)
{
  // Drawn as given, a maximum below the minimum would make an unsigned span of
  // four billion.
  const caste_rawst &reversed = caste_of("REVERSED");
  // The values are exchanged, not cut to one another, so both given numbers survive. Left as 80 to
  // 60, the span of -20 would read as 4294967276 in 32 unsigned bits.
  EXPECT_EQ(reversed.maxage_min, 60);
  EXPECT_EQ(reversed.maxage_max, 80);
  EXPECT_EQ(reversed.litter_min, 2);
  EXPECT_EQ(reversed.litter_max, 5);
  EXPECT_EQ(finalisation_errors("REVERSED"), (lines{
                                                 "REVERSED:DEFAULT: MAXAGE maximum below its minimum, the two swapped",
                                                 "REVERSED:DEFAULT: LITTERSIZE maximum below its minimum, the two "
                                                 "swapped",
                                             }));
}

TEST_F(CreatureFinalization, StrengthValueFromSizeMaterialAndBlood)
{
  const caste_rawst &blooded = caste_of("STRONG", 0), &bloodless = caste_of("STRONG", 1);
  EXPECT_EQ(blooded.general_size, 70000);
  EXPECT_EQ(blooded.army_strength, 1400);
  // The two castes of STRONG differ in blood, and that shifts the value slightly: 1402 without it
  // against 1400 with it.
  EXPECT_EQ(bloodless.army_strength, 1402);
  // With -1 for the first three arguments the calculation gives the same 1400 that was stored, so
  // army_strength can be checked against a fresh call.
  EXPECT_EQ(blooded.strength_value(-1, -1, -1, 0), 1400);
  EXPECT_EQ(blooded.blood_mat_type, 20);
  // Once the blood material is resolved to its number, the word it came from is emptied.
  EXPECT_TRUE(blooded.blood_mat_1.empty());
}

TEST_F(CreatureFinalization, PopulationAndBodyChecks)
{
  EXPECT_EQ(finalisation_errors("NOWHERE"),
            lines{"NOWHERE has no castes with POP_RATIO more than 0 and creature doesn't have [DOES_NOT_EXIST], "
                  "adding [DOES_NOT_EXIST] to creature"});
  // The repair changes the creature as well as writing the line: from here on the flag reads as if
  // the file had given it.
  EXPECT_TRUE(creature("NOWHERE").flags.is_set(CREATURE_RAW_FLAG_DOES_NOT_EXIST));
  // A creature that does not exist gets no gaits, and no line for what it lacks.
  EXPECT_TRUE(caste_of("NOWHERE").body_info.gaits[CASTE_GAIT_WALK].empty());
  const lines all = log.lines();
  EXPECT_EQ(std::count(all.begin(), all.end(), "*** Error(s) finalizing the creature GHOST_KIND"), 0);
}

TEST_F(CreatureFinalization, GazersAndGaits)
{
  const caste_rawst &grazing = caste_of("GRAZING");
  EXPECT_EQ(grazing.general_size, 1);
  // The expected amount is worked out from the loaded setting, so the test holds for any value of
  // it. A coefficient of 1 gives 20000, and from 150 upwards the cap of 3000000 applies, as 150 *
  // 20000 reaches it.
  const double coefficient = std::clamp(d_init.graze_coefficient, 1, 1000000);
  EXPECT_EQ(grazing.graze_amount, int32_t(std::max(std::min(coefficient * 20000.0, 3000000.0), 150.0)));
  // Given walks are kept; the default is the slowest of those that need no
  // run-up, the fastest the dash.
  EXPECT_EQ(grazing.body_info.gaits[CASTE_GAIT_WALK].size(), 3u);
  // These three fields are positions in the gait list, not speeds. A smaller speed number means a
  // faster gait, so gait_min_speed points at the dash, position 2, and gait_max_speed at the
  // slowest walk, position 1.
  EXPECT_EQ(grazing.body_info.gait_min_speed[CASTE_GAIT_WALK], 2);
  EXPECT_EQ(grazing.body_info.gait_max_speed[CASTE_GAIT_WALK], 1);
  EXPECT_EQ(grazing.body_info.gait_default[CASTE_GAIT_WALK], 1);
  EXPECT_EQ(gait_name(grazing, CASTE_GAIT_FLY, 0), "Fly");
  EXPECT_EQ(grazing.body_info.gaits[CASTE_GAIT_FLY][0]->speed, 900);
  EXPECT_EQ(gait_name(grazing, CASTE_GAIT_SWIM, 0), "Swim");
  EXPECT_TRUE(grazing.caste_flags.is_set(CASTE_RAW_FLAG_HAS_RACE_GAIT));
  EXPECT_TRUE(creature("GRAZING").flags.is_set(CREATURE_RAW_FLAG_HAS_ANY_RACE_GAIT));
  // A flying gait alone does not set this flag, even in a caste that has the general race flag
  // through another kind of movement.
  EXPECT_FALSE(grazing.caste_flags.is_set(CASTE_RAW_FLAG_HAS_FLY_RACE_GAIT));
}

TEST_F(CreatureFinalization, WordsAreResolvedAndEmptied)
{
  const creature_rawst &wordy = creature("WORDY");
  const caste_rawst &caste = caste_of("WORDY");
  EXPECT_EQ(wordy.tissue[0]->shape, 0);
  EXPECT_TRUE(wordy.tissue[0]->custom_shape_token.empty());

  ASSERT_EQ(caste.color_modifiers.size(), 2u);
  const caste_color_modifierst &coat = *caste.color_modifiers[0], &fallback = *caste.color_modifiers[1];
  EXPECT_EQ(coat.color_ids, (numbers{0, 1}));
  // The weights of one modifier add up to 10000: 1 + 9999 for the coat, and 10000 for the single
  // colour of the fallback.
  EXPECT_EQ(coat.color_weights, (numbers{1, 9999}));
  EXPECT_TRUE(coat.color_tokens.empty());
  EXPECT_EQ(coat.gene_slot, 0);
  EXPECT_EQ(fallback.color_ids, numbers{0});
  EXPECT_EQ(fallback.color_weights, numbers{10000});
  EXPECT_EQ(fallback.gene_slot, 2);
  EXPECT_EQ(wordy.appearance_gene_values, (numbers{10000, 10000}));

  // An unknown food creature is left out of the list altogether and reported below, so only PAIRED
  // remains.
  EXPECT_EQ(caste.specific_food_creature_ids, numbers{find_definition_index(world.raws.creatures.creatures, "PAIRED")});
  ASSERT_EQ(caste.body_info.extra_butcher_objects.size(), 2u);
  EXPECT_EQ(caste.body_info.extra_butcher_objects[0]->shape, 0);
  EXPECT_EQ(caste.body_info.extra_butcher_objects[0]->item_type, 1);  // SMALLGEM
  EXPECT_TRUE(caste.body_info.extra_butcher_objects[0]->item_token.empty());
  for (const caste_attackst *attack : caste.body_info.attacks) {
    EXPECT_EQ(attack->specialattack_mat_type.at(0), 19);
    EXPECT_EQ(attack->specialattack_mat_state.at(0), 1);
    // An unknown interaction keeps its place in the list as -1, unlike an unknown food token, so
    // the lists of one attack stay in step.
    EXPECT_EQ(attack->specialattack_interaction_ids.at(1), -1);
  }
  // The spoken text is emptied but its index entry stays, here -1, which a reader has to test for.
  EXPECT_EQ(caste.slain_speech_index, numbers{-1});
  EXPECT_TRUE(caste.slain_speech.empty());

  // The comparison includes the order: tissue shape, attacks, food, then colours. Moving one of
  // these steps in the finalisation changes this list. The attack lines come twice because two
  // attacks are labelled GRAB.
  EXPECT_EQ(finalisation_errors("WORDY"),
            (lines{
                "Custom tissue shape not found: NO_SUCH_SHAPE",
                "DEFAULT : GRAB : Special attack material missing state -- set to liquid",
                "DEFAULT : GRAB : Special attack interaction token not recognized : NO_SUCH_POWER",
                "DEFAULT : GRAB : Special attack material missing state -- set to liquid",
                "DEFAULT : GRAB : Special attack interaction token not recognized : NO_SUCH_POWER",
                "WORDY:DEFAULT: Cannot find SPECIFIC_FOOD:CREATURE token UNKNOWN_BEAST",
                "Unrecognized Color Token: PURPLE",
                "Unrecognized Color Token: PINK",
            }));
}

}  // namespace
