/*
 * Builds and tears down the raw definitions that own other objects. A new plant gets its default
 * flags, characters and colours here, and destroying it frees its growths, which free their
 * prints, along with its materials and tree pictures.
 */
#include <cstring>

#include "core/id_vector.h"
#include "defs/d_init.h"
#include "defs/inorganic_raw.h"
#include "defs/material.h"
#include "defs/plant_raw.h"

inorganic_listst::~inorganic_listst() { clear(); }

void inorganic_listst::clear()
{
  cheap_inorganics.clear();
  clear_owned_pointer_list(inorganics);
}

plant_rawst::plant_rawst()
{
  // The flags need their size before the two default bits are set.
  flags.resize(PLANT_FLAG_COUNT);
  flags.set_flag(PLANT_TWIGS_SIDE_BRANCHES);
  flags.set_flag(PLANT_TWIGS_ABOVE_BRANCHES);
  for (int i = 0; i < PLANT_MAT_SLOT_COUNT; ++i) {
    // The value -1 marks a product slot without a material.
    material_types[i] = -1;
    material_indexes[i] = -1;
  }
  // Every row of grass characters: full stop, comma, grave accent, apostrophe.
  static const uint8_t GRASS_ROW[4] = {46, 44, 96, 39};
  for (int i = 0; i < 16; ++i) grass_tiles[i] = GRASS_ROW[i % 4];
  for (int i = 0; i < 12; ++i) alt_grass_tiles[i] = GRASS_ROW[i % 4];
  // Copied once, so a later change to the settings does not reach plants that already exist.
  std::memcpy(tree_tiles, d_init.tree_tiles, sizeof tree_tiles);
  // Five rows of four colours, read together with the brightness row below.
  static const uint8_t GRASS_F[20] = {2, 2, 2, 2, 2, 2, 2, 2, 6, 6, 6, 6, 6, 6, 6, 6, 2, 2, 6, 6};
  static const uint8_t GRASS_BR[20] = {1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0};
  std::memcpy(grass_colors_f, GRASS_F, sizeof grass_colors_f);
  std::memset(grass_colors_b, 0, sizeof grass_colors_b);
  std::memcpy(grass_colors_br, GRASS_BR, sizeof grass_colors_br);
}

plant_rawst::~plant_rawst()
{
  for (plant_growthst *g : growths) delete g;
  clear_owned_pointer_list(materials);
  delete tree_tile_textures;
}

tree_tile_setst &plant_rawst::ensure_tree_tile_textures()
{
  // The parentheses zero the set, and 0 draws nothing.
  if (!tree_tile_textures) tree_tile_textures = new tree_tile_setst();
  return *tree_tile_textures;
}

plant_growthst::~plant_growthst()
{
  for (plant_growth_printst *p : prints) delete p;
}

plant_listst::~plant_listst() { clear(); }

void plant_listst::clear()
{
  // The category lists hold pointers to the same plants without owning them, so they are emptied
  // along with the owner.
  shrubs.clear();
  trees.clear();
  grasses.clear();
  shrub_indexes.clear();
  tree_indexes.clear();
  grass_indexes.clear();
  clear_owned_pointer_list(plants);
}
