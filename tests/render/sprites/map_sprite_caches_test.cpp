// The composed map sprites: one composition per key, the base chosen by the
// key's bits, and keys whose tile is missing remembered as 0.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "render/sprites/map_sprite_caches.h"
#include "render/support/render_fixture.h"
#include "render/texture_indices.h"
#include "render/textures.h"
#include "world/world.h"

namespace {

using px = std::vector<uint8_t>;

// Each test starts with an emptied texture table, a uniform grey palette and a single red colour
// descriptor, and the destructor puts the shared tables back. The tests fill in just the slots
// they need, so a slot nobody set stands for a missing tile.
class map_sprite_caches_test : public ::testing::Test {
protected:
  render_globals_guard guard_;
  // This copy is taken while members are initialised, which is before the constructor body resets
  // the table. Moving the copy after the reset would save an empty table and leak that into later
  // tests.
  std::unique_ptr<texture_index_tablest> saved_ = std::make_unique<texture_index_tablest>(gps.texture_indices);
  // The byte count of this array drives both the save and the restore, so its dimensions have to
  // follow those of the palette.
  uint8_t saved_keys_[18][3];
  map_sprite_cachesst caches_;

  map_sprite_caches_test() {
    std::memcpy(saved_keys_, gps.default_recolor_palette, sizeof saved_keys_);
    gps.texture_indices.reset();
    // The tests read texture 0 as "nothing", so index 0 must be taken before a tile is added.
    // Otherwise the first tile could get 0 and look missing.
    if (enabler.textures->size() == 0) enabler.textures->add_blank_surface(1, 1);
    // With every palette byte at 128, a pixel of (128, 128, 128) counts as a palette colour and is
    // recoloured, and other pixels keep their own colour.
    std::memset(gps.default_recolor_palette, 128, sizeof gps.default_recolor_palette);
    // Descriptor 0 is picked by colour byte 1, because colour byte 0 means no recolouring. Its
    // shade 0 turns palette grey into (200, 0, 0).
    auto *red = new descriptor_color_rawst();
    red->recolor_shades[0][0] = 200;
    red->recolor_shades[0][1] = red->recolor_shades[0][2] = 0;
    world.raws.descriptors.colors.push_back(red);
  }
  ~map_sprite_caches_test() override {
    world.raws.descriptors.clear();
    gps.texture_indices = *saved_;
    std::memcpy(gps.default_recolor_palette, saved_keys_, sizeof saved_keys_);
  }

  // A one-pixel grey tile whose blue byte tells it apart.
  static int32_t tile(uint8_t mark) {
    SDL_Surface *s = make_rgba_surface(1, 1, 128, 128, 128, 255);
    // A marked pixel such as (1, 1, 31) is not palette grey, so it comes through recolouring
    // unchanged and its mark can be read back. Mark 0 leaves the pixel grey for tests that check
    // the tint.
    if (mark != 0) set_pixel(s, 0, 0, 1, 1, mark, 255);
    return enabler.textures->add_surface(s);
  }
  static px first_pixel(int32_t texture) { return pixel_of(enabler.textures->get_surface(texture), 0, 0); }
};

}  // namespace

TEST_F(map_sprite_caches_test, AKeyComposesOnceInItsColour) {
  gps.texture_indices.slot[TS_METAL_FLOOR] = tile(0);
  // Counted after the tile is added, so the later before + 1 covers the one composed surface and
  // shows that the repeated call added none.
  const int32_t before = enabler.textures->size();
  const int32_t made = caches_.get_metal_floor_texture(1);
  ASSERT_NE(made, 0);
  EXPECT_EQ(first_pixel(made), (px{200, 0, 0, 255}));
  EXPECT_EQ(caches_.get_metal_floor_texture(1), made);
  EXPECT_EQ(enabler.textures->size(), before + 1);
  const int32_t plain = caches_.get_metal_floor_texture(0);
  EXPECT_NE(plain, made);
  EXPECT_EQ(first_pixel(plain), (px{128, 128, 128, 255})) << "colour byte 0: an unrecoloured copy";
}

