// Tinting key-coloured sprites: the pixel rule, recoloured copies of
// textures, stacked layers and blending a recoloured overlay.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "render/sprites/recolour.h"
#include "render/support/render_fixture.h"
#include "render/textures.h"
#include "world/world.h"

namespace {

using px = std::vector<uint8_t>;

// Checks the tinting of key colours on single pixels first, then through texture copies, layer
// stacks and alpha blending. The tests start from a made-up palette in which a result's red byte
// tells which key matched: 102 means key 2. The constructor saves the global keys and adds the row
// to the world's descriptors; the destructor empties that list and puts the keys back, and the
// guard restores the texture table after that.
class recolour_test : public ::testing::Test {
protected:
  render_globals_guard guard_;
  uint8_t saved_keys_[18][3];
  descriptor_color_rawst *row_ = new descriptor_color_rawst();

  recolour_test() {
    std::memcpy(saved_keys_, gps.default_recolor_palette, sizeof saved_keys_);
    // Index 0 must be taken, because base 0 is handed back without a copy and a test's own texture
    // must not land there. The guard was built earlier, so it also removes this filler.
    if (enabler.textures->size() == 0) enabler.textures->add_blank_surface(1, 1);
    // Key k is (k, k, k) and the row's shade k is (100 + k, 0, 0).
    for (int k = 0; k < 18; ++k) {
      std::fill_n(gps.default_recolor_palette[k], 3, uint8_t(k));
      row_->recolor_shades[k][0] = uint8_t(100 + k);
      row_->recolor_shades[k][1] = row_->recolor_shades[k][2] = 0;
    }
    // The colour byte test expects this row at byte 1, so the list has to be empty before this
    // push.
    world.raws.descriptors.colors.push_back(row_);
  }
  ~recolour_test() override {
    world.raws.descriptors.clear();
    std::memcpy(gps.default_recolor_palette, saved_keys_, sizeof saved_keys_);
  }

  px recolour(px in, const descriptor_color_rawst *row) {
    // The 99s make a byte that recolour_pixel leaves unwritten show up in the comparison.
    px out(4, 99);
    recolour_pixel(out.data(), in.data(), row);
    return out;
  }
};

}  // namespace

TEST_F(recolour_test, ThePixelRule) {
  EXPECT_EQ(recolour({10, 20, 30, 0}, row_), (px{0, 0, 0, 0})) << "transparent pixels are zeroed";
  EXPECT_EQ(recolour({10, 20, 30, 1}, row_), (px{10, 20, 30, 1})) << "no key matches";
  EXPECT_EQ(recolour({3, 3, 3, 128}, row_), (px{103, 0, 0, 128})) << "half transparent keeps its alpha";
  EXPECT_EQ(recolour({3, 3, 3, 255}, nullptr), (px{3, 3, 3, 255}));
  // Both keys are now (5, 5, 5). A search that let the later key win would give red 109 instead of
  // 105.
  std::fill_n(gps.default_recolor_palette[9], 3, uint8_t(5));  // keys 5 and 9 equal
  EXPECT_EQ(recolour({5, 5, 5, 255}, row_), (px{105, 0, 0, 255})) << "the lower key wins";
}

TEST_F(recolour_test, BeforeThePaletteLoadsEveryKeyIsGrey) {
  // All 18 keys become the same grey, so the match always falls on key 0. A fresh row turns that
  // grey into itself, while the fixture's row gives its shade 0, red 100.
  std::memset(gps.default_recolor_palette, 128, sizeof gps.default_recolor_palette);
  descriptor_color_rawst fresh;
  EXPECT_EQ(recolour({128, 128, 128, 255}, &fresh), (px{128, 128, 128, 255}));
  EXPECT_EQ(recolour({128, 128, 128, 255}, row_), (px{100, 0, 0, 255})) << "key 0";
}

// Byte n names descriptor n - 1. Zero, a negative byte and a byte past the end of the list all
// give null.
TEST_F(recolour_test, ColourBytesNameDescriptorsFromOne) {
  EXPECT_EQ(get_palette_row(0), nullptr);
  EXPECT_EQ(get_palette_row(1), row_);
  EXPECT_EQ(get_palette_row(2), nullptr);
  EXPECT_EQ(get_palette_row(-4), nullptr);
}

