// The material of natural and built tiles, and the words materials are named by.
#include <gtest/gtest.h>

#include "core/random.h"
#include "defs/inorganic_flags.h"
#include "defs/item_types.h"
#include "defs/material_vocab.h"
#include "defs/misc/descriptors.h"
#include "defs/material/material_registry.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/identity.h"
#include "support/local_map.h"
#include "world/constructions.h"
#include "world/tile_material.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

namespace {

// Checks which material, item kind and state a tile answers with, and the words built from
// materials. The fixture is a single block of one level, and make_geology adds four inorganics, a
// matching column of layers and a lava stone. Tests then choose a tile type, set its layer,
// feature or construction, and read the result through material_at. Tests of names and ratings use
// the same raws without touching tiles.
struct tile_material_test : local_map_test {
  tile_material_test() { make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1); }

  // Inorganic 0 soil, 1 and 2 stone, 3 a gem stone; the geology from the top:
  // soil (0), stone (1), soil (2 is marked soil too), stone (3).
  static void make_geology()
  {
    // Inorganics are appended, so the indexes 0 to 3 used throughout hold only if the list was
    // empty before. Call this once per test, ahead of any other inorganic.
    for (int i = 0; i < 4; ++i) {
      auto *inorganic = new inorganic_rawst();
      inorganic->material.state_name[MATERIAL_STATE_SOLID] = "stone" + std::to_string(i);
      world.raws.inorganics.inorganics.push_back(inorganic);
    }
    world.raws.inorganics.inorganics[0]->flags.set_flag(INORGANIC_SOIL);
    world.raws.inorganics.inorganics[2]->flags.set_flag(INORGANIC_SOIL);
    world.raws.inorganics.inorganics[3]->material.flags.set_flag(MATERIAL_FLAG_IS_GEM);
    world.world_data = new world_datast();
    world.world_data->allocate(1, 1);
    auto *geo = new world_geo_biomest();
    // Layer n holds inorganic n, so a layer number and the material index it leads to can be
    // compared directly.
    for (int32_t material : {0, 1, 2, 3}) {
      auto *layer = new world_geo_layerst();
      layer->material = material;
      geo->layers.push_back(layer);
    }
    world.world_data->geo_biomes.push_back(geo);
    auto *details = new region_detailsst();
    details->pos_x = details->pos_y = 0;
    details->lava_stone = 1;
    world.world_data->region_details.push_back(details);
  }
  // The index is merged into the designation by OR, so it is right only on a tile whose layer is
  // still 0: setting 1 and then 2 would leave 3.
  static void layer(int16_t x, int16_t y, uint32_t index) { designation(x, y, 0) |= index << DESIG_LAYER_SHIFT; }

  struct answer {
    int16_t item_type, item_subtype, mat_type;
    int32_t mat_index;
    int16_t state;
  };
  static answer material_at(int16_t x, int16_t y)
  {
    answer a{};
    get_tile_material(world, x, y, 0, a.item_type, a.item_subtype, a.mat_type, a.mat_index, a.state);
    return a;
  }
};

}  // namespace

// Three sources outrank the geology here: the construction record, the frozen liquid kind and the
// region's lava stone. The tiles lie in layer 0, whose inorganic is 0, so an answer of 2 or 1
// cannot have come from the layer.
TEST_F(tile_material_test, ConstructionsIceAndLava)
{
  make_geology();
  set_tile(2, 2, 0, 495);  // a constructed wall
  auto *c = new constructionst();
  c->x = 2;
  c->y = 2;
  c->z = 0;
  c->item_type = ITEM_TYPE_BLOCKS;
  c->mat_type = 0;
  c->mat_index = 2;
  add_construction(world, c);
  answer a = material_at(2, 2);
  EXPECT_EQ(a.item_type, ITEM_TYPE_BLOCKS);
  EXPECT_EQ(a.mat_index, 2);

  // Frozen magma is the region's lava stone; frozen water is water. Only the
  // lowest bit of the liquid kind tells them apart.
  set_tile(3, 3, 0, 360);
  set_tile(4, 3, 0, 360);
  set_tile(5, 3, 0, 360);
  // One event carries the liquid kinds of the whole block. Kinds 1 and 3 have the lowest bit set
  // and give lava stone 1; kind 2 has it clear and gives water, which has no index.
  auto *frozen = new block_square_event_frozen_liquidst();
  frozen->liquid_kind[3][3] = 1;
  frozen->liquid_kind[4][3] = 2;
  frozen->liquid_kind[5][3] = 3;
  block_at(3, 3, 0)->block_events.push_back(frozen);
  a = material_at(3, 3);
  EXPECT_EQ(a.mat_type, 0);
  EXPECT_EQ(a.mat_index, 1);
  EXPECT_EQ(a.state, MATERIAL_STATE_SOLID);
  a = material_at(4, 3);
  EXPECT_EQ(a.mat_type, MATERIAL_TYPE_WATER);
  EXPECT_EQ(a.mat_index, -1);
  EXPECT_EQ(material_at(5, 3).mat_type, 0);

  set_tile(6, 3, 0, 336);  // magma-stone floor
  EXPECT_EQ(material_at(6, 3).mat_index, 1);
}