TEST_F(map_sprite_caches_test, KeyBitsChooseTheBase) {
  gps.texture_indices.slot[TS_WOOD_FLOOR] = tile(11);
  gps.texture_indices.slot[TS_SCAFFOLD_FLOOR_WOOD + 2] = tile(12);
  gps.texture_indices.list[TL_BOULDER] = {tile(21), tile(22)};
  gps.texture_indices.slot[find_texture_token("TRACK_CONSTRUCTED_STONE_NSWE")->first] = tile(31);
  gps.texture_indices.slot[find_texture_token("TRACK_CONSTRUCTED_WOOD_NW")->first] = tile(32);
  gps.texture_indices.slot[find_texture_token("FORTIFICATION_OPEN_NE")->first] = tile(41);
  gps.texture_indices.slot[find_texture_token("FORTIFICATION_ICE_OPEN_WE")->first] = tile(42);
  gps.texture_indices.slot[find_texture_token("FORTIFICATION_WOOD")->first] = tile(43);

  // The low byte of each key is 0, so no tint is involved and the blue byte of the result names
  // the tile that was chosen. The higher bits differ in meaning per getter: a variant from bit 8
  // for floors and boulders, a direction mask from bit 9 for tracks and from bit 10 for
  // fortifications.
  struct base_case {
    const char *what;
    // A pointer to member lets one table drive four getters that share a signature; the loop calls
    // it on the fixture's cache.
    int32_t (map_sprite_cachesst::*get)(int32_t);
    int32_t key;
    // Worked cases: wood floor 3 reads the scaffold slot at offset 2, while 5 falls back to the
    // plain wood floor. Boulder 7 is past a list of two and takes entry 0. Track mask 5 is 1 (N)
    // plus 4 (W), and mask 0 gives the same piece as 15. Fortification mask 9 gives NE, but 8
    // alone gives WE.
    uint8_t mark;
  } cases[] = {
      {"wood floor variant 5", &map_sprite_cachesst::get_wood_floor_texture, 5 << 8, 11},
      {"wood scaffold 3", &map_sprite_cachesst::get_wood_floor_texture, 3 << 8, 12},
      {"boulder 1", &map_sprite_cachesst::get_boulder_texture, 1 << 8, 22},
      {"boulder past the list", &map_sprite_cachesst::get_boulder_texture, 7 << 8, 21},
      {"stone track d 15", &map_sprite_cachesst::get_track_texture, 15 << 9, 31},
      {"stone track d 0", &map_sprite_cachesst::get_track_texture, 0, 31},
      {"wood track NW", &map_sprite_cachesst::get_track_texture, 0x100 | 5 << 9, 32},
      {"fortification open 9", &map_sprite_cachesst::get_fortification_texture, 9 << 10, 41},
      {"ice fortification open 8", &map_sprite_cachesst::get_fortification_texture, 0x200 | 8 << 10, 42},
      {"wood fortification, wood over ice", &map_sprite_cachesst::get_fortification_texture, 0x300, 43},
  };
  for (const base_case &c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t made = (caches_.*c.get)(c.key);
    ASSERT_NE(made, 0);
    EXPECT_EQ(first_pixel(made)[2], c.mark);
  }
}

TEST_F(map_sprite_caches_test, AMissingTileIsRememberedAsNothing) {
  EXPECT_EQ(caches_.get_stone_floor_texture(1), 0);
  // Filling the slot after the first request separates the two behaviours: key 1 still answers 0
  // from memory, while key 2 is new and finds the tile.
  gps.texture_indices.slot[TS_FLOOR_STONE_BLOCK] = tile(0);
  EXPECT_EQ(caches_.get_stone_floor_texture(1), 0) << "the key keeps its first answer";
  EXPECT_NE(caches_.get_stone_floor_texture(2), 0);
  // A base naming no surface is answered once, and 0 after that.
  const int32_t past = enabler.textures->size() + 5;
  // The index lies beyond the last surface, so the slot is set but there are no pixels to compose
  // from. The first call hands back the raw index.
  gps.texture_indices.slot[TS_METAL_FLOOR] = past;
  EXPECT_EQ(caches_.get_metal_floor_texture(1), past);
  EXPECT_EQ(caches_.get_metal_floor_texture(1), 0);
  caches_.clear();
  EXPECT_EQ(caches_.stone_floor_textures.size(), 0u);
}

