// The material token language on materials, the flag tokens, syndromes, the
// copies between materials and from templates, and material finalisation.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "defs/loading/tag_text.h"
#include "defs/material.h"
#include "defs/material/material_flags.h"
#include "defs/material/material_template.h"
#include "defs/material/material_tokens.h"
#include "defs/material_vocab.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

using lines = std::vector<std::string>;

// Every tag of `text` applied to the materials; answers the tokens the
// language did not take.
lines apply(std::vector<materialst *> materials, const std::string &text)
{
  // One selection holds all the materials, so each tag is parsed once and applied to the whole
  // group.
  material_selectionst selection;
  for (materialst *m : materials) selection.select(*m);
  lines refused;
  tag_cursorst tag(text);
  while (tag.next_tag()) {
    const std::string token = tag.token();
    // A refusal means the language does not know the token. A known token with a bad word still
    // counts as taken, and its complaint goes to the log, so tests check both the returned list
    // and the log.
    if (!parse_material_token(token, tag, selection)) refused.push_back(token);
  }
  return refused;
}

lines apply(materialst &m, const std::string &text) { return apply(std::vector<materialst *>{&m}, text); }

class MaterialTokens : public definitions_test {};

TEST_F(MaterialTokens, NewMaterialDefaults)
{
  // These defaults matter to other tests: 60001 is the temperature that stands for none, and the
  // 11 flag bytes make 88 flags.
  materialst m;
  EXPECT_EQ(m.tile, 219);
  EXPECT_EQ(m.item_symbol, 7);
  EXPECT_EQ(m.base_value, 1);
  EXPECT_EQ(m.temp_melting_point, 60001);
  EXPECT_EQ(m.get_temperature_point(6), 60001);
  EXPECT_EQ(m.solid_density, MATERIAL_VALUE_NONE);
  EXPECT_EQ(m.yield[STRAIN_TYPE_SHEAR], 10000);
  EXPECT_EQ(m.elasticity[STRAIN_TYPE_IMPACT], 0);
  EXPECT_EQ(m.extract_storage_item, 17);
  EXPECT_EQ(m.meat_category, -1);
  EXPECT_EQ(m.color_f, 7);
  EXPECT_EQ(m.color_br, 0);
  EXPECT_EQ(m.build_color_br, 1);
  EXPECT_EQ(m.flags.byte_count, 11);
  EXPECT_EQ(m.use_list_position[38], -1);
}

