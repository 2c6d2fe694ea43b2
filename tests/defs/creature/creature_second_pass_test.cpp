// The second pass of creatures through the loader and the definition passes:
// creature-level tags, castes and the caste tags of the first group,
// materials, tissues and procedural graphics, as the fixture set "reading"
// gives them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/version.h"
#include "defs/converters/material_reference.h"
#include "defs/creature/creature_parse_state.h"
#include "defs/creature/creature_second_pass.h"
#include "defs/creature/tissue.h"
#include "defs/creature_flags.h"
#include "defs/loading/definition_driver.h"
#include "defs/loading/definition_lookups.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/tissue_material_vocab.h"
#include "defs/support/creature_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

using lines = std::vector<std::string>;

// Feeds the "reading" fixture set through the loader before each test, then checks the records
// left in the world and the errors logged on the way. Most tests find a creature by token and go
// on to its castes, materials, tissues or graphics with the helpers below, which read shared state
// and so need the load done in SetUp. The last test instead builds a creature by hand and runs the
// second pass on it directly, under two definition versions.
class CreatureSecondPass : public creature_definitions_test {
protected:
  void SetUp() override { read_unfinished({creature_set("reading")}); }

  static caste_rawst &caste(const std::string &creature_token, size_t index)
  {
    // at() throws for an index past the end, so a missing caste fails the test instead of reading
    // beyond the list.
    return *creature(creature_token).caste.at(index);
  }
  static tissuest &tissue(const std::string &creature_token, const std::string &token)
  {
    for (tissuest *t : creature(creature_token).tissue)
      if (t->token == token) return *t;
    // ADD_FAILURE marks the test failed but lets it run on, so a reference must still be returned.
    // The static object outlives the call and gives the caller something valid to read.
    ADD_FAILURE() << "no tissue " << token;
    static tissuest none;
    return none;
  }
  static std::vector<std::string> tokens_of_castes(const std::string &creature_token)
  {
    std::vector<std::string> out;
    for (const caste_rawst *c : creature(creature_token).caste) out.push_back(c->token);
    return out;
  }
};

TEST_F(CreatureSecondPass, AllTheRunsErrorLines)
{
  // The whole list is compared, so a missing, extra or reordered message fails the test. Some
  // messages start with the creature's token and others, such as those for shapes, jobs and
  // skills, stand without it.
  EXPECT_EQ(errors(), (lines{
                          "SEXED:Caste Selection Fails: NOPE",
                          "SEXED:Unrecognized Creature Token: POP_RATIO",
                          "DOG:Unrecognized Creature Token: MATERIAL_VALUE",
                          "EARLY_PREFIX:Unrecognized Material Template: NO_TEMPLATE",
                          "TISSUED:Unrecognized Tissue Template: NO_TEMPLATE",
                          "Tissue Definition T:hair missing plural string",
                          "Unrecognized Tissue Shape Token: HAIR",
                          "TISSUED:Unrecognized Creature Token: LEAKS",
                          "TISSUED:Unrecognized Creature Token: HEALING_RATE",
                          "GRAPHIC:Unrecognized Creature Token: USE_COLOR_PALETTE",
                          "GRAPHIC:Unrecognized Creature Token: PCG_LAYERING",
                          "Unrecognized Unit Type Token: NOT_A_JOB",
                          "Unrecognized Skill Token: NOT_A_SKILL",
                      }));
}

