// The graphics map's walls, ramps and tracks: the wall key's open sides, kind
// and moss, the ramp key's walls and open sides, and the carved track
// pictures by their place in the group.
#include <gtest/gtest.h>

#include <memory>

#include "render/mapview/graphics_map_tile.h"
#include "render/screen.h"
#include "render/sprites/map_sprite_caches.h"
#include "render/texture_indices.h"
#include "world/support/local_map.h"

namespace {

// Checks the composed keys and plain textures that select_graphics_map_tile answers for walls,
// ramps, carved tracks, stairs and marked floors. The tests place tile types on level 1 of a
// one-block map of two levels, call choose(), and mask single fields out of the keys. As each slot
// holds its own number, a texture can be compared with slot_of() of its token. The slot table and
// blank picture are global and restored by the destructor; the sprite caches are global too, and
// the stair test clears them itself.
class graphics_map_walls_test : public local_map_test {
protected:
  std::unique_ptr<texture_index_tablest> saved_ = std::make_unique<texture_index_tablest>(gps.texture_indices);
  int32_t saved_blank_ = gps.black_background_texture;

  graphics_map_walls_test() {
    make_map(1, 1, 2, TILETYPE_LAYER_FLOOR_1);
    // Each slot holds its own number.
    for (int32_t i = 0; i < TEXTURE_SLOT_COUNT; ++i) gps.texture_indices.slot[i] = i;
    gps.black_background_texture = 77;
  }
  ~graphics_map_walls_test() override {
    gps.texture_indices = *saved_;
    gps.black_background_texture = saved_blank_;
  }

  static graphics_map_tilest choose(int16_t x, int16_t y, int16_t z = 1) {
    return select_graphics_map_tile(world, x, y, z, 0, 0, 0, 0, nullptr);
  }
  // The token must be in the table, since the result of the lookup is dereferenced without a
  // check.
  static int32_t slot_of(const char *token) { return find_texture_token(token)->first; }
  // The masks turn map coordinates into a place within the 16 x 16 block. A reference is returned
  // so that tests can set bits in place.
  static uint32_t &occupancy(int16_t x, int16_t y, int16_t z) { return block_at(x, y, z)->occupancy[x & 15][y & 15]; }
};

}  // namespace

// The wall key holds the open sides in bits 0 to 7, the kind in bits 8 to 19, the variant in bits
// 20 and 21, and colours from bit 22 up.
TEST_F(graphics_map_walls_test, AWallShowsItsOpenRevealedSidesOnly) {
  set_tile(3, 3, 1, TILETYPE_LAYER_ROUGH_WALL);
  graphics_map_tilest tile = choose(3, 3);
  EXPECT_EQ(tile.base_texture, 77);
  EXPECT_EQ(tile.overlay_key & 0xff, 0xffu) << "open floor on every side";
  EXPECT_EQ(tile.overlay_key & 0xfff00, 0x700u) << "rough stone";
  EXPECT_EQ(tile.tile_flags & 2, 2u);
  // Kept for the moss check at the end, which must find the same two bits at the same place.
  const uint64_t variant = tile.overlay_key & (3u << 20);
  EXPECT_EQ(choose(3, 3).overlay_key, tile.overlay_key) << "the variant stays with the place";

  // The wall itself is skipped and stays revealed, so the empty key comes from its neighbours
  // alone.
  for (int16_t dx = -1; dx <= 1; ++dx)
    for (int16_t dy = -1; dy <= 1; ++dy)
      if (dx != 0 || dy != 0) designation(int16_t(3 + dx), int16_t(3 + dy), 1) |= DESIG_HIDDEN;
  tile = choose(3, 3);
  EXPECT_EQ(tile.overlay_key, 0u) << "buried among hidden tiles: only the blank base";
  EXPECT_EQ(tile.base_texture, 77);

  set_tile(0, 5, 1, TILETYPE_LAYER_ROUGH_WALL);
  // The bits left out, 0x01, 0x08 and 0x20, are the three western neighbours, which lie off the
  // map at x = -1 and do not count as open.
  EXPECT_EQ(choose(0, 5).overlay_key & 0xff, 0x02u | 0x04u | 0x10u | 0x40u | 0x80u) << "nothing west of the map";

  occupancy(3, 3, 1) |= 0x80;  // moss
  // The neighbours must be revealed again first, or the buried wall would still answer an empty
  // key and the moss could not be seen.
  for (int16_t dx = -1; dx <= 1; ++dx)
    for (int16_t dy = -1; dy <= 1; ++dy) designation(int16_t(3 + dx), int16_t(3 + dy), 1) &= ~DESIG_HIDDEN;
  tile = choose(3, 3);
  EXPECT_EQ(tile.overlay_key & 0xfff00, 0x1400u);
  EXPECT_EQ(tile.overlay_key & (3u << 20), variant) << "moss keeps the variant";
  EXPECT_EQ(tile.overlay_key >> 22, 0u) << "and takes no colours";
}