TEST_F(MaterialTokens, ValuesNamesAndColours)
{
  materialst m;
  // The tags are applied in order, so several of them test what a later tag does to an earlier
  // one. An empty returned list means each token was known, even where its words had no effect.
  EXPECT_EQ(apply(m, "[IS_GEM:ruby:rubies][TILE:'x][ITEM_SYMBOL:250][TILE:'][DISPLAY_COLOR:2:0:1]"
                     "[MELTING_POINT:NONE][IF_EXISTS_SET_MELTING_POINT:12000][BOILING_POINT:70000]"
                     "[SOLID_DENSITY:-5][LIQUID_DENSITY:999999][SHEAR_YIELD:0][SHEAR_ELASTICITY:-3]"
                     "[TORSION_STRAIN_AT_YIELD:NONE][IMPACT_FRACTURE:200000000][MAX_EDGE:NONE]"
                     "[MATERIAL_VALUE:5][MULTIPLY_VALUE:3][MEAT_NAME:NONE:liver:STP][BLOCK_NAME:brick:NP]"
                     "[STATE_NAME_ADJ:ALL:frozen thing][STATE_ADJ:LIQUID:runny][PREFIX:old][PREFIX:NONE][PREFIX]"
                     "[TEMP_DIET_INFO:PUS][EXTRACT_STORAGE:NONE][MEAT_CATEGORY:LIVER][SOAP_LEVEL:7]"),
            lines{});
  // On a material IS_GEM does nothing without its third word, whereas a template accepts the two
  // names alone.
  EXPECT_TRUE(m.gem_name.empty());
  EXPECT_FALSE(m.flags.is_set(MATERIAL_FLAG_IS_GEM));
  // The later TILE with a lone quote names no character and leaves the x in place.
  EXPECT_EQ(m.tile, 'x');
  EXPECT_EQ(m.item_symbol, 250);
  EXPECT_EQ(m.tile_color_f, 2);
  EXPECT_EQ(m.tile_color_b, 0);
  EXPECT_EQ(m.tile_color_br, 1);
  // The build colour swaps foreground and background, so 2:0 becomes 0:2, and its brightness comes
  // out opposite to the one given: 1 yields 0 here, and 0 yields 1 further down.
  EXPECT_EQ(m.build_color_f, 0);
  EXPECT_EQ(m.build_color_b, 2);
  EXPECT_EQ(m.build_color_br, 0);
  EXPECT_EQ(m.color_f, 2);
  EXPECT_EQ(m.color_br, 1);
  // IF_EXISTS_SET_MELTING_POINT acts only on a point that is already set. After NONE it changes
  // nothing; after 11000, further down, it takes effect.
  EXPECT_EQ(m.temp_melting_point, 60001);
  // Temperatures are not clamped but wrap at 16 bits, so 70000 is stored as 4464.
  EXPECT_EQ(m.temp_boiling_point, 70000 % 65536);
  // Densities are clamped from 0 to 200000. Among the strengths, a yield of 0 is raised to 1, a
  // negative strain becomes 0 and a fracture stops at 100000000.
  EXPECT_EQ(m.solid_density, 0);
  EXPECT_EQ(m.liquid_density, 200000);
  EXPECT_EQ(m.yield[STRAIN_TYPE_SHEAR], 1);
  EXPECT_EQ(m.elasticity[STRAIN_TYPE_SHEAR], 0);
  EXPECT_EQ(m.elasticity[STRAIN_TYPE_TORSION], MATERIAL_VALUE_NONE);
  EXPECT_EQ(m.fracture[STRAIN_TYPE_IMPACT], 100000000);
  EXPECT_EQ(m.max_edge, MATERIAL_VALUE_NONE);
  // MULTIPLY_VALUE scales the value in force when it is read, 5 x 3, so its place after
  // MATERIAL_VALUE matters.
  EXPECT_EQ(m.base_value, 15);
  EXPECT_EQ(m.meat_prefix, "");
  EXPECT_EQ(m.meat_name, "liver");
  // STP builds the plural by adding an s; NP, used for the block name below, repeats the singular.
  EXPECT_EQ(m.meat_name_plural, "livers");
  EXPECT_EQ(m.block_name, "brick");
  EXPECT_EQ(m.block_name_plural, "brick");
  // ALL covers the six states, and the later STATE_ADJ then replaces the adjective of the liquid
  // alone.
  for (int s = 0; s < 6; ++s) EXPECT_EQ(m.state_name[s], "frozen thing");
  EXPECT_EQ(m.state_adj[MATERIAL_STATE_LIQUID], "runny");
  // PREFIX with NONE empties the prefix, while a bare PREFIX is ignored. The second batch shows
  // the latter by keeping old.
  EXPECT_EQ(m.prefix, "");
  EXPECT_EQ(m.temp_diet_info, 4);
  EXPECT_EQ(m.extract_storage_item, -1);
  EXPECT_EQ(m.meat_category, 5);
  EXPECT_EQ(m.soap_level, 7);

  // The same material is used again, so its earlier values show what these tags replace and what
  // they leave alone.
  apply(m, "[IS_GEM:ruby:rubies:OVERWRITE_SOLID][DISPLAY_COLOR:7:7:0][MELTING_POINT:11000]"
           "[IF_EXISTS_SET_MELTING_POINT:12000][PREFIX:old][PREFIX]");
  EXPECT_EQ(m.gem_name, "ruby");
  EXPECT_EQ(m.gem_plural, "rubies");
  EXPECT_TRUE(m.flags.is_set(MATERIAL_FLAG_IS_GEM));
  // OVERWRITE_SOLID renames the four solid states only; the liquid keeps its name from the first
  // batch.
  for (int s : {MATERIAL_STATE_SOLID, MATERIAL_STATE_POWDER, MATERIAL_STATE_PASTE, MATERIAL_STATE_PRESSED}) {
    EXPECT_EQ(m.state_name[s], "ruby");
    EXPECT_EQ(m.state_adj[s], "ruby");
  }
  EXPECT_EQ(m.state_name[MATERIAL_STATE_LIQUID], "frozen thing");
  EXPECT_EQ(m.build_color_br, 1);
  EXPECT_EQ(m.temp_melting_point, 12000);
  EXPECT_EQ(m.prefix, "old");
  EXPECT_EQ(log.lines(), lines{});
}