TEST_F(CreatureSecondPass, CreatureLevelTags)
{
  const creature_rawst &plain = creature("PLAIN");
  EXPECT_EQ(plain.name[1], "plains");
  EXPECT_EQ(plain.tile, 65);          // 'A'
  EXPECT_EQ(plain.soldier_tile, 44);  // 300 kept in 8 bits
  EXPECT_EQ(plain.alttile, 0);        // a lone quote changes nothing
  // 99 * 50 / 100 is 49.5, and the fraction is dropped.
  EXPECT_EQ(plain.frequency, 49);     // 50 percent of 99
  EXPECT_EQ(plain.singular[0], "miner");
  EXPECT_EQ(plain.plural[0], "miner");
  EXPECT_TRUE(plain.flags.is_set(CREATURE_RAW_FLAG_BIOME_GLACIER));
  EXPECT_TRUE(plain.flags.is_set(CREATURE_RAW_FLAG_BIOME_DESERT_SAND));
  EXPECT_FALSE(plain.flags.is_set(CREATURE_RAW_FLAG_BIOME_TUNDRA));
  // The braces make a list holding one element, the value 0, and not an empty list.
  EXPECT_EQ(plain.sphere, std::vector<int16_t>{0});
  EXPECT_EQ(plain.cluster_min, 1);
  EXPECT_EQ(plain.cluster_max, 1);
  EXPECT_EQ(plain.population_min, 5);
  EXPECT_EQ(plain.population_max, 10);
  // A percentage too large for 32-bit arithmetic still gives the top of the
  // range, and 50 percent of 1 stays 1.
  EXPECT_EQ(creature("HUGE_PERCENT").frequency, 100);
  // Plain integer arithmetic would give 1 * 50 / 100 = 0 here, so the result has a lower bound of
  // 1.
  EXPECT_EQ(creature("LOW").frequency, 1);
}

TEST_F(CreatureSecondPass, CasteTagsReachTheSelectedCastes)
{
  // No CASTE: one caste, DEFAULT, with every caste tag.
  ASSERT_EQ(tokens_of_castes("PLAIN"), lines{"DEFAULT"});
  const caste_rawst &only = caste("PLAIN", 0);
  // The three skill lists run in parallel: entry i of the id, level and experience lists describes
  // the same skill.
  EXPECT_EQ(only.natural_skill_id, (std::vector<int16_t>{0, 23}));  // MINING, FISH
  EXPECT_EQ(only.natural_skill_lvl, (std::vector<int32_t>{3000, 2}));
  // Both totals fit levels costing 500, 600, 700 and so on. Level 2 gives 500 + 600 = 1100, and
  // level 3000 gives 500 * 3000 + 50 * 3000 * 2999 = 451350000, which still fits in 32 bits.
  EXPECT_EQ(only.natural_skill_exp, (std::vector<int32_t>{451350000, 1100}));
  EXPECT_EQ(only.pop_ratio, 100000);
  EXPECT_TRUE(only.caste_flags.is_set(CASTE_RAW_FLAG_CAN_BREATHE_WATER));
  EXPECT_TRUE(only.caste_flags.is_set(CASTE_RAW_FLAG_CANNOT_BREATHE_AIR));
  EXPECT_TRUE(only.caste_flags.is_set(CASTE_RAW_FLAG_NATURAL_ANIMAL));
  EXPECT_TRUE(only.caste_flags.is_set(CASTE_RAW_FLAG_NOPAIN));
  EXPECT_EQ(only.caste_profession_name_singular[0], "digger");
  EXPECT_EQ(only.caste_profession_name_plural[0], "diggers");

  // Tags before the first CASTE reach every caste; after SELECT_CASTE:DEFAULT
  // only the castes declared later. USE_CASTE copies a caste.
  ASSERT_EQ(tokens_of_castes("SEXED"), (lines{"FEMALE", "MALE", "LATE", "COPY"}));
  // The token list was asserted just before, so these four indices exist and match their names.
  const caste_rawst &female = caste("SEXED", 0), &male = caste("SEXED", 1), &late = caste("SEXED", 2),
                    &copy = caste("SEXED", 3);
  EXPECT_EQ(female.pop_ratio, 7);
  EXPECT_EQ(late.pop_ratio, 7);
  // FEMALE keeps 0 while LATE has 9: a value given for castes still to come must not reach back to
  // those already declared.
  EXPECT_EQ(female.childleaveage, 0);
  EXPECT_EQ(late.childleaveage, 9);
  EXPECT_EQ(male.babyleaveage, 2);
  EXPECT_TRUE(male.caste_flags.is_set(CASTE_RAW_FLAG_HAS_BABYSTATE));
  // COPY shows the same 2 as MALE, so values set on a caste come along when it is copied.
  EXPECT_EQ(copy.babyleaveage, 2);
  EXPECT_EQ(female.slain_speech, lines{"both"});
  EXPECT_EQ(male.slain_speech, lines{"both"});
  // A selection of existing castes does not carry over to a caste declared afterwards, so the
  // speech given to the first two is absent here.
  EXPECT_TRUE(late.slain_speech.empty());
  EXPECT_TRUE(creature("SEXED").flags.is_set(CREATURE_RAW_FLAG_BIOME_GLACIER));
  // SELECT_CASTE:ALL without castes selects the default caste, silently.
  ASSERT_EQ(tokens_of_castes("NO_CASTES"), lines{"DEFAULT"});
  EXPECT_EQ(caste("NO_CASTES", 0).pop_ratio, 9);

  // A caste that no tag changed has the values of a new caste.
  const caste_rawst &plain_female = caste("GRAPHIC", 0);
  EXPECT_EQ(plain_female.tile, 1);
  EXPECT_EQ(plain_female.caste_name, "nothing");
  EXPECT_EQ(plain_female.remains, "chunk");
  EXPECT_EQ(plain_female.pop_ratio, 50);
}

