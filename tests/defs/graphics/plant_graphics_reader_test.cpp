// The plant part of the graphics files: opening a plant and its growths, the
// plant and growth tiles, the drawing styles, the custom edge sets, and a
// plant's own tree pieces beside the default tree set of TILE_GRAPHICS.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "defs/graphics/graphics_reader.h"
#include "defs/graphics/graphics_store.h"
#include "defs/plant_raw.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "world/world.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Tile (x, y) of the 8 x 8 page P.
constexpr int32_t tile(int32_t x, int32_t y) { return 100 + y * 8 + x; }

// Gives the tests a store with one loaded page P and a world with one plant, APPLE, that has the
// growths LEAVES and FRUIT. The page is filled by hand, so the tags find its tiles without an
// image file.
class PlantGraphics : public definitions_test {
protected:
  PlantGraphics()
  {
    auto page = std::make_unique<tile_pagest>();
    page->token = "P";
    page->columns = 8;
    page->rows = 8;
    page->loaded = true;
    // The texture numbers tell which tile was taken: normal ones run from 100 to 163 and grey ones
    // from 600 to 663, row by row. Tile (3, 4) is 100 + 4 * 8 + 3 = 135. No tile has the number 0,
    // so a 0 in a field means that nothing was stored.
    for (int32_t i = 0; i < 64; ++i) {
      page->tile_textures.push_back(100 + i);
      page->grey_tile_textures.push_back(600 + i);
    }
    store.tile_pages.push_back(std::move(page));
    plant = new plant_rawst();
    plant->id = "APPLE";
    for (const char *id : {"LEAVES", "FRUIT"}) {
      auto *growth = new plant_growthst();
      growth->id = id;
      // These flags lie in the low three bits of the behavior word, below the drawing style. They
      // are set here so that a style tag that overwrites them is noticed.
      growth->behavior = GROWTH_DROPS_OFF | GROWTH_HAS_SEED;
      plant->growths.push_back(growth);
    }
    world.raws.plants.plants.push_back(plant);
  }

  // One call is one whole file, a title line and then the tags. A plant or growth opened in one
  // call is therefore closed again in the next.
  void read(const std::string &text) { read_graphics_file(store, {"graphics_test", text}, "."); }
  // Counts tree pieces of the default set from the slot of TREE_TRUNK_PILLAR, which is piece 0.
  static int32_t default_tree(int32_t piece)
  {
    return gps.texture_indices.slot[find_texture_token("TREE_TRUNK_PILLAR")->first + piece];
  }
  // The edge sets lie back to back, nine cells each. Both numbers count from 0 here while the tags
  // count sets from 1, so CUSTOM_EDGING:5 is set 4 and begins 36 slots after TS_CUSTOM_EDGE.
  static int32_t edge_cell(int32_t set, int32_t cell)
  {
    return gps.texture_indices.slot[TS_CUSTOM_EDGE + set * 9 + cell];
  }

  graphics_storest store;
  plant_rawst *plant = nullptr;
};

TEST_F(PlantGraphics, AnUnknownPlantLeavesItsSubTagsUnrecognized)
{
  errorlog_capture log;
  // ElementsAre wants exactly these two lines, so the closing tag without a plant name must add no
  // line of its own.
  read("[PLANT_GRAPHICS:NOSUCH][SHRUB:P:0:0][PLANT_GRAPHICS]");
  EXPECT_THAT(log.lines(),
              ElementsAre("Failed to find PLANT_GRAPHICS plant NOSUCH", "Unrecognized Graphics Token: SHRUB"));
  EXPECT_EQ(plant->shrub_texture, 0);
}