// A product past the 32-bit range once overflowed (undefined behaviour, caught
// by the definition fuzz target's sanitizers) and wrapped to a value of the
// wrong size or sign.
TEST_F(MaterialTokens, MultipliedValuesSaturate)
{
  materialst up, down, twice;
  // 100000 x 100000 is 10000000000, far beyond 2147483647, so the value stops at the limit with
  // the product's sign.
  apply(up, "[MATERIAL_VALUE:100000][MULTIPLY_VALUE:100000]");
  apply(down, "[MATERIAL_VALUE:100000][MULTIPLY_VALUE:-100000]");
  // The first product already reaches the limit, and multiplying the limit again has to stay
  // there.
  apply(twice, "[MATERIAL_VALUE:3][MULTIPLY_VALUE:2147483647][MULTIPLY_VALUE:2147483647]");
  EXPECT_EQ(up.base_value, 2147483647);
  // Written as a subtraction because 2147483648 does not fit a 32-bit int, so the lowest value has
  // no plain int literal.
  EXPECT_EQ(down.base_value, -2147483647 - 1);
  EXPECT_EQ(twice.base_value, 2147483647);
}

TEST_F(MaterialTokens, BadWordsAreReportedByTheirConverters)
{
  materialst m;
  // Starts from a value other than the default, so that a category left alone can be told from one
  // that was reset.
  m.meat_category = 3;
  EXPECT_EQ(apply(m, "[STATE_NAME:SOLIDISH:x][MEAT_CATEGORY:liver][EXTRACT_STORAGE:JUG][STATE_NAME:SOLID]"
                     "[STOCKPILE_INDEX_GLOB_SOLID][NOT_A_TOKEN]"),
            (lines{"STOCKPILE_INDEX_GLOB_SOLID", "NOT_A_TOKEN"}));
  EXPECT_EQ(m.state_name[0], "");
  // Words are matched by case: liver is unknown where LIVER is accepted. The bad word leaves the
  // category at 3, whereas a bad EXTRACT_STORAGE word does overwrite its field, with -1.
  EXPECT_EQ(m.meat_category, 3);
  EXPECT_EQ(m.extract_storage_item, -1);
  EXPECT_EQ(log.lines(), (lines{"Unrecognized Material State Token: SOLIDISH", "Unrecognized Meat Category: liver",
                                "EXTRACT_STORAGE:Unrecognized Item Token: JUG"}));
}

