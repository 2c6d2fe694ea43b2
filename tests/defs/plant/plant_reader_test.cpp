// Plants: a fixture content set through the loader (defaults, cuts, tree and
// growth tokens, the error line), then the token language tag by tag.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "defs/d_init.h"
#include "defs/geology_vocab.h"
#include "defs/loading/definition_driver.h"
#include "defs/material.h"
#include "defs/material/material_template.h"
#include "defs/plant/plant_reader.h"
#include "defs/plant_raw.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

using lines = std::vector<std::string>;

// Helpers for reading plant text without the full loader. Parsed plants stay in the world list, so
// a test that reads twice has to reset the definitions in between.
class PlantReader : public definitions_test {
protected:
  // Reads the text as one file and runs the second pass of every plant.
  static void read(const std::string &text, bool generated = false)
  {
    read_plant_file(lines_of("plant_test\n[OBJECT:PLANT]\n" + text));
    plant_parse_contextst context;
    for (plant_rawst *plant : world.raws.plants.plants) {
      context.reset();
      context.plant = plant;
      parse_plant_tokens(context, generated);
    }
  }
  static plant_rawst &at(size_t i) { return *world.raws.plants.plants.at(i); }
  // Finds a plant by id for tests where the order in the list is not the point. With duplicate ids
  // the first one is returned; a missing id throws, which fails the test instead of handing back a
  // null reference.
  static plant_rawst &named(const std::string &id)
  {
    for (plant_rawst *plant : world.raws.plants.plants)
      if (plant->id == id) return *plant;
    throw std::runtime_error("no plant " + id);
  }
  // Gives the set bits in ascending order, so an expected vector has to be written in that order
  // too.
  static std::vector<int32_t> set_flags(const plant_rawst &plant)
  {
    std::vector<int32_t> bits;
    for (int32_t bit = 0; bit < PLANT_FLAG_COUNT; ++bit)
      if (plant.flags.is_set(bit)) bits.push_back(bit);
    return bits;
  }
};

TEST_F(PlantReader, FixtureThroughTheLoader)
{
  // Runs the complete load over two content sets, the second of which holds the cuts, so the
  // result shows both how plants are read and how they are removed.
  EXPECT_TRUE(load_world_definitions({content_set("plants", "plants"), content_set("cut", "plants_cut")}));
  // The cut took the later of the two plants X.
  ASSERT_EQ(world.raws.plants.plants.size(), 3u);
  EXPECT_EQ(at(0).id, "X");
  EXPECT_TRUE(at(0).flags.is_set(PLANT_DRY));
  EXPECT_FALSE(at(0).flags.is_set(PLANT_WET));

  const plant_rawst &fresh = named("FRESH");
  // A plant that sets no flags still has two twig flags on, so a comparison with an empty set
  // would fail.
  EXPECT_EQ(set_flags(fresh), (std::vector<int32_t>{PLANT_TWIGS_SIDE_BRANCHES, PLANT_TWIGS_ABOVE_BRANCHES}));
  EXPECT_EQ(fresh.frequency, 50);
  EXPECT_EQ(fresh.clustersize, 5);
  EXPECT_EQ(fresh.growdur, 300);
  EXPECT_EQ(fresh.value, 1);
  // The tree characters of a new plant start out as those in d_init, and tokens then replace
  // single entries.
  EXPECT_TRUE(std::equal(std::begin(fresh.tree_tiles), std::end(fresh.tree_tiles), std::begin(d_init.tree_tiles)));

  const plant_rawst &tree = named("NUT_TREE");
  EXPECT_TRUE(tree.flags.is_set(PLANT_TREE));
  // The tree flag can be on while the words of the tree material slot are empty, so the flag alone
  // does not promise a material.
  for (const std::string &word : tree.material_words[PLANT_MAT_TREE]) EXPECT_EQ(word, "");
  EXPECT_EQ(tree.alt_period, 2);
  EXPECT_EQ(tree.alt_offset, 1);
  // The standard names put the plant's name in the middle, as in "thick oak branches". An empty
  // name leaves both surrounding spaces, hence the double space here and the leading space in the
  // next two.
  EXPECT_EQ(tree.heavy_branch_name, "thick  branches");
  EXPECT_EQ(tree.trunk_name, " trunk");
  EXPECT_EQ(tree.cap_name, " cap");
  ASSERT_EQ(tree.growths.size(), 1u);
  EXPECT_EQ(tree.growths[0]->name_plural, "leafs");
  ASSERT_EQ(tree.growths[0]->prints.size(), 1u);
  EXPECT_EQ(tree.growths[0]->prints[0]->priority, 0);
  EXPECT_EQ(tree.growths[0]->prints[0]->timing_start, -1);

  // The log is searched for one line instead of being compared whole, so other messages from the
  // load do not matter.
  const lines log_lines = log.lines();
  EXPECT_NE(std::find(log_lines.begin(), log_lines.end(), "NUT_TREE:Unrecognized Plant Token: FOO"), log_lines.end());
}

