// The composed building pictures: one composition per key, recolouring of key
// colours only, the planned alpha rules, layer order, pictures chosen by the
// key's bits, fallbacks for keys naming no picture, and workshop tables.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "defs/misc/building_def.h"
#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "render/sprites/building_sprites.h"
#include "render/support/render_fixture.h"
#include "render/texture_indices.h"
#include "render/textures.h"
#include "world/world.h"

namespace {

using px = std::vector<uint8_t>;

// Gives each test its own empty sprite caches, an empty texture index table and a palette of two
// known colours, then restores the globals. A test draws tiny pictures, files them under texture
// tokens with put, asks for a composition by packed key and reads the pixels back with at.
class building_sprites_test : public ::testing::Test {
protected:
  render_globals_guard guard_;
  // A full copy of the index table, taken before the constructor body resets the live one.
  std::unique_ptr<texture_index_tablest> saved_ = std::make_unique<texture_index_tablest>(gps.texture_indices);
  uint8_t saved_keys_[18][3];
  building_sprite_cachesst caches_;

  building_sprites_test()
  {
    std::memcpy(saved_keys_, gps.default_recolor_palette, sizeof saved_keys_);
    gps.texture_indices.reset();
    // Index 0 has to be occupied before a test adds pictures, because an answer of 0 is read as
    // "no texture" throughout.
    if (enabler.textures->size() == 0) enabler.textures->add_blank_surface(1, 1);
    // The grey ramp: only (128, 128, 128) is a key colour (the first).
    std::memset(gps.default_recolor_palette, 128, sizeof gps.default_recolor_palette);
    // Codes count from 1 in the order added, and code 0 means no recolouring, so swapping these
    // two calls would change the expected pixels.
    add_colour(200, 0, 0);    // palette code 1
    add_colour(200, 200, 200);  // palette code 2
  }
  // The descriptors and building definitions live in the global world, so they are emptied here;
  // otherwise the next test's colours would be added behind these and get other codes.
  ~building_sprites_test() override
  {
    world.raws.descriptors.clear();
    world.raws.building_defs.clear();
    gps.texture_indices = *saved_;
    std::memcpy(gps.default_recolor_palette, saved_keys_, sizeof saved_keys_);
  }

  static void add_colour(uint8_t r, uint8_t g, uint8_t b)
  {
    auto *c = new descriptor_color_rawst();
    // Giving all shades the same value means that a recoloured pixel has one possible result,
    // whichever key colour it matched.
    for (auto &shade : c->recolor_shades) shade[0] = r, shade[1] = g, shade[2] = b;
    world.raws.descriptors.colors.push_back(c);
  }
  // A 2 x 1 picture: pixel 0 the key grey with the alpha given, pixel 1 a
  // non-key colour whose blue byte marks the picture.
  static int32_t picture(uint8_t mark, uint8_t alpha = 255)
  {
    SDL_Surface *s = make_rgba_surface(2, 1, 0, 0, 0, 0);
    set_pixel(s, 0, 0, 128, 128, 128, alpha);
    set_pixel(s, 1, 0, 10, 20, mark, 255);
    return enabler.textures->add_surface(s);
  }
  // Files a texture under a token. The offset reaches further slots of a token that covers a table
  // of tiles, stages or loads. A failed ASSERT leaves only this helper, which must return void for
  // it, and the calling test carries on.
  static void put(const char *token, int32_t texture, int32_t offset = 0)
  {
    const texture_tokenst *t = find_texture_token(token);
    ASSERT_NE(t, nullptr) << token;
    gps.texture_indices.slot[t->first + offset] = texture;
  }
  static px at(int32_t texture, int x) { return pixel_of(enabler.textures->get_surface(texture), x, 0); }
};

}  // namespace

