// The vegetation passes of an embark tile build on a hand-made frame: one
// 48 x 48 tile of grassy floor over soil, owned by one world square.
#include <gtest/gtest.h>

#include <memory>

#include "core/random.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "history/site_population.h"
#include "world/support/local_map.h"
#include "world/block_square_events.h"
#include "world/map_block.h"
#include "world/plant.h"
#include "world/square_grass_lists.h"
#include "world/support_columns.h"
#include "world/tile_material.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

namespace {

// Builds a small world by hand, runs the surface or layer vegetation pass over it, and reads back
// the plants, floor tiles and grass amounts left behind. The fixture fills the global world with
// terrain, one region, four plant raws and two local populations, then wraps them in a build whose
// seed stays pushed for the whole test. Tests change that setup before calling a pass, because the
// pass reads it while it runs. The enumerators are positions in the plant raw list, so they must
// follow the order in which the constructor adds plants.
enum : int32_t { TREE = 0, SHRUB = 1, GRASS = 2, CAVE_GRASS = 3 };
constexpr int16_t GROUND = 1;

// The request is declared before the build, so it is constructed first and still exists when the
// build is destroyed. The region details are owned here and only lent to the build.
struct embark_vegetation_test : local_map_test {
  embark_tile_requestst request;
  std::unique_ptr<embark_buildst> build;
  std::unique_ptr<region_detailsst> details = std::make_unique<region_detailsst>();

  // Plants left in the global world are deleted first. That loop ends only because deleting a
  // plant also takes it out of world.plants, so it must not be turned into a plain walk over the
  // list.
  embark_vegetation_test()
  {
    while (!world.plants.empty()) delete world.plants.back();
    make_map(3, 3, 4, TILETYPE_OPEN_SPACE);
    for (int16_t x = 0; x < 48; ++x)
      for (int16_t y = 0; y < 48; ++y) {
        set_tile(x, y, 0, 261);
        // Cycles through the four grass floor tiles along the diagonals: at (5, 6) the sum 11
        // leaves 3, giving tile 347.
        set_tile(x, y, GROUND, int16_t(344 + (x + y) % 4));
      }
    for (int32_t bx = 0; bx < 3; ++bx)
      for (int32_t by = 0; by < 3; ++by) {
        map_block_columnst *column = ensure_block_column(world, bx, by);
        for (auto &row : column->ground_level)
          for (auto &g : row) g = GROUND;
      }
    world.world_data = new world_datast();
    world_datast &data = *world.world_data;
    data.allocate(2, 2);
    // All four squares get the same numbers, so the result does not depend on which of them a
    // lookup lands on.
    for (int32_t x = 0; x < 2; ++x)
      for (int32_t y = 0; y < 2; ++y) {
        int16_t *v = data.square(x, y).values;
        v[WORLD_SQUARE_RAINFALL] = 50;
        v[WORLD_SQUARE_VEGETATION] = 50;
        v[WORLD_SQUARE_EVILNESS] = 70;
      }
    auto *region = new world_regionst();
    add_population(region->populations, GRASS);
    data.regions.push_back(region);

    // Order matters: each plant's place in the list is the race number the populations use. The
    // numbers match the enum only if the list is empty at this point.
    add_plant(true);   // TREE
    add_plant(false);  // SHRUB
    add_plant(false);  // GRASS
    add_plant(false);  // CAVE_GRASS
    add_local_population(5, TREE);
    add_local_population(7, SHRUB);

    request.full = 1;
    request.extra_seed = 4242;
    build = std::make_unique<embark_buildst>(embark_buildst{world, data, request, 12, {}, {}, {}, {}});
    // A borrowed pointer: a test can still add feature layers to the details after the build
    // exists, and the pass will see them.
    build->survey.own_details = details.get();
    // Each cell names entry 4 of the survey's neighbours as its owner, the same entry the dead
    // vegetation test sets its region on.
    for (auto &row : build->grids.owner)
      for (uint8_t &o : row) o = 4;
    for (embark_neighbourst &n : build->survey.neighbours) {
      n.vegetation_cover = 80;
      n.vegetation = 100;
      n.region = region;
    }
    // Stays pushed until the destructor, so a test that pushes another seed must pop it again
    // itself.
    push_random_seed(11);
  }
  ~embark_vegetation_test() override
  {
    pop_random_generator();
    while (!world.plants.empty()) delete world.plants.back();
    // The regions are freed first and the list emptied after, so no dangling pointers stay in the
    // global world.
    for (world_regionst *r : world.world_data->regions) delete r;
    world.world_data->regions.clear();
  }