TEST_F(PlantReader, NamesProductsAndPlaces)
{
  // Mixes good and defective tokens: NAME without a value, a seed material with one word too many,
  // TREE with one word too few, a frequency beyond 16 bits, and two biome names that do not exist.
  read("[PLANT:A][NAME][ALL_NAMES:reed][PREFSTRING:sway]"
       "[SEED:seed:seeds:6:0:0:LOCAL_PLANT_MAT:SEED:EXTRA][DRINK:PLANT_MAT:P:DRINK][TREE:NONE]"
       "[BIOME_ANY_FOREST][UNDERGROUND_DEPTH:1:3][FREQUENCY:70000][SHRUB_DROWN_LEVEL:9]"
       "[PLANT:B][BIOME:ANY_FOREST][BIOME:NOWHERE][BIOME_]");
  const plant_rawst &a = at(0);
  EXPECT_EQ(a.name, "reed");
  EXPECT_EQ(a.name_plural, "reed");
  EXPECT_EQ(a.adj, "reed");
  EXPECT_EQ(a.prefstrings, lines{"sway"});
  EXPECT_EQ(a.seed_plural, "seeds");
  EXPECT_EQ(a.seed_color.fore, 6);
  EXPECT_EQ(a.material_words[PLANT_MAT_SEED][0], "LOCAL_PLANT_MAT");
  EXPECT_EQ(a.material_words[PLANT_MAT_SEED][1], "SEED");
  // LOCAL_PLANT_MAT takes one word after it, so EXTRA is dropped and the third word stays empty.
  // PLANT_MAT takes two, and its third word is kept.
  EXPECT_EQ(a.material_words[PLANT_MAT_SEED][2], "");
  EXPECT_EQ(a.material_words[PLANT_MAT_DRINK][2], "DRINK");
  EXPECT_TRUE(a.flags.is_set(PLANT_SEED) && a.flags.is_set(PLANT_DRINK));
  EXPECT_FALSE(a.flags.is_set(PLANT_TREE));  // [TREE:NONE] lacks its second word
  EXPECT_EQ(a.underground_depth_max, 3);
  // The value is not clamped but wraps to 16 bits: 70000 - 65536 = 4464.
  EXPECT_EQ(a.frequency, int16_t(70000));
  EXPECT_EQ(a.shrub_drown_level, 9);
  // BIOME_ANY_FOREST on plant A and BIOME:ANY_FOREST on plant B are two spellings with the same
  // effect: five forest biomes at once. Biome 12, just below them, must stay off.
  for (int32_t forest : {13, 14, 15, 16, 17}) {
    EXPECT_TRUE(a.flags.is_set(biome_plant_flag(forest))) << forest;
    EXPECT_TRUE(at(1).flags.is_set(biome_plant_flag(forest))) << forest;
  }
  EXPECT_FALSE(a.flags.is_set(biome_plant_flag(12)));
  // Biome errors carry no plant id, unlike unknown plant tokens. The defective NAME and TREE
  // tokens of plant A leave no message at all.
  EXPECT_EQ(log.lines(), (lines{"Unrecognized Biome Token: NOWHERE", "Unrecognized Biome Token: "}));
  EXPECT_EQ(biome_plant_flag(31), 59);
  EXPECT_EQ(biome_plant_flag(48), 53);
  EXPECT_EQ(biome_plant_flag(51), -1);
}