TEST(sprite_cache_entries, SortedInsertAndSearchAmongManyKeys) {
  wide_sprite_cachet cache;
  const wide_sprite_cache_entryst *first = nullptr;
  for (int64_t k = 0; k < 10000; ++k) {
    auto e = std::make_unique<wide_sprite_cache_entryst>();
    // 7919 shares no factor with 10000, so the products modulo 10000 visit 0 to 9999 once each.
    // After the shift the keys run from -5000 to 4999, starting -5000, 2919, 838.
    e->key = (k * 7919) % 10000 - 5000;  // every key once, out of order
    e->texture = int32_t(e->key) + 1;
    const wide_sprite_cache_entryst *kept = insert_wide_sprite_cache_entry(cache, std::move(e));
    // The first key is -5000, and its address is kept to compare after 9999 more inserts. Callers
    // may hold such pointers, so growing the cache must not move the entries themselves.
    if (k == 0) first = kept;
  }
  ASSERT_EQ(cache.size(), 10000u);
  EXPECT_EQ(find_wide_sprite_cache_entry(cache, -5000), first) << "an entry handed out stays where it was";
  for (size_t i = 1; i < cache.size(); ++i) ASSERT_LT(cache[i - 1]->key, cache[i]->key);
  auto again = std::make_unique<wide_sprite_cache_entryst>();
  // Key 17 is already stored with texture 18. The insert must return that stored entry and not the
  // new one, whose texture was never set to 18.
  again->key = 17;
  EXPECT_EQ(insert_wide_sprite_cache_entry(cache, std::move(again))->texture, 18) << "a key is kept once";
  EXPECT_EQ(cache.size(), 10000u);
  for (int64_t k : {int64_t(-5000), int64_t(0), int64_t(4999)})
    EXPECT_EQ(find_wide_sprite_cache_entry(cache, k)->texture, int32_t(k) + 1);
  EXPECT_EQ(find_wide_sprite_cache_entry(cache, 5000), nullptr);
  cache.clear();
  EXPECT_EQ(find_wide_sprite_cache_entry(cache, 17), nullptr) << "a cleared cache forgets its keys";
  // Reusing key 17 with a different texture shows that clearing drops the old entry: a leftover
  // would win as the duplicate and answer 18 instead of 99.
  auto fresh = std::make_unique<wide_sprite_cache_entryst>();
  fresh->key = 17;
  fresh->texture = 99;
  insert_wide_sprite_cache_entry(cache, std::move(fresh));
  EXPECT_EQ(find_wide_sprite_cache_entry(cache, 17)->texture, 99);
}

// Every cache size up to a few halvings: each stored key is found, and the
// gaps between keys, below the first and past the last answer null.
TEST(sprite_cache_entries, SearchFindsEveryKeyAndNoGapAtEverySize) {
  for (int32_t size = 0; size <= 70; ++size) {
    sprite_cachet cache;
    for (int32_t k = 0; k < size; ++k) {
      auto e = std::make_unique<sprite_cache_entryst>();
      // Keys are spaced three apart, leaving two absent values between neighbours. Size 2, for
      // example, stores -10 and -7 with textures 1 and 2.
      e->key = 3 * k - 10;
      e->texture = k + 1;
      insert_sprite_cache_entry(cache, std::move(e));
    }
    // The scan runs from three below the first key to five past the last. For size 0 it still
    // tries -13 to -8, all of which must answer null.
    for (int32_t key = -13; key <= 3 * size - 8; ++key) {
      const sprite_cache_entryst *found = find_sprite_cache_entry(cache, key);
      // Divisibility alone is not enough: -13 gives -3 % 3 == 0 in C++, so both range bounds are
      // needed. A stored key maps back to its index, as -7 gives (3 / 3) + 1 = 2.
      if ((key + 10) % 3 == 0 && key >= -10 && key < 3 * size - 10) {
        ASSERT_NE(found, nullptr) << "size " << size << " key " << key;
        EXPECT_EQ(found->texture, (key + 10) / 3 + 1);
      } else {
        EXPECT_EQ(found, nullptr) << "size " << size << " key " << key;
      }
    }
  }
}

