/*
 * Checks the plant queries on small lists built by hand, without loading any raw text. Lookups by
 * plant, growth, print or product slot are tried with good indexes and with indexes just outside
 * the range, which must give false, null or -1 instead of reaching past a vector. The tree
 * pictures of a plant are checked to be created once and then shared by later callers.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include <utility>

#include "defs/plant/plant_queries.h"
#include "defs/plant_raw.h"

TEST(PlantQueries, SurfaceBiomeFlagsOfAPlant) {
  struct casest {
    int32_t bit;  // -1: no biome flag at all
    bool surface;
  };
  // The cases sit on the edges: 22 to 52 and 59 to 75 count as surface biomes, while 53 to 58 in
  // between do not. The case -1 shows that the default twig flags do not count either.
  for (casest c : {casest{-1, false}, {22, true}, {52, true}, {53, false}, {55, false}, {58, false},
                   {59, true}, {75, true}, {78, false}}) {
    plant_listst list;
    list.plants.push_back(new plant_rawst());  // twig flags 76 and 80 are on by default
    if (c.bit >= 0) list.plants[0]->flags.set_flag(c.bit);
    EXPECT_EQ(definition_has_flag_in_set(list.plants, 0), c.surface) << c.bit;
  }
  plant_listst list;
  list.plants.push_back(new plant_rawst());
  // Flag 30 is a surface flag, so false can only come from the index being out of range.
  list.plants[0]->flags.set_flag(30);
  EXPECT_FALSE(definition_has_flag_in_set(list.plants, -1));
  EXPECT_FALSE(definition_has_flag_in_set(list.plants, 1));
}

TEST(PlantQueries, PlantSubEntryFindsAGrowthPrintOnlyWithinRange) {
  plant_listst list;
  for (int p = 0; p < 2; ++p) {
    auto* plant = new plant_rawst();
    for (int g = 0; g < 2; ++g) {
      auto* growth = new plant_growthst();
      for (int i = 0; i < 2; ++i) {
        auto* print = new plant_growth_printst();
        // The priority spells out the position: plant 1, growth 1, print 1 gives 100 + 10 + 1 =
        // 111.
        print->priority = 100 * p + 10 * g + i;
        growth->prints.push_back(print);
      }
      plant->growths.push_back(growth);
    }
    list.plants.push_back(plant);
  }
  plant_growth_printst* found = plant_sub_entry(list.plants, 1, 420, 1, 1);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->priority, 111);
  // 618 is the last material type accepted as a plant's; the first is 419.
  EXPECT_EQ(plant_sub_entry(list.plants, 0, 618, 0, 0), list.plants[0]->growths[0]->prints[0]);

  struct casest {
    int16_t growth, mat_type;
    int32_t plant, entry;
  };
  // One argument is wrong in each case, with 418 and 619 just outside the plant material types.
  for (casest c : {casest{0, 418, 0, 0}, {0, 619, 0, 0}, {0, 0, 0, 0}, {0, 419, -1, 0}, {0, 419, 2, 0},
                   {-1, 419, 0, 0}, {2, 419, 0, 0}, {0, 419, 0, -1}, {0, 419, 0, 2}})
    EXPECT_EQ(plant_sub_entry(list.plants, c.growth, c.mat_type, c.plant, c.entry), nullptr)
        << c.growth << " " << c.mat_type << " " << c.plant << " " << c.entry;
}

TEST(PlantQueries, TreePicturesAreMadeEmptyOnFirstUseAndKept) {
  plant_rawst plant;
  EXPECT_EQ(plant.tree_tile_textures, nullptr);
  EXPECT_EQ(plant.custom_edging, -1);
  EXPECT_EQ(plant.sapling_texture, 0);
  tree_tile_setst &set = plant.ensure_tree_tile_textures();
  for (int32_t texture : set.textures) EXPECT_EQ(texture, 0);
  // Writes the last entry, which is number 510, so the set holds 511 pictures.
  set.textures[TREE_TILE_SET_SIZE - 1] = 12;
  EXPECT_EQ(&plant.ensure_tree_tile_textures(), &set) << "later entries write into the same set";
  EXPECT_EQ(plant.tree_tile_textures->textures[510], 12);
}

TEST(PlantQueries, AListedMaterialByProductSlot) {
  plant_listst list;
  list.plants.push_back(new plant_rawst());
  list.plants[0]->material_types[PLANT_MAT_SEED] = 420;
  list.plants[0]->material_indexes[PLANT_MAT_SEED] = 3;
  int16_t type = 0;
  int32_t index = 0;
  get_listed_material(list, 0, PLANT_MAT_SEED, type, index);
  EXPECT_EQ(type, 420);
  EXPECT_EQ(index, 3);
  for (const auto &[plant, kind] : {std::pair{-1, 3}, std::pair{1, 3}, std::pair{0, 9}, std::pair{0, -1}}) {
    // Starting from 0 shows that a failed lookup really writes -1 to both outputs.
    type = 0;
    index = 0;
    get_listed_material(list, plant, kind, type, index);
    EXPECT_EQ(type, -1) << plant << " " << kind;
    EXPECT_EQ(index, -1);
  }
}