TEST_F(recolour_test, RecolouredTexturesAreNewCopiesOrTheBaseBack) {
  SDL_Surface *s = make_rgba_surface(2, 1, 2, 2, 2, 255);
  // The colour under alpha 0 is not black, so the copy shows that hidden colour is cleared as
  // well.
  set_pixel(s, 1, 0, 7, 8, 9, 0);
  const int32_t base = enabler.textures->add_surface(s);
  const int32_t tinted = make_recolored_texture(base, row_);
  ASSERT_NE(tinted, base);
  EXPECT_EQ(pixel_of(enabler.textures->get_surface(tinted), 0, 0), (px{102, 0, 0, 255}));
  EXPECT_EQ(pixel_of(enabler.textures->get_surface(tinted), 1, 0), (px{0, 0, 0, 0}));
  const int32_t plain = make_recolored_texture(base, get_palette_row(0));
  ASSERT_NE(plain, base) << "colour byte 0 still makes a copy";
  EXPECT_EQ(pixel_of(enabler.textures->get_surface(plain), 0, 0), (px{2, 2, 2, 255}));

  EXPECT_EQ(make_recolored_texture(0, row_), 0);
  const int32_t size = enabler.textures->size();
  // The size is one past the last valid index; such a base comes back unchanged.
  EXPECT_EQ(make_recolored_texture(size, row_), size);
  EXPECT_EQ(enabler.textures->size(), size) << "nothing made";
}

TEST_F(recolour_test, StackedLayersTakeTheTopmostVisiblePixel) {
  // The starting 50s would stay visible at x = 2, where no layer has a visible pixel, if the stack
  // did not clear it.
  SDL_Surface *out = make_rgba_surface(3, 1, 50, 50, 50, 50);
  SDL_Surface *top = make_rgba_surface(1, 1, 1, 1, 1, 10);  // one pixel wide
  SDL_Surface *below = make_rgba_surface(3, 1, 4, 4, 4, 255);
  set_pixel(below, 2, 0, 0, 0, 0, 0);
  // The first entry is the topmost. The null surface is passed over, and at x = 0 the top pixel
  // (1, 1, 1, 10) matches key 1, giving red 101 with its alpha of 10 kept rather than blended.
  const recolour_layerst layers[] = {{top, row_, false}, {nullptr, row_, false}, {below, nullptr, true}};
  stack_recolored_layers(out, layers, 3);
  EXPECT_EQ(pixel_of(out, 0, 0), (px{101, 0, 0, 10})) << "a faint upper pixel hides the layers below";
  EXPECT_EQ(pixel_of(out, 1, 0), (px{4, 4, 4, 255})) << "beyond the top layer's edge; drawn as it is";
  EXPECT_EQ(pixel_of(out, 2, 0), (px{0, 0, 0, 0}));
  for (SDL_Surface *s : {out, top, below}) SDL_FreeSurface(s);
}

TEST_F(recolour_test, OverBlending) {
  SDL_Surface *out = make_rgba_surface(4, 1, 40, 40, 40, 0);
  SDL_Surface *overlay = make_rgba_surface(3, 1, 0, 0, 0, 0);
  set_pixel(overlay, 0, 0, 10, 20, 30, 100);  // onto alpha 0: the overlay's colour
  set_pixel(out, 1, 0, 200, 200, 200, 255);
  set_pixel(overlay, 1, 0, 2, 2, 2, 255);     // opaque: replaced, recoloured
  set_pixel(out, 2, 0, 200, 100, 0, 255);
  // The keys are all greys, so this pixel matches none and only the blend is tested. Red comes to
  // 25400 / 255, cut down to 99, and green to (12700 + 12800) / 255, exactly 100.
  set_pixel(overlay, 2, 0, 0, 100, 200, 128);
  composite_recolored_over(out, overlay, row_);
  EXPECT_EQ(pixel_of(out, 0, 0), (px{10, 20, 30, 100}));
  EXPECT_EQ(pixel_of(out, 1, 0), (px{102, 0, 0, 255}));
  // t = 127 * 255 and A = 255: red (200 * t / 255 + 0) / 255 = 99, blue (0 + 200 * 128) / 255 = 100.
  EXPECT_EQ(pixel_of(out, 2, 0), (px{99, 100, 100, 255}));
  EXPECT_EQ(pixel_of(out, 3, 0), (px{40, 40, 40, 0})) << "beyond the overlay's edge";
  SDL_FreeSurface(out);
  SDL_FreeSurface(overlay);
}