TEST(ramp_sprites, WallsChooseTheFirstMatchingShape) {
  struct shape_case {
    // The cases fix the bits: N 1, W 2, E 4, S 8, then NW 0x10, NE 0x20, SW 0x40, SE 0x80. In 0x19
    // the NW corner touches the N wall and drops out, leaving N_S. In 0x1c neither N nor W is set,
    // so NW stays in the name.
    uint8_t walls;
    const char *shape;
  } cases[] = {
      {0x19, "N_S"},     {0x28, "S_NE"},    {0x20, "NE"},      {0x00, "OTHER"},     {0xff, "N_S_E_W"},
      {0x1c, "S_E_NW"},  {0xf0, "NW_NE_SW_SE"}, {0x90, "NW_SE"}, {0x0e, "S_W_E"},  {0x03, "N_W"},
  };
  for (const shape_case &c : cases)
    EXPECT_STREQ(ramp_shape_name(choose_ramp_shape(c.walls)), c.shape) << int(c.walls);
}

TEST(ramp_sprites, TheShadeBlend) {
  EXPECT_EQ(ramp_overlay_blend(200, 0), 100);
  EXPECT_EQ(ramp_overlay_blend(17, 255), 255);
  EXPECT_EQ(ramp_overlay_blend(200, 128), 200);
  // Below 128 the expected values equal the truncated mean of base and shade: (200 + 127) / 2 =
  // 163, and shade 0 halves 200 to 100. At 128 the rule changes, which is why both sides of that
  // step are tested.
  EXPECT_EQ(ramp_overlay_blend(200, 127), 163);
}

TEST_F(map_sprite_caches_test, RampsOfFamiliesFloorsAndTheDerivedTable) {
  gps.texture_indices.slot[find_texture_token("SOIL_RAMP_WITH_WALL_S_NE")->first] = tile(51);
  gps.texture_indices.slot[find_texture_token("STONE_RAMP_OTHER")->first] = tile(52);
  gps.texture_indices.slot[TS_FLOOR_STONE_BLOCK] = tile(0);
  SDL_Surface *shade = make_rgba_surface(1, 1, 0, 255, 128, 255);
  gps.texture_indices.slot[find_texture_token("OVERLAY_RAMP_WITH_WALL_N_S")->first] =
      enabler.textures->add_surface(shade);
  // The grass ramps lie in blocks of 32, one block per wall shape, and block 5 is the one read for
  // N_S. Kinds 14 to 45 select offsets 0 to 31 within it, so 46 is the first kind past the range
  // and answers 0.
  gps.texture_indices.slot[TS_CUSTOM_GRASS_RAMP + 5 * 32 + 0] = tile(53);
  gps.texture_indices.slot[TS_CUSTOM_GRASS_RAMP + 5 * 32 + 31] = tile(54);
  // The ramp key holds its kind in the low byte, the walls from bit 8 and the colour from bit 26,
  // so this is colour 1, the fixture's red.
  const int64_t red = int64_t(1) << 26;

  EXPECT_EQ(first_pixel(caches_.get_ramp_texture(2 | 0x28 << 8))[2], 51);
  EXPECT_EQ(first_pixel(caches_.get_ramp_texture(9))[2], 52) << "no walls: OTHER";
  EXPECT_EQ(first_pixel(caches_.get_ramp_texture(12 | red)), (px{200, 0, 0, 255})) << "no shade for OTHER";
  // The tinted floor (200, 0, 0) under the N_S shade (0, 255, 128): a shade
  // of 128 lifts 0 by one.
  EXPECT_EQ(first_pixel(caches_.get_ramp_texture(12 | 0x09 << 8 | red)), (px{100, 255, 1, 255}));
  EXPECT_EQ(first_pixel(caches_.get_ramp_texture(14 | 0x09 << 8))[2], 53);
  EXPECT_EQ(first_pixel(caches_.get_ramp_texture(45 | 0x09 << 8))[2], 54);
  EXPECT_EQ(caches_.get_ramp_texture(46 | 0x09 << 8), 0);
  EXPECT_EQ(caches_.get_ramp_texture(0), 0);
  const int32_t a = caches_.get_ramp_texture(14 | 0x09 << 8 | int64_t(1) << 16);
  EXPECT_NE(a, caches_.get_ramp_texture(14 | 0x09 << 8)) << "bits 16-25 make their own entry";
}

