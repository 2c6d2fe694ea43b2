// What shows through an open tile: the floor, boulder, wave or liquid below,
// the sky or a chasm, and the glowing pit at the bottom of a shaft.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "defs/d_init.h"
#include "world/open_space_view.h"
#include "world/support/local_map.h"
#include "world/support/sky_settings.h"
#include "world/support_columns.h"

namespace {

// Builds a single column of six open levels and checks which glyph and colours show when looking
// down through one tile. Every test changes the tile, liquid, flow or designation below (3, 3) and
// compares what view() returns from a level above. The sky and chasm looks are set by the fixture,
// so the expected values do not depend on the player's settings. Later steps of a test often build
// on earlier ones, so their order matters.
constexpr uint16_t FLOOR = TILETYPE_LAYER_FLOOR_1;
constexpr uint16_t BOULDER = 398;

struct look {
  uint8_t glyph, fore, back, bright;
  bool operator==(const look &) const = default;
};

void PrintTo(const look &l, std::ostream *os)
{
  *os << int(l.glyph) << "/" << int(l.fore) << ":" << int(l.back) << ":" << int(l.bright);
}

class open_space_view_test : public local_map_test {
protected:
  // First the sky, then the chasm, each as glyph, fore, back and bright; SKY and CHASM below must
  // repeat these numbers.
  sky_settings_override settings_{{178, 1, 0, 1}, {250, 0, 0, 1}};

  open_space_view_test()
  {
    make_map(1, 1, 6);  // open space all the way down
  }

  static look view(int16_t z)
  {
    // No test expects 7 as glyph, back or bright, so one of these left unset would show. As a fore
    // colour 7 is expected in places, and there it proves less.
    look l{7, 7, 7, 7};
    get_open_space_view(world, 3, 3, z, l.glyph, l.fore, l.back, l.bright, 0);
    return l;
  }
  static void add_wave(int16_t z, int16_t density, uint16_t flags)
  {
    auto *wave = new flowst();
    wave->type = FLOW_OCEAN_WAVE;
    wave->density = density;
    wave->x = wave->y = 3;
    wave->z = z;
    wave->flags = flags;
    // The world and the block hold the same pointer, so a test that changes the wave through
    // world.flows.back() changes it for both.
    world.flows.push_back(wave);
    block_at(3, 3, z)->flows.push_back(wave);
  }
};

const look SKY{178, 1, 0, 1}, CHASM{250, 0, 0, 1}, GLOWING_PIT{42, 4, 0, 1};

}  // namespace

TEST_F(open_space_view_test, TheGroundBelowShowsAsADotOrABoulderMark)
{
  set_tile(3, 3, 3, FLOOR);
  EXPECT_EQ(view(4).glyph, 250);
  set_tile(3, 3, 3, BOULDER);
  EXPECT_EQ(view(4).glyph, 249);
  set_tile(3, 3, 3, TILETYPE_GLOWING_PIT);
  EXPECT_EQ(view(4), GLOWING_PIT);
}

TEST_F(open_space_view_test, ABreakingWaveBelowShowsBlueWhileStrongAndLive)
{
  set_tile(3, 3, 3, FLOOR);
  add_wave(3, 5, 0x1);  // marked: not live, passed over
  // Density 11 is just strong enough: at 10 the wave no longer colours the floor.
  add_wave(3, 11, 0);
  EXPECT_EQ(view(4), (look{250, 1, 0, 1}));
  world.flows.back()->density = 10;
  EXPECT_EQ(view(4), (look{250, 7, 0, 1}));
  // Strong again, but now marked with 0x2, which rules the wave out just as 0x1 does.
  world.flows.back()->density = 50;
  world.flows.back()->flags = 0x2;
  EXPECT_EQ(view(4), (look{250, 7, 0, 1}));
}

TEST_F(open_space_view_test, BlueLiquidBelowIsShownDark)
{
  set_liquid_at(3, 3, 3, 7, LIQUID_WATER);  // open space holding water, drawn in the sky's blue
  const look l = view(4);
  EXPECT_EQ(l.fore, 1);
  // Blue on its own would also fit the sky, which is bright; the zero here tells the water from
  // it.
  EXPECT_EQ(l.bright, 0);
}