TEST_F(CreatureSecondPass, CasteValuesWithMaterialWords)
{
  ASSERT_EQ(tokens_of_castes("CORPSES"), (lines{"WET", "SHORT", "FULL"}));
  const caste_rawst &wet = caste("CORPSES", 0), &cut_short = caste("CORPSES", 1), &full = caste("CORPSES", 2);
  // The three castes differ in how many material words they give. Words left out must read as
  // empty strings, so WET has nothing in its second word and SHORT nothing in its third.
  EXPECT_EQ(wet.itemcorpse_mat_1, "WATER");
  EXPECT_EQ(wet.itemcorpse_mat_2, "");
  EXPECT_EQ(cut_short.itemcorpse_mat_2, "DOG");
  EXPECT_EQ(cut_short.itemcorpse_mat_3, "");
  EXPECT_EQ(full.itemcorpse_type, "BONE");
  EXPECT_EQ(full.itemcorpse_mat_3, "SKIN");

  // Everything checked in this loop must hold for all three castes alike. The trace adds the
  // caste's token to a failure message, which would otherwise not tell which caste failed.
  for (const caste_rawst *c : creature("CORPSES").caste) {
    SCOPED_TRACE(c->token);
    EXPECT_EQ(c->unusual_egg_item, lines{"ROCK"});
    EXPECT_EQ(c->unusual_egg_mat_2, lines{"GRANITE"});
    // A missing third word is stored as one empty string, not skipped, so the egg lists keep equal
    // lengths and an index means the same egg in each.
    EXPECT_EQ(c->unusual_egg_mat_3, lines{""});
    EXPECT_TRUE(c->caste_flags.is_set(CASTE_RAW_FLAG_LAYS_UNUSUAL_EGGS));
    EXPECT_TRUE(c->caste_flags.is_set(CASTE_RAW_FLAG_TENDONS));
    EXPECT_EQ(c->tendons_mat_2, "SINEW");
    EXPECT_EQ(c->tendons_value, 200);
    EXPECT_FALSE(c->caste_flags.is_set(CASTE_RAW_FLAG_LIGAMENTS));
    EXPECT_EQ(c->child_plural, "pups");
    EXPECT_EQ(c->baby, "");
    EXPECT_EQ(c->itemcorpse_quality, 3);
    // A negative number is kept as it is, not raised to 0.
    EXPECT_EQ(c->beach_frequency, -4);
    EXPECT_EQ(c->caste_profession_name_plural[0], "digger");
    EXPECT_TRUE(c->natural_skill_id.empty());
    EXPECT_EQ(c->pop_ratio, 0);
  }
}

