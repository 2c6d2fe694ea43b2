// Work orders on the text map: dig markers and their blinking, priority
// digits, the warnings of the digging menus and the smoothing and
// track-carving markers.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "defs/converters/tiletype_display.h"
#include "defs/d_init.h"
#include "keepstead/game.h"
#include "keepstead/plotinfo.h"
#include "render/designation_priority_view.h"
#include "render/text_map_tile.h"
#include "defs/plant_raw.h"
#include "world/burrow_masks.h"
#include "world/plant.h"
#include "world/support/local_map.h"

namespace {

// Puts one tile at 2, 2, 1 into a given state, has select_text_map_tile choose its look and
// compares the result. The fixture builds the map and switches the global menu, game mode and
// priority settings to known values, tile() sets the tile, and draw() returns what was chosen for
// one frame. Steps within a test build on each other, since a menu mode, a stored priority or a
// temperature stays until it is changed. The globals outlive a test, so the destructor puts them
// back.
struct cell {
  uint8_t character = 9, fore = 9, back = 9, bright = 9, flags = 0;
};

constexpr uint16_t FLOOR = TILETYPE_LAYER_FLOOR_1;
constexpr uint16_t PILLAR = TILETYPE_LAYER_ROUGH_WALL;  // fills its cell
constexpr uint16_t WALL = 270;         // a rough wall
constexpr uint16_t CROSS_FLOOR = 43;   // smoothing shows a cross on it
// Both are bits of the tile's occupancy, not of its designation, so they go in as the third
// argument of tile().
constexpr uint32_t BLUEPRINT = 1u << 24, SECOND_MARK = 1u << 25;

class text_map_designations_test : public local_map_test {
protected:
  // These initialisers run before the constructor's body, so they catch the globals as they were
  // before the fixture changes them.
  int32_t saved_gamemode_ = gamemode;
  int16_t saved_mode_ = plotinfo.mode;
  uint8_t saved_switch_ = game.main_interface.show_designation_priorities;
  // An array can't be initialised from another array, so this one is filled by memcpy at the start
  // of the constructor's body.
  uint8_t saved_invert_[D_INIT_TRACK_TILE_COUNT];

  text_map_designations_test()
  {
    std::memcpy(saved_invert_, d_init.track_tile_invert, sizeof saved_invert_);
    make_map(1, 1, 3);
    gamemode = GAMEMODE_KEEPSTEAD;
    plotinfo.mode = 0;
    game.main_interface.show_designation_priorities = 0;
    // The shrub at the tile has a plant whose shrub is the tile type's own
    // character.
    world.raws.plants.plants.push_back(new plant_rawst());
    world.raws.plants.plants.back()->shrub_tile = get_tiletype_char(TILETYPE_SHRUB);
    plantst *shrub = new_plant(world);
    shrub->kind = 2;
    // The material is an index into the plant definitions, so 0 names the first one.
    shrub->material = 0;
    shrub->pos.x = shrub->pos.y = 2;
    shrub->pos.z = 1;
    add_plant_to_map(world, *shrub);
  }
  ~text_map_designations_test() override
  {
    // A plant takes itself off the world's lists as it goes.
    while (!world.plants.empty()) delete world.plants.back();
    gamemode = saved_gamemode_;
    plotinfo.mode = saved_mode_;
    game.main_interface.show_designation_priorities = saved_switch_;
    std::memcpy(d_init.track_tile_invert, saved_invert_, sizeof saved_invert_);
  }

  // Overwrites the whole designation and occupancy, so marks from an earlier step don't leak into
  // the next. A stored priority, the temperature and nearby liquid are left alone, and several
  // tests rely on that.
  static void tile(uint16_t type, uint32_t desig, uint32_t occupancy = 0)
  {
    set_tile(2, 2, 1, type);
    designation(2, 2, 1) = desig;
    block_at(2, 2, 1)->occupancy[2][2] = occupancy;
  }

