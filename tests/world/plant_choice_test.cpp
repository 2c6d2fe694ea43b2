// Choosing the tree or shrub of a tile from the plant populations, and the
// score of a plant's spot.
#include <gtest/gtest.h>

#include <vector>

#include "core/random.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "support/local_map.h"
#include "world/plant_choice.h"
#include "worldgen/world_data.h"

namespace {

struct plant_choice_test : local_map_test {
  plant_choice_test()
  {
    make_map(3, 3, 2, TILETYPE_LAYER_FLOOR_1);
    world.world_data = new world_datast();
    world.world_data->allocate(2, 2);
  }
  ~plant_choice_test() override
  {
    for (plant_rawst *p : world.raws.plants.plants) delete p;
    world.raws.plants.plants.clear();
  }
  // A plant of the given frequency growing in dry ground, with or without a
  // tree material, and its population of the kind on square (0, 0).
  static int32_t add_plant(uint8_t kind, int16_t frequency, bool tree_material)
  {
    auto *plant = new plant_rawst();
    plant->frequency = frequency;
    plant->flags.resize(88);
    plant->flags.set_flag(PLANT_DRY);
    plant->material_types[PLANT_MAT_TREE] = tree_material ? 420 : -1;
    plant->material_indexes[PLANT_MAT_TREE] = tree_material ? 0 : -1;
    const int32_t index = int32_t(world.raws.plants.plants.size());
    world.raws.plants.plants.push_back(plant);
    auto *p = new local_populationst();
    p->kind = kind;
    p->race = int16_t(index);
    p->key.square_x = p->key.square_y = 0;
    world.local_populations.push_back(p);
    return index;
  }
};

}  // namespace

TEST_F(plant_choice_test, OnlyPlantsThatGrowThereAreChosen)
{
  EXPECT_EQ(choose_tree_at(world, 5, 5, 1, false, false, false), -1) << "no populations";
  const int32_t never = add_plant(5, 0, true);
  const int32_t bare = add_plant(5, 100, false);  // no tree material
  EXPECT_EQ(choose_tree_at(world, 5, 5, 1, false, false, false), -1);
  const int32_t oak = add_plant(5, 100, true);
  const int32_t bush = add_plant(7, 100, false);
  for (int32_t i = 0; i < 20; ++i) {
    EXPECT_EQ(choose_tree_at(world, 5, 5, 1, false, false, false), oak);
    EXPECT_EQ(choose_shrub_at(world, 5, 5, 1, false, false, false), bush);
  }
  EXPECT_EQ(choose_tree_at(world, 5, 5, 1, true, false, false), -1) << "none grows in wet ground";
  EXPECT_EQ(choose_tree_at(world, 5, 5, 1, false, true, false), -1) << "underground without features";
  world.raws.plants.plants[size_t(oak)]->flags.set_flag(PLANT_SAVAGE);
  EXPECT_EQ(choose_tree_at(world, 5, 5, 1, false, false, false), -1) << "a tame square";
  (void)never, (void)bare;
}

TEST_F(plant_choice_test, SpotScoreStaysInsideItsMidLevelTile)
{
  int32_t water = -1, score = -1;
  score_plant_spot(world, 0, 5, 1, water, score, false, WORLD_SQUARE_VEGETATION);
  EXPECT_EQ(water, 0);
  EXPECT_EQ(score, 0);
  set_tile(2, 5, 1, 34);  // a shrub within reach
  score_plant_spot(world, 0, 5, 1, water, score, false, WORLD_SQUARE_VEGETATION);
  EXPECT_EQ(score, -250);
  set_tile(2, 7, 1, 34);  // a corner of the area
  set_tile(47, 5, 1, 34);  // over the mid-level tile's edge
  score_plant_spot(world, 0, 5, 1, water, score, false, WORLD_SQUARE_VEGETATION);
  EXPECT_EQ(score, -250);
  set_tile(1, 5, 0, 89);  // water underneath
  score_plant_spot(world, 0, 5, 1, water, score, false, WORLD_SQUARE_VEGETATION);
  EXPECT_EQ(water, 1);
  score_plant_spot(world, 47, 5, 1, water, score, false, WORLD_SQUARE_VEGETATION);
  EXPECT_EQ(score, -250) << "the tile itself counts";
}