TEST_F(PlantGraphics, PlantTilesGoToTheirFieldsAndTheLaterDefinitionWins)
{
  // Two plants now share the id APPLE. The tags must reach the one added last, and the fixture's
  // own plant must keep its zeros.
  auto *later = new plant_rawst();
  later->id = "APPLE";
  world.raws.plants.plants.push_back(later);
  errorlog_capture log;
  // The last two tags fail in different ways: the unknown page Q is logged, while CROP_L lacks its
  // second coordinate and is dropped without a line.
  read("[PLANT_GRAPHICS:APPLE][GRASS_3:P:1:0][SHRUB:P:2:0][SHRUB_DEAD:P:3:0][CROP_SPROUT:P:4:0][SAPLING:P:5:0]"
       "[SEED:P:6:0][PICKED:P:7:0][SEED:P:0:9][SOIL_BACKGROUND][CROP:Q:0:0][CROP_L:P:1]");
  // Grass names count from 1 and the array from 0, so GRASS_3 is element 2.
  EXPECT_EQ(later->grass_textures[2], tile(1, 0));
  EXPECT_EQ(later->shrub_texture, tile(2, 0));
  EXPECT_EQ(later->dead_shrub_texture, tile(3, 0));
  EXPECT_EQ(later->crop_sprout_texture, tile(4, 0));
  EXPECT_EQ(later->sapling_texture, tile(5, 0));
  EXPECT_EQ(later->seed_texture, tile(6, 0));  // a tile outside the page stores nothing
  EXPECT_EQ(later->picked_texture, tile(7, 0));
  EXPECT_TRUE(later->flags.is_set(PLANT_SOIL_BACKGROUND));
  EXPECT_EQ(later->crop_texture, 0);
  EXPECT_EQ(later->crop_l_texture, 0);
  EXPECT_EQ(plant->shrub_texture, 0);
  EXPECT_THAT(log.lines(), ElementsAre("Tile page token not recognized: Q"));
}

TEST_F(PlantGraphics, CustomEdgesFillTheSetTheLatestEdgingChose)
{
  errorlog_capture log;
  // An open plant is not enough for an edge tag: until a CUSTOM_EDGING has chosen a set, the tag
  // is unrecognized.
  read("[PLANT_GRAPHICS:APPLE][CUSTOM_EDGE_N:P:3:4]");
  EXPECT_THAT(log.lines(), ElementsAre("Unrecognized Graphics Token: CUSTOM_EDGE_N"));
  // The sets run from 1 to 32. The numbers 33 and 0 are refused and leave set 1 chosen, which is
  // why CUSTOM_EDGE_SE still lands in the first set.
  read("[PLANT_GRAPHICS:APPLE][CUSTOM_EDGING:1][CUSTOM_EDGE_N:P:3:4][CUSTOM_EDGING:33][CUSTOM_EDGING:0]"
       "[CUSTOM_EDGE_SE:P:1:1][CUSTOM_RAMP:32][CUSTOM_EDGING:5][CUSTOM_EDGE_NW:P:2:2]");
  EXPECT_EQ(edge_cell(0, 7), tile(3, 4));
  EXPECT_EQ(edge_cell(0, 0), tile(1, 1));
  EXPECT_EQ(edge_cell(4, 8), tile(2, 2));
  // The plant keeps its edging and ramp numbers counted from 0: 5 becomes 4 and 32 becomes 31.
  EXPECT_EQ(plant->custom_edging, 4);
  EXPECT_EQ(plant->custom_ramp, 31);
}

TEST_F(PlantGraphics, GrowthsTakeTheirTilesAndDrawingStyles)
{
  errorlog_capture log;
  read("[PLANT_GRAPHICS:APPLE][GROWTH_1:P:0:0]");
  EXPECT_THAT(log.lines(), ElementsAre("Unrecognized Graphics Token: GROWTH_1"));
  read("[PLANT_GRAPHICS:APPLE][GROWTH:LEAVES][STANDARD_FRUIT_2]");
  // The drawing style sits in bits 3 to 6 of the behavior word. STANDARD_FRUIT_2 is style 4 there
  // and STANDARD_FLOWERS_1 is style 3.
  EXPECT_EQ((plant->growths[0]->behavior >> 3) & 0xf, 4u);
  EXPECT_EQ(plant->growths[0]->behavior & 7, uint32_t(GROWTH_DROPS_OFF | GROWTH_HAS_SEED));
  read("[STANDARD_FLOWERS_1]");  // a new file starts with no growth open
  EXPECT_EQ((plant->growths[0]->behavior >> 3) & 0xf, 4u);
  // GROWTH:NOSUCH finds nothing and leaves FRUIT open, so the two growth tiles after it go to
  // growths[1].
  read("[PLANT_GRAPHICS:APPLE][GROWTH:LEAVES][STANDARD_FLOWERS_1][GROWTH:FRUIT][GROWTH:NOSUCH][GROWTH_1:P:0:1]"
       "[GROWTH_PICKED:P:1:1][SHRUB:P:2:1]");
  // A new style replaces the old one. Had the bits only been added, 4 and 3 would have given 7.
  EXPECT_EQ((plant->growths[0]->behavior >> 3) & 0xf, 3u);
  EXPECT_EQ(plant->growths[1]->textures[0], tile(0, 1));
  // The picked tile shares the array with the numbered growth tiles, as element 4.
  EXPECT_EQ(plant->growths[1]->textures[4], tile(1, 1));
  EXPECT_EQ(plant->shrub_texture, tile(2, 1));  // a plant tag goes on past the growth block
  // Another context closes the plant and its growth.
  read("[PLANT_GRAPHICS:APPLE][GROWTH:FRUIT][TILE_PAGE:X][GROWTH_2:P:0:0]");
  EXPECT_EQ(plant->growths[1]->textures[1], 0);
}