TEST_F(tile_material_test, FeatureStoneIsTheFeaturesOwnMaterial)
{
  make_geology();
  // The square's feature list holds a tube of inorganic 3 at 0, and a cave
  // (which has no material of its own) at 1.
  world.world_data->chunk_index.assign(1, std::vector<chunk_index_entryst *>(1, nullptr));
  auto *entry = new chunk_index_entryst();
  entry->block = std::make_unique<feature_blockst>();
  auto &list = entry->block->squares[0][0];
  list.push_back(make_feature_init(FEATURE_DEEP_SPECIAL_TUBE));
  list[0]->mat_type = 0;
  list[0]->mat_index = 3;
  list.push_back(make_feature_init(FEATURE_OUTDOOR_RIVER));
  // The river gets a real material on purpose, so that the later answer of -1 must come from its
  // kind and not from unset fields.
  list[1]->mat_type = 0;
  list[1]->mat_index = 2;
  world.world_data->chunk_index[0][0] = entry;
  map_blockst *b = block_at(2, 2, 0);

  set_tile(2, 2, 0, 45);  // a feature-stone wall
  answer a = material_at(2, 2);
  EXPECT_EQ(a.mat_type, -1) << "no feature at the tile";
  EXPECT_EQ(a.mat_index, -1);

  // The tile finds its feature in two steps: its own designation bit says it belongs to one, and
  // the block's number picks the entry in the square's list. Before both are set the answer is -1.
  b->local_feature = 0;
  designation(2, 2, 0) |= DESIG_LOCAL_FEATURE;
  a = material_at(2, 2);
  EXPECT_EQ(a.mat_type, 0);
  EXPECT_EQ(a.mat_index, 3);
  EXPECT_EQ(a.item_type, ITEM_TYPE_ROUGH) << "a gem stone feature gives rough gems";

  b->local_feature = 1;
  a = material_at(2, 2);
  EXPECT_EQ(a.mat_type, -1) << "a feature kind without a material answers none";
  EXPECT_EQ(a.mat_index, -1);
}

TEST_F(tile_material_test, StoneUnderSoilAndSoilOverStone)
{
  make_geology();
  // A smooth floor cut in a soil layer shows the first stone layer.
  set_tile(2, 2, 0, 43);
  layer(2, 2, 0);
  EXPECT_EQ(material_at(2, 2).mat_index, 1);
  // A soil floor in a stone layer shows the last soil layer of the geology.
  set_tile(3, 2, 0, TILETYPE_SOIL_FLOOR_1);
  layer(3, 2, 1);
  answer a = material_at(3, 2);
  EXPECT_EQ(a.mat_index, 2);
  EXPECT_EQ(a.state, MATERIAL_STATE_POWDER);
  // Where the layers agree the layer stands.
  set_tile(4, 2, 0, 43);
  layer(4, 2, 1);
  EXPECT_EQ(material_at(4, 2).mat_index, 1);
  // A boulder of a gem stone is a rough gem.
  set_tile(5, 2, 0, 398);
  // Layer 3 is stone, so the layer stands, and the gem flag on inorganic 3 turns the boulder into
  // a rough gem.
  layer(5, 2, 3);
  a = material_at(5, 2);
  EXPECT_EQ(a.item_type, ITEM_TYPE_ROUGH);
  EXPECT_EQ(material_at(4, 2).item_type, ITEM_TYPE_BOULDER);
}