// In the support key the low bits are the palette code, and 0x200 leads to the wooden picture
// here. Code 1 turns the grey pixel into (200, 0, 0), while the marker pixel keeps its colour.
// With only two colours loaded, code 9 is out of range and acts like code 0.
TEST_F(building_sprites_test, AKeyComposesOnceAndRecoloursOnlyKeyColours)
{
  put("BLD_SUPPORT_WOOD", picture(7));
  const int32_t before = enabler.textures->size();
  const int32_t red = caches_.get_composed_support_texture(0x200 | 1);
  ASSERT_NE(red, 0);
  EXPECT_EQ(caches_.get_composed_support_texture(0x200 | 1), red);
  EXPECT_EQ(enabler.textures->size(), before + 1) << "the second call composes nothing";
  EXPECT_EQ(at(red, 0), (px{200, 0, 0, 255}));
  EXPECT_EQ(at(red, 1), (px{10, 20, 7, 255})) << "a colour that is no key colour stays";

  const int32_t plain = caches_.get_composed_support_texture(0x200);
  EXPECT_EQ(at(plain, 0), (px{128, 128, 128, 255})) << "palette code 0 copies exactly";
  const int32_t past = caches_.get_composed_support_texture(0x200 | 9);
  EXPECT_EQ(at(past, 0), (px{128, 128, 128, 255})) << "a code past the colours recolours nothing";
}

// The two kinds round half of 255 differently: the axle comes out at 127 and the bridge at 128.
// Code that shared one alpha rule between them would fail one of these checks.
TEST_F(building_sprites_test, PlannedPicturesAreHalfTransparent)
{
  put("AXLE_HORIZONTAL_NS_1", picture(1));
  // Fully transparent fittings change no pixel, but they must exist, since an axle without
  // fittings is not composed at all.
  put("AXLE_HORIZONTAL_NS_FITTINGS_1", enabler.textures->add_surface(make_rgba_surface(2, 1)));
  put("BLD_BRIDGE_STONE_NS_1", picture(2));
  const int32_t axle = caches_.get_composed_axle_ns_texture(0x200 | (1 << 1));
  EXPECT_EQ(at(axle, 0), (px{200, 0, 0, 127}));
  const int32_t bridge = caches_.get_composed_bridge_texture((1 << 18) | (1 << 16) | (5 << 8));
  EXPECT_EQ(at(bridge, 1)[3], 128);
}

// Bit 0 of the key picks the second frame and the bits from 1 up hold the colour code. The
// fittings pixel is key grey and still comes out grey although red is asked for, so recolouring
// must happen before the fittings are laid on. Where they are transparent, the axle shows.
TEST_F(building_sprites_test, AxleFittingsStayUnrecolouredOverTheAxle)
{
  put("AXLE_VERTICAL_2", picture(1));
  SDL_Surface *f = make_rgba_surface(2, 1);
  set_pixel(f, 0, 0, 128, 128, 128, 255);
  put("AXLE_VERTICAL_FITTINGS_2", enabler.textures->add_surface(f));
  const int32_t made = caches_.get_composed_axle_vertical_texture(1 | (1 << 1));
  EXPECT_EQ(at(made, 0), (px{128, 128, 128, 255}));
  EXPECT_EQ(at(made, 1), (px{10, 20, 1, 255}));
  // Without fittings the axle cannot be composed: the plain first frame, also
  // for later calls.
  const int32_t plain = picture(3);
  put("AXLE_HORIZONTAL_WE_1", plain);
  // The key asks for red, yet the answer is the index of the original picture itself, not a
  // recoloured copy. The repeated call checks that the fallback also holds on a second request.
  EXPECT_EQ(caches_.get_composed_axle_we_texture(1 << 1), plain);
  EXPECT_EQ(caches_.get_composed_axle_we_texture(1 << 1), plain);
}

// Some composers answer 0 for a key they cannot serve, others the missing-building picture;
// callers have to expect both. The firing and construction pictures are filed first, so the
// ballista's 0 comes from the key and not from empty slots.
TEST_F(building_sprites_test, KeysThatNameNoPictureAnswerTheirFallback)
{
  const int32_t missing = picture(99);
  gps.texture_indices.slot[TS_MISSING_BUILDING] = missing;
  put("BALLISTA_N_FIRING", picture(5));
  put("BALLISTA_CONST_0", picture(6));
  const size_t traps = caches_.trap.size();
  EXPECT_EQ(caches_.get_composed_trap_texture(0x1000), 0);
  EXPECT_EQ(caches_.trap.size(), traps) << "bit 12 composes nothing";
  EXPECT_EQ(caches_.get_composed_ballista_texture((8 << 14) | (1 << 18)), 0) << "firing while being built";
  EXPECT_EQ(caches_.get_composed_ballista_texture(12 << 14), 0);
  EXPECT_EQ(caches_.get_composed_bridge_texture(77 << 8), missing) << "bridge pictures end at 76";
  // Asked again to check that the fallback stays the same once the key has been seen.
  EXPECT_EQ(caches_.get_composed_bridge_texture(77 << 8), missing);
  EXPECT_EQ(caches_.get_composed_screw_pump_texture(0), missing);
  EXPECT_EQ(caches_.get_composed_wagon_texture(3 << 11), 0) << "a fourth tile column";
  EXPECT_EQ(caches_.get_composed_wagon_texture(5 << 8), 0) << "no sixth view";
}