  // A draw_mode of -1 draws the tile on its own level; the tests pass 0 or more for a tile seen
  // from above. Priorities are asked for by default, yet no digit shows until the global switch is
  // on as well.
  static cell draw(uint32_t frame, int32_t draw_mode = -1, uint8_t show_priorities = 1)
  {
    cell c;
    uint8_t covered = 0;
    select_text_map_tile(world, 2, 2, 1, covered, c.character, c.fore, c.back, c.bright, frame, 0, 0, draw_mode, 0,
                         &c.flags, show_priorities);
    return c;
  }
};

// The flags are not compared here, so tests that care about them check c.flags themselves. The
// EXPECT macros don't stop the test, so one bad cell reports each field that differs.
void expect_cell(const cell &c, uint8_t character, uint8_t fore, uint8_t back, uint8_t bright)
{
  EXPECT_EQ(c.character, character);
  EXPECT_EQ(c.fore, fore);
  EXPECT_EQ(c.back, back);
  EXPECT_EQ(c.bright, bright);
}

}  // namespace

TEST_F(text_map_designations_test, AChannelBlinksOffInTheSecondHalfOfEachSecond)
{
  tile(FLOOR, 0x30);
  // 0 and 499 are the two ends of the visible half, and 1000 shows that the cycle starts again.
  // The loop below does the same for the hidden half with 500 and 999.
  for (uint32_t frame : {0u, 499u, 1000u}) {
    SCOPED_TRACE(frame);
    const cell c = draw(frame);
    expect_cell(c, 0x5F, 0, 6, 0);
    // Bit 4 of the flags comes and goes with the marker: set while it shows, clear in the hidden
    // half.
    EXPECT_EQ(c.flags & 4, 4);
  }
  uint8_t fore, back, bright;
  get_tiletype_color(FLOOR, fore, back, bright);
  for (uint32_t frame : {500u, 999u}) {
    SCOPED_TRACE(frame);
    const cell c = draw(frame);
    expect_cell(c, get_tiletype_char(FLOOR), fore, back, bright);
    EXPECT_EQ(c.flags & 4, 0);
  }
}

TEST_F(text_map_designations_test, TheMarkersOfEachDigKindAndTheirColours)
{
  struct marker_case {
    const char *what;
    uint16_t type;
    // The kind of digging sits in the designation from bit 4 up: 0x10 is 1 (dig), 0x20 is 2
    // (up/down stair), 0x30 is 3 (channel), 0x40 is 4 (ramp), 0x50 is 5 (down stair) and 0x60 is 6
    // (up stair).
    uint32_t dig;
    uint32_t occupancy;
    uint8_t character;  // 0: the tile's own
    uint8_t fore, back;
  };
  // The marker colour is 6 by default, 3 for a blueprint and 2 for the second mark, which a
  // channel ignores. It normally fills the background behind a black character; a plain dig on an
  // open floor puts it in the foreground on black instead.
  const marker_case cases[] = {
      {"dig on a wall", PILLAR, 0x10, 0, 0, 0, 6},
      {"dig on a floor", FLOOR, 0x10, 0, 0, 6, 0},
      {"dig on a shrub", TILETYPE_SHRUB, 0x10, 0, 0, 0, 6},
      {"dig on a floor, second mark", FLOOR, 0x10, SECOND_MARK, 0, 2, 0},
      {"dig removing a construction", TILETYPE_CONSTRUCTED_FLOOR_TOP, 0x10, 0, 0x43, 0, 6},
      {"up/down stair", FLOOR, 0x20, 0, 0x58, 0, 6},
      {"up stair as a blueprint", FLOOR, 0x60, BLUEPRINT, 0x3C, 0, 3},
      {"down stair", FLOOR, 0x50, SECOND_MARK, 0x3E, 0, 2},
      {"ramp", FLOOR, 0x40, 0, 0x1E, 0, 6},
      {"blueprint channel", FLOOR, 0x30, BLUEPRINT, 0x5F, 0, 3},
      {"channel with the second mark is not green", FLOOR, 0x30, SECOND_MARK, 0x5F, 0, 6},
  };
  for (const marker_case &c : cases) {
    SCOPED_TRACE(c.what);
    tile(c.type, c.dig, c.occupancy);
    // Frame 0 lies in the visible half of the blink, so the marker must be there.
    expect_cell(draw(0), c.character ? c.character : get_tiletype_char(int16_t(c.type)), c.fore, c.back, 0);
  }
}