namespace {

int64_t wall_key(uint8_t open, int32_t material, int32_t variant = 0, int32_t a = 0, int32_t b = 0) {
  // Each field is widened before shifting because the upper ones do not fit in 32 bits: b = 2 at
  // bit 30 already needs bit 31. The layout leaves 12 bits for the material, 2 for the variant and
  // 8 for a, and nothing is masked, so larger arguments would spill into the next field.
  return int64_t(open) | int64_t(material) << 8 | int64_t(variant) << 20 | int64_t(a) << 22 | int64_t(b) << 30;
}

}  // namespace

TEST(wall_sprites, OpenSidesChooseThePieces) {
  using list = std::vector<std::string>;
  struct piece_case {
    // Open sides use another bit order than ramp walls: NW 1, N 2, NE 4, W 8, E 0x10, SW 0x20, S
    // 0x40. Thus 0x5a is N, S, W and E, and 0x03 is just N because an open side absorbs its
    // corner. 0x25 has three lone corners and yields three pieces.
    uint8_t open;
    // Variant 2 gives the suffix _3, as suffixes count from 1, but soil N_S_W and the reinforced
    // wall have no suffix whatever the variant. Material 4000 falls back to soil.
    int32_t material, variant;
    list own, under;
  } cases[] = {
      {0x5a, 7, 2, {"STONE_WALL_N_S_W_E_3"}, {}},
      {0x03, 7, 0, {"STONE_WALL_N_1"}, {}},
      {0x01, 9, 0, {"ENGRAVED_STONE_WALL_NW"}, {}},
      {0x25, 21, 0, {"MAGMA_WALL_SW", "MAGMA_WALL_NW", "MAGMA_WALL_NE"}, {}},
      {0x02, 11, 0, {"GEM_A_WALL_N"}, {"STONE_WALL_N_1"}},
      {0x18, 26, 1, {"REINFORCED_METAL_WALL_W_E"}, {"METAL_BARS_WALL_W_E"}},
      {0x4a, 1, 3, {"SOIL_WALL_N_S_W"}, {}},
      {0x40, 4000, 3, {"SOIL_WALL_S_4"}, {}},
      {0x00, 7, 0, {}, {}},
  };
  for (const piece_case &c : cases) {
    const wall_piecesst pieces = choose_wall_pieces(wall_key(c.open, c.material, c.variant));
    EXPECT_EQ(pieces.own, c.own) << int(c.open) << " m " << c.material;
    EXPECT_EQ(pieces.under, c.under) << int(c.open) << " m " << c.material;
  }
  // The expected names are also looked up in the token table, so a name that matched the chooser
  // but belonged to no texture slot would still fail.
  for (const piece_case &c : cases)
    for (const std::string &token : c.own) EXPECT_NE(find_texture_token(token), nullptr) << token;
}

TEST_F(map_sprite_caches_test, LayeredWallsDrawTheUnderPiecesFirst) {
  auto *blue = new descriptor_color_rawst();
  blue->recolor_shades[0][0] = blue->recolor_shades[0][1] = 0;
  blue->recolor_shades[0][2] = 200;
  world.raws.descriptors.colors.push_back(blue);  // colour byte 2
  // The gem and the stone start with the same grey, so the two colours in the result can come only
  // from tinting each layer separately before they are joined.
  SDL_Surface *gem = make_rgba_surface(2, 1, 128, 128, 128, 255);
  set_pixel(gem, 1, 0, 0, 0, 0, 0);  // the stone shows through here
  gps.texture_indices.slot[find_texture_token("GEM_A_WALL_N")->first] = enabler.textures->add_surface(gem);
  gps.texture_indices.slot[find_texture_token("STONE_WALL_N_1")->first] =
      enabler.textures->add_surface(make_rgba_surface(2, 1, 128, 128, 128, 255));

  const int64_t key = wall_key(0x02, 11, 0, 1, 2);
  const int32_t wall = caches_.get_wall_texture(key);
  ASSERT_NE(wall, 0);
  SDL_Surface *out = enabler.textures->get_surface(wall);
  EXPECT_EQ(pixel_of(out, 0, 0), (px{200, 0, 0, 255})) << "the gem in colour A";
  EXPECT_EQ(pixel_of(out, 1, 0), (px{0, 0, 200, 255})) << "the stone beneath in colour B";
  EXPECT_EQ(caches_.get_wall_texture(key), wall);

  // With no open side there are no pieces to draw. Unlike the floor getters, which remember a 0,
  // these failures leave the wall cache untouched.
  EXPECT_EQ(caches_.get_wall_texture(wall_key(0, 7)), 0);
  EXPECT_EQ(caches_.get_wall_texture(wall_key(0x02, 12)), 0) << "GEM_B has no tile";
  EXPECT_EQ(caches_.wall_textures.size(), 1u) << "keys without a first piece make no entry";
}