// The same code 4 means N for the windmill but S for the siege engines, so the direction tables
// are not interchangeable. The table offsets count by column first: the windmill uses 8 per column
// and 2 per row, giving 8 * 1 + 2 * 3 = 14, and the ballista 3 per column, giving 3 * 2 + 1 = 7.
TEST_F(building_sprites_test, DirectionCodesNameTheirPictures)
{
  put("WINDMILL_N_1", picture(41), 8 * 1 + 2 * 3);
  put("WINDMILL_N_2", picture(42));
  put("BALLISTA_S", picture(43), 3 * 2 + 1);
  put("CATAPULT_S_FIRING", picture(44));
  put("BOLT_THROWER_READY_S", picture(45));
  struct direction_case {
    const char *what;
    // A pointer to member function lets one loop drive composers that share the signature of a
    // packed key in and a texture index out.
    int32_t (building_sprite_cachesst::*get)(int32_t);
    int32_t key;
    uint8_t mark;
  } cases[] = {
      {"windmill code 4, column 1 row 3", &building_sprite_cachesst::get_composed_windmill_texture,
       (4 << 14) | (1 << 9) | (3 << 11), 41},
      {"windmill code 4, second frame", &building_sprite_cachesst::get_composed_windmill_texture, (4 << 14) | 0x100, 42},
      {"ballista code 4, column 2 row 1", &building_sprite_cachesst::get_composed_ballista_texture,
       (4 << 14) | (2 << 9) | (1 << 11), 43},
      {"catapult code 4 firing", &building_sprite_cachesst::get_composed_catapult_texture, (4 << 14) | (1 << 18), 44},
      {"bolt thrower code 4", &building_sprite_cachesst::get_composed_bolt_thrower_texture, 4 << 9, 45},
  };
  for (const direction_case &c : cases) {
    SCOPED_TRACE(c.what);
    // The parentheses are required, because a call binds tighter than the .* operator.
    const int32_t made = (caches_.*c.get)(c.key);
    ASSERT_NE(made, 0);
    // The blue byte of pixel 1 is never recoloured, so it tells which source picture the composer
    // picked.
    EXPECT_EQ(at(made, 1)[2], c.mark);
  }
}

// The key holds the body's colour code from bit 1, the axle's from bit 9, the axle switch in bit
// 17 and the facing from bit 19. With red over light grey, the half-transparent pixel keeps red at
// 200 and brings green and blue down from 200 to 100.
TEST_F(building_sprites_test, ScrewPumpAxleBlendsByItsAlpha)
{
  SDL_Surface *body = make_rgba_surface(2, 1, 128, 128, 128, 255);
  put("SCREWPUMP_E_1", enabler.textures->add_surface(body));
  SDL_Surface *axle = make_rgba_surface(2, 1);
  set_pixel(axle, 0, 0, 128, 128, 128, 128);
  set_pixel(axle, 1, 0, 128, 128, 128, 255);
  put("SCREWPUMP_AXLE_1", enabler.textures->add_surface(axle));
  // East facing, first tile, with an axle: body code 2, axle code 2.
  const int32_t made = caches_.get_composed_screw_pump_texture((3 << 19) | (1 << 17) | (2 << 9) | (2 << 1));
  EXPECT_EQ(at(made, 0), (px{200, 200, 200, 255}));
  // Axle code 1 (red) over the same body: an even mix where half transparent,
  // the axle alone where opaque.
  const int32_t red = caches_.get_composed_screw_pump_texture((3 << 19) | (1 << 17) | (1 << 9) | (2 << 1));
  EXPECT_EQ(at(red, 0), (px{200, 100, 100, 255}));
  EXPECT_EQ(at(red, 1), (px{200, 0, 0, 255}));
  // South facing never shows the axle.
  put("SCREWPUMP_S_1", enabler.textures->add_surface(make_rgba_surface(2, 1, 128, 128, 128, 255)));
  // The axle bit and its red code are still set here, so the unchanged light grey shows that the
  // south facing itself leaves the axle out.
  const int32_t south = caches_.get_composed_screw_pump_texture((1 << 19) | (1 << 17) | (1 << 9) | (2 << 1));
  EXPECT_EQ(at(south, 1), (px{200, 200, 200, 255}));
}