TEST_F(text_map_designations_test, PriorityDigitsShowWithTheSwitchAndAlternateExceptForPlainDigging)
{
  tile(PILLAR, 0x10);
  // The digit is the priority divided by 1000 and cut off, not rounded: 4999 gives 4, which is
  // character 0x34.
  set_designation_priority(world, 2, 2, 1, 4999);
  // The switch off: no digit.
  EXPECT_EQ(draw(0).character, get_tiletype_char(PILLAR));
  game.main_interface.show_designation_priorities = 1;
  // The digit replaces the pillar's character but keeps the dig marker's black on 6. Plain digging
  // has no character of its own to alternate with, so frame 1500 shows the digit too.
  expect_cell(draw(0), 0x34, 0, 6, 0);
  expect_cell(draw(1500), 0x34, 0, 6, 0);
  // The caller does not ask for priorities.
  EXPECT_EQ(draw(0, -1, 0).character, get_tiletype_char(PILLAR));

  // The priority set above is still stored, so the up stair shows the same 4 in the first second
  // and its own 0x3C in the next.
  tile(PILLAR, 0x60);
  EXPECT_EQ(draw(0).character, 0x34);
  EXPECT_EQ(draw(1500).character, 0x3C);
  // Felling a tree or gathering a shrub alternates too.
  tile(TILETYPE_SHRUB, 0x10);
  EXPECT_EQ(draw(0).character, 0x34);
  EXPECT_EQ(draw(1500).character, get_tiletype_char(TILETYPE_SHRUB));
}

TEST_F(text_map_designations_test, ALevelBelowNeverShowsMarkersOrWarnings)
{
  plotinfo.mode = 2;
  game.main_interface.show_designation_priorities = 1;
  set_designation_priority(world, 2, 2, 1, 4000);
  // Everything that could draw a marker is on at once: a channel, designation bit 0x80, a carving
  // bit, a stored priority, the switch and a digging menu. Only the draw mode of 2 in the next
  // call keeps them all out.
  tile(TILETYPE_CONSTRUCTED_FLOOR_TOP, 0x30 | 0x80, 1u << 18);
  const cell c = draw(0, 2);
  EXPECT_EQ(c.character, get_tiletype_char(TILETYPE_CONSTRUCTED_FLOOR_TOP));
  EXPECT_EQ(c.flags, 0);
}

TEST_F(text_map_designations_test, DigModeWarningsBlinkOverConstructionsWarmAndDampStone)
{
  plotinfo.mode = 46;
  tile(TILETYPE_CONSTRUCTED_FLOOR_TOP, 0);
  // The warning shows at frame 0 and has given way to the floor's own character by frame 333, so
  // it blinks faster than the dig markers.
  expect_cell(draw(0), 0x43, 2, 2, 1);
  EXPECT_EQ(draw(333).character, get_tiletype_char(TILETYPE_CONSTRUCTED_FLOOR_TOP));
  // Not in the keepstead: nothing.
  gamemode = GAMEMODE_ADVENTURE;
  EXPECT_EQ(draw(0, 3).character, get_tiletype_char(TILETYPE_CONSTRUCTED_FLOOR_TOP));
  gamemode = GAMEMODE_KEEPSTEAD;

  // Main mode 46 marks constructions only.
  tile(PILLAR, 0);
  // 10075 is the lowest temperature that counts as warm. The wall stays plain here because of the
  // menu; in mode 2 the same temperature brings up the warning, and 10074 does not.
  block_at(2, 2, 1)->temperature[2][2] = 10075;
  EXPECT_EQ(draw(0).character, get_tiletype_char(PILLAR));
  plotinfo.mode = 2;
  expect_cell(draw(0), 0x0F, 6, 4, 1);
  block_at(2, 2, 1)->temperature[2][2] = 10074;
  EXPECT_EQ(draw(0).character, get_tiletype_char(PILLAR));

  // Damp: water beside the wall.
  set_liquid_at(3, 2, 1, 2, LIQUID_WATER);
  // The temperature is still 10074 at this point, so the warning can only come from the water.
  expect_cell(draw(0), 0xF7, 1, 1, 1);
  // Hidden tiles never blink, whatever their temperature.
  block_at(2, 2, 1)->temperature[2][2] = 10075;
  // The wall is now both warm and damp, so the hidden bit has to hold back both warnings.
  designation(2, 2, 1) = DESIG_HIDDEN;
  EXPECT_EQ(draw(0).character, get_tiletype_char(PILLAR));
}

