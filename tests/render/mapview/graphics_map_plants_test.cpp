// The graphics map's plants: a tree's parts shaped by its body, its leaves by
// season with their autumn shades and fruit, the ground it stands on, dead
// and root pieces, shrubs and saplings, and the seasonal growth over grass.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "render/mapview/graphics_map_plants.h"
#include "render/mapview/graphics_map_tile.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "world/block_square_events.h"
#include "world/calendar.h"
#include "world/plant.h"
#include "world/support/local_map.h"

namespace {

class graphics_map_plants_test : public local_map_test {
protected:
  std::unique_ptr<texture_index_tablest> saved_ = std::make_unique<texture_index_tablest>(gps.texture_indices);
  int32_t saved_season_ = season_count;
  plant_rawst *def_ = new plant_rawst();

  graphics_map_plants_test() {
    make_map(1, 1, 4, TILETYPE_OPEN_SPACE);
    // Every slot names itself, so a texture tells which slot it came from.
    for (int32_t i = 0; i < TEXTURE_SLOT_COUNT; ++i) gps.texture_indices.slot[i] = i;
    world.raws.plants.plants.push_back(def_);
    season_count = 0;
    for (int16_t x = 0; x < 16; ++x)
      for (int16_t y = 0; y < 16; ++y) set_tile(x, y, 0, TILETYPE_LAYER_ROUGH_WALL);
  }
  ~graphics_map_plants_test() override {
    while (!world.plants.empty()) delete world.plants.back();
    world.raws.plants.leaf_texture_cache.clear();
    world.raws.plants.tree_tile_texture_cache.clear();
    gps.texture_indices = *saved_;
    season_count = saved_season_;
  }

  static int32_t slot_of(const std::string &token, int32_t n = 0) { return find_texture_token(token)->first + n; }
  static graphics_map_tilest choose(int16_t x, int16_t y, int16_t z) {
    // The tinted pieces are composed once per key; with no pictures loaded a
    // repeated key would answer nothing.
    world.raws.plants.tree_tile_texture_cache.clear();
    world.raws.plants.leaf_texture_cache.clear();
    return select_graphics_map_tile(world, x, y, z, 0, 0, 0, 0, nullptr);
  }

  // A tree of the test definition with its trunk at (5, 5, 1) and `levels`
  // levels of 7 x 7 cells; cell (dx, dy) of level n lies at (5 + dx, 5 + dy).
  plantst &tree(int32_t levels, int16_t trunk_top = 0) {
    plantst *plant = new_plant(world);
    plant->kind = 0;
    plant->material = 0;
    plant->pos.x = plant->pos.y = 5;
    plant->pos.z = 1;
    plant->tree = std::make_unique<plant_tree_bodyst>();
    plant->tree->level_count = levels;
    plant->tree->levels.assign(size_t(levels), std::vector<uint16_t>(49, 0));
    plant->tree->trunk_top = trunk_top;
    add_plant_to_map(world, *plant);
    return *plant;
  }
  static void cell(plantst &plant, int32_t dx, int32_t dy, int32_t n, uint16_t bits) {
    plant.tree->levels[size_t(n)][size_t(3 + dx + 7 * (3 + dy))] = bits;
  }
  // A growth of the test plant with one print of the priority and colours,
  // in season all year.
  plant_growthst &growth(uint32_t host, uint32_t style, int32_t priority, int16_t fore = 2, int16_t bright = 1) {
    auto *g = new plant_growthst();
    g->host_tiles = host;
    g->behavior = style << 3;
    auto *print = new plant_growth_printst();
    print->priority = priority;
    print->color_f = fore;
    print->color_br = bright;
    g->prints.push_back(print);
    def_->growths.push_back(g);
    return *g;
  }
  static constexpr uint32_t LEAVES = 1, FRUIT_2 = 4;
};

}  // namespace

