// Plant finalisation (categories, product slots, growths and their
// edibility) and the plant queries (names, temperature, random and
// environment picks).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/random.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/plant/plant_queries.h"
#include "defs/plant/plant_reader.h"
#include "defs/plant_raw.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// Each test goes through the same stages: read() fills the world's plant list from raw text, the
// test may then set category flags by hand, and finalize_all() derives the lists and slots from
// what it finds. Flags set after finalize_all() would come too late to count.
class PlantFinalize : public definitions_test {
protected:
  static void read(const std::string &text)
  {
    // The first pass needs a file name line and an object header before the plant text, so both
    // are prepended here. It fills the plant list that the loop below walks.
    read_plant_file(lines_of("plant_test\n[OBJECT:PLANT]\n" + text));
    plant_parse_contextst context;
    // The loop covers the whole world list, not just the plants of this text, so a second read()
    // in one test would parse the earlier plants again.
    for (plant_rawst *plant : world.raws.plants.plants) {
      context.reset();
      context.plant = plant;
      parse_plant_tokens(context, false);
    }
  }
  static plant_rawst &at(size_t i) { return *world.raws.plants.plants.at(i); }
  static void finalize_all() { finalize_plants(0, int32_t(world.raws.plants.plants.size())); }
};

TEST_F(PlantFinalize, CategoriesFollowTreeThenGrass)
{
  // The ids carry no meaning for the sorting; only the flags set below do. BOTH has tree and grass
  // and must land among the trees alone, and SHRUB has neither flag and becomes a shrub by
  // default.
  read("[PLANT:BOTH][PLANT:GRASS][PLANT:SHRUB][PLANT:TREE]");
  at(0).flags.set_flag(PLANT_TREE);
  at(0).flags.set_flag(PLANT_GRASS);
  at(1).flags.set_flag(PLANT_GRASS);
  at(3).flags.set_flag(PLANT_TREE);
  finalize_all();
  const plant_listst &list = world.raws.plants;
  EXPECT_EQ(list.tree_indexes, (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(list.grass_indexes, std::vector<int32_t>{1});
  EXPECT_EQ(list.shrub_indexes, std::vector<int32_t>{2});
  // The pointer list runs parallel to the index list: entry 1 of tree_indexes is 3, so entry 1 of
  // trees is plant 3.
  EXPECT_EQ(list.trees[1], &at(3));
  EXPECT_EQ(at(3).index, 3);
}

TEST_F(PlantFinalize, ProductSlotsAndGrowths)
{
  // A plant's own materials are numbered from 419 in the order they appear: STRUCTURAL is 419,
  // LEAF 420, SEED 421 and FRUIT 422. The type numbers expected below depend on this order, so a
  // material inserted in the middle shifts them.
  read("[PLANT:BERRY][MATERIAL:STRUCTURAL][MATERIAL:LEAF][STOCKPILE_PLANT_GROWTH]"
       "[MATERIAL:SEED][EDIBLE_COOKED][MATERIAL:FRUIT][EDIBLE_RAW][EDIBLE_COOKED]"
       "[BASIC_MAT:LOCAL_PLANT_MAT:STRUCTURAL][SEED:seed:seeds:0:0:0:LOCAL_PLANT_MAT:SEED]"
       "[GROWTH:LEAVES][GROWTH_ITEM:PLANT_GROWTH:NONE:LOCAL_PLANT_MAT:LEAF]"
       "[GROWTH:POD][GROWTH_ITEM:SEEDS:NONE:LOCAL_PLANT_MAT:SEED]"
       "[GROWTH:FRUIT][GROWTH_ITEM:PLANT_GROWTH:NONE:LOCAL_PLANT_MAT:FRUIT]"
       "[GROWTH:STEM][GROWTH_ITEM:PLANT_GROWTH:NONE:LOCAL_PLANT_MAT:STRUCTURAL]");
  plant_rawst &berry = at(0);
  finalize_all();
  EXPECT_EQ(berry.material_types[PLANT_MAT_BASIC], 419);
  EXPECT_EQ(berry.material_indexes[PLANT_MAT_BASIC], 0);
  // The text gives STRUCTURAL no stockpile token, yet the material in the basic slot ends up with
  // this flag.
  EXPECT_TRUE(berry.materials[0]->flags.is_set(MATERIAL_FLAG_STOCKPILE_PLANT));
  EXPECT_EQ(berry.material_types[PLANT_MAT_SEED], 421);
  // Slots without words stay -1.
  EXPECT_EQ(berry.material_types[PLANT_MAT_DRINK], -1);
  EXPECT_EQ(berry.material_indexes[PLANT_MAT_MILL], -1);

  ASSERT_EQ(berry.growths.size(), 4u);
  const plant_growthst &fruit = *berry.growths[2];
  EXPECT_EQ(fruit.item_type, ITEM_TYPE_PLANT_GROWTH);
  // The raw text says NONE for the subtype. The expected 2 is the growth's own position: LEAVES 0,
  // POD 1, FRUIT 2.
  EXPECT_EQ(fruit.item_subtype, 2);
  EXPECT_EQ(fruit.mat_type, 422);
  EXPECT_EQ(berry.growths[1]->item_type, ITEM_TYPE_SEEDS);
  // The leaves are not edible, the pod cooked only, the fruit both.
  EXPECT_EQ(berry.edible_growth_indexes, (std::vector<int32_t>{1, 2}));
  // Kinds run parallel to the indexes above: growth 1 is cooked only and has kind 2, growth 2 is
  // raw and cooked and has kind 3. STEM uses STRUCTURAL, which has no edible token, so it is
  // absent from both.
  EXPECT_EQ(berry.edible_growth_kinds, (std::vector<int32_t>{2, 3}));
  EXPECT_TRUE(berry.flags.is_set(PLANT_HAS_EDIBLE_GROWTH));
  EXPECT_TRUE(berry.flags.is_set(PLANT_HAS_SHRUB_GROWTH_PRODUCT));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PlantFinalize, ShrubGrowthProductOnlyForShrubs)
{
  // SHRUB and TREE get identical text, so the tree flag is the only thing that can make their
  // results differ. BARE lacks STOCKPILE_PLANT_GROWTH on its leaf material.
  const std::string text = "[MATERIAL:LEAF][STOCKPILE_PLANT_GROWTH]"
                           "[GROWTH:LEAVES][GROWTH_ITEM:PLANT_GROWTH:NONE:LOCAL_PLANT_MAT:LEAF]";
  read("[PLANT:SHRUB]" + text + "[PLANT:TREE]" + text + "[PLANT:BARE][MATERIAL:LEAF]"
       "[GROWTH:LEAVES][GROWTH_ITEM:PLANT_GROWTH:NONE:LOCAL_PLANT_MAT:LEAF]");
  at(1).flags.set_flag(PLANT_TREE);
  finalize_all();
  struct casest {
    size_t plant;
    bool shrub_product;
  };
  // Plant 0 meets both conditions, plant 1 fails for being a tree, and plant 2 fails for want of
  // the stockpile token.
  for (const casest c : {casest{0, true}, casest{1, false}, casest{2, false}}) {
    EXPECT_EQ(at(c.plant).flags.is_set(PLANT_HAS_SHRUB_GROWTH_PRODUCT), c.shrub_product) << c.plant;
    EXPECT_FALSE(at(c.plant).flags.is_set(PLANT_HAS_EDIBLE_GROWTH)) << c.plant;
    EXPECT_TRUE(at(c.plant).edible_growth_indexes.empty());
  }
}

TEST_F(PlantFinalize, NamesAndTemperatures)
{
  // Nothing is finalised in this test: names and temperature limits are read straight from the
  // parsed plants, A to E at indexes 0 to 4.
  read("[PLANT:A][NAME:apple][NAME_PLURAL:apples][PLANT:B][NAME:7 leaf][PLANT:C][MATERIAL:X]"
       "[COLDDAM_POINT:10000][PLANT:D][MATERIAL:X][HEATDAM_POINT:10050][COLDDAM_POINT:10000][PLANT:E]"
       "[MATERIAL:X][HEATDAM_POINT:10050][SPEC_HEAT:1][MELTING_POINT:10020]");
  std::string out = "untouched";
  // The indexes -1 and 5 lie just outside the five plants. A failed lookup returns false and must
  // leave the caller's string alone.
  EXPECT_FALSE(get_plant_name(-1, out, true, false));
  EXPECT_FALSE(get_plant_name(5, out, true, false));
  EXPECT_EQ(out, "untouched");
  struct name_casest {
    int32_t plant;
    bool capitalize, plural;
    const char *expected;
  };
  // Capitalising applies to the plural as well, and a name that starts with a digit comes back
  // unchanged.
  for (const name_casest c : {name_casest{0, true, false, "Apple"}, name_casest{0, false, true, "apples"},
                              name_casest{0, true, true, "Apples"}, name_casest{1, true, false, "7 leaf"}}) {
    ASSERT_TRUE(get_plant_name(c.plant, out, c.capitalize, c.plural));
    EXPECT_EQ(out, c.expected);
  }

  struct temp_casest {
    size_t plant;
    uint16_t t;
    bool tolerated;
  };
  // The damage points themselves are not tolerated: with a cold point of 10000, 10001 passes and
  // 10000 fails, and with a heat point of 10050, 10049 passes and 10050 fails. Plant 4 has the
  // same heat point but melts at 10020, and the lower limit wins. Plant 0 has no material and so
  // no limit.
  const temp_casest temps[] = {
      {0, 0, true},        {0, 50000, true},      {2, 10001, true},  {2, 10000, false},
      {2, 60001, true},    {3, 10049, true},      {3, 10050, false}, {4, 10019, true},
      {4, 10020, false},
  };
  for (const temp_casest &c : temps)
    EXPECT_EQ(at(c.plant).tolerates_temperature(c.t), c.tolerated) << c.plant << " at " << c.t;
}

TEST_F(PlantFinalize, BiomeFlags)
{
  // The mapping is no fixed offset: 31 gives 59 (28 more) but 48 gives 53 (5 more). A number
  // without a flag gives -1.
  EXPECT_EQ(biome_plant_flag(31), 59);
  EXPECT_EQ(biome_plant_flag(48), 53);
  EXPECT_EQ(biome_plant_flag(51), -1);
}

TEST_F(PlantFinalize, EnvironmentPicks)
{
  read("[PLANT:PLAIN][WET][PLANT:SAVAGE_EVIL][WET][SAVAGE][EVIL][PLANT:GOOD][WET][GOOD][PLANT:DRY][DRY]"
       "[PLANT:COLD][WET][MATERIAL:X][COLDDAM_POINT:10000]");
  // All five become trees, so the shrub and grass picks further down have nothing to choose from.
  for (size_t i = 0; i < 5; ++i) at(i).flags.set_flag(PLANT_TREE);
  finalize_all();

  struct casest {
    plant_environmentst environment;
    int32_t expected;
  };
  // The default temperature of 60001 lies well above the cold point of COLD, which therefore stays
  // a candidate unless a case passes its own temperature.
  auto env = [](int32_t a, int32_t b, bool savage, bool evil, bool good, uint16_t t = 60001) {
    plant_environmentst e;
    e.flag_a = a;
    e.flag_b = b;
    e.savage = savage;
    e.evil = evil;
    e.good = good;
    e.temperature1 = t;
    return e;
  };
  // A savage, evil or good place does not fall back to ordinary plants: the evil case gives -1
  // although PLAIN is wet, and SAVAGE_EVIL answers only to savage. As second flag, -1 asks for
  // nothing more, while -2 matches no plant. The last case, at 10000, rules out COLD and leaves
  // PLAIN alone.
  const casest cases[] = {
      {env(PLANT_WET, -1, true, false, false), 1},
      {env(PLANT_WET, -1, false, true, false), -1},
      {env(PLANT_WET, -1, false, false, true), 2},
      {env(PLANT_DRY, -1, false, false, false), 3},
      {env(PLANT_WET, -2, true, false, false), -1},
      {env(-1, -1, true, false, false), -1},
      {env(PLANT_WET, PLANT_DRY, true, false, false), -1},
      {env(PLANT_WET, -1, false, false, false, 10000), 0},
  };
  for (const casest &c : cases) {
    // A single candidate is taken without a draw.
    push_random_seed(5);
    // Takes the first value of the seed 5 sequence in advance. After the same seed is pushed
    // again, the pick must leave that value as the next one, which shows that it drew nothing.
    // Every push is paired with a pop so that no seeded generator outlives its turn.
    const uint32_t before = mt_genrand();
    pop_random_generator();
    push_random_seed(5);
    EXPECT_EQ(pick_tree_for_environment(c.environment), c.expected);
    EXPECT_EQ(mt_genrand(), before);
    pop_random_generator();
  }
  EXPECT_EQ(pick_shrub_for_environment(env(PLANT_WET, -1, false, false, false)), -1);
  EXPECT_EQ(pick_grass_for_environment(env(PLANT_WET, -1, false, false, false)), -1);

  // Two ordinary wet trees: exactly one draw chooses between them.
  plant_environmentst ordinary = env(PLANT_WET, -1, false, false, false);
  for (uint32_t seed = 1; seed < 20; ++seed) {
    push_random_seed(seed);
    // Repeats the arithmetic of the draw: the divisor is 2147483647 / 2 + 1 = 1073741824, so r up
    // to 1073741823 gives 0 and picks PLAIN, and anything higher gives 1 and picks COLD at index
    // 4.
    const uint32_t r = mt_genrand() % 2147483647u;
    const uint32_t next = mt_genrand();
    pop_random_generator();
    push_random_seed(seed);
    EXPECT_EQ(pick_tree_for_environment(ordinary), r / (2147483647u / 2 + 1) == 0 ? 0 : 4);
    EXPECT_EQ(mt_genrand(), next);
    pop_random_generator();
  }
}

TEST_F(PlantFinalize, RandomTreeAndShrub)
{
  // With no trees in the world the answer is -1 instead of a draw from an empty list.
  EXPECT_EQ(pick_random_tree(), -1);
  read("[PLANT:S][PLANT:T]");
  at(1).flags.set_flag(PLANT_TREE);
  finalize_all();
  // There is exactly one tree and one shrub, so the results hold whatever the random state is.
  EXPECT_EQ(pick_random_tree(), 1);
  EXPECT_EQ(pick_random_shrub(), 0);
}

}  // namespace