TEST_F(open_space_view_test, OpenGroundBelowGivesTheSkyOrAChasm)
{
  struct scene {
    const char *name;
    bool outside;
    uint16_t two_below;
    bool wet_two_below;
    look expected;
  };
  // The outside mark on the level just below chooses between sky and chasm. A pit two below shows
  // only through a chasm, while water two below shows even under the open sky.
  for (scene s : {scene{"outside", true, TILETYPE_OPEN_SPACE, false, SKY},
                  scene{"underground", false, TILETYPE_OPEN_SPACE, false, CHASM},
                  scene{"pit under a chasm", false, TILETYPE_GLOWING_PIT, false, GLOWING_PIT},
                  scene{"pit under the sky", true, TILETYPE_GLOWING_PIT, false, SKY},
                  scene{"liquid two below", true, TILETYPE_OPEN_SPACE, true, look{250, 1, 0, 1}}}) {
    designation(3, 3, 3) = s.outside ? uint32_t(DESIG_OUTSIDE) : 0u;
    set_tile(3, 3, 2, s.two_below);
    // Clears what an earlier scene left, liquid included, and so must come before the water is
    // set.
    designation(3, 3, 2) = 0;
    if (s.wet_two_below) set_liquid_at(3, 3, 2, 4, LIQUID_WATER);
    EXPECT_EQ(view(4), s.expected) << s.name;
  }
}

TEST_F(open_space_view_test, AShaftDownToAGlowingPitOnTheLowestLevel)
{
  set_tile(3, 3, 0, TILETYPE_GLOWING_PIT);
  // Levels run from 0 to 5, so this looks from the top down through four open tiles to the pit.
  EXPECT_EQ(view(5), GLOWING_PIT);
  set_tile(3, 3, 1, FLOOR);  // a floor part way down stops the look
  EXPECT_EQ(view(5), CHASM);
  // Each obstacle is taken away before the next is placed, so that every one is shown to stop the
  // look by itself.
  set_tile(3, 3, 1, TILETYPE_OPEN_SPACE);
  set_liquid_at(3, 3, 1, 1, LIQUID_WATER);  // so does water
  EXPECT_EQ(view(5), CHASM);
  designation(3, 3, 1) = 0;
  set_liquid_at(3, 3, 0, 2, LIQUID_WATER);  // and a flooded pit shows nothing of itself
  EXPECT_EQ(view(5), CHASM);
  designation(3, 3, 0) = 0;
  // From level 3 the pit lies three below; from level 2 it is two below, where the pit under a
  // chasm was already seen.
  EXPECT_EQ(view(3), GLOWING_PIT) << "the lowest level from which the walk reaches the pit";
  EXPECT_EQ(view(2), GLOWING_PIT) << "seen two below, without the walk";
}

TEST_F(open_space_view_test, AMissingBlockBelowIsSkyOnlyAboveTheColumnsLowestBlock)
{
  // With one block per level, the index into the map is the level itself.
  world.map[3] = nullptr;  // the block stays listed and is freed with the map
  // The missing block at level 3 lies above the lowest block at 1, so the gap counts as sky; with
  // the lowest block at 3 it no longer lies above, and a chasm shows.
  world.column_index[0]->first_block_level = 1;
  EXPECT_EQ(view(4), SKY);
  world.column_index[0]->first_block_level = 3;
  EXPECT_EQ(view(4), CHASM);
  EXPECT_EQ(view(0), CHASM) << "below the map";
}

TEST_F(open_space_view_test, InAdventureOnlyWhatTheAdventurerHasSeenShows)
{
  gamemode = GAMEMODE_ADVENTURE;
  set_tile(3, 3, 3, BOULDER);
  EXPECT_EQ(view(4), (look{0, 0, 0, 0}));
  // The mark belongs to the tile looked at, not to the open tile above it, and it stays when the
  // boulder becomes a floor.
  designation(3, 3, 3) |= 0x8;
  EXPECT_EQ(view(4).glyph, 249);
  set_tile(3, 3, 3, FLOOR);
  EXPECT_EQ(view(4).glyph, 250);
}
