// The caste tokens of values through the loader, before finalisation: flags of
// the second group, senses, sounds and behaviour, names, tiles and sex, life
// cycle, gaits and body sizes, lairs, habits and body substances, skill and
// attribute rates, and appearance variation (fixture set "castes").

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/converters/body_part_converters.h"
#include "defs/caste_body.h"
#include "defs/creature/caste_gait.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_flags.h"
#include "defs/personality_vocab.h"
#include "defs/support/creature_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

using lines = std::vector<std::string>;
using numbers = std::vector<int32_t>;
using shorts = std::vector<int16_t>;

// Each test reads the fixture set "castes" afresh through read_unfinished, then looks up one
// creature by its token in the global world raws and checks the records the loader left there.
// Since finalisation has not run, the values are those the tags themselves produced, including
// wrapped numbers, repaired ranges and duplicate entries. Messages collected while reading are
// checked as well, because a bad tag mostly shows itself there and not in the records.
class CasteValueTokens : public creature_definitions_test {
protected:
  void SetUp() override { read_unfinished({creature_set("castes")}); }

  static caste_rawst &caste_of(const std::string &creature_token, size_t index = 0)
  {
    return *creature(creature_token).caste.at(index);
  }
  // A gait holds only an index into the name list that all creatures share, so the text has to be
  // fetched from the handler.
  static std::string gait_name(const caste_gaitst &gait)
  {
    return world.raws.creatures.gait_names.at(size_t(gait.name));
  }
};

// Creature X carries both good and faulty tags. The test checks that a fault is repaired or
// skipped without losing the values next to it, and that each one leaves its message.
TEST_F(CasteValueTokens, GaitsBodySizesAndAttributeRepairs)
{
  const caste_rawst &x = caste_of("X");
  const auto &walks = x.body_info.gaits[CASTE_GAIT_WALK];
  // This has to be an ASSERT: the checks below read walks[1], which a shorter list would not have.
  ASSERT_EQ(walks.size(), 2u);
  EXPECT_EQ(gait_name(*walks[0]), "Walk");
  // 7 is 1 + 2 + 4, so exactly the three lowest flag bits are set. The unknown flag FAST adds no
  // bit here and is only reported in the messages at the end.
  EXPECT_EQ(walks[1]->flags, 7u);
  EXPECT_EQ(walks[1]->stealth_slows, 20);
  EXPECT_EQ(walks[1]->build_up, 0);
  EXPECT_EQ(walks[1]->speed, 500);
  ASSERT_EQ(x.body_info.gaits[CASTE_GAIT_FLY].size(), 1u);
  const caste_gaitst &glide = *x.body_info.gaits[CASTE_GAIT_FLY][0];
  EXPECT_EQ(glide.build_up, 10);
  EXPECT_EQ(glide.build_up_extra_1, 20);
  EXPECT_EQ(glide.build_up_extra_2, 30);
  EXPECT_EQ(glide.tail_value, 40);
  // HOP is no gait kind: nothing, in no list.
  for (int kind = 0; kind < CASTE_GAIT_TYPE_COUNT; ++kind)
    for (const caste_gaitst *gait : x.body_info.gaits[kind]) EXPECT_NE(gait_name(*gait), "Hop");
  // Two creatures share one entry of the gait names.
  EXPECT_EQ(caste_of("Y").body_info.gaits[CASTE_GAIT_WALK][0]->name, walks[0]->name);

  // Days and sizes are parallel lists: entry i of body_size is the size reached on day
  // body_size_day[i], here 1 on day 0 and 7000 on day 504.
  EXPECT_EQ(x.body_size_day, (numbers{0, 504}));
  EXPECT_EQ(x.body_size, (numbers{1, 7000}));

  // After repair the seven points never fall and none exceeds 5000. Equal neighbours are allowed,
  // as the two 200s show.
  EXPECT_EQ(std::vector<int32_t>(std::begin(x.phys_att_range[0]), std::end(x.phys_att_range[0])),
            (numbers{200, 200, 900, 1000, 1100, 1300, 5000}));
  EXPECT_EQ(x.phys_att_range[1][0], 450);  // in order and in bounds: unchanged
  // 100 is the lowest cap percentage the loader accepts, as the last message below says; the 300
  // of FOCUS lies above it and stays.
  EXPECT_EQ(x.ment_att_cap_perc[2], 100);  // WILLPOWER
  EXPECT_EQ(x.ment_att_cap_perc[1], 300);  // FOCUS
  // The whole list is compared, so a missing, additional or reordered message fails the test too.
  EXPECT_EQ(errors_starting("X:"), (lines{
                          "X:Unknown GAIT flag FAST",
                          "X:Attribute range not in increasing order, repaired",
                          "X:Attribute range greater than 5000, repaired",
                          "X:Attribute cap perc less than 100, set to 100",
                      }));
}

