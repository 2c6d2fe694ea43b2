/*
 * Checks how one tile's layers become an ordered list of textures, and what the renderer does with
 * that list. The fixture gives each slot a texture number of its own; a test then sets layers or
 * packed words on tile 0 of a small buffer, collects the cell and compares the whole list, so a
 * missing, extra or misplaced picture fails. The later tests cover where a tile lands in the
 * window and which textures a draw asks the cache for. The packed words are built bit by bit, so
 * the cases also show their layout.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "render/layer_buffers.h"
#include "render/layer_cell_drawing.h"
#include "render/renderer.h"
#include "render/screen.h"
#include "render/support/render_fixture.h"

namespace {

// Every slot of the texture-index table holds a texture of its own
// (1000 + slot), so a drawn list reads back as slots.
class LayerCellDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = gps.texture_indices;
    for (int32_t s = 0; s < TEXTURE_SLOT_COUNT; ++s) gps.texture_indices.slot[s] = 1000 + s;
    map_.resize_tiles(2, 2);
    map_.set_cursor(0, 0);
    map_.set_base(0);  // not the black background: only what a test sets is drawn
    world_.resize_tiles(2, 2);
    world_.set_cursor(0, 0);
  }
  void TearDown() override { gps.texture_indices = saved_; }

  static int32_t tex(int32_t slot) { return 1000 + slot; }

  // Only the first count entries of the draw list are copied, so whatever lies beyond them never
  // reaches a comparison.
  std::vector<int32_t> map_cell() {
    layer_cell_drawst out;
    collect_map_layer_cell(map_, 0, out);
    return {out.texture, out.texture + out.count};
  }
  // The entry drawn at full alpha is handed back only when the caller passes a pointer for it.
  std::vector<int32_t> world_cell(int32_t *full_alpha = nullptr) {
    layer_cell_drawst out;
    collect_world_layer_cell(world_, 0, out);
    if (full_alpha) *full_alpha = out.full_alpha_entry;
    return {out.texture, out.texture + out.count};
  }

  texture_index_tablest saved_;
  map_layer_bufferst map_;
  world_layer_bufferst world_;
};

using list = std::vector<int32_t>;

TEST_F(LayerCellDrawing, LayersAreDrawnInTheirFixedOrder) {
  map_.clear();  // base holds the black background texture, 0 here
  // Layer l gets texture l + 1, so a number n in the expected list means layer n - 1. The wide
  // layers and the three word layers are left out because they hold packed bits, not textures.
  for (int l = 0; l < MAP_LAYER_COUNT; ++l)
    if (!map_layer_is_wide(l) && l != MAP_LAYER_SIDE_WORD && l != MAP_LAYER_SHADOW_WORD &&
        l != MAP_LAYER_LINK_WORD)
      map_.set_layer(l, l + 1);
  EXPECT_EQ(map_cell(), (list{1, 6, 3, 9, 10, 11, 12, 15, 14, 13, 16, 17, 19, 18, 20, 23, 22, 21,
                              24, 25}));  // a large unit's side parts (16, 18) before the flow
}

TEST_F(LayerCellDrawing, RampShadowsAndArrows) {
  struct rcase { uint64_t word; list expected; };
  // Bits 24 and 25 ask for the arrows. With both set only the down arrow is drawn.
  const uint64_t up = uint64_t(1) << 24, down = uint64_t(1) << 25;
  auto b = [](std::initializer_list<int> bits) {
    uint64_t w = 0;
    for (int n : bits) w |= uint64_t(1) << n;
    return w;
  };
  // Bits combine instead of each adding a picture: bit 8 alone draws the north shadow, 8 with 9
  // draws one inside corner in its place, and 8 with 21 draws nothing. Sets that give no shadow
  // still let the up arrow through.
  const rcase cases[] = {
      {b({8, 10, 11}) | up, {tex(TS_RAMP_UP_ARROW)}},      // a complete excluded set
      {down | up, {tex(TS_RAMP_DOWN_ARROW)}},               // the down arrow alone
      {b({8, 9}), {tex(TS_RAMP_SHADOW_ON_RAMP_INSIDE_CORNER_NW)}},
      {b({8}), {tex(TS_RAMP_SHADOW_ON_RAMP_N)}},
      {b({8, 21}), {}},                                     // skipped by its bit
      {b({12, 13, 14}), {}},                                // three corners
      {b({14, 15}), {tex(TS_RAMP_SHADOW_ON_RAMP_S)}},
      {b({12, 17}),
       {tex(TS_RAMP_SHADOW_ON_RAMP_CORNER_SE_S_TRI_HEAVY),
        tex(TS_RAMP_SHADOW_ON_RAMP_CORNER_SE_E_TRI_LIGHT)}},
      {b({13, 22}), {tex(TS_RAMP_SHADOW_ON_RAMP_CORNER_SW_S_TRI_LIGHT)}},
      {b({10, 12}) | up, {tex(TS_RAMP_UP_ARROW)}},          // a quiet set, then the arrow
  };
  for (const rcase &c : cases) {
    // The whole word is replaced, so no bit of one case is left over in the next.
    map_.set_ramp_word(int64_t(c.word));
    EXPECT_EQ(map_cell(), c.expected) << std::hex << c.word;
  }
}

TEST_F(LayerCellDrawing, FloorEdgesAndCorners) {
  struct ecase { uint32_t n, e, w, s; list expected; };
  // Each side holds a floor kind, 0 for none. Pieces come as north, east, west, south at offsets
  // 1, 5, 3 and 7, then the corners. North and east of kind 1 add corner piece 2 between them;
  // kinds 1 and 2 meet without a corner.
  const ecase cases[] = {
      {1, 1, 0, 0, {tex(TS_GRASS + 1), tex(TS_GRASS + 5), tex(TS_GRASS + 2)}},
      {1, 2, 0, 0, {tex(TS_GRASS + 1), tex(TS_DIRT_FLOOR + 5)}},
      {10, 10, 0, 0,
       {tex(TS_CUSTOM_EDGE + 1), tex(TS_CUSTOM_EDGE + 5), tex(TS_CUSTOM_EDGE + 2)}},
      {0, 41, 41, 0, {tex(TS_GRASS + 5), tex(TS_GRASS + 3)}},  // unknown kinds: grass, no corner
      {0, 3, 0, 42,
       {tex(TS_SAND_FLOOR + 5), tex(TS_SCAFFOLD_UNDERSIDE_WOOD), tex(TS_SCAFFOLD_UNDERSIDE_WOOD)}},
      {0, 0, 9, 9, {tex(TS_STONE_FLOOR + 3), tex(TS_STONE_FLOOR + 7), tex(TS_STONE_FLOOR + 6)}},
  };
  for (const ecase &c : cases) {
    // One byte for each side, north lowest: north 1 and east 1 make 1 + 256 = 257. The value is
    // unsigned before it is widened, so the upper half, read for the floor's centre, stays 0.
    map_.set_edge_word(int64_t(c.n | c.e << 8 | c.w << 16 | c.s << 24));
    EXPECT_EQ(map_cell(), c.expected) << c.n << " " << c.e << " " << c.w << " " << c.s;
  }
  // The centre variant sits above the four side bytes, from bit 32. Value 5 becomes offset 18 + 4
  // from the dirt floor's first slot.
  map_.set_edge_word(int64_t(5) << 32);  // dirt centre variant C
  EXPECT_EQ(map_cell(), (list{tex(TS_DIRT_FLOOR + 18 + 4)}));
}

TEST_F(LayerCellDrawing, WaterMagmaAndFire) {
  const uint32_t all_edges = 1u << 9 | 1u << 13 | 1u << 17 | 1u << 21;
  // Bits 5 and up give the liquid, 1 for water and 2 for magma, and bits 2 to 4 its depth. Here it
  // is water of depth 3, and with a depth given the edge bits draw nothing.
  map_.set_side_word(int32_t(1u << 5 | 3u << 2 | all_edges));
  EXPECT_EQ(map_cell(), (list{tex(TS_UNDERWATER + 3)}));
  // This flag of the buffer switches the depth pictures to the labelled ones, so magma of depth 7
  // gives label 7.
  map_.flags |= 2;
  map_.set_side_word(int32_t(2u << 5 | 7u << 2));
  EXPECT_EQ(map_cell(), (list{tex(TS_UNDERMAGMA_LABEL + 7)}));

  // No depth: north and east water edges, the corner between them.
  map_.set_side_word(int32_t(1u << 13 | 1u << 17 | 2u << 9));
  EXPECT_EQ(map_cell(), (list{tex(TS_UNDERWATER_EDGE + 3), tex(TS_UNDERWATER_EDGE + 7),
                              tex(TS_UNDERMAGMA_EDGE + 5), tex(TS_UNDERWATER_EDGE + 6)}));
  // The edges would otherwise head each of the fire lists below.
  map_.set_side_word(0);

  // The phase isn't the picture's offset: phase 4 draws element 2 and phase 3 draws element 3.
  for (auto [phase, element] : {std::pair{1, 0}, {2, 1}, {4, 2}, {3, 3}}) {
    map_.set_link_word(0);
    map_.set_burn_phase(phase << 28);
    EXPECT_EQ(map_cell(), (list{tex(TS_FIRE + element)})) << phase;
  }
  // Phase 5 has no picture, so nothing is drawn for it.
  map_.set_burn_phase(5 << 28);
  EXPECT_TRUE(map_cell().empty());
}

TEST_F(LayerCellDrawing, WallShadowsThenFloorRampShadows) {
  // North wall with both corners, a west wall with neither, the north-west
  // corner beside no east wall, and floor ramp shadow bits 10 and 25.
  map_.set_shadow_word(int32_t(1u << 2 | 1u << 6 | 1u << 7 | 1u << 4 | 1u << 10 | 1u << 25));
  EXPECT_EQ(map_cell(), (list{tex(TS_WALL_SHADOW_STRAIGHT_N), tex(TS_WALL_SHADOW_NEAR_W_OPEN_SW),
                              tex(TS_RAMP_SHADOW_ON_FLOOR_NW_OF_CORNER_SE),
                              tex(TS_RAMP_SHADOW_ON_FLOOR_SE_OF_CORNER_NW)}));
  // No north wall this time. The east wall's piece takes in the corner next to it, so only the
  // other corner is drawn by itself.
  map_.set_shadow_word(int32_t(1u << 6 | 1u << 7 | 1u << 5));
  EXPECT_EQ(map_cell(), (list{tex(TS_WALL_SHADOW_AT_CORNER_NW), tex(TS_WALL_SHADOW_NEAR_E_OPEN_SE)}));
}

TEST_F(LayerCellDrawing, WorldTileLayersWeatherAndMarker) {
  world_.set_base(1);
  world_.set_edge(0, 2);
  world_.set_edge_beach(7, 3);
  world_.set_sprite_c(4);
  world_.set_road(5);
  world_.set_army(6);
  world_.set_marker(7);
  // The flags pack several weather fields into one word, and each one set adds its own picture
  // between the road and the army.
  world_.add_cloud_flags(3 | uint64_t(1) << 21 | uint64_t(1) << 31 | uint64_t(2) << 13 |
                         uint64_t(1) << 4);
  // Starts at a value that is neither an entry nor the -1 for none, so a result that was never
  // written shows up.
  int32_t full_alpha = -2;
  EXPECT_EQ(world_cell(&full_alpha),
            (list{1, 3, 2, 4, 5, tex(TS_MAP_FOG_MIST), tex(TS_MAP_CUMULUS_NIMBUS + 1),
                  tex(TS_MAP_STRATUS_NIMBUS + 4), tex(TS_MAP_STRATUS_PROPER + 0),
                  tex(TS_MAP_CIRRUS + 4), 6, 7}));
  // The list has twelve entries and the marker is the last, index 11.
  EXPECT_EQ(full_alpha, 11);  // the marker is drawn at full alpha

  world_.clear();
  EXPECT_EQ(world_cell(&full_alpha), list{});
  EXPECT_EQ(full_alpha, -1);
}

}  // namespace

namespace {

// The side is the zoom divided by four, and the two offsets are added after scaling: column 3 at
// zoom 192 starts at 3 * 48 + 5 = 149.
TEST(LayerCellRect, TileSideFollowsTheMapZoom) {
  int32_t px, py, side;
  map_layer_cell_rect(3, 2, 192, 5, 7, px, py, side);
  EXPECT_EQ(side, 48);
  EXPECT_EQ(px, 3 * 48 + 5);
  EXPECT_EQ(py, 2 * 48 + 7);
  map_layer_cell_rect(3, 2, 128, 0, 0, px, py, side);
  EXPECT_EQ(side, 32);
  EXPECT_EQ(px, 96);
  map_layer_cell_rect(1, 0, 100, 0, 0, px, py, side);  // 25 pixels, truncated
  EXPECT_EQ(side, 25);
}

class LayerCellRenderer : public video_test {
 protected:
  // The keys a draw asked the texture cache for, in no particular order.
  std::vector<texture_key> keys_after(const std::function<void()> &draw) {
    // Emptied before the draw, so the keys found afterwards come from that draw alone.
    r->clear_texture_cache();
    draw();
    std::vector<texture_key> keys;
    for (auto &e : r->texture_cache) keys.push_back(e.first);
    return keys;
  }
  render_globals_guard guard;
  // Declared after guard, so the renderer is destroyed before the guard is.
  std::unique_ptr<renderer_2d> r = std::make_unique<renderer_2d>();
};

TEST_F(LayerCellRenderer, DrawsTheListWhiteOnBlackOnlyInGraphicsMode) {
  map_layer_bufferst b;
  b.resize_tiles(3, 3);
  // The cursor takes row then column, while the draw calls below take column then row: both mean
  // column 1, row 2.
  b.set_cursor(2, 1);
  b.set_base(501);
  b.set_top(502);
  r->map_zoom = 192;

  // No flag has been switched on yet, so the first draw happens outside graphics mode and must ask
  // for no texture.
  init.display_flags.resize(8);
  EXPECT_TRUE(keys_after([&] { r->draw_map_layer_cell(&b, 1, 2); }).empty());

  init.display_flags.set_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
  const std::vector<texture_key> keys = keys_after([&] { r->draw_map_layer_cell(&b, 1, 2); });
  // Of all the layers only the base and the top were set, so exactly two textures are asked for.
  ASSERT_EQ(keys.size(), 2u);
  for (const texture_key &k : keys) {
    EXPECT_TRUE(k.index == 501 || k.index == 502);
    EXPECT_EQ(k.flags, texture_key_flags::no_background);
    EXPECT_EQ(k.fg_r, 1.0f);
    EXPECT_EQ(k.bg_r, 0.0f);
  }
  EXPECT_FALSE(r->map_scaling);  // cleared after every tile

  world_layer_bufferst w;
  w.resize_tiles(2, 2);
  w.set_cursor(1, 1);
  w.set_marker(503);
  const std::vector<texture_key> world_keys =
      keys_after([&] { r->draw_world_layer_cell(&w, 1, 1); });
  ASSERT_EQ(world_keys.size(), 1u);
  EXPECT_EQ(world_keys[0].index, 503);
}

}  // namespace