TEST_F(text_map_designations_test, TrackCarvingJoinsTheTileOwnTrackAndFollowsTheInverseFlag)
{
  plotinfo.mode = 2;
  // Counted from the first track type, 2 is the track running east. Adding the north arm gives
  // north-east, which is entry 5 in both track_tiles and track_tile_invert.
  const uint16_t track_e = TILETYPE_FIRST_TRACK + 2;
  tile(track_e, 0, 1u << 18);  // carve north on a track running east
  d_init.track_tile_invert[5] = 1;  // NE
  cell c = draw(0);
  expect_cell(c, d_init.track_tiles[5], 0, 7, 0);
  EXPECT_EQ(c.flags & 4, 4);
  // The bit is added with |= because a plain assignment would drop the carving bit 18, and the
  // marker with it.
  block_at(2, 2, 1)->occupancy[2][2] |= BLUEPRINT;
  expect_cell(draw(0), d_init.track_tiles[5], 0, 3, 0);
  d_init.track_tile_invert[5] = 0;
  // With the inverse flag off, the blueprint's 3 moves from the background to the foreground and
  // the background turns black.
  expect_cell(draw(0), d_init.track_tiles[5], 3, 0, 0);
  // Off in the second half of each second.
  EXPECT_NE(draw(600).character, d_init.track_tiles[5]);
}

TEST_F(text_map_designations_test, SmoothingMarkersAndTheirPriorityBackgrounds)
{
  plotinfo.mode = 3;
  tile(WALL, DESIG_SMOOTH);
  // In the cases down to the shrub, an order without the blueprint bit is drawn bright and one
  // with it is not.
  expect_cell(draw(0), 0xCE, 4, 0, 1);
  tile(CROSS_FLOOR, DESIG_SMOOTH, BLUEPRINT);
  expect_cell(draw(0), 0xC5, 5, 0, 0);
  tile(CROSS_FLOOR, DESIG_ENGRAVE);
  expect_cell(draw(0), 0xC5, 3, 0, 1);
  // Any other tile: 0xCE on a pillar, 0xC5 elsewhere.
  tile(PILLAR, DESIG_ENGRAVE);
  expect_cell(draw(0), 0xCE, 7, 0, 1);
  tile(FLOOR, DESIG_ENGRAVE, BLUEPRINT);
  expect_cell(draw(0), 0xC5, 3, 0, 0);
  tile(TILETYPE_SHRUB, DESIG_ENGRAVE);
  expect_cell(draw(0), 0xC5, 7, 0, 1);
  // A menu outside the designating ones shows nothing.
  plotinfo.mode = 20;
  // The shrub still carries its engraving order from the step above, so only the menu mode hides
  // the marker.
  EXPECT_EQ(draw(0).character, get_tiletype_char(TILETYPE_SHRUB));

  plotinfo.mode = 3;
  game.main_interface.show_designation_priorities = 1;
  set_designation_priority(world, 2, 2, 1, 2000);
  tile(WALL, DESIG_SMOOTH);
  // The digit turns the marker's colours around: the marker's foreground becomes the background,
  // with a black digit and no brightness. So 4, 3 and 7 from the markers above come back as
  // backgrounds here, and 2000 shows as 0x32, the digit 2.
  expect_cell(draw(0), 0x32, 0, 4, 0);
  tile(CROSS_FLOOR, DESIG_ENGRAVE);
  expect_cell(draw(0), 0x32, 0, 3, 0);
  tile(TILETYPE_SHRUB, DESIG_ENGRAVE);
  expect_cell(draw(0), 0x32, 0, 7, 0);
  // The second second shows the marker.
  tile(WALL, DESIG_SMOOTH);
  EXPECT_EQ(draw(1200).character, 0xCE);
}

TEST_F(text_map_designations_test, TheShownPriorityIsTheStoredOneInThousands)
{
  // Each zero has a different cause, so the order matters: the switch is turned on before the
  // missing priority is tested, and the priority is stored before the last two calls.
  EXPECT_EQ(shown_designation_priority(world, 2, 2, 1, 1), 0);  // switch off
  game.main_interface.show_designation_priorities = 1;
  EXPECT_EQ(shown_designation_priority(world, 2, 2, 1, 1), 0);  // no priority kept
  set_designation_priority(world, 2, 2, 1, 6999);
  EXPECT_EQ(shown_designation_priority(world, 2, 2, 1, 1), 6);
  EXPECT_EQ(shown_designation_priority(world, 2, 2, 1, 0), 0);  // not asked for
  EXPECT_EQ(shown_designation_priority(world, 40, 2, 1, 1), 0);  // off the map
}