TEST_F(map_sprite_caches_test, ASwatchIsMadeOnceAndFilledWithTheColour) {
  // Swatches take the descriptor index itself, so 0 is red here, where the tile keys would use
  // colour byte 1.
  descriptor_color_rawst &red = *world.raws.descriptors.colors[0];
  red.r = 1.0f;
  red.g = 0.5f;
  red.b = 0.0f;
  const int32_t before = enabler.textures->size();
  const int32_t swatch = caches_.get_swatch_texture(0);
  ASSERT_NE(swatch, 0);
  SDL_Surface *s = enabler.textures->get_surface(swatch);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ((std::pair{s->w, s->h}), (std::pair{32, 32}));
  // Channels are scaled by 255 and truncated: 0.5 gives 127.5, stored as 127. The far corner is
  // read to show that the fill reaches the whole square.
  EXPECT_EQ(pixel_of(s, 31, 31), (px{255, 127, 0, 255}));
  red.g = 0.0f;
  EXPECT_EQ(caches_.get_swatch_texture(0), swatch) << "made once; its colour stays";
  EXPECT_EQ(pixel_of(s, 0, 0), (px{255, 127, 0, 255}));
  EXPECT_EQ(enabler.textures->size(), before + 1);
  EXPECT_EQ(caches_.get_swatch_texture(1), 0) << "no such descriptor";
  EXPECT_EQ(caches_.get_swatch_texture(-1), 0);
}

