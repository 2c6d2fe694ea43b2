// Recoloured tree pictures: composed once per key, recoloured through the 18
// reference colours, leaves with their overlay, and the keys that give none.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include "core/enabler.h"
#include "defs/misc/descriptors.h"
#include "defs/plant_raw.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "render/derived_textures.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "render/textures.h"
#include "world/world.h"

namespace {

class TreeTextures : public definitions_test {
protected:
  textures table;
  ::textures *saved_table = enabler.textures;
  uint8_t saved_palette[18][3];
  texture_index_tablest saved_indices = gps.texture_indices;

  TreeTextures()
  {
    enabler.textures = &table;
    table.add_blank_surface(1, 1);  // index 0 means no texture
    std::memcpy(saved_palette, gps.default_recolor_palette, sizeof saved_palette);
    for (int n = 0; n < 18; ++n)
      for (int c = 0; c < 3; ++c) gps.default_recolor_palette[n][c] = uint8_t(10 * n + c);
    auto *color = new descriptor_color_rawst;
    for (int n = 0; n < 18; ++n)
      for (int c = 0; c < 3; ++c) color->recolor_shades[n][c] = uint8_t(200 + n);
    world.raws.descriptors.colors.push_back(color);
  }
  ~TreeTextures() override
  {
    enabler.textures = saved_table;
    std::memcpy(gps.default_recolor_palette, saved_palette, sizeof saved_palette);
    gps.texture_indices = saved_indices;
  }
  // A 2 x 1 picture: pixel 0 in reference colour 3, pixel 1 in another
  // colour; `alpha` of pixel 1.
  int32_t picture(uint8_t alpha1 = 255)
  {
    const int32_t index = table.add_blank_surface(2, 1);
    SDL_Surface *s = table.get_surface(index);
    SDL_LockSurface(s);
    uint8_t *p0 = derived::pixel(s, 0, 0), *p1 = derived::pixel(s, 1, 0);
    p0[0] = 30, p0[1] = 31, p0[2] = 32, p0[3] = 255;
    p1[0] = 5, p1[1] = 6, p1[2] = 7, p1[3] = alpha1;
    SDL_UnlockSurface(s);
    return index;
  }
  std::vector<uint8_t> pixels(int32_t index)
  {
    SDL_Surface *s = table.get_surface(index);
    std::vector<uint8_t> out;
    SDL_LockSurface(s);
    for (int x = 0; x < s->w; ++x) out.insert(out.end(), derived::pixel(s, x, 0), derived::pixel(s, x, 0) + 4);
    SDL_UnlockSurface(s);
    return out;
  }
  static void set_slot(const char *token, int32_t n, int32_t texture)
  {
    const texture_tokenst *t = find_texture_token(token);
    ASSERT_NE(t, nullptr) << token;
    const int32_t stride = t->field_count > 0 ? t->field[0].stride : 0;
    gps.texture_indices.slot[t->first + (n - 1) * stride] = texture;
  }
};

TEST_F(TreeTextures, TreeTilesAreRecolouredOncePerKey)
{
  set_slot("TREE_TRUNK_PILLAR", 1, picture());
  plant_listst &plants = world.raws.plants;
  const int32_t count = table.size();
  const int32_t coloured = plants.get_tree_tile_texture(1);
  ASSERT_GT(coloured, 0);
  EXPECT_EQ(plants.get_tree_tile_texture(1), coloured);
  EXPECT_EQ(table.size(), count + 1);
  // Reference colour 3 takes the colour's shade 3; the other keeps its own.
  EXPECT_EQ(pixels(coloured), (std::vector<uint8_t>{203, 203, 203, 255, 5, 6, 7, 255}));
  // Colour bits 0: a new copy in the sprite's own colours.
  const int32_t plain = plants.get_tree_tile_texture(0);
  EXPECT_NE(plain, coloured);
  EXPECT_EQ(pixels(plain), (std::vector<uint8_t>{30, 31, 32, 255, 5, 6, 7, 255}));
  // A kind without a sprite gives none, and is remembered as none.
  EXPECT_EQ(plants.get_tree_tile_texture(5 << 8), 0);
  EXPECT_EQ(plants.tree_tile_texture_cache.size(), 3u);
}

TEST_F(TreeTextures, LeavesTakeTheirOverlay)
{
  set_slot("TREE_TWIGS", 1, picture());
  set_slot("TREE_TWIGS_FRUIT", 2, picture(0));
  plant_listst &plants = world.raws.plants;
  // Leaf kind 0, fruit 2 (overlay 1), plain base, colour 1.
  const int32_t key = 1 | (0 << 8) | (1 << 16);
  const int32_t leaf = plants.get_leaf_texture(key);
  ASSERT_GT(leaf, 0);
  // The overlay's opaque pixel recoloured; where it is clear, the base as it is.
  EXPECT_EQ(pixels(leaf), (std::vector<uint8_t>{203, 203, 203, 255, 5, 6, 7, 255}));
  // Overlay 5 names nothing: 0, kept as an entry of 0.
  EXPECT_EQ(plants.get_leaf_texture(1 | (5 << 16)), 0);
  EXPECT_EQ(plants.leaf_texture_cache.size(), 2u);
  EXPECT_EQ(plants.leaf_texture_cache[1].texture, 0);
  // A leaf kind past the last gives none.
  EXPECT_EQ(plants.get_leaf_texture(58 << 8), 0);
}

}  // namespace