// A trunk standing on grass shows the grass beneath it and its pillar; one
// level up, in the air, the leaves of its twigs behind it and the overleaves
// above, in the autumn shade the print gives.
TEST_F(graphics_map_plants_test, TrunksShowTheGroundOrTheLeavesAroundThem) {
  plantst &plant = tree(3);
  cell(plant, 0, 0, 0, TREE_CELL_TRUNK);
  cell(plant, 0, 0, 1, TREE_CELL_TRUNK);
  set_tile(5, 5, 1, 93);
  set_tile(5, 5, 2, 93);
  growth(GROWTH_HOST_TRUNK, LEAVES, 1);
  auto *grass_plant = new plant_rawst();
  grass_plant->grass_textures[0] = 4242;
  world.raws.plants.plants.push_back(grass_plant);
  auto *grass = new block_square_event_grassst();
  grass->plant = 1;
  grass->amount[5][5] = 100;
  block_at(5, 5, 1)->block_events.push_back(grass);

  const graphics_map_tilest ground = choose(5, 5, 1);
  EXPECT_EQ(ground.base_texture, 4242);
  EXPECT_EQ(ground.overlay_texture, slot_of("TREE_TRUNK_PILLAR"));
  EXPECT_EQ(ground.upper_texture, 0) << "no overleaves over a trunk on the ground";
  EXPECT_EQ(ground.spatter_word >> 31, 1u);

  const graphics_map_tilest air = choose(5, 5, 2);
  EXPECT_EQ(air.base_texture, slot_of("TREE_TWIGS")) << "no twig cells around: the bare shape";
  EXPECT_EQ(air.upper_texture, slot_of("TREE_OVERLEAVES_TRUNK_NSWE"));

  def_->growths[0]->prints[0]->color_f = 4;
  def_->growths[0]->prints[0]->color_br = 0;
  EXPECT_EQ(choose(5, 5, 2).upper_texture, slot_of("TREE_OVERLEAVES_TRUNK_NSWE_AUTUMN", 2))
      << "colour 4 without brightness: the third shade";
  def_->growths[0]->prints[0]->color_f = 6;
  EXPECT_EQ(choose(5, 5, 2).upper_texture, slot_of("TREE_OVERLEAVES_TRUNK_NSWE")) << "6 dark is no shade";

  set_tile(5, 5, 2, 133);  // the same trunk, dead
  const graphics_map_tilest dead = choose(5, 5, 2);
  EXPECT_EQ(dead.upper_texture, 0);
  EXPECT_EQ(dead.base_texture, gps.black_background_texture) << "no leaves behind dead wood";
  EXPECT_EQ(dead.overlay_texture, slot_of("TREE_TRUNK_PILLAR"));
}

// Branches and trunks take the variant of the sides that join them; twigs
// take the shape of the twig cells around them, leafy or bare by season.
TEST_F(graphics_map_plants_test, PiecesFollowTheBodyAroundThem) {
  plantst &plant = tree(2);
  cell(plant, 0, 0, 1, TREE_CELL_BRANCHES);
  cell(plant, -1, 0, 1, TREE_CELL_TRUNK);
  set_tile(5, 5, 2, 107);  // a heavy branch running north-south
  set_tile(4, 5, 2, 93);
  EXPECT_EQ(choose(5, 5, 2).overlay_texture, slot_of("TREE_HEAVY_BRANCH_NS_w"));

  // A branch to the east that grew out of this one joins it; one that grew
  // from elsewhere does not.
  cell(plant, 1, 0, 1, TREE_CELL_BRANCHES | 3 << TREE_CELL_GREW_FROM_SHIFT);
  EXPECT_EQ(choose(5, 5, 2).overlay_texture, slot_of("TREE_HEAVY_BRANCH_NS_we"));
  cell(plant, 1, 0, 1, TREE_CELL_BRANCHES | 4 << TREE_CELL_GREW_FROM_SHIFT);
  EXPECT_EQ(choose(5, 5, 2).overlay_texture, slot_of("TREE_HEAVY_BRANCH_NS_w"));

  plantst &twigs = tree(2);
  twigs.pos.x = twigs.pos.y = 10;
  for (const auto &[dx, dy] : {std::pair{0, 0}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}})
    twigs.tree->levels[1][size_t(3 + dx + 7 * (3 + dy))] = TREE_CELL_TWIGS;
  set_tile(10, 10, 2, 116);
  set_tile(10, 10, 1, 93);
  EXPECT_EQ(choose(10, 10, 2).overlay_texture, slot_of("TREE_LEAFLESS_TWIGS_NSWE")) << "no leaves this season";
  growth(GROWTH_HOST_TWIGS, LEAVES, 1);
  EXPECT_EQ(choose(10, 10, 2).overlay_texture, slot_of("TREE_TWIGS_NSWE"));
  twigs.tree->levels[1][size_t(3 + 1 + 7 * (3 + 1))] = TREE_CELL_TWIGS;
  EXPECT_EQ(choose(10, 10, 2).overlay_texture, slot_of("TREE_TWIGS_FULL1")) << "one diagonal fills the shape";

  // Fruit of the twigs is composed onto the leaves of their shape.
  plant_growthst &fruit = growth(GROWTH_HOST_TWIGS, FRUIT_2, 5);
  fruit.mat_type = -1;
  choose(10, 10, 2);
  ASSERT_EQ(world.raws.plants.leaf_texture_cache.size(), 1u);
  EXPECT_EQ(world.raws.plants.leaf_texture_cache[0].key, 1 << 8 | 1 << 16) << "shape FULL1, second fruit, no shade";
}