TEST_F(PlantReader, DisplayCharactersAndColours)
{
  // A character is written either as a quote followed by the character or as a number. Several
  // tokens here are short of values or out of range, to show which of them are ignored and which
  // are cut to fit.
  read("[PLANT:A][PICKED_TILE:'p'][SHRUB_TILE:'][TREE_TILE:300][GRASS_TILES:46:44][ALT_GRASS_TILES:'a:'b:'c:']"
       "[GRASS_COLORS:2:0:1:2:0:0:6:0:1:6:0:0][TREE_COLOR:1:2:3][SAPLING_COLOR:1:2]"
       "[ALT_PERIOD:300000:-4][TREE_TRUNK_PILLAR:'O][TREE_ROOTS:79][TREE_TWIGS:'][TREE_TWIGS_DEAD:'x]"
       "[PLANT:B][ALT_PERIOD:10:9]");
  const plant_rawst &a = at(0);
  const plant_rawst fresh;
  EXPECT_EQ(a.picked_tile, 'p');
  EXPECT_EQ(a.shrub_tile, 34);  // a lone quote leaves the character
  // Only the low 8 bits are kept: 300 - 256 = 44.
  EXPECT_EQ(a.tree_tile, uint8_t(300));
  // Two characters are too few for GRASS_TILES, so the token changes nothing and the defaults
  // remain.
  EXPECT_TRUE(std::equal(std::begin(a.grass_tiles), std::end(a.grass_tiles), std::begin(fresh.grass_tiles)));
  // One set of four characters is written to all three rows.
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(a.alt_grass_tiles[4 * row], 'a');
    EXPECT_EQ(a.alt_grass_tiles[4 * row + 3], 39);
  }
  EXPECT_TRUE(std::equal(std::begin(a.grass_colors_f), std::end(a.grass_colors_f), std::begin(fresh.grass_colors_f)));
  EXPECT_TRUE(
      std::equal(std::begin(a.grass_colors_br), std::end(a.grass_colors_br), std::begin(fresh.grass_colors_br)));
  EXPECT_EQ(a.tree_color.bright, 3);
  // SAPLING_COLOR has two numbers where three are needed. Had it been applied, the foreground
  // would be 1, so 2 shows that the token was ignored.
  EXPECT_EQ(a.sapling_color.fore, 2);
  // The period is capped at 100000 and a negative offset is raised to 0.
  EXPECT_EQ(a.alt_period, 100000);
  EXPECT_EQ(a.alt_offset, 0);
  // The offset 9 is cut to 5, half of the period of 10.
  EXPECT_EQ(at(1).alt_offset, 5);
  EXPECT_EQ(a.tree_tiles[tree_tile_index("TREE_TRUNK_PILLAR")], 'O');
  // The plain number 79 is the code of the letter O, so both notations lead to the same character.
  EXPECT_EQ(a.tree_tiles[tree_tile_index("TREE_ROOTS")], 79);
  EXPECT_EQ(a.tree_tiles[tree_tile_index("TREE_TWIGS")], 0);  // a lone quote reads as 0 here
  EXPECT_EQ(a.tree_tiles[tree_tile_index("TREE_TWIGS_DEAD")], 'x');
}