// A natural stair is its own picture; a built one lays the stair over the
// tinted floor, the floor showing where the stair is transparent and beyond
// a smaller stair picture.
TEST_F(map_sprite_caches_test, StairsLayTheirPictureOverTheFloor) {
  // The lookup result is dereferenced directly, so each token passed in must exist in the table.
  const auto stair_slot = [](const char *token) { return find_texture_token(token)->first; };
  gps.texture_indices.slot[stair_slot("STONE_STAIR_UPDOWN")] = tile(51);
  gps.texture_indices.slot[stair_slot("STONE_STAIR_UP")] = tile(52);
  gps.texture_indices.slot[stair_slot("DIRT_STAIR_DOWN")] = tile(53);
  EXPECT_EQ(first_pixel(caches_.get_stair_texture(1)), (px{1, 1, 52, 255}));
  // The low two bits choose the direction: 0 is up-and-down, 1 is up, 3 is down. Here they say up,
  // yet surface 20 ignores them and gives mark 51, not 52.
  EXPECT_EQ(first_pixel(caches_.get_stair_texture(20u << 10 | 1)), (px{1, 1, 51, 255}))
      << "an unknown surface is the stone up-and-down stair";
  EXPECT_EQ(first_pixel(caches_.get_stair_texture(7u << 10 | 3)), (px{1, 1, 53, 255})) << "3 is down";

  SDL_Surface *floor = make_rgba_surface(2, 1, 128, 128, 128, 255);
  gps.texture_indices.slot[TS_WOOD_FLOOR] = enabler.textures->add_surface(floor);
  gps.texture_indices.slot[stair_slot("PALETTE_STAIR_UP")] = tile(77);
  // The surface starts at bit 10 and the colour at bit 2. The floor is two pixels wide and the
  // stair one, so pixel 0 shows the stair and pixel 1 the tinted floor.
  const uint32_t key = 9u << 10 | 1u << 2 | 1;  // a stair up on wood, colour 1
  const int32_t made = caches_.get_stair_texture(key);
  ASSERT_NE(made, 0);
  SDL_Surface *out = enabler.textures->get_surface(made);
  ASSERT_EQ(out->w, 2);
  EXPECT_EQ(pixel_of(out, 0, 0), (px{1, 1, 77, 255})) << "the stair replaces the floor";
  EXPECT_EQ(pixel_of(out, 1, 0), (px{200, 0, 0, 255})) << "beyond the stair the tinted floor";
  EXPECT_EQ(caches_.get_stair_texture(key), made);

  gps.texture_indices.slot[stair_slot("PALETTE_STAIR_UPDOWN")] = tile(60);
  // The registered surface is edited in place, and this has to happen before the key is first
  // requested, since a composed picture is not rebuilt afterwards.
  set_pixel(enabler.textures->get_surface(gps.texture_indices.slot[stair_slot("PALETTE_STAIR_UPDOWN")]), 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(first_pixel(caches_.get_stair_texture(9u << 10 | 1u << 2)), (px{200, 0, 0, 255}))
      << "a transparent stair pixel leaves the floor";
  EXPECT_EQ(caches_.get_stair_texture(10u << 10), 0) << "no metal floor: nothing";
}

TEST_F(map_sprite_caches_test, CombatFlashesTintTheSparkUnderTheSwish) {
  // Appends after the fixture's red, so GRAY becomes descriptor 1 and YELLOW descriptor 2. The
  // tokens matter because the special selectors below resolve to these colours.
  const auto colour = [](const char *token, uint8_t r, uint8_t g, uint8_t b) {
    auto *c = new descriptor_color_rawst();
    c->token = token;
    c->recolor_shades[0][0] = r;
    c->recolor_shades[0][1] = g;
    c->recolor_shades[0][2] = b;
    world.raws.descriptors.colors.push_back(c);
  };
  colour("GRAY", 90, 90, 90);
  colour("YELLOW", 250, 250, 0);
  // A miss from the east, third frame: grid position 32 + 4 * 3 + 2.
  const int32_t at = 32 + 12 + 2, base_key = 1 << 14 | 3 << 9 | 2 << 12;
  gps.texture_indices.slot[TS_COMBAT_ANIMATION_SPARKS + at] =
      enabler.textures->add_surface(make_rgba_surface(2, 1, 128, 128, 128, 255));
  gps.texture_indices.slot[TS_COMBAT_ANIMATION_SPARKS] = tile(7);  // a hit from the north, first frame
  // Key 5 has grid position 0, where no swish was set. The slot's own index comes back, so
  // selector 5 causes no tint, and the second pass checks the remembered answer.
  for (int pass = 0; pass < 2; ++pass)
    EXPECT_EQ(caches_.get_combat_effect_texture(5), gps.texture_indices.slot[TS_COMBAT_ANIMATION_SPARKS])
        << "no swish: the spark alone, the same answer again";

  gps.texture_indices.slot[TS_COMBAT_ANIMATION_SWISH + at] = tile(44);  // one pixel, narrower than the spark
  struct {
    // Selector 257 gives grey and 256 yellow, and 300, which matches no descriptor here, gives
    // yellow as well.
    int32_t selector;
    px tinted;
  } const cases[] = {{0, {200, 0, 0, 255}},       // the first descriptor, not "none"
                     {257, {90, 90, 90, 255}},    {256, {250, 250, 0, 255}},
                     {300, {250, 250, 0, 255}}};
  for (const auto &c : cases) {
    const int32_t key = base_key | c.selector;
    const int32_t made = caches_.get_combat_effect_texture(key);
    ASSERT_NE(made, 0) << c.selector;
    SDL_Surface *out = enabler.textures->get_surface(made);
    EXPECT_EQ(pixel_of(out, 0, 0), (px{1, 1, 44, 255})) << "the swish is laid on as it is";
    EXPECT_EQ(pixel_of(out, 1, 0), c.tinted) << "beyond the swish the tinted spark, selector " << c.selector;
    const int32_t count = enabler.textures->size();
    EXPECT_EQ(caches_.get_combat_effect_texture(key), made);
    EXPECT_EQ(enabler.textures->size(), count) << "composed once";
  }
  // Kind 2 starts at grid position 64, where neither picture was set.
  EXPECT_EQ(caches_.get_combat_effect_texture(2 << 14), 0) << "no spark picture: nothing";
}
