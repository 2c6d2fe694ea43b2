// Plants on the text map: shrubs, saplings and tree parts from their
// definitions, growth prints in season and not picked, and grass by slot.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/game_mode.h"
#include "defs/converters/tiletype_display.h"
#include "defs/d_init.h"
#include "defs/plant_raw.h"
#include "keepstead/plotinfo.h"
#include "render/text_map_tile.h"
#include "world/block_square_events.h"
#include "world/calendar.h"
#include "world/plant.h"
#include "world/plant_growths.h"
#include "world/support/local_map.h"

namespace {

struct cell {
  uint8_t character = 9, fore = 9, back = 9, bright = 9;
};

class text_map_plants_test : public local_map_test {
protected:
  int32_t saved_gamemode_ = gamemode;
  int16_t saved_mode_ = plotinfo.mode;
  int32_t saved_season_ = season_count;
  bool saved_varied_ = d_init.display_flag(D_INIT_DISPLAY_VARIED_GROUND_TILES);
  plant_rawst *def_ = new plant_rawst();

  text_map_plants_test()
  {
    make_map(1, 1, 7);
    gamemode = GAMEMODE_KEEPSTEAD;
    plotinfo.mode = 0;
    world.raws.plants.plants.push_back(def_);
    def_->shrub_tile = 'h';
    def_->shrub_color = {2, 0, 1};
    def_->dead_shrub_tile = 'd';
    def_->sapling_tile = 's';
  }
  ~text_map_plants_test() override
  {
    // A plant takes itself off the world's lists as it goes.
    while (!world.plants.empty()) delete world.plants.back();
    gamemode = saved_gamemode_;
    plotinfo.mode = saved_mode_;
    season_count = saved_season_;
    set_varied(saved_varied_);
  }

  static void set_varied(bool on)
  {
    if (on) d_init.display_flags.set_flag(D_INIT_DISPLAY_VARIED_GROUND_TILES);
    else d_init.display_flags.clear_flag(D_INIT_DISPLAY_VARIED_GROUND_TILES);
  }

  static plantst *plant_at(int16_t z, int16_t kind, int16_t material = 0)
  {
    plantst *plant = new_plant(world);
    plant->kind = kind;
    plant->material = material;
    plant->pos.x = plant->pos.y = 5;
    plant->pos.z = z;
    add_plant_to_map(world, *plant);
    return plant;
  }

  plant_growthst &growth(uint32_t host, int32_t priority, uint8_t tile)
  {
    auto *g = new plant_growthst();
    g->host_tiles = host;
    auto *print = new plant_growth_printst();
    print->priority = priority;
    print->tile = tile;
    print->color_f = 5;
    print->color_b = 0;
    print->color_br = 1;
    g->prints.push_back(print);
    def_->growths.push_back(g);
    return *g;
  }

  static cell draw(int16_t z = 1)
  {
    cell c;
    uint8_t covered = 0, flags = 0;
    select_text_map_tile(world, 5, 5, z, covered, c.character, c.fore, c.back, c.bright, 0, 0, 0, -1, 0, &flags, 0);
    return c;
  }
};

void expect_cell(const cell &c, uint8_t character, uint8_t fore, uint8_t back, uint8_t bright)
{
  EXPECT_EQ(c.character, character);
  EXPECT_EQ(c.fore, fore);
  EXPECT_EQ(c.back, back);
  EXPECT_EQ(c.bright, bright);
}

}  // namespace

TEST_F(text_map_plants_test, AShrubOrSaplingWithoutItsPlantIsARedLetter)
{
  set_tile(5, 5, 1, TILETYPE_SHRUB);
  expect_cell(draw(), 0x56, 4, 0, 1);
  set_tile(5, 5, 1, 227);
  expect_cell(draw(), 0x53, 4, 0, 1);
  // A sapling naming no definition shows character 0 in the colours it had.
  plant_at(1, 0, 7);
  uint8_t fore, back, bright;
  get_tiletype_color(227, fore, back, bright);
  expect_cell(draw(), 0, fore, back, bright);
  // A shrub naming no definition is the red V again.
  set_tile(5, 5, 1, TILETYPE_SHRUB);
  expect_cell(draw(), 0x56, 4, 0, 1);
}