TEST_F(tile_material_test, ReadingATileNeverDrawsFromTheRandomSequence)
{
  // With thirty candidates, a pick that varied from read to read would hardly match six times in a
  // row.
  for (int i = 0; i < 30; ++i) {
    auto *inorganic = new inorganic_rawst();
    inorganic->flags.set_flag(INORGANIC_SOIL);
    world.raws.inorganics.inorganics.push_back(inorganic);
  }
  // Every layer is soil and there is no geology: the stone is a stand-in.
  set_tile(6, 6, 0, 43);
  // The first draw after seed 99 is noted, then the same seed is started again. If any of the six
  // reads took a number, the next draw would be the second or a later one and differ from the
  // noted value. Each push is matched by a pop so the earlier generator comes back.
  push_random_seed(99);
  const uint32_t expected = mt_genrand();
  pop_random_generator();
  push_random_seed(99);
  const int32_t first = material_at(6, 6).mat_index;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(material_at(6, 6).mat_index, first);
  EXPECT_EQ(mt_genrand(), expected) << "the game's random sequence did not move";
  pop_random_generator();
}

TEST_F(tile_material_test, ClassWordsAndStoneAndGemNames)
{
  // The old text must be replaced, not added to. That holds on failure as well: the call that
  // returns false still writes "unknown material".
  std::string out = "old";
  // 0x82 and 0x80 share the wood bit; the flag after them chooses the adjective "wooden" over the
  // noun "wood".
  EXPECT_TRUE(get_material_class_word(world, out, -1, -1, 0x82, true, 0));
  EXPECT_EQ(out, "wooden");
  EXPECT_TRUE(get_material_class_word(world, out, -1, -1, 0x80, false, 0));
  EXPECT_EQ(out, "wood");
  EXPECT_TRUE(get_material_class_word(world, out, -1, -1, 0x1008, false, 0));
  EXPECT_EQ(out, "yarn");
  // No inorganic exists yet at this point, so index 5 cannot be found.
  EXPECT_FALSE(get_material_class_word(world, out, 0, 5, 0, false, 0));
  EXPECT_EQ(out, "unknown material");

  make_geology();
  auto &m = world.raws.inorganics.inorganics[3]->material;
  m.prefix = "raw";
  m.gem_name = "ruby";
  // "STP" asks for the plain plural, an s put after the singular, hence "rubys" and not "rubies".
  // "NP" means there is no plural, and the singular is used even when the plural is asked for.
  m.gem_plural = "STP";
  EXPECT_TRUE(get_material_class_word(world, out, 0, 3, 0, false, 0));
  EXPECT_EQ(out, "raw stone3");
  EXPECT_TRUE(get_material_gem_name(world, out, 0, 3, true));
  EXPECT_EQ(out, "rubys");
  m.gem_plural = "NP";
  EXPECT_TRUE(get_material_gem_name(world, out, 0, 3, true));
  EXPECT_EQ(out, "ruby");
  EXPECT_TRUE(get_material_stone_name(world, out, 0, 1));
  EXPECT_EQ(out, "stone1");
}

