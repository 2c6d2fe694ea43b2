#include <gtest/gtest.h>

#include <set>

#include "render/screen.h"
#include "render/texture_indices.h"

namespace {

TEST(TextureIndexTable, ResetEmptiesEverySlotAndListButKeepsTextures) {
  texture_index_tablest t;
  for (int32_t i = 0; i < TEXTURE_SLOT_COUNT; ++i) t.slot[i] = i + 1;
  for (auto &l : t.list) l = {4, 5, 6};
  t.reset();
  for (int32_t i = 0; i < TEXTURE_SLOT_COUNT; ++i) ASSERT_EQ(t.slot[i], 0) << i;
  for (auto &l : t.list) EXPECT_TRUE(l.empty());
  t.reset();  // twice in a row: the same empty table
  EXPECT_EQ(t.slot[TS_MAP_FOG_MIST], 0);

  // The screen object's reset reaches its own table and nothing else.
  const int32_t black = gps.black_background_texture;
  gps.black_background_texture = 17;
  gps.texture_indices.slot[TS_FIRE + 2] = 3;
  gps.texture_indices.list[TL_BOULDER].push_back(9);
  gps.reset_texture_indices();
  EXPECT_EQ(gps.texture_indices.slot[TS_FIRE + 2], 0);
  EXPECT_TRUE(gps.texture_indices.list[TL_BOULDER].empty());
  EXPECT_EQ(gps.black_background_texture, 17);
  gps.black_background_texture = black;
}

TEST(TextureIndexTable, EveryTokenHasExactlyOnePlace) {
  std::set<int32_t> slots;
  std::set<std::string_view> names;
  for (const texture_tokenst &t : texture_tokens()) {
    EXPECT_TRUE(names.insert(t.name).second) << t.name;
    EXPECT_EQ(find_texture_token(t.name), &t);
    if (t.kind == texture_token_kind::list) continue;
    // Every element the token can address is in range and owned by it alone.
    const int32_t da = t.kind == texture_token_kind::plain ? 1 : t.kind == texture_token_kind::cloud ? 3 : t.dim_a;
    const int32_t db = t.kind == texture_token_kind::two_fields || t.kind == texture_token_kind::cloud
                           ? (t.kind == texture_token_kind::cloud ? 3 : t.dim_b) : 1;
    const int32_t base = t.kind == texture_token_kind::one_based ? 1 : 0;
    for (int32_t a = base; a < da + base; ++a) {
      for (int32_t b = 0; b < db; ++b) {
        const int32_t s = texture_token_slot(t, a, b);
        ASSERT_GE(s, 0) << t.name;
        ASSERT_LT(s, TEXTURE_SLOT_COUNT) << t.name;
        EXPECT_TRUE(slots.insert(s).second) << t.name << " " << a << " " << b;
      }
    }
  }
  EXPECT_EQ(find_texture_token("grass_1"), nullptr);  // names are case-sensitive
  EXPECT_EQ(find_texture_token("GRASS_10"), nullptr);
}

TEST(TextureIndexTable, TokensAddressTheElementsTheirFamiliesGive) {
  struct tcase { const char *name; int32_t a, b, slot; };
  const tcase cases[] = {
      {"GRASS_3", 0, 0, TS_GRASS + 2},
      {"GRASS_5C", 0, 0, TS_GRASS + 2 * 9 + 4},
      {"UNDERWATER_1", 0, 0, TS_UNDERWATER + 1},
      {"UNDERMAGMA_7_LABEL", 0, 0, TS_UNDERMAGMA_LABEL + 7},
      {"UNDERMAGMA_EDGE_SW", 0, 0, TS_UNDERMAGMA_EDGE + 2},
      {"FIRE", 1, 0, TS_FIRE},
      {"FIRE", 0, 0, -1},
      {"FIRE", 5, 0, -1},
      {"DESIGNATION_PRIORITY", 7, 0, TS_DESIGNATION_PRIORITY + 6},
      {"WORKSHOP_QUERN", 1, 0, TS_WORKSHOP_QUERN + 2},
      {"WORKSHOP_QUERN", 2, 0, -1},
      {"DEBRIS_2", 0, 0, TS_DEBRIS + 31},
      {"MAP_CIRRUS", 2, 2, TS_MAP_CIRRUS},
      {"MAP_CIRRUS", 0, 0, TS_MAP_CIRRUS + 8},
      {"MAP_STRATUS_ALTO", 1, 1, TS_MAP_STRATUS_ALTO + 4},
      {"MAP_STRATUS_ALTO", 3, 1, -1},
      {"RAMP_UP_ARROW", 0, 0, TS_RAMP_UP_ARROW},
  };
  for (const tcase &c : cases) {
    const texture_tokenst *t = find_texture_token(c.name);
    ASSERT_NE(t, nullptr) << c.name;
    EXPECT_EQ(texture_token_slot(*t, c.a, c.b), c.slot) << c.name << " " << c.a;
  }
  const texture_tokenst *boulder = find_texture_token("BOULDER");
  ASSERT_NE(boulder, nullptr);
  EXPECT_EQ(boulder->kind, texture_token_kind::list);
  EXPECT_EQ(boulder->first, TL_BOULDER);
}

TEST(TextureIndexTable, NeighbouringFamiliesStayAdjacent) {
  // Drawing code reads these as continuations of one another.
  EXPECT_EQ(TS_DIRT_FLOOR, TS_STONE_FLOOR + 36);
  EXPECT_EQ(TS_CUSTOM_EDGE, TS_GRASS + 36);
  EXPECT_EQ(TS_SAND_FLOOR, TS_GLASS_CRYSTAL_FLOOR + 1);
  EXPECT_EQ(TS_METAL_FLOOR, TS_PEBBLES_FLOOR + 36);
  EXPECT_EQ(TS_SCAFFOLD_FLOOR_STONE, TS_SCAFFOLD_UNDERSIDE_WOOD + 1);
}

}  // namespace