TEST_F(MaterialTokens, ReactionProductsAndHardening)
{
  materialst m;
  apply(m, "[MATERIAL_REACTION_PRODUCT:TAN_MAT:LOCAL_CREATURE_MAT:LEATHER]"
           "[MATERIAL_REACTION_PRODUCT:X:CREATURE_MAT:TOAD][MATERIAL_REACTION_PRODUCT:W:WATER]"
           "[ITEM_REACTION_PRODUCT:SEED:SEEDS:NONE:PLANT_MAT:OAK:SEED][REACTION_CLASS:ORE]"
           "[HARDENS_WITH_WATER:WATER][HARDENS_WITH_WATER:INORGANIC:CLAY]");
  // The class list and the five string lists run in parallel, one entry per product. X is missing
  // because CREATURE_MAT needs two more words and TOAD is only one; the whole product is dropped,
  // so the lists stay in step.
  EXPECT_EQ(m.reaction_product_class, (lines{"TAN_MAT", "W", "SEED"}));
  // Lists 0 and 1 hold the item and its subtype, NONE for a product that is only a material. Lists
  // 2 to 4 hold the material's words, with an empty text where its kind takes fewer.
  EXPECT_EQ(m.reaction_product_str[0], (lines{"NONE", "NONE", "SEEDS"}));
  EXPECT_EQ(m.reaction_product_str[1], (lines{"NONE", "NONE", "NONE"}));
  EXPECT_EQ(m.reaction_product_str[2], (lines{"LOCAL_CREATURE_MAT", "WATER", "PLANT_MAT"}));
  EXPECT_EQ(m.reaction_product_str[3], (lines{"LEATHER", "", "OAK"}));
  EXPECT_EQ(m.reaction_product_str[4], (lines{"", "", "SEED"}));
  EXPECT_EQ(m.reaction_class, lines{"ORE"});
  // Of the two HARDENS_WITH_WATER tags, the words of the second are the ones kept.
  EXPECT_EQ(m.hardens_with_water_mat1, "INORGANIC");
  EXPECT_EQ(m.hardens_with_water_mat2, "CLAY");

  // The last argument is -1, so there is no creature to look up LOCAL_CREATURE_MAT in, and that
  // product's type becomes -1 without a log line.
  finalize_material(m, "OWNER:MAT", -1);
  ASSERT_EQ(m.reaction_product_mat_type.size(), 3u);
  EXPECT_EQ(m.reaction_product_mat_type[0], -1);  // no local creature
  EXPECT_EQ(m.reaction_product_mat_type[1], 6);
  EXPECT_EQ(m.reaction_product_item_type[1], -1);
  // The kind INORGANIC resolves to type 0 even though CLAY is not found; only the index is -1, so
  // the type alone does not prove that a material exists.
  EXPECT_EQ(m.hardens_with_water_mat_type, 0);
  EXPECT_EQ(m.hardens_with_water_mat_index, -1);
  EXPECT_EQ(log.lines(), lines{"Unrecognized Inorganic Token: CLAY"});
}

TEST_F(MaterialTokens, FlagTokens)
{
  struct casest {
    const char *tags;
    std::vector<int32_t> set;
  };
  // The cases hold aliases, tokens that set a second flag, and one pair that excludes each other:
  // PUS_MAP_DESCRIPTOR clears the blood flag set just before it.
  const casest cases[] = {
      {"[ALCOHOL_PLANT][ALCOHOL]", {MATERIAL_FLAG_ALCOHOL_PLANT, MATERIAL_FLAG_ALCOHOL}},
      {"[BLOOD_MAP_DESCRIPTOR][PUS_MAP_DESCRIPTOR]", {MATERIAL_FLAG_PUS_MAP_DESCRIPTOR}},
      {"[STOCKPILE_GLOB_SOLID]", {MATERIAL_FLAG_STOCKPILE_INDEX_GLOB_SOLID}},
      {"[STOCKPILE_GLOB]", {MATERIAL_FLAG_STOCKPILE_INDEX_GLOB_SOLID}},
      {"[CHEESE_CREATURE]", {MATERIAL_FLAG_CHEESE_CREATURE, MATERIAL_FLAG_CHEESE}},
      {"[SEED_MAT][STRUCTURAL_PLANT_MAT]", {MATERIAL_FLAG_SEED, MATERIAL_FLAG_STRUCTURAL_PLANT}},
      {"[LIQUID_MISC_OTHER][ANTLER]", {MATERIAL_FLAG_LIQUID_MISC_OTHER, MATERIAL_FLAG_LIQUID_MISC, MATERIAL_FLAG_ANTLER}},
  };
  for (const casest &c : cases) {
    materialst m;
    EXPECT_EQ(apply(m, c.tags), lines{}) << c.tags;
    // Walks every flag rather than just the expected ones, so a token that sets one too many fails
    // as well.
    for (int32_t flag = 0; flag < MATERIAL_FLAG_COUNT; ++flag) {
      bool expected = std::find(c.set.begin(), c.set.end(), flag) != c.set.end();
      EXPECT_EQ(m.flags.is_set(flag), expected) << c.tags << " flag " << flag;
    }
  }
  // Not flag tokens: enumeration names set by other means.
  flagarrayst flags;
  flags.resize(88);
  for (const char *token : {"STOCKPILE_INDEX_GLOB_SOLID", "IS_GEM", "POWDER_DYE", "STOCKPILE_PLANT", "UNUSED_11_04"})
    EXPECT_FALSE(parse_material_flag_token(flags, token)) << token;
  // A short array keeps the bytes it has.
  flagarrayst short_flags;
  // Eight bits make one byte. ANTLER is still accepted as a known token, although its bit lies
  // outside, and the array does not grow to hold it.
  short_flags.resize(8);
  EXPECT_TRUE(parse_material_flag_token(short_flags, "ANTLER"));
  EXPECT_TRUE(parse_material_flag_token(short_flags, "BONE"));
  EXPECT_EQ(short_flags.byte_count, 1);
  EXPECT_TRUE(short_flags.is_set(MATERIAL_FLAG_BONE));
}

