// Portraits composed from a portrait layer set: the background, the layers
// painted over it, and the frame of the mode or of a deity's nature.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "defs/graphics/creature_graphics.h"
#include "render/callbacks.h"
#include "render/creature_portraits.h"
#include "render/derived_textures.h"
#include "render/screen.h"
#include "render/support/render_fixture.h"
#include "render/support/surface_levels.h"
#include "render/texture_indices.h"
#include "render/textures.h"
#include "units/creature_body.h"
#include "units/support/one_caste_creature.h"

namespace {

// Composes portraits from small synthetic tiles and reads single pixels back to tell which picture
// ended on top. A test clears the listed texture slots, points some at tiles of distinct grey
// levels, fills a layer set and calls compose_creature_texture, which hands the texture's id back
// through the variable passed to it. The tiles are lit in different places, so a level at a chosen
// pixel names its source. The slots are global state, so the fixture copies them on construction
// and restores them on destruction.
class CreaturePortraits : public ::testing::Test {
 protected:
  CreaturePortraits()
  {
    // Id 0 stands for "no picture" in these tests, so an empty store gets a filler first and the
    // tiles made later have ids that differ from it.
    if (enabler.textures->size() == 0) enabler.textures->add_blank_surface(1, 1);
    for (int32_t slot : slots) saved.push_back(gps.texture_indices.slot[slot]);
  }
  ~CreaturePortraits() override
  {
    // Restores by position: saved was filled in the order of slots, so both must be walked the
    // same way.
    for (size_t i = 0; i < std::size(slots); ++i) gps.texture_indices.slot[slots[i]] = saved[i];
  }
  // A 32 x 32 tile, transparent but for the pixels the function lights.
  template <typename Lit>
  int32_t tile(Lit lit)
  {
    const int32_t id = enabler.textures->add_blank_surface(32, 32);
    SDL_Surface *s = enabler.textures->get_surface(id);
    SDL_LockSurface(s);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const int level = lit(x, y);
        // A negative level leaves the pixel as the blank surface had it, transparent; 0 would
        // paint opaque black.
        if (level < 0) continue;
        uint8_t *p = derived::pixel(s, x, y);
        p[0] = p[1] = p[2] = uint8_t(level);
        p[3] = 255;
      }
    SDL_UnlockSurface(s);
    return id;
  }
  // The -1 is the answer for a transparent pixel, which keeps it apart from a black one at level
  // 0.
  int level(int32_t id, int x, int y) { return surface_level(id, x, y, -1); }

  // The destructor restores just these slots, so a test that writes another one has to add it
  // here.
  static constexpr int32_t slots[] = {TS_DEFAULT_PORTRAIT_BACKGROUND, TS_DEFAULT_PORTRAIT_BACKGROUND_SELECTED,
                                      TS_DEFAULT_PORTRAIT_FRAME,       TS_CHOSEN_PORTRAIT_FRAME,
                                      TS_PORTRAIT_FRAME_DEITY_BAD,     TS_PORTRAIT_FRAME_DEITY_GOOD,
                                      TS_PORTRAIT_FRAME_DEITY_NORMAL};
  std::vector<int32_t> saved;
  render_globals_guard guard;
  one_caste_creature creature;
};