TEST_F(text_map_plants_test, AShrubShowsItsDefinitionAndItsBestPrintInSeason)
{
  set_tile(5, 5, 1, TILETYPE_SHRUB);
  plant_at(1, 2);
  expect_cell(draw(), 'h', 2, 0, 1);
  growth(GROWTH_HOST_TWIGS, 3, 'a');
  growth(GROWTH_HOST_TWIGS, 2, 'b');
  growth(GROWTH_HOST_TWIGS, 0, 'c');  // never shown
  expect_cell(draw(), 'b', 5, 0, 1);
  // A dead shrub never shows a print.
  set_tile(5, 5, 1, TILETYPE_SHRUB_2);
  EXPECT_EQ(draw().character, 'd');
}

TEST_F(text_map_plants_test, AGrowthShowsOnlyInsideItsWindowWhichMayWrapTheYear)
{
  set_tile(5, 5, 1, TILETYPE_SHRUB);
  plant_at(1, 2);
  plant_growthst &g = growth(GROWTH_HOST_TWIGS, 1, 'f');
  g.timing_start = 300000;
  g.timing_end = 50000;
  // Find the season counts that put this tile at the wanted times of year.
  const int32_t offset = growth_time_at(world, 5, 5, 1);
  auto at_time = [&](int32_t t) {
    season_count = ((t - offset) % 403200 + 403200) % 403200;
    return draw().character;
  };
  season_count = 0;
  EXPECT_EQ(at_time(350000), 'f');
  EXPECT_EQ(at_time(20000), 'f');
  EXPECT_EQ(at_time(100000), 'h');
}

TEST_F(text_map_plants_test, TreePartsTakeTheirGlyphAndUnlistedTypesShowBrown)
{
  // A tree-class type the table does not list shows its default character
  // in brown even with its plant.
  set_tile(5, 5, 1, 97);
  plant_at(1, 0);
  expect_cell(draw(), get_tiletype_char(97), 6, 0, 0);
  // A dead trunk pillar (133) is glyph 45 in 0, 0, 1 and shows no print.
  growth(GROWTH_HOST_TRUNK, 1, 'L');
  def_->tree_tiles[45] = 'D';
  set_tile(5, 5, 1, 133);
  expect_cell(draw(), 'D', 0, 0, 1);
  // A live trunk pillar (93) shows the trunk's print.
  set_tile(5, 5, 1, 93);
  EXPECT_EQ(draw().character, 'L');
}

TEST_F(text_map_plants_test, AGrowthKeepsToItsShareOfTheTrunk)
{
  plantst *tree = plant_at(0, 0);
  // A one-tile trunk rising ten levels from the base.
  tree->tree = std::make_unique<plant_tree_bodyst>();
  plant_tree_bodyst &body = *tree->tree;
  body.level_count = 11;
  body.levels.assign(11, std::vector<uint16_t>(size_t(body.width * body.height), 0));
  for (std::vector<uint16_t> &level : body.levels) level[size_t(body.width / 2 + body.width * (body.height / 2))] = 1;
  body.trunk_top = 10;
  plant_growthst &g = growth(GROWTH_HOST_TRUNK, 1, 'L');
  g.trunk_height_perc_min = 50;
  def_->tree_tiles[2] = 'T';
  for (int16_t z : {4, 5}) set_tile(5, 5, z, 93);
  // Half of a trunk of 10 begins at level 5 above the base.
  EXPECT_EQ(draw(4).character, 'T');
  EXPECT_EQ(draw(5).character, 'L');
}

TEST_F(text_map_plants_test, GrassSlotsUseTheirCharactersOnlyWithVariedGround)
{
  for (int i = 0; i < 16; ++i) def_->grass_tiles[i] = uint8_t('A' + i);
  for (int i = 0; i < 20; ++i) {
    def_->grass_colors_f[i] = 2;
    def_->grass_colors_b[i] = 0;
    def_->grass_colors_br[i] = uint8_t(i % 2);
  }
  auto *event = new block_square_event_grassst();
  event->plant = 0;
  event->amount[5][5] = 100;
  block_at(5, 5, 1)->block_events.push_back(event);
  set_tile(5, 5, 1, 345);  // slot 1
  set_varied(false);
  expect_cell(draw(), 0x2E, 2, 0, 1);
  set_varied(true);
  EXPECT_EQ(draw().character, 'B');
  set_tile(5, 5, 1, 391);  // slot 13: never a print
  growth(GROWTH_HOST_TWIGS, 1, 'p');
  EXPECT_EQ(draw().character, 'N');
  set_tile(5, 5, 1, 345);
  expect_cell(draw(), 'p', 5, 0, 1);
  // A grassy ramp keeps its own character.
  set_tile(5, 5, 1, 229);
  EXPECT_EQ(draw().character, get_tiletype_char(229));
}