TEST_F(CasteValueTokens, FlagsOfTheSecondGroup)
{
  const flagarrayst &flags = caste_of("FLAGGED").caste_flags;
  // The loop hides which flag failed, so its number is streamed into the failure message.
  for (int16_t flag :
       {CASTE_RAW_FLAG_INTELLIGENT_SPEAKS, CASTE_RAW_FLAG_INTELLIGENT_LEARNS, CASTE_RAW_FLAG_AT_PEACE_WITH_WILDLIFE,
        CASTE_RAW_FLAG_RETURNS_VERMIN_KILLS_TO_OWNER, CASTE_RAW_FLAG_HUNTS_VERMIN, CASTE_RAW_FLAG_ADOPTS_OWNER,
        CASTE_RAW_FLAG_CAN_SWIM, CASTE_RAW_FLAG_CAN_SWIM_INNATE, CASTE_RAW_FLAG_MISCHIEVOUS, CASTE_RAW_FLAG_DEMON,
        CASTE_RAW_FLAG_UNIQUE_DEMON, CASTE_RAW_FLAG_BONECARN, CASTE_RAW_FLAG_CARNIVORE, CASTE_RAW_FLAG_NOT_LIVING})
    EXPECT_TRUE(flags.is_set(flag)) << flag;
  // One flag that must stay clear guards against a loader that sets more than the tags ask for.
  EXPECT_FALSE(flags.is_set(CASTE_RAW_FLAG_NIGHT_CREATURE));
}