  static void add_population(std::vector<population_entryst *> &list, int16_t race)
  {
    auto *p = new population_entryst();
    p->kind = 6;
    p->race = race;
    list.push_back(p);
  }
  // Tree and non-tree raws carry the same flags and differ only in the tree material: 420 with
  // index 0 for a tree, -1 for both otherwise.
  static void add_plant(bool tree)
  {
    auto *plant = new plant_rawst();
    plant->flags.resize(88);
    plant->flags.set_flag(PLANT_DRY);
    plant->flags.set_flag(PLANT_TWIGS_SIDE_BRANCHES);
    plant->material_types[PLANT_MAT_TREE] = tree ? 420 : -1;
    plant->material_indexes[PLANT_MAT_TREE] = tree ? 0 : -1;
    world.raws.plants.plants.push_back(plant);
  }
  static void add_local_population(uint8_t kind, int16_t race)
  {
    auto *p = new local_populationst();
    p->kind = kind;
    p->race = race;
    p->key.square_x = p->key.square_y = 0;
    world.local_populations.push_back(p);
  }

  // Returns 0 both when no grass event is found and when the one found belongs to another plant.
  // The mask turns a map coordinate into one within its 16-tile block, so x = 37 reads column 5.
  static int32_t grass_at(int16_t x, int16_t y, int16_t z, int32_t plant)
  {
    const block_square_event_grassst *g = find_grass_at(world, x, y, z);
    return g && g->plant == plant ? g->amount[x & 15][y & 15] : 0;
  }
};

}  // namespace

TEST_F(embark_vegetation_test, TheSurfaceGetsTreesShrubsAndGrassAwayFromTheEdges)
{
  plant_surface_vegetation(*build);
  int32_t trees = 0, shrubs = 0;
  for (const plantst *p : world.plants) {
    EXPECT_EQ(p->pos.z, GROUND);
    EXPECT_FALSE(p->flags & PLANT_FLAG_DEAD) << "evil ground alone kills nothing";
    const uint16_t t = world.get_tiletype(p->pos.x, p->pos.y, p->pos.z);
    if (p->is_tree_kind()) {
      ++trees;
      EXPECT_EQ(p->material, TREE);
      // Trees must keep two tiles clear of each side of the 48-tile square, hence 2 to 45. Shrubs
      // are not held to this.
      EXPECT_GE(p->pos.x % 48, 2);
      EXPECT_LE(p->pos.x % 48, 45);
      EXPECT_GE(p->pos.y % 48, 2);
      EXPECT_LE(p->pos.y % 48, 45);
      if (p->tree)
        EXPECT_TRUE(tiletype_is_tree_class(t) || t == 94) << t;
      else
        EXPECT_EQ(t, 227) << "a young tree is a sapling";
    } else {
      ++shrubs;
      EXPECT_EQ(p->material, SHRUB);
      EXPECT_EQ(t, 34);
    }
  }
  EXPECT_GT(trees, 0);
  EXPECT_GT(shrubs, 0);
  int32_t grassy = 0;
  for (int16_t x = 0; x < 48; ++x)
    for (int16_t y = 0; y < 48; ++y) {
      const uint16_t t = world.get_tiletype(x, y, GROUND);
      // Tiles taken over by trees or shrubs no longer hold a grass floor and are skipped. The
      // count afterwards keeps the check from passing on an empty set: over 1000 of the 2304 tiles
      // must still be grass.
      if (t < 344 || t > 347) continue;
      ++grassy;
      EXPECT_EQ(grass_at(x, y, GROUND, GRASS), 100) << x << ' ' << y;
    }
  EXPECT_GT(grassy, 1000);
}

TEST_F(embark_vegetation_test, DeadVegetationNeedsTheRegionsChanceAndAnEvilSquare)
{
  build->survey.neighbours[4].region = world.world_data->regions[0];
  // The constructor already made every square evil, so the region's chance is what changes here.
  // At 100 it leaves nothing to luck, and every plant can be expected dead.
  world.world_data->regions[0]->dead_veg_chance = 100;
  plant_surface_vegetation(*build);
  int32_t shrubs = 0;
  for (const plantst *p : world.plants) {
    EXPECT_TRUE(p->flags & PLANT_FLAG_DEAD);
    if (p->is_tree_kind()) {
      // Only saplings have their tile checked; a dead tree with a grown body is checked by its
      // flag alone.
      if (!p->tree) { EXPECT_EQ(world.get_tiletype(p->pos.x, p->pos.y, p->pos.z), 388); }
    } else {
      ++shrubs;
      EXPECT_EQ(world.get_tiletype(p->pos.x, p->pos.y, p->pos.z), 389);
    }
  }
  EXPECT_GT(shrubs, 0);
  for (int16_t x = 0; x < 48; ++x)
    for (int16_t y = 0; y < 48; ++y) {
      const uint16_t t = world.get_tiletype(x, y, GROUND);
      EXPECT_FALSE(t >= 344 && t <= 347) << "every grass floor is dead: " << t;
    }
}