// The gear picture covers pixel 0 only, which leaves pixel 1 as a window onto whatever lies
// beneath. With the gear's own code alone it stays fully transparent; bits 17 and 26 together
// bring in the axle, recoloured to red by code 1.
TEST_F(building_sprites_test, GearAssemblyShowsItsAxlesOnlyWhenAsked)
{
  put("AXLE_HORIZONTAL_WE_1", enabler.textures->add_surface(make_rgba_surface(2, 1, 128, 128, 128, 255)));
  put("AXLE_HORIZONTAL_WE_FITTINGS_1", enabler.textures->add_surface(make_rgba_surface(2, 1)));
  SDL_Surface *gear = make_rgba_surface(2, 1);
  set_pixel(gear, 0, 0, 128, 128, 128, 255);
  put("GEAR_ASSEMBLY_1", enabler.textures->add_surface(gear));
  put("GEAR_ASSEMBLY_SOUTH_AXLE_1", enabler.textures->add_surface(make_rgba_surface(2, 1)));
  const int32_t bare = caches_.get_composed_gear_assembly_texture(2 << 1);
  EXPECT_EQ(at(bare, 0), (px{200, 200, 200, 255}));
  EXPECT_EQ(at(bare, 1), (px{0, 0, 0, 0}));
  const int32_t driven = caches_.get_composed_gear_assembly_texture((2 << 1) | (1 << 17) | (1 << 26));
  EXPECT_EQ(at(driven, 1), (px{200, 0, 0, 255}));
}

// The key packs the colour code in the low bits, the view from bit 8, the tile column from bit 11,
// the row at bit 13 and the load from bit 15. Column 2, row 1 is slot 4 * 2 + 1 = 9 of the wagon
// table. Where the goods are transparent the red wagon shows; where they are opaque they replace
// it.
TEST_F(building_sprites_test, WagonGoodsAreLaidOverTheWagon)
{
  put("WAGON_N", picture(1), 1 + 4 * 2);
  SDL_Surface *goods = make_rgba_surface(2, 1);
  set_pixel(goods, 1, 0, 0, 255, 0, 255);
  put("WAGON_GOODS_N", enabler.textures->add_surface(goods), 2 + 4 * 1 + 16 * 2);
  const int32_t made = caches_.get_composed_wagon_texture(1 | (1 << 8) | (2 << 11) | (1 << 13) | (3 << 15));
  EXPECT_EQ(at(made, 0), (px{200, 0, 0, 255}));
  EXPECT_EQ(at(made, 1), (px{0, 255, 0, 255}));
  const int32_t unloaded = caches_.get_composed_wagon_texture(1 | (1 << 8) | (2 << 11) | (1 << 13) | (7 << 15));
  EXPECT_EQ(at(unloaded, 1), (px{10, 20, 1, 255})) << "goods past the fourth load are left out";
}

