// Text-mode characters and colours of tile types, with the play settings that
// supply the sky, pillar, tree, track and varied-ground characters.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "defs/d_init.h"
#include "defs/converters/tiletype_display.h"

namespace {

using colours = std::array<int, 3>;

// Checks the character, colour and track flags that a tile type gets in text mode. Some come from
// fixed tables, others from the global play settings, so the tests feed setting lines to those
// settings and then ask again. This helper gathers the three colour outputs into one value; they
// start at 99 so that an output left unwritten would show.
colours colour_of(int16_t tiletype)
{
  uint8_t fore = 99, back = 99, bright = 99;
  get_tiletype_color(tiletype, fore, back, bright);
  return {fore, back, bright};
}

// Each test starts from the built-in settings and leaves the global as it was.
class TiletypeDisplay : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // The copy has to be taken before the defaults overwrite the global. TearDown also runs after
    // a failed expectation, so the settings come back either way.
    saved_ = d_init;
    d_init = play_settingsst();
  }
  void TearDown() override { d_init = saved_; }

 private:
  play_settingsst saved_;
};

TEST_F(TiletypeDisplay, FixedCharactersAndColours)
{
  // Types 24, 695 and -1 share character 0 and colour 7, 0, 0, so character 0 does not by itself
  // mean that the number was out of range.
  struct casest {
    int16_t tiletype;
    int character;
    colours colour;
  };
  const casest cases[] = {
      {0, 32, {0, 0, 0}},     {1, 31, {7, 0, 0}},     {2, 247, {6, 0, 0}},   {4, 60, {5, 5, 1}},
      {35, 35, {0, 0, 1}},    {42, 42, {4, 0, 1}},    {67, 15, {6, 0, 1}},   {263, 197, {3, 3, 1}},
      {260, 247, {4, 0, 0}},  {24, 0, {7, 0, 0}},     {514, 30, {7, 0, 0}},  {695, 0, {7, 0, 0}},
      {-1, 0, {7, 0, 0}},
  };
  for (const casest &c : cases) {
    EXPECT_EQ(get_tiletype_char(c.tiletype), c.character) << c.tiletype;
    EXPECT_EQ(colour_of(c.tiletype), c.colour) << c.tiletype;
  }
}

TEST_F(TiletypeDisplay, VariedGroundFollowsItsSetting)
{
  d_init.apply_line("[VARIED_GROUND_TILES:YES]");
  EXPECT_EQ(get_tiletype_char(332), 39);
  EXPECT_EQ(get_tiletype_char(333), 44);
  EXPECT_EQ(get_tiletype_char(334), 96);
  EXPECT_EQ(get_tiletype_char(335), 46);
  EXPECT_EQ(get_tiletype_char(443), 44);
  // The two setting names steer the same choice: this line undoes what the other one turned on,
  // and the five types fall back to 46, a full stop.
  d_init.apply_line("[CLASSIC_VARIED_GROUND_TILES:NO]");
  for (int16_t t : {332, 333, 334, 335, 443}) EXPECT_EQ(get_tiletype_char(t), 46) << t;
}

TEST_F(TiletypeDisplay, TracksFollowTheInvertedSuffixOfTheirShape)
{
  d_init.apply_line("[TRACK_NS:186I]");
  EXPECT_EQ(get_tiletype_char(519), 186);
  EXPECT_EQ(get_track_tile_flags(519) & 1, 1);
  EXPECT_EQ(get_track_tile_flags(579) & 1, 1);
  // Inverting moves the foreground into the background and drops brightness: 7, 0, 0 becomes 0, 7,
  // 0, and 3, 0, 1 becomes 0, 3, 0.
  EXPECT_EQ(colour_of(519), (colours{0, 7, 0}));
  EXPECT_EQ(colour_of(579), (colours{0, 3, 0}));  // the cyan group

  // A later line without the mark must clear the flag as well as change the character, or the old
  // colours would stay swapped.
  d_init.apply_line("[TRACK_NS:'|']");
  EXPECT_EQ(get_tiletype_char(519), '|');
  EXPECT_EQ(get_tiletype_char(534), '|');
  EXPECT_EQ(get_track_tile_flags(519), 0);
  EXPECT_EQ(colour_of(519), (colours{7, 0, 0}));
  EXPECT_EQ(colour_of(579), (colours{3, 0, 1}));

  d_init.apply_line("[TRACK_RAMP_N:'^']");
  EXPECT_EQ(get_tiletype_char(620), '^');  // ramp group 1, shape N
  EXPECT_EQ(get_track_tile_flags(620), 0);
  EXPECT_EQ(get_tiletype_char(605), '^');
  EXPECT_EQ(get_track_tile_flags(514), 0);
  EXPECT_EQ(get_track_tile_flags(695), 0);
}

TEST_F(TiletypeDisplay, SkyPillarsAndTreesComeFromTheSettingsAtEachCall)
{
  // After the character come foreground, background and brightness, in that order.
  d_init.apply_line("[SKY:'~':1:2:1]");
  EXPECT_EQ(get_tiletype_char(32), '~');
  EXPECT_EQ(colour_of(32), (colours{1, 2, 1}));

  d_init.apply_line("[PILLAR_TILE:'P']");
  // One setting gives the character for all six types, while their colours still differ by type.
  for (int16_t t : {79, 80, 81, 82, 83, 491}) EXPECT_EQ(get_tiletype_char(t), 'P') << t;
  EXPECT_EQ(colour_of(83), (colours{3, 0, 1}));
  EXPECT_EQ(colour_of(79), (colours{7, 0, 0}));
  EXPECT_EQ(colour_of(491), (colours{7, 0, 0}));

  // Living and dead trees have separate settings, so 92 and 132 must not share a character
  // although both show roots.
  d_init.apply_line("[TREE_ROOTS:'r']");
  d_init.apply_line("[TREE_ROOTS_DEAD:'d']");
  d_init.apply_line("[TREE_TRUNK_NS:'|']");
  d_init.apply_line("[TREE_CAP_PILLAR_DEAD:'c']");
  EXPECT_EQ(get_tiletype_char(92), 'r');
  EXPECT_EQ(get_tiletype_char(132), 'd');
  for (int16_t t : {189, 209, 210}) EXPECT_EQ(get_tiletype_char(t), '|') << t;
  for (int16_t t : {31, 171, 226}) EXPECT_EQ(get_tiletype_char(t), 'c') << t;
  EXPECT_EQ(colour_of(92), (colours{6, 0, 0}));
}

}  // namespace