// A growth with a share of the trunk height grows only on its levels; a
// root wall buried among solid tiles shows nothing but the blank base.
TEST_F(graphics_map_plants_test, TrunkHeightSharesAndRootWalls) {
  plantst &plant = tree(4, 10);
  for (int n = 0; n < 3; ++n) cell(plant, 0, 0, n, TREE_CELL_TRUNK);
  for (int16_t z = 1; z <= 3; ++z) set_tile(5, 5, z, 93);
  plant_growthst &high = growth(GROWTH_HOST_TRUNK, LEAVES, 1);
  high.trunk_height_perc_min = 20;  // from level 2 of a trunk of 10
  EXPECT_EQ(choose(5, 5, 2).upper_texture, 0) << "level 1 lies below the share";
  EXPECT_EQ(choose(5, 5, 3).upper_texture, slot_of("TREE_OVERLEAVES_TRUNK_NSWE"));

  set_tile(2, 2, 0, 92);
  const graphics_map_tilest roots = choose(2, 2, 0);
  EXPECT_EQ(roots.overlay_key, 0u);
  EXPECT_EQ(roots.base_texture, gps.black_background_texture);
  set_tile(2, 3, 0, TILETYPE_OPEN_SPACE);
  const graphics_map_tilest open = choose(2, 2, 0);
  EXPECT_EQ(open.overlay_key & 0xfff00, 0x1300u) << "root walls compose over soil";
  EXPECT_EQ(open.overlay_key & 0xff, 0x40u) << "open to the south";
  EXPECT_EQ(open.tile_flags & 2, 2u);
}

// Shrubs and saplings show their own pictures or the standard ones; a shrub
// with a picked picture shows it while none of its growths is in season.
TEST_F(graphics_map_plants_test, ShrubsAndSaplings) {
  plantst *shrub = new_plant(world);
  shrub->kind = 2;
  shrub->material = 0;
  shrub->pos.x = shrub->pos.y = 3;
  shrub->pos.z = 1;
  add_plant_to_map(world, *shrub);
  set_tile(3, 3, 1, 34);
  graphics_map_tilest tile = choose(3, 3, 1);
  EXPECT_EQ(tile.overlay_texture, TS_SHRUB);
  EXPECT_EQ(tile.base_texture, slot_of("DIRT_FLOOR_5"));
  EXPECT_EQ(tile.tile_flags & 1, 1u);

  def_->shrub_texture = 700;
  def_->shrub_picked_texture = 701;
  EXPECT_EQ(choose(3, 3, 1).overlay_texture, 701) << "nothing in season";
  plant_growthst &berries = growth(0, FRUIT_2, 3);
  EXPECT_EQ(choose(3, 3, 1).overlay_texture, 700);
  berries.timing_start = 1000;
  berries.timing_end = 2000;
  season_count = 100000;
  EXPECT_EQ(choose(3, 3, 1).overlay_texture, 701) << "out of season";
  set_tile(3, 3, 1, 389);
  def_->dead_shrub_texture = 702;
  EXPECT_EQ(choose(3, 3, 1).overlay_texture, 702);

  set_tile(8, 8, 1, 227);
  EXPECT_EQ(choose(8, 8, 1).overlay_texture, TS_SAPLING) << "no plant there: the standard sapling";
}

// Grass shows the growth in season of its plant over the grass look of the
// tile's variant.
TEST_F(graphics_map_plants_test, GrassShowsItsGrowthInSeason) {
  def_->grass_textures[2] = 800;
  plant_growthst &flowers = growth(0, 0, 2);
  flowers.textures[2] = 900;
  auto *grass = new block_square_event_grassst();
  grass->plant = 0;
  grass->amount[6][6] = 100;
  block_at(6, 6, 1)->block_events.push_back(grass);
  set_tile(6, 6, 1, 385);
  graphics_map_tilest tile = choose(6, 6, 1);
  EXPECT_EQ(tile.base_texture, 800);
  EXPECT_EQ(tile.overlay_texture, 900);
  flowers.prints[0]->priority = 0;
  EXPECT_EQ(choose(6, 6, 1).overlay_texture, 0) << "a print of priority 0 never shows";
}

TEST_F(graphics_map_plants_test, TheStandardTreeSetHoldsEveryPieceInItsOwnOrder) {
  EXPECT_EQ(default_tree_slot(0), slot_of("TREE_TRUNK_PILLAR"));
  EXPECT_EQ(default_tree_slot(243), slot_of("TREE_TWIGS"));
  EXPECT_EQ(default_tree_slot(274), slot_of("TREE_CAP_PILLAR"));
  EXPECT_EQ(default_tree_slot(319), slot_of("TREE_TWIGS_AUTUMN"));
  EXPECT_EQ(default_tree_slot(319 + 3 * 42 + 1), slot_of("TREE_OVERLEAVES_TRUNK_NSWE_AUTUMN", 1));
  EXPECT_EQ(default_tree_slot(510), slot_of("TREE_BASE_SHADOW_SE"));
  EXPECT_EQ(default_tree_slot(511), -1);
}