TEST_F(CreatureSecondPass, MaterialsOfACreature)
{
  const creature_rawst &dog = creature("DOG");
  std::vector<std::string> tokens;
  std::vector<int32_t> values;
  for (const materialst *m : dog.material) {
    tokens.push_back(m->token);
    values.push_back(m->base_value);
  }
  EXPECT_EQ(tokens, (lines{"M1", "M2", "M3", "SKIN", "SKIN_COPY"}));
  // Values line up with the tokens above. SKIN has 3 and SKIN_COPY has 8, so each holds a value of
  // its own.
  EXPECT_EQ(values, (std::vector<int32_t>{5, 5, 1, 3, 8}));
  // Index 3 is SKIN in the token order checked above.
  EXPECT_EQ(dog.material[3]->prefix, "dog");
  EXPECT_EQ(creature("EARLY_PREFIX").material.at(0)->prefix, "");

  int16_t type;
  int32_t index;
  // Both outputs are filled by this call. INDEX003 names a material by number, and the index that
  // comes back is the creature's position in the world's list, not the material's position within
  // the creature.
  parse_material_reference(type, index, -1, "CREATURE_MAT", "DOG", "INDEX003", "", true);
  EXPECT_EQ(type, 22);
  EXPECT_EQ(index, find_definition_index(world.raws.creatures.creatures, "DOG"));
}

TEST_F(CreatureSecondPass, TissuesOfACreature)
{
  std::vector<std::string> tokens;
  for (const tissuest *t : creature("TISSUED").tissue) tokens.push_back(t->token);
  // Tissues stay in this order, and the list includes T and ODD, so a tissue with a faulty
  // definition is still kept.
  EXPECT_EQ(tokens, (lines{"SKIN", "HAIR", "T", "SCALE", "NAIL", "ODD"}));

  const tissuest &skin = tissue("TISSUED", "SKIN");
  EXPECT_EQ(skin.tissue_name_plural, "skins");
  EXPECT_EQ(skin.mat_token[1], "SKIN");
  EXPECT_EQ(skin.relative_thickness, 3);
  EXPECT_EQ(skin.healing_rate, 7);
  EXPECT_EQ(skin.vascular, 2);
  EXPECT_EQ(skin.pain_receptors, 4);

  // From a template: everything but the plural.
  const tissuest &hair = tissue("TISSUED", "HAIR");
  EXPECT_EQ(hair.tissue_name_singular, "hair");
  EXPECT_EQ(hair.tissue_name_plural, "");
  EXPECT_EQ(hair.mat_token[0], "LOCAL_CREATURE_MAT");
  EXPECT_EQ(hair.relative_thickness, 2);
  EXPECT_EQ(hair.shape, TISSUE_SHAPE_STRANDS);
  EXPECT_EQ(hair.subordinate_tissue, "SKIN");
  EXPECT_TRUE(hair.flags.is_set(TISSUE_FLAG_COSMETIC));

  EXPECT_EQ(tissue("TISSUED", "T").tissue_name_singular, "");
  const tissuest &scale = tissue("TISSUED", "SCALE");
  EXPECT_EQ(scale.tissue_name_plural, "scale");
  EXPECT_EQ(scale.mat_token[0], "");  // CREATURE_MAT without its material word
  EXPECT_EQ(scale.shape, TISSUE_SHAPE_LAYER);
  const tissuest &nail = tissue("TISSUED", "NAIL");
  EXPECT_EQ(nail.tissue_name_plural, "nails");
  EXPECT_EQ(nail.mat_token[0], "WATER");
  EXPECT_EQ(nail.mat_token[1], "");
  // A custom shape takes two fields: the shape says CUSTOM and the token beside it says which one.
  EXPECT_EQ(nail.shape, TISSUE_SHAPE_CUSTOM);
  EXPECT_EQ(nail.custom_shape_token, "SPIRAL");
  EXPECT_EQ(nail.relative_thickness, 0);
  const tissuest &odd = tissue("TISSUED", "ODD");
  // -1 marks a tissue with no recognised shape; its flags, state and insulation are still filled
  // in.
  EXPECT_EQ(odd.shape, -1);
  EXPECT_TRUE(odd.flags.is_set(TISSUE_FLAG_LEAKS));
  EXPECT_TRUE(odd.flags.is_set(TISSUE_FLAG_SCARS));
  EXPECT_EQ(odd.mat_state, MATERIAL_STATE_LIQUID);
  // A number such as 70000 would leave 70000 - 65536 = 4464.
  EXPECT_EQ(odd.insulation, 4464);  // kept in 16 bits
}