TEST_F(CasteValueTokens, SensesSoundsAndBehaviour)
{
  const caste_rawst &c = caste_of("BEHAVING");
  // Class, tile and colour are parallel lists joined by position. POISONOUS appears twice with
  // different tiles, so a repeated class is appended and does not replace the earlier entry.
  EXPECT_EQ(c.sense_creature_class, (lines{"POISONOUS", "POISONOUS", "KIN"}));
  EXPECT_EQ(c.sense_creature_class_tile, (std::vector<uint8_t>{'!', '*', '!'}));
  EXPECT_EQ(c.sense_creature_class_fg, (shorts{4, 4, 2}));
  EXPECT_EQ(c.smell_trigger, 1);
  EXPECT_EQ(c.syndrome_dilution_factor, numbers{5000});
  EXPECT_TRUE(c.caste_flags.is_set(CASTE_RAW_FLAG_VERMIN_GOBBLER));
  const int32_t anxiety = FACET_ANXIETY_PROPENSITY;
  EXPECT_EQ(c.personality_min[anxiety], 40);
  EXPECT_EQ(c.personality_med[anxiety], 40);
  EXPECT_EQ(c.personality_max[anxiety], 100);
  // A sound of kind NONE stays unindexed; one with six arguments is no sound.
  ASSERT_EQ(c.sounds.size(), 3u);
  EXPECT_EQ(c.sounds[0]->text_3, "a yelp");
  EXPECT_EQ(c.sounds[0]->method, 0);
  // Kind -1 stands for NONE. The sound is stored at position 2, but no index list may point to it,
  // which is why the list for type 0 below holds only positions 0 and 1.
  EXPECT_EQ(c.sounds[2]->kind, -1);
  EXPECT_EQ(c.sound_index_by_type[0], (numbers{0, 1}));
  EXPECT_TRUE(c.sound_index_by_type[1].empty());
  EXPECT_TRUE(c.caste_flags.is_set(CASTE_RAW_FLAG_HAS_SOUND_ALERT));
  // An amount of 0 does not mean that the caste does not graze: the flag checked next is set all
  // the same, so code has to ask the flag and not the amount.
  EXPECT_EQ(c.graze_amount, 0);
  EXPECT_TRUE(c.caste_flags.is_set(CASTE_RAW_FLAG_GRAZER));
  EXPECT_EQ(c.vision_arc_full, 30);
  EXPECT_EQ(c.vision_arc_peripheral, 360);
  EXPECT_EQ(c.attack_trigger_population, 5);
  EXPECT_EQ(c.attack_trigger_exported_wealth, 0);
  EXPECT_EQ(c.attack_trigger_created_wealth, 3);
  EXPECT_EQ(c.homeotherm, 60001);
  EXPECT_EQ(c.fixed_temp, 10067);
  EXPECT_EQ(c.specific_food_plant, lines{"REED"});
  EXPECT_TRUE(c.specific_food_creature.empty());
  ASSERT_EQ(c.material_force_multipliers.size(), 1u);
  EXPECT_EQ(c.material_force_multipliers[0]->mat_2, "IRON");
  EXPECT_EQ(c.material_force_multipliers[0]->divisor, 2);
  ASSERT_EQ(c.body_info.interactions.size(), 1u);
  EXPECT_EQ(c.body_info.interactions[0]->kind, CASTE_BODY_INTERACTION_ROOT_AROUND);
  EXPECT_EQ(c.body_info.interaction_flags, 2u);
  // The field has 16 bits, so 70000 wraps to 70000 - 65536 = 4464. The cast writes down that wrap
  // instead of a clamp to the largest value.
  EXPECT_EQ(c.difficulty, int16_t(70000));
  EXPECT_TRUE(has(errors(), "Unrecognized Personality Facet Token: NOT_A_FACET"));
}

TEST_F(CasteValueTokens, NamesTilesAndSex)
{
  const caste_rawst &c = caste_of("LOOKING");
  EXPECT_EQ(c.caste_name, "nothing");  // two of three names change nothing
  // 300 - 256 = 44.
  EXPECT_EQ(c.tile, 44);               // 300 kept in 8 bits
  EXPECT_TRUE(c.caste_flags.is_set(CASTE_RAW_FLAG_HAS_TILE));
  EXPECT_EQ(c.soldier_tile, 0);  // a lone quote: the flag without a tile
  EXPECT_TRUE(c.caste_flags.is_set(CASTE_RAW_FLAG_HAS_SOLDIER_TILE));
  EXPECT_EQ(c.alttile, 'd');
  EXPECT_EQ(c.remains, "remains");
  EXPECT_EQ(c.screenf, 7);
  EXPECT_TRUE(c.caste_flags.is_set(CASTE_RAW_FLAG_HAS_COLOR));
  EXPECT_EQ(c.remains_screenf, 2);
  EXPECT_EQ(numbers(std::begin(c.orientation_male), std::end(c.orientation_male)), (numbers{10000, 0, 70}));
  EXPECT_EQ(c.orientation_female[0], -1);
  EXPECT_EQ(c.sex, 1);
  EXPECT_EQ(c.gnaw, "gnaws");
  EXPECT_EQ(c.mannerism_fingers, "claws");
  EXPECT_EQ(c.mannerism_tongue, "tongue");
}