TEST_F(MaterialTokens, EveryTagReachesEverySelectedMaterial)
{
  materialst a, b;
  // SYN_AFFECTED_CREATURE needs both a creature and a caste, so ONLY_ONE adds to neither list and
  // they stay paired. The concentration of 2000 is cut to 1000.
  apply({&a, &b}, "[MATERIAL_VALUE:4][BONE][SYNDROME][SYN_NAME:rot][SYN_INGESTED]"
                  "[SYN_AFFECTED_CREATURE:TOAD:MALE][SYN_AFFECTED_CREATURE:ONLY_ONE][SYN_CONCENTRATION_ADDED:2000:-5]");
  for (materialst *m : {&a, &b}) {
    EXPECT_EQ(m->base_value, 4);
    EXPECT_TRUE(m->flags.is_set(MATERIAL_FLAG_BONE));
    ASSERT_EQ(m->syndrome.size(), 1u);
    const syndromest &s = *m->syndrome[0];
    EXPECT_EQ(s.name, "rot");
    EXPECT_EQ(s.flags, uint32_t(SYNDROME_FLAG_INGESTED));
    EXPECT_EQ(s.affected_creatures, lines{"TOAD"});
    EXPECT_EQ(s.affected_castes, lines{"MALE"});
    EXPECT_EQ(s.concentration_added[0], 1000);
    EXPECT_EQ(s.concentration_added[1], -5);
  }
  // Each material gets a syndrome object of its own; with a shared one, a change to one material
  // would show in the other.
  EXPECT_NE(a.syndrome[0], b.syndrome[0]);
}

TEST_F(MaterialTokens, CopiesFromMaterialsAndTemplates)
{
  materialst source;
  source.token = "SOURCE";
  apply(source, "[IS_GEM:opal:opals:X][STONE_NAME:opalite][MATERIAL_VALUE:9][PREFIX:pale][SYNDROME][SYN_NAME:s]");
  source.r = 0.5f;
  source.use_list_position[0] = 3;

  materialst copy;
  copy.token = "COPY";
  copy.gem_name = "mine";
  copy.copy_from(source);
  EXPECT_EQ(copy.token, "COPY");
  // copy_from brings over the gem flag but not the token, the gem and stone names, the syndromes,
  // the colour channels or the use list positions, so the copy has the flag beside its own gem
  // name.
  EXPECT_EQ(copy.gem_name, "mine");
  EXPECT_EQ(copy.stone_name, "");
  EXPECT_EQ(copy.base_value, 9);
  EXPECT_EQ(copy.prefix, "pale");
  EXPECT_TRUE(copy.flags.is_set(MATERIAL_FLAG_IS_GEM));
  EXPECT_TRUE(copy.syndrome.empty());
  EXPECT_EQ(copy.r, 1.0f);
  EXPECT_EQ(copy.use_list_position[0], -1);

  material_templatest t;
  t.token = "T";
  t.gem_name = "jade";
  t.stone_name = "jadeite";
  t.temp_melting_point = 13000;
  t.syndrome.push_back(new syndromest());
  t.syndrome[0]->name = "from template";
  materialst m;
  m.prefix = "kept";
  // Both tags come before the template, to show that apply_template replaces the value and the
  // syndromes already there instead of merging with them.
  apply(m, "[MATERIAL_VALUE:50][SYNDROME]");
  m.apply_template(t);
  // A tag after the template wins over it: the 13000 it brought goes back to 60001, the value for
  // none.
  apply(m, "[MELTING_POINT:NONE]");
  EXPECT_EQ(m.base_value, 1);  // the template's value replaced the earlier tag
  EXPECT_EQ(m.gem_name, "jade");
  EXPECT_EQ(m.stone_name, "jadeite");
  EXPECT_EQ(m.temp_melting_point, 60001);
  // Templates have no prefix, so the material's own survives.
  EXPECT_EQ(m.prefix, "kept");
  ASSERT_EQ(m.syndrome.size(), 1u);
  EXPECT_EQ(m.syndrome[0]->name, "from template");
  // The syndrome is duplicated, not shared, so the material and the template can each change
  // theirs.
  EXPECT_NE(m.syndrome[0], t.syndrome[0]);
}