TEST_F(CreatureSecondPass, ProceduralGraphicsLayerSets)
{
  const creature_rawst &graphic = creature("GRAPHIC");
  // The graphics pointer can be null, as it is for two castes below, so it is asserted before use.
  ASSERT_TRUE(graphic.graphics);
  const auto &sets = graphic.graphics->layer_sets;
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(sets[0]->flags, 0u);
  // Asserted because the next line takes the first layer by index.
  ASSERT_EQ(sets[0]->layers.size(), 1u);
  const creature_layerst &layer = *sets[0]->layers[0];
  EXPECT_EQ(layer.layer_kind, 933);
  EXPECT_EQ(layer.beast_palette, 1);
  EXPECT_EQ(layer.body_palette, 11);
  EXPECT_EQ(layer.palette_name, "dusk");
  // A unit type with PORTRAIT; an unknown selector is a position name. An
  // unknown view makes no set, so the layer after it joins the set before.
  EXPECT_EQ(sets[1]->profession, 0);
  EXPECT_EQ(sets[1]->flags, LAYER_SET_PORTRAIT);
  EXPECT_EQ(sets[1]->texture_state, 0);
  EXPECT_EQ(sets[2]->name, "SHERIFF");
  EXPECT_EQ(sets[2]->texture_state, 5);  // GHOST
  EXPECT_EQ(sets[2]->layers.size(), 1u);
  // CASTE uses the first caste of that token.
  ASSERT_TRUE(caste("GRAPHIC", 0).graphics);
  EXPECT_EQ(caste("GRAPHIC", 0).graphics->layer_sets.size(), 1u);
  // The other two castes have no graphics object at all, so layers meant for the first caste must
  // not spill over to them.
  EXPECT_FALSE(caste("GRAPHIC", 1).graphics);
  EXPECT_FALSE(caste("GRAPHIC", 2).graphics);
}

TEST_F(CreatureSecondPass, AStrayColourPaletteOfAnOlderWorldIsIgnored)
{
  creature_rawst old;
  old.token = "OLD";
  old.raws = {"[USE_COLOR_PALETTE:dusk]"};
  creature_parse_statest state;
  // Empties the log of the messages left by SetUp, so the final check sees only those from the two
  // passes below.
  log.take();
  // 3537 and 3538 are the two sides of the version boundary: the same stray tag is ignored on one
  // and reported on the other.
  world.definitions_version = 3537;
  state.reset(&old);
  creature_second_pass(state, false);
  world.definitions_version = 3538;
  // The state is pointed at the creature again, so the second pass starts afresh on the same raw
  // line.
  state.reset(&old);
  creature_second_pass(state, false);
  // The version belongs to the shared world, so it is put back for the tests that follow.
  world.definitions_version = CURRENT_SAVE_VERSION;
  // Two passes over the same tag leave exactly one message.
  EXPECT_EQ(log.take(), (lines{"OLD:Unrecognized Creature Token: USE_COLOR_PALETTE"}));
}

}  // namespace