TEST_F(PlantReader, TreeShapeNamesAndTwigs)
{
  // STANDARD_TILE_NAMES comes last on purpose: it builds the names from the plant's name at that
  // moment, so NAME has to stand before it, and it overwrites the earlier ROOTS_NAME.
  read("[PLANT:A][DIRECTED_BRANCH_DENSITY:4][LIGHT_BRANCH_RADIUS:6][ROOTS_NAME:tangle][CAP_NAME]"
       "[TWIGS_SIDE_BRANCHES:0][TWIGS_BELOW_TRUNK:2][NAME:oak][STANDARD_TILE_NAMES]"
       "[PLANT:B][HEAVY_BRANCH_DENSITY:4]");
  const plant_rawst &a = at(0);
  // DIRECTED_BRANCH_DENSITY and HEAVY_BRANCH_DENSITY write the same field; in the same way
  // LIGHT_BRANCH_RADIUS sets the common branch_radius.
  EXPECT_EQ(a.heavy_branch_density, 4);
  EXPECT_EQ(at(1).heavy_branch_density, 4);
  EXPECT_EQ(a.branch_radius, 6);
  // The side branch flag is on by default, so the value 0 has to clear it. Any check for mere
  // presence of the token would leave it on; the 2 below shows that a value other than 1 also
  // switches a flag on.
  EXPECT_FALSE(a.flags.is_set(PLANT_TWIGS_SIDE_BRANCHES));
  EXPECT_TRUE(a.flags.is_set(PLANT_TWIGS_BELOW_TRUNK));
  EXPECT_EQ(a.root_name, "oak roots");
  EXPECT_EQ(a.heavy_branch_name, "thick oak branches");
  EXPECT_EQ(log.lines(), lines{});
}

TEST_F(PlantReader, MaterialsComeFirstAndStayCurrent)
{
  auto *wood = new material_templatest();
  wood->token = "WOOD_TEMPLATE";
  wood->base_value = 3;
  world.raws.material_templates.templates.push_back(wood);
  // The order of tokens is what is tested. EARLY is made before the plant has a name and LATE
  // after it; COPY takes over LATE with its value already changed to 9. The failed USE_MATERIAL
  // then drops the selection, so the value 5 reaches no material.
  read("[PLANT:A][USE_MATERIAL_TEMPLATE:EARLY:WOOD_TEMPLATE][NAME:oak][USE_MATERIAL_TEMPLATE:LATE:WOOD_TEMPLATE]"
       "[MATERIAL_VALUE:9][USE_MATERIAL:COPY:LATE][USE_MATERIAL:NONE_SUCH:GONE][MATERIAL_VALUE:5][IS_GEM:a:b]"
       "[USE_MATERIAL_TEMPLATE:X:NO_TEMPLATE][SELECT_MATERIAL:EARLY][VALUE:12]"
       "[PLANT:B][MATERIAL_VALUE:2][SELECT_MATERIAL:NOPE]");
  const plant_rawst &a = at(0);
  // EARLY, LATE and COPY; neither the failed copy nor the missing template leaves an entry behind.
  ASSERT_EQ(a.materials.size(), 3u);
  EXPECT_EQ(a.materials[0]->prefix, "");
  EXPECT_EQ(a.materials[1]->prefix, "oak");
  EXPECT_EQ(a.materials[1]->base_value, 9);
  EXPECT_EQ(a.materials[2]->token, "COPY");
  EXPECT_EQ(a.materials[2]->base_value, 9);  // the failed USE_MATERIAL left nothing selected
  EXPECT_EQ(a.value, 12);  // VALUE is a plant token while EARLY is selected
  // Before any material of its own, a plant reports the material language's
  // tokens as its own unknown ones; the choice tokens themselves are silent.
  EXPECT_EQ(log.lines(), (lines{"A: Could not locate material template NO_TEMPLATE",
                                "B:Unrecognized Plant Token: MATERIAL_VALUE"}));
}