TEST_F(CasteValueTokens, LifeCycleLairsHabitsAndSubstances)
{
  const caste_rawst &c = caste_of("LIVING");
  EXPECT_EQ(c.egg_size, 1);
  EXPECT_EQ(c.clutch_size_min, 10);
  EXPECT_EQ(c.clutch_size_max, 10);
  EXPECT_EQ(c.maxage_max, 80);
  // Gravitated towards 3000 from 1000 and 7000, then halved.
  EXPECT_EQ(c.body_size, (numbers{357, 2500}));
  // Lair types and probabilities are parallel lists. The unknown word NEST adds to neither, so one
  // entry is left in both, and the word is reported in the message checked at the end.
  EXPECT_EQ(c.lair_type, shorts{1});
  EXPECT_EQ(c.lair_probability, numbers{100});
  EXPECT_EQ(c.habit_probability, numbers{1});
  EXPECT_EQ(c.habit_num_min, 9999);
  EXPECT_EQ(c.habit_num_max, 9999);
  EXPECT_EQ(c.blood_mat_1, "WATER");
  // A material is kept as separate words. WATER needs only the first, and the second must then be
  // empty rather than left over from elsewhere.
  EXPECT_EQ(c.blood_mat_2, "");
  EXPECT_EQ(c.blood_state, 1);
  EXPECT_TRUE(c.caste_flags.is_set(CASTE_RAW_FLAG_HAS_BLOOD));
  EXPECT_EQ(c.pus_mat_3, "PUS");
  // One secretion record per tag and caste, listing every pair it found.
  ASSERT_EQ(c.secretions.size(), 2u);
  // Parts and layers are again parallel, one pair per position. They run from the higher index to
  // the lower.
  EXPECT_EQ(c.secretions[0]->parts, (shorts{1, 0}));
  EXPECT_EQ(c.secretions[0]->trigger, SECRETION_TRIGGER_EXERTION);
  EXPECT_EQ(c.secretions[1]->layers, (shorts{1, 0}));
  EXPECT_EQ(c.egg_material_2, (lines{"EGG_WHITE", "EGG_YOLK"}));
  EXPECT_EQ(c.vermin_bitechance, 10);
  EXPECT_EQ(c.vermin_bite_mat_3, "VENOM");
  EXPECT_EQ(c.vermin_bite_mat_state, 1);
  EXPECT_TRUE(has(errors(), "Unrecognized Lair Token: NEST"));
}

TEST_F(CasteValueTokens, SkillRatesPerSkillAndForAll)
{
  // Every caste is checked, since a tag that applies to several castes must write the same rates
  // into each of them.
  for (const caste_rawst *c : creature("LEARNING").caste) {
    EXPECT_EQ(c->skill_rate_improve[0], -1);  // MINING's 500 undone by SKILL_LEARN_RATES
    EXPECT_EQ(c->skill_rate_last_used[0], -1);
    EXPECT_EQ(c->skill_rate_rust[0], -1);
    EXPECT_EQ(c->skill_rate_demotion[0], 16);
    // Skill 1 shows that the rates for all skills reach beyond MINING, while FISH below still ends
    // with a rate of its own.
    EXPECT_EQ(c->skill_rate_improve[1], -1);
    EXPECT_EQ(c->skill_rate_improve[23], 40);  // FISH
    EXPECT_EQ(numbers(std::begin(c->phys_att_rates[2]), std::end(c->phys_att_rates[2])), (numbers{-1, 2, -1, 4}));
    EXPECT_EQ(c->phys_att_range[0][0], 200);  // six values change nothing
  }
  // The skill word is converted anew for each caste.
  const lines errors = this->errors();
  // The count is exact: one bad word gives three messages because the conversion is repeated for
  // three castes. Converting it once and sharing the result would change this number.
  EXPECT_EQ(std::count(errors.begin(), errors.end(), "Unrecognized Skill Token: NOT_A_SKILL"), 3);
}