// The low byte of a ramp's key is its kind. Walls start at bit 8 with north, and open sides at bit
// 20 with north, then south at bit 21, so the wall placed north must set 0x100 and leave 0x100000
// clear.
TEST_F(graphics_map_walls_test, ARampKeysTheWallsItLeansOnAndItsOpenSides) {
  set_tile(3, 3, 1, 233);
  set_tile(3, 2, 1, TILETYPE_LAYER_ROUGH_WALL);
  set_tile(3, 4, 1, TILETYPE_OPEN_SPACE);
  const graphics_map_tilest tile = choose(3, 3);
  EXPECT_EQ(tile.base_texture, 77);
  EXPECT_EQ(tile.base_key & 0xff, 9u) << "a stone ramp";
  EXPECT_EQ(tile.base_key & 0x100, 0x100u) << "the wall north";
  EXPECT_EQ(tile.base_key & 0x200000, 0x200000u) << "open south";
  EXPECT_EQ(tile.base_key & 0x100000, 0u) << "a solid side is not also open";
  // Only the kind byte is compared, so the open space and ramp left beside this tile do not
  // matter.
  set_tile(4, 4, 1, 3);
  EXPECT_EQ(choose(4, 4).base_key & 0xff, 2u) << "a soil ramp";
}

TEST_F(graphics_map_walls_test, CarvedTracksByTheirPlaceInTheGroup) {
  set_tile(3, 3, 1, 519);
  graphics_map_tilest tile = choose(3, 3);
  EXPECT_EQ(tile.overlay_texture, slot_of("TRACK_CARVED_NS"));
  EXPECT_EQ(tile.base_texture, slot_of("STONE_FLOOR_5"));
  EXPECT_EQ(tile.tile_flags & 1, 1u);
  EXPECT_EQ(tile.spatter_word >> 31, 1u);
  set_tile(3, 3, 1, 520);
  EXPECT_EQ(choose(3, 3).overlay_texture, slot_of("TRACK_CARVED_NE"));
  // 534 is 519 + 15, the same place one group on, so it shows the same track picture.
  set_tile(3, 3, 1, 534);  // the second group of fifteen
  EXPECT_EQ(choose(3, 3).overlay_texture, slot_of("TRACK_CARVED_NS"));
}

// Stairs show the composed picture of their surface and direction; floors
// show the mark of their occupancy word, chosen by its variant bit.
TEST_F(graphics_map_walls_test, StairsByTheirSurfaceAndFloorMarks) {
  const struct {
    uint16_t type;
    const char *picture;
  } STAIRS[] = {{55, "STONE_STAIR_UPDOWN"}, {57, "STONE_STAIR_UP"}, {27, "ROUGH_ICE_FLOOR"},
                {40, "DIRT_STAIR_DOWN"}};
  // All rows reuse one tile, so type, picture and caches have to be set afresh on each pass.
  for (const auto &stair : STAIRS) {
    // Without pictures loaded a stair key answers its base once.
    map_sprite_caches.clear();
    set_tile(4, 4, 1, stair.type);
    const graphics_map_tilest tile = choose(4, 4);
    EXPECT_EQ(tile.base_texture, slot_of(stair.picture)) << stair.type;
    EXPECT_EQ(tile.edge_word, 0u) << stair.type;
  }
  map_sprite_caches.clear();

  // The fixture does not save these two textures, so the test does and puts them back at its end.
  const int32_t saved_marks[2] = {gps.floor_marker_textures[0], gps.floor_marker_textures[1]};
  gps.floor_marker_textures[0] = 901;
  gps.floor_marker_textures[1] = 902;
  set_tile(6, 6, 1, 340);
  // The 0x300 bits make the mark; adding 0x1000 below switches from the first picture to the
  // second.
  occupancy(6, 6, 1) |= 0x300;
  EXPECT_EQ(choose(6, 6).overlay_texture, 901);
  occupancy(6, 6, 1) |= 0x1000;
  EXPECT_EQ(choose(6, 6).overlay_texture, 902);
  // Assigned rather than or-ed, to drop the 0x300 bits and leave the variant bit alone.
  occupancy(6, 6, 1) = 0x1000;
  EXPECT_EQ(choose(6, 6).overlay_texture, 0) << "the variant bit alone marks nothing";
  set_tile(7, 7, 1, 441);
  // These are the bits that gave 901 on the floor above, so only the tile type can account for the
  // different answer.
  occupancy(7, 7, 1) |= 0x300;
  EXPECT_NE(choose(7, 7).overlay_texture, 901) << "a boulder's ground takes no mark";
  gps.floor_marker_textures[0] = saved_marks[0];
  gps.floor_marker_textures[1] = saved_marks[1];
}