TEST_F(MaterialTokens, FinalisationResolvesColours)
{
  descriptor_listsst &d = world.raws.descriptors;
  // Two colours and one explicit pattern share the name BLUE, so the test can tell which one each
  // lookup takes: colours resolve to the later one, patterns to the earlier.
  read_descriptor_file(lines_of("d\n[COLOR:BLUE][RGB:0:0:255][COLOR:BLUE][RGB:0:0:128]"
                                "[COLOR_PATTERN:BLUE][CP_COLOR:BLUE]"));
  finalize_descriptors(d);
  ASSERT_EQ(d.colors.size(), 2u);

  materialst m;
  apply(m, "[POWDER_DYE:BLUE][STATE_COLOR:ALL_SOLID:BLUE][STATE_COLOR:LIQUID:SAPPHIRE][STATE_COLOR:GAS:NOPE]");
  // The version belongs to the global world, so it is saved here and put back at the end. The
  // checks in between are EXPECTs, which do not leave the test early and skip the restoring line.
  const int32_t saved_version = world.definitions_version;
  world.definitions_version = 3021;
  finalize_material(m, "ROCK:MAT", 0);
  EXPECT_EQ(m.powder_dye_color, 1);  // the later colour
  EXPECT_TRUE(m.flags.is_set(MATERIAL_FLAG_POWDER_DYE));
  EXPECT_EQ(m.state_color[MATERIAL_STATE_SOLID], 0);  // the earlier pattern
  EXPECT_EQ(m.state_color[MATERIAL_STATE_LIQUID], -1);
  EXPECT_TRUE(m.powder_dye_token.empty());
  // Words are cleared after a failed lookup too, leaving -1 as the only trace in the material.
  EXPECT_TRUE(m.state_color_token[MATERIAL_STATE_LIQUID].empty());
  // The first pattern BLUE names the colour BLUE, which is the later colour.
  EXPECT_FLOAT_EQ(m.b, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(m.r, 0.0f);
  // take() also empties the log, so the check for the older definitions below sees only its own
  // message.
  EXPECT_EQ(log.take(), (lines{"ROCK:MAT: Unrecognized Color Token in Material Definition: SAPPHIRE",
                               "ROCK:MAT: Unrecognized Color Token in Material Definition: NOPE"}));

  // Definitions of 3020 or older may name six colours the set lacked then.
  materialst old;
  apply(old, "[STATE_COLOR:LIQUID:SAPPHIRE][STATE_COLOR:GAS:NOPE]");
  world.definitions_version = 3020;
  finalize_material(old, "ROCK:MAT", 0);
  // SAPPHIRE passes in silence at 3020 but was reported at 3021. NOPE is reported under both, so
  // the allowance covers particular names and not every unknown colour.
  EXPECT_EQ(log.take(), lines{"ROCK:MAT: Unrecognized Color Token in Material Definition: NOPE"});
  world.definitions_version = saved_version;
}

}  // namespace