TEST_F(PlantGraphics, TreePiecesFillThePlantsSetAndTheDefaultSet)
{
  errorlog_capture log;
  // A tag without a piece name must not create the plant's own tree set. With a name, even an
  // unknown one, the set is created and starts with zeros.
  read("[PLANT_GRAPHICS:APPLE][TREE_TILE]");
  EXPECT_EQ(plant->tree_tile_textures, nullptr);
  read("[PLANT_GRAPHICS:APPLE][TREE_TILE:NOSUCH:P:0:0]");
  ASSERT_NE(plant->tree_tile_textures, nullptr);
  for (int32_t t : plant->tree_tile_textures->textures) ASSERT_EQ(t, 0);
  (void)log.take();
  read("[PLANT_GRAPHICS:APPLE][TREE_TILE:TREE_TRUNK_PILLAR:P:0:0][TREE_TILE:TREE_TWIGS_AUTUMN:2:P:1:0]"
       "[TREE_TILE:TREE_BASE_SHADOW_SE:P:2:0][TREE_TILE:TREE_CAP_PILLAR:P:3:0]"
       "[TREE_TILE:TREE_OVERLEAVES_HEAVY_BRANCH_NSWE_AUTUMN:3:P:4:0][TREE_TILE:TREE_BASE_TRUNK_NW:P:5:0]"
       "[TREE_TILE:TREE_TWIGS_FRUIT:1:P:6:0][TREE_TILE:TREE_TWIGS_AUTUMN:4:P:7:0][TREE_TILE:TREE_TWIGS_AUTUMN]");
  // The pointer is taken after the tags were read, since the set belongs to the plant and is made
  // by the first TREE_TILE that has arguments.
  const int32_t *own = plant->tree_tile_textures->textures;
  EXPECT_EQ(own[0], tile(0, 0));
  EXPECT_EQ(own[320], tile(1, 0));
  EXPECT_EQ(own[510], tile(2, 0));
  EXPECT_EQ(own[274], tile(3, 0));
  EXPECT_EQ(own[492], tile(4, 0));
  EXPECT_EQ(own[493], tile(5, 0));
  // A refused piece gives a pair of lines, one for the piece name and one for the tag itself.
  EXPECT_THAT(log.take(), ElementsAre("Tree tile token not recognized: TREE_TWIGS_FRUIT",
                                      "Unrecognized Graphics Token: TREE_TILE",
                                      "Tree tile token not recognized: TREE_TWIGS_AUTUMN",
                                      "Unrecognized Graphics Token: TREE_TILE"));
  // The default set numbers its pieces differently from a plant's own set: TREE_TWIGS_AUTUMN:2 is
  // 275 here and 320 there, TREE_BASE_SHADOW_SE is 858 against 510. An offset from one must not be
  // used in the other. TREE_TWIGS_FRUIT:1, refused in a plant block, is a proper name here.
  read("[TILE_GRAPHICS:P:1:0:TREE_TWIGS_AUTUMN:2][TILE_GRAPHICS:P:0:0:TREE_BASE_SHADOW_SE]"
       "[TILE_GRAPHICS:P:2:0:TREE_TWIGS_FRUIT:1][TILE_GRAPHICS:P:3:0:TREE_TWIGS_FLOWER:2]");
  EXPECT_EQ(default_tree(275), tile(1, 0));
  EXPECT_EQ(default_tree(858), tile(0, 0));
  EXPECT_EQ(default_tree(448), tile(2, 0));
  EXPECT_EQ(default_tree(623), tile(3, 0));
  EXPECT_THAT(log.take(), IsEmpty());
  // Flower twig 2 is piece 623, so 3 would be piece 624. It is past the end for this name and must
  // leave that slot at 0.
  read("[TILE_GRAPHICS:P:4:0:TREE_TWIGS_FLOWER:3]");
  EXPECT_EQ(default_tree(624), 0);
  EXPECT_THAT(log.take(), ElementsAre("Unrecognized tile: TREE_TWIGS_FLOWER"));
  // No plant open: the piece is not the plant block's.
  read("[TREE_TILE:TREE_TRUNK_PILLAR:P:0:0]");
  EXPECT_THAT(log.take(), ElementsAre("Unrecognized Graphics Token: TREE_TILE"));
}

}  // namespace