TEST_F(tile_material_test, AFiguresMaterialGoesByItsAssumedIdentity)
{
  auto *material = new materialst();
  material->state_name[MATERIAL_STATE_SOLID] = "bone";
  // Without creature definitions a figure's material is the generic creature one.
  delete world.raws.material_registry.builtin_materials[MATERIAL_TYPE_CREATURE_FIRST];
  world.raws.material_registry.builtin_materials[MATERIAL_TYPE_CREATURE_FIRST] = material;
  history_figurest *figure = add_figure(7, "Kogan");
  std::string out;
  ASSERT_TRUE(get_material_class_word(world, out, MATERIAL_TYPE_FIGURE_FIRST, 7, 0, false, 0));
  EXPECT_EQ(out, "Kogan's bone");

  auto *identity = new identityst();
  identity->id = 4;
  identity->name.firstname = "Urist";
  identity->name.has_name = true;
  world.identities.push_back(identity);
  figure->info = new histfig_infost();
  // The figure holds only an id, which is looked up among the identities on each naming. Id 4
  // gives "Urist"; id 9 matches none and falls back to "Kogan".
  figure->info->current_identity_id = 4;
  get_material_class_word(world, out, MATERIAL_TYPE_FIGURE_FIRST, 7, 0, false, 0);
  EXPECT_EQ(out, "Urist's bone");

  figure->info->current_identity_id = 9;  // gone: the figure's own name
  get_material_class_word(world, out, MATERIAL_TYPE_FIGURE_FIRST, 7, 0, false, 0);
  EXPECT_EQ(out, "Kogan's bone");

  figure->info->current_identity_id = 4;
  // An identity that exists but has no name does not fall back to the figure's own, so the name
  // shrinks to "bone".
  identity->name.has_name = false;  // an identity without a name shows none
  get_material_class_word(world, out, MATERIAL_TYPE_FIGURE_FIRST, 7, 0, false, 0);
  EXPECT_EQ(out, "bone");
  world.identities.clear();
  delete identity;
}

// With the adjective flag the shape's adjective comes first and "gems" ends the name; with the
// noun flag the shape's noun follows the material. A count of 1 gives the singular, 0 and 2 the
// plural. Shape 5 does not exist, so that call fails.
TEST_F(tile_material_test, GemShapeNames)
{
  auto *shape = new descriptor_shape_rawst();
  shape->name = "cushion";
  shape->name_plural = "cushions";
  shape->adj = {"cushion-cut"};
  shape->gem_name_flags = 2;  // GEMS_USE_ADJ
  world.raws.descriptors.shapes.push_back(shape);
  std::string out;
  EXPECT_TRUE(get_gem_shape_name(world, out, 4, -1, 0, 2, 0));
  EXPECT_EQ(out, "cushion-cut clear glass gems");
  out.clear();
  EXPECT_TRUE(get_gem_shape_name(world, out, -1, -1, 0, 0, 0));
  EXPECT_EQ(out, "cushion-cut gems");
  out.clear();
  shape->gem_name_flags = 1;  // GEMS_USE_NOUN
  EXPECT_TRUE(get_gem_shape_name(world, out, 3, -1, 0, 1, 0));
  EXPECT_EQ(out, "green glass cushion");
  EXPECT_FALSE(get_gem_shape_name(world, out, 3, -1, 5, 1, 0));
}

TEST_F(tile_material_test, CraftKindsAndVerminRatings)
{
  make_geology();
  auto &shell = world.raws.inorganics.inorganics[1]->material;
  shell.flags.set_flag(MATERIAL_FLAG_SHELL);
  // The kind is drawn at random, so fifty draws give each of the six allowed kinds a fair chance
  // to appear. The subtype starts at 0 to prove that -1 is written.
  for (int i = 0; i < 50; ++i) {
    int16_t type = -1, subtype = 0;
    choose_random_item_kind_for_material(world, type, subtype, 0, 1, true);
    EXPECT_EQ(subtype, -1);
    EXPECT_TRUE(type == ITEM_TYPE_AMULET || type == ITEM_TYPE_CROWN || type == ITEM_TYPE_RING ||
                type == ITEM_TYPE_EARRING || type == ITEM_TYPE_BRACELET || type == ITEM_TYPE_GEM)
        << type;
  }
  shell.flags.set_flag(MATERIAL_FLAG_SILK);
  EXPECT_EQ(get_material_vermin_rating(world, 0, 1), 10);
  // The silk flag is still set, so the drop from 10 to 5 shows that leather is judged ahead of
  // silk.
  shell.flags.set_flag(MATERIAL_FLAG_LEATHER);
  EXPECT_EQ(get_material_vermin_rating(world, 0, 1), 5);
  EXPECT_EQ(get_material_vermin_rating(world, 2, -1), 5) << "coral";
  EXPECT_EQ(get_material_vermin_rating(world, 0, 2), 0);
}