TEST_F(CreaturePortraits, LayersLieOverTheBackgroundUnderTheFrame)
{
  int32_t *slot = gps.texture_indices.slot;
  for (int32_t s : slots) slot[s] = 0;
  slot[TS_DEFAULT_PORTRAIT_BACKGROUND] = tile([](int, int) { return 20; });
  slot[TS_DEFAULT_PORTRAIT_BACKGROUND_SELECTED] = tile([](int, int) { return 60; });
  slot[TS_DEFAULT_PORTRAIT_FRAME] = tile([](int x, int y) { return x == 31 && y == 31 ? 200 : -1; });
  slot[TS_CHOSEN_PORTRAIT_FRAME] = tile([](int x, int y) { return x == 31 && y == 31 ? 210 : -1; });
  layer_setst set;
  set.flags = LAYER_SET_PORTRAIT;
  auto *layer = new creature_layerst();
  layer->tile[0][0] = tile([](int x, int y) { return x < 4 && y < 4 ? 90 : -1; });
  set.layers.push_back(layer);

  int32_t plain = 0, selected = 0;
  const std::vector<itemst *> none;
  // The calls differ in the background constant and in the number after it, 2 or 0. Between them
  // pixel (10, 10) goes from 20 to 60 and the corner from 200 to 210.
  compose_creature_texture(creature.race, 102, 0, set, plain, nullptr, none, PORTRAIT_BACKGROUND_PLAIN, 2, nullptr);
  compose_creature_texture(creature.race, 102, 0, set, selected, nullptr, none, PORTRAIT_BACKGROUND_HIGHLIGHTED, 0,
                           nullptr);
  ASSERT_NE(plain, 0);
  ASSERT_NE(selected, 0);
  EXPECT_EQ(level(plain, 0, 0), 90);
  EXPECT_EQ(level(plain, 10, 10), 20);
  EXPECT_EQ(level(plain, 31, 31), 200);
  EXPECT_EQ(level(selected, 10, 10), 60);
  EXPECT_EQ(level(selected, 31, 31), 210);  // the Chosen frame
  // Painted again into the same texture.
  const int32_t before = plain;
  compose_creature_texture(creature.race, 102, 0, set, plain, nullptr, none, PORTRAIT_BACKGROUND_PLAIN, 2, nullptr);
  EXPECT_EQ(plain, before);

  // A deity of war and mercy takes the bad frame; of mercy alone, with no good
  // frame defined, the normal one.
  slot[TS_PORTRAIT_FRAME_DEITY_BAD] = tile([](int x, int y) { return x == 31 && y == 31 ? 111 : -1; });
  slot[TS_PORTRAIT_FRAME_DEITY_NORMAL] = tile([](int x, int y) { return x == 31 && y == 31 ? 122 : -1; });
  // The 122 in this list has nothing to do with the grey level 122 of the normal frame.
  const std::vector<int16_t> war_and_mercy = {122, 65}, mercy = {65};
  int32_t deity = 0;
  // The number is 0 as in the Chosen call above, yet the corner is 111 and not 210: the deity's
  // list decides the frame.
  compose_creature_texture(creature.race, 102, 0, set, deity, nullptr, none, PORTRAIT_BACKGROUND_PLAIN, 0,
                           &war_and_mercy);
  EXPECT_EQ(level(deity, 31, 31), 111);
  compose_creature_texture(creature.race, 102, 0, set, deity, nullptr, none, PORTRAIT_BACKGROUND_PLAIN, 0, &mercy);
  EXPECT_EQ(level(deity, 31, 31), 122);
}

TEST_F(CreaturePortraits, AnUngroomedLayerShowsOnlyOnAnUnstyledBody)
{
  int32_t *slot = gps.texture_indices.slot;
  for (int32_t s : slots) slot[s] = 0;
  slot[TS_DEFAULT_PORTRAIT_BACKGROUND] = tile([](int, int) { return 20; });
  // Part 0 with layer 0 is the one styleable pair. The condition below names the same pair, and
  // the body's style lists hold one entry for it.
  creature.caste().styleable_parts = {0};
  creature.caste().styleable_layers = {0};
  layer_setst set;
  set.flags = LAYER_SET_PORTRAIT;
  auto *layer = new creature_layerst();
  layer->tile[0][0] = tile([](int x, int y) { return x < 4 && y < 4 ? 90 : -1; });
  auto *loose = new layer_tissue_conditionst();
  loose->castes = {0};
  loose->body_parts = {0};
  loose->tissue_layers = {0};
  loose->flags = 1;  // not shaped
  layer->tissue_conditions.push_back(loose);
  set.layers.push_back(layer);

  creature_bodyst body;
  body.tissue_styles.kinds = {-1};
  body.tissue_styles.lengths = {TISSUE_STYLE_LENGTH_NONE};
  const std::vector<itemst *> none;
  int32_t unstyled = 0, braided = 0;
  compose_creature_texture(creature.race, 102, 0, set, unstyled, &body, none, PORTRAIT_BACKGROUND_PLAIN, 2, nullptr);
  // The same body is restyled, and the result goes to a second texture, so both pictures can be
  // compared afterwards. The layer's condition now fails and the background's 20 shows where the
  // 90 was.
  body.tissue_styles.kinds = {1};
  body.tissue_styles.lengths = {200};
  compose_creature_texture(creature.race, 102, 0, set, braided, &body, none, PORTRAIT_BACKGROUND_PLAIN, 2, nullptr);
  EXPECT_EQ(level(unstyled, 0, 0), 90);
  EXPECT_EQ(level(braided, 0, 0), 20);
}

}  // namespace