// A mason table has 4 stages of 3 columns with 4 entries each, so stage 3, column 2, entry 3 is
// slot 36 + 8 + 3 = 47. The quern has one column of 2 entries per stage, so stage 1, entry 1 is
// slot 3.
TEST_F(building_sprites_test, WorkshopTablesComposeEachStageCell)
{
  put("WORKSHOP_MASON", picture(11), 12 * 3 + 4 * 2 + 3);  // stage 3, column 2, entry 3
  SDL_Surface *overlay = make_rgba_surface(2, 1);
  set_pixel(overlay, 0, 0, 0, 0, 255, 128);
  put("WORKSHOP_MASON_OVERLAY", enabler.textures->add_surface(overlay), 1);  // stage 0, column 0, entry 1
  put("WORKSHOP_QUERN", picture(12), 2 * 1 + 1);
  building_texture_tablest *mason = caches_.get_composed_building_textures(13, 2, -1, -1, -1, 0, false);
  // The same arguments must give the same table object back, not merely an equal one.
  EXPECT_EQ(caches_.get_composed_building_textures(13, 2, -1, -1, -1, 0, false), mason);
  ASSERT_NE(mason->texture[3][2][3], 0);
  EXPECT_EQ(at(mason->texture[3][2][3], 1)[2], 11);
  // An overlay without a base sits on a black base of the overlay's alpha.
  const px overlaid = at(mason->texture[0][0][1], 0);
  EXPECT_EQ(overlaid[0], 0);
  EXPECT_GT(overlaid[2], 0);
  EXPECT_EQ(mason->texture[1][1][1], 0);
  // The last argument is part of what identifies a table: setting it gives a separate one whose
  // pixels have the planned alpha of 127.
  EXPECT_NE(caches_.get_composed_building_textures(13, 2, -1, -1, -1, 0, true), mason);
  EXPECT_EQ(at(caches_.get_composed_building_textures(13, 2, -1, -1, -1, 0, true)->texture[3][2][3], 0)[3], 127);
  building_texture_tablest *quern = caches_.get_composed_building_textures(13, 17, -1, -1, -1, 0, false);
  EXPECT_NE(quern->texture[1][0][1], 0);
  EXPECT_EQ(quern->texture[2][0][1], 0) << "a quern has two stages of pictures";
  // A custom workshop reads its definition's grids; without one its table is empty.
  building_texture_tablest *unknown = caches_.get_composed_building_textures(13, 23, 4, -1, -1, 0, false);
  for (auto &stage : unknown->texture)
    for (auto &column : stage)
      for (int32_t t : column) ASSERT_EQ(t, 0);
  auto *def = new building_def_workshopst();
  // The definition is registered before its id is used for the lookup below. Kind 4 above had no
  // definition, which is why that table stayed all zero.
  def->add_to_kind_list();
  def->width = 1, def->height = 1;
  def->graphics_tiles[0][0][1] = picture(13);
  building_texture_tablest *custom = caches_.get_composed_building_textures(13, 23, def->id, -1, -1, 0, false);
  ASSERT_NE(custom->texture[0][0][1], 0);
  EXPECT_EQ(at(custom->texture[0][0][1], 1)[2], 13);
  EXPECT_EQ(custom->texture[0][0][0], 0);
}

// Hits answer what the cache holds whatever was done to it behind the
// composers' backs: entries entered directly, a new look composed among
// them, and the cache emptied and refilled to the same size.
TEST_F(building_sprites_test, HitsFollowTheCacheAsItChanges)
{
  // Enters 40 looks under keys 0, 4, 8 up to 156. The gaps leave room to slip another key in
  // between, and the texture base tells one filling from the next.
  auto fill = [&](int32_t texture_base) {
    for (int32_t k = 0; k < 40; ++k) {
      auto entry = std::make_unique<sprite_cache_entryst>();
      entry->key = k * 4;
      entry->texture = texture_base + k;
      insert_sprite_cache_entry(caches_.support, std::move(entry));
    }
  };
  fill(1000);
  // No support picture is filed yet, so these numbers can only come from the entries themselves.
  for (int32_t k = 0; k < 40; ++k) EXPECT_EQ(caches_.get_composed_support_texture(k * 4), 1000 + k);
  put("BLD_SUPPORT_WOOD", picture(7));
  const int32_t made = caches_.get_composed_support_texture(0x200 | 1);  // composed, entered after the rest
  auto early = std::make_unique<sprite_cache_entryst>();
  // Key 2 falls between 0 and 4, so in key order it moves the later entries along by one. A
  // position remembered from an earlier hit would now lead to the wrong entry.
  early->key = 2;
  early->texture = 77;
  insert_sprite_cache_entry(caches_.support, std::move(early));  // entered behind the composers
  EXPECT_EQ(caches_.get_composed_support_texture(2), 77);
  EXPECT_EQ(caches_.get_composed_support_texture(0x200 | 1), made);
  for (int32_t k = 0; k < 40; ++k) EXPECT_EQ(caches_.get_composed_support_texture(k * 4), 1000 + k);

  // The size is 42 by now: 40 filled entries, the composed one and the early one.
  const size_t size = caches_.support.size();
  caches_.support.clear();
  fill(5000);
  // Two extra entries with keys far above the rest bring the cache back to 42. An unchanged size
  // must not be taken for an unchanged cache: the last loop expects 5000 + k, and a stale hit
  // would still give 1000 + k.
  for (int32_t k = 0; caches_.support.size() < size; ++k) {
    auto entry = std::make_unique<sprite_cache_entryst>();
    entry->key = 100001 + k;
    entry->texture = 9;
    insert_sprite_cache_entry(caches_.support, std::move(entry));
  }
  for (int32_t k = 0; k < 40; ++k) EXPECT_EQ(caches_.get_composed_support_texture(k * 4), 5000 + k);
}