TEST_F(embark_vegetation_test, TheSameSeedsGiveTheSameSurface)
{
  plant_surface_vegetation(*build);
  std::vector<int32_t> first;
  // Packs position and kind into one number: x = 3, y = 12, kind 1 gives 30121. As y * 10 stays at
  // or below 470, it never runs into the x part. The lists are compared in order, so the order of
  // planting must repeat too.
  for (const plantst *p : world.plants) first.push_back(p->pos.x * 10000 + p->pos.y * 10 + p->kind);
  while (!world.plants.empty()) delete world.plants.back();
  // Puts back every level, not just the ground, since the first run may have changed tiles above
  // it.
  for (int16_t x = 0; x < 48; ++x)
    for (int16_t y = 0; y < 48; ++y)
      for (int16_t z = 0; z < 4; ++z) set_tile(x, y, z, z == 0 ? 261 : z == GROUND ? int16_t(344 + (x + y) % 4) : 32);
  // The first run has already drawn from the fixture's generator, so the same seed is pushed
  // afresh to start the second run from the same state.
  push_random_seed(11);
  plant_surface_vegetation(*build);
  pop_random_generator();
  std::vector<int32_t> second;
  for (const plantst *p : world.plants) second.push_back(p->pos.x * 10000 + p->pos.y * 10 + p->kind);
  EXPECT_EQ(first, second);
}

TEST_F(embark_vegetation_test, ALayerFloorIsPlantedWithItsOwnGrass)
{
  world_datast &data = *world.world_data;
  auto *layer = new world_underground_regionst();
  layer->id = 0;
  layer->depth = 0;
  layer->feature_init = std::make_unique<feature_init_subterranean_from_layerst>();
  // The feature has to be made before its population list can be filled through get_feature().
  layer->feature_init->make_feature();
  layer->feature_init->get_feature()->populations.push_back(std::make_unique<population_entryst>());
  layer->feature_init->get_feature()->populations.back()->kind = 6;
  layer->feature_init->get_feature()->populations.back()->race = CAVE_GRASS;
  data.underground_regions.push_back(layer);
  auto *entry = new feature_layer_entryst();
  entry->global_feature = 0;
  entry->seed = 99;
  details->feature_layers[0][0].push_back(entry);
  // The layer's floor is laid on the same level as the surface grass, so the tiles start as grass
  // floors. Finding CAVE_GRASS rather than GRASS shows that the layer's own list was used.
  for (auto &column : build->layer_grids.layer_floor_grid[0])
    for (int16_t &f : column) f = GROUND;
  const int16_t depth = mt_cur_buffer;
  plant_layer_vegetation(*build);
  EXPECT_EQ(mt_cur_buffer, depth) << "each entry pops what it pushed";
  int32_t trees = 0;
  for (const plantst *p : world.plants)
    if (p->is_tree_kind()) {
      ++trees;
      EXPECT_GE(p->pos.x % 48, 2);
      EXPECT_LE(p->pos.y % 48, 45);
    }
  EXPECT_GT(trees, 0);
  for (int16_t x = 0; x < 48; x += 3)
    for (int16_t y = 0; y < 48; y += 3) {
      const uint16_t t = world.get_tiletype(x, y, GROUND);
      if (t >= 344 && t <= 347) { EXPECT_EQ(grass_at(x, y, GROUND, CAVE_GRASS), 100); }
    }
  // The test frees the layer itself and then empties the list, so later teardown does not meet a
  // freed pointer.
  delete layer;
  data.underground_regions.clear();
}

namespace {

// The vegetation's grass setter leaves one grass on the tile: the block's
// own setter stops at the plant's event and keeps the amounts of the events
// after it, which a tile of two grasses would show.
TEST_F(embark_vegetation_test, GrassingATileClearsEveryOtherGrassOnIt)
{
  map_blockst *block = world.get_map_block(5, 5, GROUND);
  ASSERT_NE(block, nullptr);
  block->set_grass_amount(5, 5, 7, 40);
  block->set_grass_amount(5, 5, 9, 60);  // clears 7 on its way, then adds 9
  block->set_grass_amount(5, 5, 7, 30);  // stops at 7: 9 keeps 60
  // Gives -1 when the plant has no event in the block and 0 when its event exists but holds
  // nothing on this tile. The checks for 0 below therefore also require that a cleared grass keeps
  // its event.
  auto amount_of = [&](int32_t plant) {
    for (block_square_eventst *event : block->block_events)
      if (auto *g = block_event_as<block_square_event_grassst>(event); g && g->plant == plant) return int32_t(g->amount[5][5]);
    return -1;
  };
  ASSERT_EQ(amount_of(9), 60) << "the block setter leaves a later grass alone";
  set_tile_grass(world, 5, 5, GROUND, 7, 100);
  EXPECT_EQ(amount_of(7), 100);
  EXPECT_EQ(amount_of(9), 0);
  // Plant 11 has no event yet, so this covers adding a new grass while clearing one already there.
  set_tile_grass(world, 5, 5, GROUND, 11, 80);
  EXPECT_EQ(amount_of(7), 0);
  EXPECT_EQ(amount_of(11), 80);
  set_tile_grass(world, 60, 5, GROUND, 7, 100);  // outside the map: nothing
}

}  // namespace
