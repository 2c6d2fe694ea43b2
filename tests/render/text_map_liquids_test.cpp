// The moving parts of the text map: still and running water, the surface
// over a brook, rain on exposed water, heavy spatter, fire and lava.
#include <gtest/gtest.h>

#include <cstring>

#include "core/game_mode.h"
#include "defs/converters/tiletype_display.h"
#include "defs/d_init.h"
#include "defs/material_vocab.h"
#include "keepstead/plotinfo.h"
#include "render/text_map_tile.h"
#include "world/block_square_events.h"
#include "world/support/local_map.h"
#include "world/tile_flags.h"

namespace {

// Sets water, weather, spatter, fire or lava on a small floor map and checks the character and
// colours chosen for single tiles. The fixture starts from calm weather with depth digits off, so
// each test turns on just the effect it needs. Weather, game mode, menu and the digit setting are
// globals, which the destructor restores. draw() also reports covered, the output that sets fire
// and lava apart from water.
struct cell {
  uint8_t character = 9, fore = 9, back = 9, bright = 9, covered = 0;
};

constexpr uint16_t FLOOR = TILETYPE_LAYER_FLOOR_1;
constexpr uint32_t EXPOSED = 1u << 23;
// Comes to 17, and is written to liquid_current for each tile of the running water.
constexpr uint16_t FLOWING_EAST = 1 | (2 << 3);

class text_map_liquids_test : public local_map_test {
protected:
  int32_t saved_gamemode_ = gamemode;
  int16_t saved_mode_ = plotinfo.mode;
  bool saved_amounts_ = d_init.display_flag(D_INIT_DISPLAY_SHOW_FLOW_AMOUNTS);
  uint8_t saved_weather_[5][5];

  text_map_liquids_test()
  {
    std::memcpy(saved_weather_, cur_weather, sizeof saved_weather_);
    // With the saved weather still in place, an exposed tile could show rain that the test didn't
    // ask for.
    std::memset(cur_weather, 0, sizeof cur_weather);
    make_map(1, 1, 3, FLOOR);
    gamemode = GAMEMODE_KEEPSTEAD;
    plotinfo.mode = 0;
    set_amounts(false);
  }
  ~text_map_liquids_test() override
  {
    std::memcpy(cur_weather, saved_weather_, sizeof saved_weather_);
    gamemode = saved_gamemode_;
    plotinfo.mode = saved_mode_;
    set_amounts(saved_amounts_);
  }

  static void set_amounts(bool on)
  {
    if (on) d_init.display_flags.set_flag(D_INIT_DISPLAY_SHOW_FLOW_AMOUNTS);
    else d_init.display_flags.clear_flag(D_INIT_DISPLAY_SHOW_FLOW_AMOUNTS);
  }

  // The frame is fixed at 0, so only flow_counter moves the picture between calls. The flags are
  // dropped.
  static cell draw(int16_t x, int16_t y = 5, int16_t z = 1, int16_t flow_counter = 0)
  {
    cell c;
    uint8_t flags = 0;
    select_text_map_tile(world, x, y, z, c.covered, c.character, c.fore, c.back, c.bright, 0, flow_counter, 0, -1,
                         0, &flags, 0);
    return c;
  }
};

// Leaves covered out; the tests that need it check it themselves.
void expect_cell(const cell &c, uint8_t character, uint8_t fore, uint8_t back, uint8_t bright)
{
  EXPECT_EQ(c.character, character);
  EXPECT_EQ(c.fore, fore);
  EXPECT_EQ(c.back, back);
  EXPECT_EQ(c.bright, bright);
}

}  // namespace

TEST_F(text_map_liquids_test, StillWaterIsABlueWaveOrItsDepth)
{
  set_liquid_at(5, 5, 1, 5, LIQUID_WATER);
  const cell still = draw(5);
  expect_cell(still, 0xF7, 1, 0, 1);
  EXPECT_EQ(still.covered, 0);
  set_amounts(true);
  // The digit is the depth itself: 5 becomes 0x35.
  EXPECT_EQ(draw(5).character, 0x35);
}