TEST_F(PlantReader, GrowthsAndTheirPrints)
{
  // Growth tokens apply to the current growth. The first GROWTH_DROPS_OFF has none yet and is
  // reported as unknown. A second GROWTH:FRUIT adds a new growth instead of reopening the first
  // one.
  read("[PLANT:A][GROWTH_DROPS_OFF][GROWTH:FRUIT][GROWTH_NAME:fruit:NP][GROWTH_HOST_TILE:TRUNK]"
       "[GROWTH_HOST_TILE:CAP][GROWTH_HOST_TILE:NOWHERE][GROWTH_DROPS_OFF_NO_CLOUD][GROWTH_HAS_SEED]"
       "[GROWTH_ITEM:PLANT_GROWTH:NONE:PLANT_MAT:A:FRUIT][GROWTH_TIMING:10:20][GROWTH_DENSITY:7]"
       "[GROWTH_PRINT:'*:6:4:0:1:100:200:3][GROWTH_PRINT:1:2:3:4:5:ANY][GROWTH_PRINT:1:2:3:4:5:6:7]"
       "[GROWTH:FRUIT][GROWTH_NAME:pod:pods][SELECT_GROWTH:FRUIT][GROWTH_DENSITY:9][SELECT_GROWTH:NONE]"
       "[GROWTH_TIMING:1:2]");
  const plant_rawst &a = at(0);
  ASSERT_EQ(a.growths.size(), 2u);
  const plant_growthst &fruit = *a.growths[0];
  // NP as the plural word means that the plural equals the singular.
  EXPECT_EQ(fruit.name_plural, "fruit");
  // TRUNK and CAP each add a bit, 8 and 32 between them; the unknown NOWHERE adds none and is not
  // reported.
  EXPECT_EQ(fruit.host_tiles, 40u);
  // The value 7 is three bits from just two accepted tokens, so one token can set more than one
  // bit.
  EXPECT_EQ(fruit.behavior, 7u);
  EXPECT_EQ(fruit.item_words[0], "PLANT_GROWTH");
  EXPECT_EQ(fruit.item_words[4], "FRUIT");
  EXPECT_EQ(fruit.density, 9);  // SELECT_GROWTH found the first FRUIT
  EXPECT_EQ(fruit.timing_start, 1);  // an unknown growth leaves the current one
  // A print needs its priority after the timing. The one with ANY ends too early and the one with
  // seven numbers is one short, so only the first of the three is kept.
  ASSERT_EQ(fruit.prints.size(), 1u);
  EXPECT_EQ(fruit.prints[0]->tile, '*');
  EXPECT_EQ(fruit.prints[0]->tile2, 6);
  EXPECT_EQ(fruit.prints[0]->timing_end, 200);
  EXPECT_EQ(fruit.prints[0]->priority, 3);
  EXPECT_EQ(a.growths[1]->name_plural, "pods");
  EXPECT_EQ(log.lines(), lines{"A:Unrecognized Plant Token: GROWTH_DROPS_OFF"});
}

TEST_F(PlantReader, GeneratedTokensOnlyForGeneratedPlants)
{
  read("[PLANT:A][GENERATED][SOURCE_HFID:12]");
  EXPECT_FALSE(at(0).flags.is_set(PLANT_GENERATED));
  EXPECT_EQ(log.take(), (lines{"A:Unrecognized Plant Token: GENERATED", "A:Unrecognized Plant Token: SOURCE_HFID"}));
  // Without this reset the old plant A would still be at index 0 and would be parsed again by the
  // next read.
  reset_loaded_definitions();
  // The same tokens are accepted once the plants are read as generated ones, and nothing is
  // logged.
  read("[PLANT:A][GENERATED][SOURCE_HFID:12][SOURCE_ENID:4]", true);
  EXPECT_TRUE(at(0).flags.is_set(PLANT_GENERATED));
  EXPECT_EQ(at(0).source_hfid, 12);
  EXPECT_EQ(at(0).source_enid, 4);
  EXPECT_EQ(log.take(), lines{});
}

}  // namespace