TEST_F(CasteValueTokens, AppearanceModifiersShareOneGenePerTag)
{
  const creature_rawst &creature_ref = creature("LOOKS_VARY");
  ASSERT_EQ(creature_ref.caste.size(), 2u);
  // Body, part, layer, colour, style, then a colour and a layer modifier that
  // found nothing: seven genes.
  EXPECT_EQ(creature_ref.appearance_gene_count, 7);
  // Kinds by position: 0 is body, 1 is part or layer, 2 is colour and 3 is style. The last two
  // entries belong to the tags that found nothing, so a gene is counted even when no caste
  // receives a modifier for it.
  EXPECT_EQ(creature_ref.appearance_gene_kinds, (numbers{0, 1, 1, 2, 3, 2, 1}));
  // Both castes must pass the same checks, gene indexes included: a gene belongs to the tag, not
  // to the caste.
  for (const caste_rawst *c : creature_ref.caste) {
    SCOPED_TRACE(c->token);
    ASSERT_EQ(c->body_appearance_modifiers.size(), 1u);
    const caste_appearance_modifierst &height = *c->body_appearance_modifiers[0];
    EXPECT_EQ(height.gene_index, 0);
    EXPECT_EQ(height.importance, 10000);
    EXPECT_EQ(height.rate_scale, 0);
    EXPECT_EQ(height.rate_max, 10000);
    EXPECT_EQ(height.rate_start, 335);
    EXPECT_EQ(height.rate_end, -1);

    ASSERT_EQ(c->bp_appearance_modifiers.size(), 2u);
    // The upper body, chosen by two members, is listed twice.
    const caste_part_appearance_modifierst &broad = *c->bp_appearance_modifiers[0];
    EXPECT_EQ(std::count(broad.body_parts.begin(), broad.body_parts.end(), 0), 2);
    EXPECT_EQ(broad.noun, "body");
    EXPECT_EQ(broad.noun_number, 0);
    // Every HAIR layer once, though two members choose the head's.
    const caste_part_appearance_modifierst &length = *c->bp_appearance_modifiers[1];
    // Entry i means layer layers[i] of part body_parts[i]. The three entries are therefore layer 0
    // of three parts, not one layer listed three times.
    EXPECT_EQ(length.body_parts.size(), 3u);
    EXPECT_EQ(length.layers, (shorts{0, 0, 0}));
    EXPECT_EQ(length.genetic_model, 2);
    // Gene 2 is the third in creation order, after those of the body and part modifiers, and has
    // kind 1 in the list above.
    EXPECT_EQ(length.gene_index, 2);

    ASSERT_EQ(c->color_modifiers.size(), 1u);
    const caste_color_modifierst &hair = *c->color_modifiers[0];
    EXPECT_EQ(hair.color_tokens, (lines{"BROWN", "BLACK"}));  // a colour without weight is dropped
    EXPECT_EQ(hair.importance, 0);
    EXPECT_EQ(hair.replacement, 1);
    EXPECT_EQ(hair.start, 5);
    // Ages are kept in days at 336 days a year, so 50 years become 16800.
    EXPECT_EQ(hair.end, 50 * 336);

    ASSERT_EQ(c->tissue_style_units.size(), 1u);
    EXPECT_EQ(c->tissue_style_units[0]->styles, (shorts{0, 1, 2, 3, 4}));
    EXPECT_EQ(c->tissue_style_units[0]->pair_slots, (numbers{-1, -1, -1}));
    EXPECT_EQ(c->tissue_style_units[0]->noun_number, 1);
    ASSERT_EQ(c->shearable_tissue_layers.size(), 1u);
    EXPECT_EQ(c->shearable_tissue_layers[0]->value, 300);

    // BP_ADD_TYPE and BP_REMOVE_TYPE change the parts the group chooses.
    const caste_body_partst &head = *c->body_info.body_parts[1];
    EXPECT_TRUE(head.flags.is_set(BODY_PART_FLAG_SIGHT));
  }
  // Each unused tag is reported once although the creature has two castes. The colour message
  // names only the last colour of its group, here RED with weight 1.
  EXPECT_EQ(errors_starting("LOOKS_VARY"), (lines{
                          "LOOKS_VARY Color Mod Ending With (RED,1) Was Not Used",
                          "LOOKS_VARY Shearable Tissue LENGTH Was Not Used",
                          "LOOKS_VARY BP Add Type HEAD Was Not Used",
                          "LOOKS_VARY BP Remove Type SIGHT Was Not Used",
                      }));
}

}  // namespace