TEST_F(text_map_liquids_test, RunningWaterShowsBandsThatTravelWithTheFlow)
{
  for (int16_t x = 0; x <= 3; ++x) {
    set_liquid_at(x, 5, 1, 7, LIQUID_WATER);
    // The current is indexed by position within the block, which equals the map position here
    // because x stays within the first block.
    block_at(x, 5, 1)->liquid_current[x][5] = FLOWING_EAST;
  }
  // Flowing east at counter 0: 10080 + r (r < 20) lies in the upper half of
  // its band of 50, 10100 + r in the lower.
  EXPECT_EQ(draw(0).character, 0xF7);
  // 10080 to 10099 leave 30 to 49 when divided by 50, the upper half, drawn as 0xF7. 10100 to
  // 10119 leave 0 to 19, the lower half, drawn as 0x7E.
  EXPECT_EQ(draw(2).character, 0x7E);
  // Ten counts later the bands have moved one tile east.
  EXPECT_EQ(draw(1, 5, 1, 10).character, 0xF7);
  // Two tiles differ by 20, so one tile is worth 10 and ten counts shift the pattern by exactly
  // one: tile 1 now looks as tile 0 did, and tile 3 as tile 2 did.
  EXPECT_EQ(draw(3, 5, 1, 10).character, 0x7E);
}

TEST_F(text_map_liquids_test, RainOverExposedWaterIsAColonInTheWaterColours)
{
  // Sets every byte of the weather grid to 1, so it rains whichever entry the tile reads.
  std::memset(cur_weather, 1, sizeof cur_weather);
  set_liquid_at(5, 5, 1, 5, LIQUID_WATER);
  designation(5, 5, 1) |= EXPOSED;
  expect_cell(draw(5), 0x3A, 1, 0, 1);
  // Rain over exposed ground in the keepstead only tints it blue.
  designation(6, 5, 1) |= EXPOSED;
  const cell ground = draw(6);
  EXPECT_EQ(ground.character, get_tiletype_char(FLOOR));
  EXPECT_EQ(ground.fore, 1);
}

TEST_F(text_map_liquids_test, TheSurfaceOverABrookWithoutWaterBelowIsLightGrey)
{
  set_tile(5, 5, 1, 377);
  set_tile(5, 5, 0, FLOOR);
  expect_cell(draw(5), 0xEC, 7, 0, 0);
  // Only the level below changes; the surface tile itself stays the same.
  set_liquid_at(5, 5, 0, 4, LIQUID_WATER);
  const cell over_water = draw(5);
  EXPECT_EQ(over_water.character, 0xF7);  // still water below
  EXPECT_EQ(over_water.fore, 3);
}

TEST_F(text_map_liquids_test, HeavySpatterShowsByItsLargestAmount)
{
  auto *event = new block_square_event_material_spatterst();
  event->mat_type = 0;
  event->mat_index = 0;
  event->mat_state = MATERIAL_STATE_LIQUID;
  // The test keeps its pointer after handing the event to the block, so it can change the amount
  // in place between draws.
  block_at(5, 5, 1)->block_events.push_back(event);
  event->amount[5][5] = 100;
  EXPECT_EQ(draw(5).character, 0xF7);
  event->amount[5][5] = 50;
  EXPECT_EQ(draw(5).character, 0x7E);
  // 50 is the smallest amount that shows, so 49 leaves the floor's own character.
  event->amount[5][5] = 49;
  EXPECT_EQ(draw(5).character, get_tiletype_char(FLOOR));
}

TEST_F(text_map_liquids_test, FireAndLavaCoverTheSurface)
{
  set_tile(5, 5, 1, 67);
  cell fire = draw(5);
  EXPECT_EQ(fire.character, 0x0F);
  EXPECT_EQ(fire.covered, 1);
  // Either colour is accepted, as is either wave character for lava below, so the test doesn't
  // depend on which one is picked.
  EXPECT_TRUE(fire.fore == 4 || fire.fore == 6);
  set_tile(5, 5, 1, TILETYPE_LAVA_FLOW);
  const cell lava = draw(5);
  EXPECT_TRUE(lava.character == 0xF7 || lava.character == 0x7E);
  EXPECT_EQ(lava.covered, 1);
}
