// What a creature shows in text display and when a caste is about: tiles and
// glow tiles of the creature and of castes with their own, the print colours
// of a creature and of its remains, the seasons and hours a caste rests, the
// castes that pass a listing, and profession words of a caste.

#include <gtest/gtest.h>

#include <vector>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "render/screen.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// One creature of two castes in a handler of its own, and the globals the
// activity test reads, restored afterwards.
class CreatureTiles : public ::testing::Test {
protected:
  CreatureTiles()
  {
    auto *c = new creature_rawst();
    c->tile = 'd';
    c->glowtile = 'g';
    c->color[0] = 2;
    c->color[1] = 2;
    c->color[2] = 0;
    c->caste.push_back(new caste_rawst());
    c->caste.push_back(new caste_rawst());
    handler.creatures.push_back(c);
  }
  ~CreatureTiles() override
  {
    season = saved_season;
    season_timer = saved_timer;
    season_count = saved_count;
    gamemode = saved_mode;
    gametype = saved_type;
    world.fixed_time_of_day = saved_hour;
  }
  caste_rawst &caste(size_t i) { return *handler.creatures[0]->caste[i]; }

  creature_handlerst handler;
  int8_t saved_season = season;
  int32_t saved_timer = season_timer, saved_count = season_count, saved_mode = gamemode, saved_type = gametype;
  int16_t saved_hour = world.fixed_time_of_day;
};

TEST_F(CreatureTiles, TilesAndColoursOfCreatureAndCaste)
{
  caste(1).caste_flags.set_flag(CASTE_RAW_FLAG_HAS_TILE);
  caste(1).tile = 'D';
  caste(1).caste_flags.set_flag(CASTE_RAW_FLAG_HAS_GLOW_TILE);
  caste(1).glowtile = 'G';
  EXPECT_EQ(handler.get_tile(0, 0, false, true), 'd');  // no soldier tile: the plain one
  EXPECT_EQ(handler.get_tile(0, 1, false, false), 'D');
  EXPECT_EQ(handler.get_tile(-1, 0, false, false), '?');
  EXPECT_EQ(handler.get_glow_tile(0, 0), 'g');
  EXPECT_EQ(handler.get_glow_tile(0, 1), 'G');
  EXPECT_EQ(handler.get_glow_tile(1, 0), '?');

  // A foreground on its own background is shown bright.
  EXPECT_EQ(handler.apply_color(0, 0, 0), 1);
  EXPECT_EQ(gps.foreground, 2);
  caste(1).caste_flags.set_flag(CASTE_RAW_FLAG_HAS_COLOR);
  caste(1).screenf = 7;
  caste(1).screenbright = 1;
  EXPECT_EQ(handler.apply_color(0, 1, 0), 1);
  EXPECT_EQ(gps.foreground, 7);
  EXPECT_EQ(gps.background, 0);

  caste(0).remains_screenf = 3;
  caste(0).remains_screenbright = 0;
  handler.apply_remains_color(0, 0, 6);
  EXPECT_EQ(gps.foreground, 3);
  EXPECT_EQ(gps.background, 6);
  EXPECT_FALSE(gps.bright);
  handler.apply_remains_color(0, 5, 5);  // no such caste: magenta, bright on itself
  EXPECT_EQ(gps.foreground, 5);
  EXPECT_TRUE(gps.bright);
}

TEST_F(CreatureTiles, CastesRestBySeasonAndByHour)
{
  gamemode = GAMEMODE_KEEPSTEAD;
  season = 1;  // summer
  caste(0).caste_flags.set_flag(CASTE_RAW_FLAG_NO_AUTUMN);
  season_timer = 9072;
  EXPECT_FALSE(caste_is_inactive_now(caste(0), 0));
  season_timer = 9500;  // late in summer: autumn is near
  EXPECT_TRUE(caste_is_inactive_now(caste(0), 0));

  // In adventure mode the hour counts; the arena keeps a fixed one.
  season_timer = 0;
  gamemode = GAMEMODE_ADVENTURE;
  gametype = GAMETYPE_ARENA;
  caste(1).caste_flags.set_flag(CASTE_RAW_FLAG_VESPERTINE);
  world.fixed_time_of_day = 2100;
  EXPECT_FALSE(caste_is_inactive_now(caste(1), 0));
  caste(0).caste_flags.set_flag(CASTE_RAW_FLAG_DIURNAL);
  EXPECT_TRUE(caste_is_inactive_now(caste(0), 0));
  world.fixed_time_of_day = 500;
  EXPECT_TRUE(caste_is_inactive_now(caste(1), 0));
  caste(1).caste_flags.set_flag(CASTE_RAW_FLAG_MATUTINAL);
  EXPECT_FALSE(caste_is_inactive_now(caste(1), 0));

  // Castes listed last first: the active ones, or those with a flag.
  std::vector<int16_t> active, flagged;
  handler.list_castes(0, active, 0, true, -1, -1);
  EXPECT_EQ(active, std::vector<int16_t>{1});
  handler.list_castes(0, flagged, 0, false, CASTE_RAW_FLAG_DIURNAL, CASTE_RAW_FLAG_NO_WINTER);
  EXPECT_EQ(flagged, std::vector<int16_t>{0});
}

TEST_F(CreatureTiles, ProfessionWordsOfTheCasteFirst)
{
  handler.creatures[0]->singular[0] = "digger";
  handler.creatures[0]->plural[0] = "diggers";
  caste(1).caste_profession_name_singular[0] = "delver";
  caste(1).caste_profession_name_plural[0] = "delvers";
  std::string out;
  EXPECT_TRUE(handler.get_profession_name(out, 0, 1, 0, true, true));
  EXPECT_EQ(out, "Delvers");
  EXPECT_TRUE(handler.get_profession_name(out, 0, 0, 0, false, false));
  EXPECT_EQ(out, "digger");
  EXPECT_TRUE(handler.has_profession_name(0, 7, 0));
  EXPECT_FALSE(handler.has_profession_name(0, 1, 1));
  EXPECT_FALSE(handler.get_profession_name(out, 0, 1, 135, false, false));
}

}  // namespace
