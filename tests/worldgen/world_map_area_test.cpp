// The text-mode map of an area: rivers by their flow and arms, lakes, peaks
// and volcanoes over the terrain, the export's cells, and a view larger than
// the world leaving the cells outside it alone.

#include <gtest/gtest.h>

#include <SDL.h>

#include "defs/plant_raw.h"
#include "history/army.h"
#include "adventure/adventure_state.h"
#include "history/entity.h"
#include "history/entity_presence_grid.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "platform/tick.h"
#include "defs/world_raws.h"
#include "render/support/screen_fixture.h"
#include "world/calendar.h"
#include "world/world.h"
#include "ui/support/grid_reading.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"
#include "worldgen/world_map_area.h"

namespace {

// A 5 x 5 grassland with a river down the middle column.
struct river_world {
  world_datast data;
  world_riverst *river = nullptr;

  explicit river_world(int32_t flow)
  {
    data.allocate(5, 5);
    for (int32_t x = 0; x < 5; ++x)
      for (int32_t y = 0; y < 5; ++y) {
        int16_t *v = data.square(x, y).values;
        v[WORLD_SQUARE_ELEVATION] = 120;
        v[WORLD_SQUARE_RAINFALL] = 40;
        v[WORLD_SQUARE_VEGETATION] = 40;
        v[WORLD_SQUARE_TEMPERATURE] = 20;
        v[WORLD_SQUARE_EVILNESS] = 50;
        v[WORLD_SQUARE_DRAINAGE] = 50;
      }
    river = new world_riverst();
    for (int16_t y = 0; y < 5; ++y) {
      river->path_x.push_back(2);
      river->path_y.push_back(y);
      river->flow.push_back(flow);
      world_squarest &sq = data.square(2, y);
      sq.flags.set_flag(WORLD_SQUARE_HAS_RIVER);
      if (y > 0) sq.flags.set_flag(WORLD_SQUARE_RIVER_NORTH);
      if (y < 4) sq.flags.set_flag(WORLD_SQUARE_RIVER_SOUTH);
    }
    river->end_x = 2;
    river->end_y = 5;
    data.rivers.push_back(river);
    data.rebuild_square_index(false);
  }
  world_map_cellst at(int32_t x, int32_t y, int32_t mode = WORLD_MAP_VIEW_FINISHED)
  {
    return world_map_square_cell(data, x, y, mode, false, false, 0, 0, 0);
  }
};

TEST(WorldMapArea, RiversAreDrawnBySizeAndTheirArms)
{
  struct row {
    int32_t flow;
    uint8_t middle;  // the character of square (2, 2)
    int8_t foreground, bright;
  };
  for (const row &r : {row{999, 0, 0, 0}, row{1000, 179, 3, 1}, row{5000, 179, 1, 1}, row{10000, 179, 1, 0},
                       row{20000, 186, 1, 0}}) {
    SCOPED_TRACE(r.flow);
    river_world world(r.flow);
    const world_map_cellst terrain = world.at(1, 2);
    const world_map_cellst c = world.at(2, 2);
    ASSERT_TRUE(c.drawn);
    if (r.middle == 0) {
      EXPECT_EQ(c.character, terrain.character) << "a small river shows its terrain";
      continue;
    }
    EXPECT_EQ(c.character, r.middle);
    EXPECT_EQ(c.foreground, r.foreground);
    EXPECT_EQ(c.bright, r.bright);
  }
  // A branch to the north takes the northward arm away: only south is left.
  river_world world(1000);
  world.data.square(2, 1).flags.set_flag(WORLD_SQUARE_RIVER_BRANCH);
  EXPECT_EQ(world.at(2, 2).character, 7);
  // Evil water and the parchment style.
  world.data.value(2, 3, WORLD_SQUARE_EVILNESS) = 99;
  EXPECT_EQ(world.at(2, 3).foreground, 4);
  const world_map_cellst parchment = world_map_square_cell(world.data, 2, 4, 6, true, false, 0, 0, 0);
  EXPECT_EQ(parchment.foreground, 1);
  EXPECT_EQ(parchment.background, 6);
  // The overview and the early map draw no rivers.
  EXPECT_NE(world.at(2, 4, WORLD_MAP_VIEW_OVERVIEW).character, 179);
  EXPECT_NE(world_map_square_cell(world.data, 2, 4, 1, false, true, 0, 0, 0).character, 179);
}

TEST(WorldMapArea, LakesPeaksAndVolcanoes)
{
  river_world world(0);
  world_squarest &lake = world.data.square(0, 0);
  lake.flags.set_flag(WORLD_SQUARE_IS_LAKE);
  EXPECT_EQ(world.at(0, 0).character, 126);
  EXPECT_EQ(world.at(0, 0).foreground, 1);
  lake.values[WORLD_SQUARE_EVILNESS] = 10;
  EXPECT_EQ(world.at(0, 0).foreground, 3);

  world.data.square(4, 4).flags.set_flag(WORLD_SQUARE_IS_PEAK);
  world.data.value(4, 4, WORLD_SQUARE_ELEVATION) = 250;
  world.data.value(4, 4, WORLD_SQUARE_SNOW_COVER) = 1;
  EXPECT_EQ(world.at(4, 4).character, 94);
  EXPECT_EQ(world.at(4, 4, 23).foreground, 3) << "snow on the highest peak";
  EXPECT_EQ(world.at(4, 4, WORLD_MAP_VIEW_EXPORT).foreground, 7) << "the export shows no snow";
  EXPECT_EQ(world.at(4, 4, WORLD_MAP_VIEW_EXPORT).bright, 0);
  auto *volcano = new mountain_peakst();
  volcano->x = volcano->y = 4;
  volcano->flags.set_flag(0);
  world.data.mountain_peaks.push_back(volcano);
  EXPECT_EQ(world.at(4, 4, WORLD_MAP_VIEW_EXPORT).foreground, 4);
  EXPECT_EQ(world.at(4, 4, WORLD_MAP_VIEW_EXPORT).bright, 1);
}

// The map draws a square by the moisture its caller passes (the square's
// vegetation), but the region's trees are listed by the square's own biome:
// a square drawn as forest whose own biome is shrubland shows the region's
// shrubland tree, and the forest entry of the table is not used.
TEST(WorldMapArea, TheTreeComesFromTheSquaresOwnBiome)
{
  world_datast data;
  data.allocate(1, 1);
  int16_t *v = data.square(0, 0).values;
  v[WORLD_SQUARE_ELEVATION] = 120;
  v[WORLD_SQUARE_TEMPERATURE] = 30;
  v[WORLD_SQUARE_EVILNESS] = 50;
  v[WORLD_SQUARE_DRAINAGE] = 50;
  v[WORLD_SQUARE_RAINFALL] = 50;
  v[WORLD_SQUARE_VEGETATION] = 80;
  const int32_t drawn = data.get_biome_type_with_moisture(0, 0, 80), own = data.get_biome_type(0, 0);
  ASSERT_TRUE(drawn >= 12 && drawn <= 17) << drawn;
  ASSERT_NE(own, drawn);
  auto *region = new world_regionst();
  data.regions.push_back(region);
  data.square(0, 0).region_index = 0;
  std::vector<plant_rawst *> &plants = world.raws.plants.plants;
  const size_t saved = plants.size();
  auto *tree = new plant_rawst();
  tree->tree_tile = 5;
  plants.push_back(tree);
  region->tree_b = region->tree_good = region->tree_evil = region->tree_savage = {-1};
  region->tree_a = {int16_t(plants.size() - 1)};
  region->tree_biome = {int16_t(drawn)};
  EXPECT_NE(world_map_square_cell(data, 0, 0, 1, false, false, 0, 0, 0).character, 5);
  region->tree_biome = {int16_t(own)};
  EXPECT_EQ(world_map_square_cell(data, 0, 0, 1, false, false, 0, 0, 0).character, 5);
  delete plants.back();
  plants.resize(saved);
}

// The whole-world overview marks the sites of the chosen civilisations by
// their type, in blue; a site of another civilisation, or a hidden one, stays
// terrain.
TEST(WorldMapArea, TheOverviewMarksTheSitesOfChosenCivilisations)
{
  river_world map(0);
  historical_entityst civilisation;
  civilisation.id = 5;
  civilisation.type = 0;
  ::world.entities.push_back(&civilisation);
  entity_site_linkst link;
  link.entity_id = 5;
  link.flags = 1;
  auto *site = new world_sitest();
  site->type = 4;  // a forest retreat
  site->pos_x = 1, site->pos_y = 3;
  site->entity_links.push_back(&link);
  map.data.sites.push_back(site);
  map.data.square(1, 3).flags.set_flag(WORLD_SQUARE_HAS_SITE);

  scoped_screen screen(20, 10);
  const std::vector<int32_t> chosen{2, 5}, others{7};
  world_map_draw_optionsst options;
  auto draw = [&](const std::vector<int32_t> &civs) {
    gps.clear();
    options.civilisation_ids = &civs;
    // A view as large as the world: one square a cell.
    draw_world_map_area(map.data, 0, 0, 0, 0, 5, 5, true, WORLD_MAP_VIEW_OVERVIEW, false, &options);
    return seen_char(1, 3);
  };
  const uint8_t terrain = map.at(1, 3, WORLD_MAP_VIEW_OVERVIEW).character;
  EXPECT_EQ(draw(chosen), 140);
  EXPECT_EQ(draw(others), terrain);
  // Lairs and strongholds are told apart by their kind.
  struct kindst {
    int16_t type, lair, stronghold, monument;
    uint8_t sign;
  };
  for (const kindst &k : {kindst{7, SITE_LAIR_LABYRINTH, -1, -1, 35}, kindst{7, SITE_LAIR_SHRINE, -1, -1, 143},
                          kindst{7, SITE_LAIR_SIMPLE_MOUND, -1, -1, 7}, kindst{8, -1, SITE_STRONGHOLD_TOWER, -1, 73},
                          kindst{8, -1, SITE_STRONGHOLD_VODA, -1, 10}, kindst{8, -1, SITE_STRONGHOLD_CASTLE, -1, 9},
                          kindst{10, -1, -1, SITE_MONUMENT_VAULT, 254}, kindst{10, -1, -1, SITE_MONUMENT_TOMB, 48}}) {
    site->type = k.type;
    site->details().lair_kind = k.lair;
    site->details().stronghold_kind = k.stronghold;
    site->details().monument_kind = k.monument;
    EXPECT_EQ(draw(chosen), k.sign) << k.type << ' ' << k.lair << ' ' << k.stronghold;
  }
  site->type_details.reset();
  site->type = 7;
  EXPECT_EQ(draw(chosen), 7) << "a lair of no known kind";
  site->type = 4;
  site->flags = 1u;  // hidden
  EXPECT_EQ(draw(chosen), terrain);
  site->entity_links.clear();
  ::world.entities.pop_back();
}

// Outside the overview a site square shows the site's own sign over the
// terrain and the river; a hidden site leaves the square to them.
TEST(WorldMapArea, SitesDrawTheirSignOverTheSquare)
{
  river_world map(20000);
  auto *site = new world_sitest();
  site->id = 3;
  site->type = 5;  // a town
  site->pos_x = 2, site->pos_y = 2;
  map.data.sites.push_back(site);
  const world_map_cellst river = map.at(2, 2);
  map.data.square(2, 2).flags.set_flag(WORLD_SQUARE_HAS_SITE);
  EXPECT_EQ(map.data.get_square_display_site(2, 2), site);
  EXPECT_EQ(map.data.get_square_display_site(9, 2), nullptr);
  for (int32_t mode : {WORLD_MAP_VIEW_FINISHED, WORLD_MAP_VIEW_EMBARK, WORLD_MAP_VIEW_EXPORT}) {
    const world_map_cellst look = map.at(2, 2, mode);
    EXPECT_EQ(look.character, 35) << mode;
    EXPECT_EQ(look.foreground, 7) << mode;
    EXPECT_EQ(look.bright, 1) << mode;
  }
  const world_map_cellst drawn = world_map_square_cell(map.data, 2, 2, WORLD_MAP_VIEW_ADVENTURE_LOG, true, false, 0, 0, 0);
  EXPECT_EQ(drawn.character, 35);
  EXPECT_EQ(drawn.background, 6);
  // The overview marks sites by their civilisation, in its own step.
  EXPECT_NE(map.at(2, 2, WORLD_MAP_VIEW_OVERVIEW).character, 35);
  site->flags = 1u;  // hidden
  EXPECT_EQ(map.at(2, 2).character, river.character);
  site->flags = 0;
  site->type = 6;  // a mere location shows nothing of its own
  EXPECT_EQ(map.at(2, 2).character, river.character);
}

// An army stands on the travel map where the square shows armies and is in
// sight, its sign by its number of members; a hidden army is not drawn.
TEST(WorldMapArea, ArmiesInSightOnTheTravelMapBySize)
{
  river_world map(0);
  world_squarest &sq = map.data.square(1, 1);
  for (int32_t bit : {WORLD_SQUARE_DISCOVERED, WORLD_SQUARE_IN_VIEW, WORLD_SQUARE_ARMIES_SHOWN}) sq.flags.set_flag(bit);
  const uint8_t terrain = map.at(1, 1, WORLD_MAP_VIEW_TRAVEL).character;
  armyst army;
  army.pos_x = 48 + 20, army.pos_y = 48 + 47;
  army.flags.resize(4);
  ::world.armies.push_back(&army);
  struct casest {
    size_t members;
    uint8_t character;
  };
  for (const casest &c : {casest{0, terrain}, casest{3, 45}, casest{25, 61}, casest{100, 240}}) {
    while (army.members.size() < c.members) army.members.push_back(new army_memberst());
    EXPECT_EQ(map.at(1, 1, WORLD_MAP_VIEW_TRAVEL).character, c.character) << c.members << " members";
  }
  EXPECT_EQ(map.at(1, 1, WORLD_MAP_VIEW_FINISHED).character, terrain) << "only the travel map shows armies";
  army.flags.set_flag(1);
  EXPECT_EQ(map.at(1, 1, WORLD_MAP_VIEW_TRAVEL).character, terrain);
  army.flags.clear_flag(1);
  sq.flags.clear_flag(WORLD_SQUARE_ARMIES_SHOWN);
  EXPECT_EQ(map.at(1, 1, WORLD_MAP_VIEW_TRAVEL).character, terrain);
  ::world.armies.pop_back();
  for (army_memberst *member : army.members) delete member;
  army.members.clear();
}

TEST(WorldMapArea, AViewLargerThanTheWorldLeavesTheCellsOutsideAlone)
{
  scoped_screen screen(20, 10);
  gps.clear();
  for (int32_t x = 0; x < 20; ++x)
    for (int32_t y = 0; y < 10; ++y) {
      gps.set_cursor(y, x);
      gps.put_char('.', 1);
    }
  river_world world(5000);
  // Modes 18 and 23 take the focus as the top-left square.
  draw_world_map_area(world.data, 0, 0, 3, 2, 12, 8, true, WORLD_MAP_VIEW_EXPORT, false, nullptr);
  EXPECT_EQ(seen_char(3 + 2, 2 + 2), 179);
  EXPECT_NE(seen_char(3, 2), '.');
  EXPECT_EQ(seen_char(3 + 5, 2), '.') << "past the world's east edge";
  EXPECT_EQ(seen_char(3, 2 + 5), '.') << "past its south edge";
  EXPECT_EQ(seen_char(2, 2), '.') << "left of the view";
  // Other modes centre the view on the focus square.
  draw_world_map_area(world.data, 2, 2, 10, 5, 3, 3, true, WORLD_MAP_VIEW_FINISHED, false, nullptr);
  EXPECT_EQ(seen_char(11, 6), 179);
}

}  // namespace

namespace {

// A forest square shows its region's tree: the tree tile in the colours of a
// growth in season, or the bare tile in brown once the growths are over.
TEST(WorldMapArea, ForestsShowTheTreeOfTheirRegion)
{
  world_datast data;
  data.allocate(1, 1);
  int16_t *v = data.square(0, 0).values;
  v[WORLD_SQUARE_ELEVATION] = 120;
  v[WORLD_SQUARE_TEMPERATURE] = 30;
  v[WORLD_SQUARE_EVILNESS] = 50;
  v[WORLD_SQUARE_DRAINAGE] = 50;
  int32_t biome = -1;
  for (int16_t rain = 0; rain <= 100 && (biome < 12 || biome > 17); ++rain) {
    v[WORLD_SQUARE_RAINFALL] = v[WORLD_SQUARE_VEGETATION] = rain;
    biome = data.get_biome_type(0, 0);
  }
  ASSERT_GE(biome, 12);
  ASSERT_LE(biome, 17);
  auto *region = new world_regionst();
  region->biome_count[biome] = 1;
  data.regions.push_back(region);
  data.square(0, 0).region_index = 0;
  const uint8_t fallback = world_map_square_cell(data, 0, 0, 1, false, false, 0, 0, 0).character;

  std::vector<plant_rawst *> &plants = world.raws.plants.plants;
  const size_t saved = plants.size();
  auto *tree = new plant_rawst();
  tree->tree_tile = 5;
  tree->dead_tree_tile = 198;
  auto *growth = new plant_growthst();
  growth->timing_start = 0;
  growth->timing_end = 403199;
  auto *print = new plant_growth_printst();
  print->priority = 1;
  print->color_f = 5;
  print->color_br = 1;
  growth->prints.push_back(print);
  tree->growths.push_back(growth);
  plants.push_back(tree);
  region->tree_biome = {int16_t(biome)};
  region->tree_a = {int16_t(plants.size() - 1)};
  region->tree_b = region->tree_good = region->tree_evil = region->tree_savage = {-1};

  world_map_cellst c = world_map_square_cell(data, 0, 0, 1, false, false, 0, 0, 0);
  EXPECT_EQ(c.character, 5);
  EXPECT_EQ(c.foreground, 5);
  EXPECT_EQ(c.bright, 1);
  // In parchment the fall-back stays.
  EXPECT_EQ(world_map_square_cell(data, 0, 0, 6, true, false, 0, 0, 0).character, fallback);
  // Out of season: bare and brown.
  growth->timing_start = growth->timing_end = 0;
  print->timing_start = print->timing_end = 0;
  const int32_t saved_season = season_count;
  season_count = 200000;
  c = world_map_square_cell(data, 0, 0, 1, false, false, 0, 0, 0);
  EXPECT_EQ(c.character, 198);
  EXPECT_EQ(c.foreground, 6);
  season_count = saved_season;
  delete plants.back();
  plants.resize(saved);
}

// The overlays a screen lays over the map: a travel line ends in its end
// character, single points show in their colours, and the world's map marks
// blink in their colour value's foreground and brightness. Lines and points
// outside the view draw nothing, and each list holds at most 1000.
TEST(WorldMapArea, TravelLinesPointsAndMapMarks)
{
  scoped_screen screen(20, 10);
  gps.clear();
  river_world map(0);
  world_map_linesst lines;
  ASSERT_TRUE(lines.add_line({0, 0, 3, 0, uint8_t('E'), 4, 0, 1}));
  ASSERT_TRUE(lines.add_line({10, 10, 12, 12, uint8_t('Z'), 4, 0, 1}));  // outside the world and the view
  ASSERT_TRUE(lines.add_point({1, 3, uint8_t('P'), 2, 0, 0}));
  world_map_draw_optionsst options;
  options.travel_lines = &lines;
  draw_world_map_area(map.data, 0, 0, 0, 0, 5, 5, true, WORLD_MAP_VIEW_EXPORT, false, &options);
  EXPECT_EQ(seen_char(3, 0), 'E');
  EXPECT_EQ(seen_char(1, 3), 'P');
  for (int32_t x = 0; x < 20; ++x)
    for (int32_t y = 0; y < 10; ++y) EXPECT_NE(seen_char(x, y), 'Z');

  world_map_linesst full;
  for (size_t i = 0; i < world_map_linesst::CAPACITY; ++i) ASSERT_TRUE(full.add_point({}));
  EXPECT_FALSE(full.add_point({}));
  EXPECT_EQ(full.points.size(), world_map_linesst::CAPACITY);

  world_map_markst mark;
  mark.character = 'M';
  mark.colour = 12;  // red, bright
  mark.x = 4, mark.y = 1;
  map.data.map_marks.push_back(mark);
  options.travel_lines = nullptr;
  options.flags = WORLD_MAP_OPTION_MAP_MARKS;
  // The marks show in the first half of each second.
  for (int32_t wait = 0; wait < 1200 && get_tick_count() % 1000 >= 400; ++wait) SDL_Delay(1);
  draw_world_map_area(map.data, 0, 0, 0, 0, 5, 5, true, WORLD_MAP_VIEW_EXPORT, false, &options);
  EXPECT_EQ(seen_char(4, 1), 'M');
  options.flags = 0;
  gps.clear();
  draw_world_map_area(map.data, 0, 0, 0, 0, 5, 5, true, WORLD_MAP_VIEW_EXPORT, false, &options);
  EXPECT_NE(seen_char(4, 1), 'M') << "marks only when the screen asks";
}


// The squares' site scores as the claim overlay: green for a full match,
// red for a partial one, nothing for a square not scored; the overview
// sums up each cell's block of squares.
TEST(WorldMapArea, TheClaimOverlayShowsTheSiteScores)
{
  river_world map(0);
  world_map_draw_optionsst options;
  options.flags = WORLD_MAP_OPTION_CLAIMS;
  map.data.square(1, 1).finder_value = 10000000;
  map.data.square(3, 1).finder_value = 0;
  const uint8_t terrain = map.at(0, 0).character;
  auto at = [&](int32_t x, int32_t y, int32_t mode) {
    return world_map_square_cell(map.data, x, y, mode, false, false, 0, 0, 0, &options);
  };
  EXPECT_EQ(at(1, 1, WORLD_MAP_VIEW_EMBARK).character, 88);
  EXPECT_EQ(at(1, 1, WORLD_MAP_VIEW_EMBARK).foreground, 2);
  EXPECT_EQ(at(3, 1, WORLD_MAP_VIEW_EMBARK).foreground, 4);
  EXPECT_EQ(at(0, 0, WORLD_MAP_VIEW_EMBARK).character, terrain);
  options.flags = 0;
  EXPECT_NE(at(1, 1, WORLD_MAP_VIEW_EMBARK).character, 88) << "only when the screen asks";

  scoped_screen screen(10, 10);
  gps.clear();
  options.flags = WORLD_MAP_OPTION_CLAIMS;
  // Two cells across a 5-wide world: blocks of (5 - 2 + 2) / 2 = 2 squares,
  // the first cell's block squares 0-1 by 0-1.
  map.data.square(1, 1).finder_value = 5;
  map.data.square(0, 1).finder_value = 10000000;
  draw_world_map_area(map.data, 0, 0, 0, 0, 2, 2, true, WORLD_MAP_VIEW_OVERVIEW, false, &options);
  EXPECT_EQ(seen_char(0, 0), 88);
  const uint8_t full_green = scoped_screen::cell(0, 0).fg[1];
  map.data.square(0, 1).finder_value = -1;
  draw_world_map_area(map.data, 0, 0, 0, 0, 2, 2, true, WORLD_MAP_VIEW_OVERVIEW, false, &options);
  EXPECT_EQ(seen_char(0, 0), 88);
  EXPECT_NE(scoped_screen::cell(0, 0).fg[1], full_green) << "the full match wins in its block";
  map.data.square(1, 1).finder_value = -1;
  gps.clear();
  draw_world_map_area(map.data, 0, 0, 0, 0, 2, 2, true, WORLD_MAP_VIEW_OVERVIEW, false, &options);
  EXPECT_NE(seen_char(0, 0), 88);
}

// The keepstead's political map: a claimed square shows who holds the
// claiming site as the player sees them; the site's own square their sign.
TEST(WorldMapArea, ThePoliticalMapColoursTheClaimsByTheirHolder)
{
  river_world map(0);
  const int32_t saved_civ = plotinfo.civ_id, saved_site = plotinfo.site_id;
  historical_entityst *saved_government = plotinfo.site_government;
  historical_entityst player_civ, government, other_civ, holder;
  player_civ.id = 1, player_civ.type = 0;
  government.id = 2, government.type = 1;
  other_civ.id = 3, other_civ.type = 0;
  holder.id = 4, holder.type = 1;
  player_civ.add_entity_link(1, 2);
  other_civ.add_entity_link(1, 4);
  other_civ.map_symbol_excluded = {0};
  other_civ.map_symbol_glyphs = {'&'};
  other_civ.map_symbol_colours[0] = {5};
  other_civ.map_symbol_colours[1] = {0};
  other_civ.map_symbol_colours[2] = {1};
  for (historical_entityst *e : {&player_civ, &government, &other_civ, &holder}) ::world.entities.push_back(e);
  plotinfo.civ_id = 1, plotinfo.site_id = 10, plotinfo.site_government = &government;
  auto *site = new world_sitest();
  site->id = 20, site->type = 9, site->pos_x = 1, site->pos_y = 1;
  map.data.sites.push_back(site);
  map.data.square(1, 1).flags.set_flag(WORLD_SQUARE_HAS_SITE);
  map.data.square(1, 1).finder_value = 20;
  map.data.square(2, 1).finder_value = 1000000020;  // a firm claim of the same site
  world_map_draw_optionsst options;
  auto at = [&](int32_t x, int32_t y) {
    return world_map_square_cell(map.data, x, y, WORLD_MAP_VIEW_POLITICAL, false, false, 0, 0, 0, &options);
  };
  EXPECT_EQ(at(2, 1).character, 88) << "nobody holds the claiming site";
  EXPECT_EQ(at(2, 1).foreground, 4);
  EXPECT_EQ(at(2, 1).background, 4);
  entity_site_linkst held;
  held.site_id = 20, held.entity_id = 4, held.flags = 1;
  site->entity_links.push_back(&held);
  world_map_cellst here = at(1, 1), elsewhere = at(2, 1);
  EXPECT_EQ(here.character, '&') << "the holder's civilisation's sign";
  EXPECT_EQ(here.foreground, 5);
  EXPECT_EQ(options.drawn_owner_count, 1);
  EXPECT_EQ(options.drawn_owners[0], 3);
  at(1, 1);
  EXPECT_EQ(options.drawn_owner_count, 1) << "listed once";
  EXPECT_EQ(elsewhere.character, 219);
  EXPECT_EQ(elsewhere.foreground, 2) << "a neutral power";
  auto *war = new entity_diplomacy_statest();
  war->other_entity_id = 3, war->state = 1;
  player_civ.diplomacy_states.push_back(war);
  EXPECT_EQ(at(2, 1).foreground, 4) << "at war";
  auto *tribute = new entity_diplomacy_statest();
  tribute->other_entity_id = 4, tribute->state = 3;
  government.diplomacy_states.push_back(tribute);
  EXPECT_EQ(at(1, 1).character, 'T');
  EXPECT_EQ(at(2, 1).foreground, 7);
  held.entity_id = 2;  // the player's own government holds it
  EXPECT_EQ(at(2, 1).foreground, 3);
  EXPECT_EQ(at(2, 1).bright, 1);
  EXPECT_EQ(map.at(2, 1, WORLD_MAP_VIEW_KEEPSTEAD).character, map.at(0, 0, WORLD_MAP_VIEW_KEEPSTEAD).character)
      << "the plain map shows no claims";

  site->entity_links.clear();
  for (historical_entityst *e : {&player_civ, &government}) {
    for (auto *d : e->diplomacy_states) delete d;
    e->diplomacy_states.clear();
  }
  for (int i = 0; i < 4; ++i) ::world.entities.pop_back();
  plotinfo.civ_id = saved_civ, plotinfo.site_id = saved_site, plotinfo.site_government = saved_government;
}

// On the political map a site the player's civilisation holds under the
// keepstead's own ruler, or under a group that ruler governs, is drawn as the
// keepstead government's own.
TEST(WorldMapArea, ThePoliticalMapShowsTheSitesRuledWithTheKeepstead)
{
  river_world map(0);
  const int32_t saved_civ = plotinfo.civ_id, saved_site = plotinfo.site_id;
  historical_entityst *saved_government = plotinfo.site_government;
  historical_entityst player_civ, government, holder;
  player_civ.id = 1, player_civ.type = 0;
  government.id = 2, government.type = 1;
  holder.id = 4, holder.type = 1;
  player_civ.add_entity_link(1, 2);
  player_civ.add_entity_link(1, 4);
  holder.add_entity_link(0, 1);
  government.map_symbol_excluded = {0};
  government.map_symbol_glyphs = {'G'};
  government.map_symbol_colours[0] = {6};
  government.map_symbol_colours[1] = {0};
  government.map_symbol_colours[2] = {1};
  for (historical_entityst *e : {&player_civ, &government, &holder}) ::world.entities.push_back(e);
  plotinfo.civ_id = 1, plotinfo.site_id = 10, plotinfo.site_government = &government;
  auto *site = new world_sitest();
  site->id = 20, site->type = 5, site->pos_x = 1, site->pos_y = 1;
  map.data.sites.push_back(site);
  map.data.square(1, 1).flags.set_flag(WORLD_SQUARE_HAS_SITE);
  map.data.square(1, 1).finder_value = 20;
  map.data.square(2, 1).finder_value = 20;
  entity_site_linkst held;
  held.site_id = 20, held.entity_id = 4, held.flags = 1;
  site->entity_links.push_back(&held);
  // The civilisation's links to the keepstead and to the claiming site.
  auto *home = new entity_site_linkst();
  home->site_id = 10, home->entity_id = 1, home->first_value = 2;
  auto *claimed = new entity_site_linkst();
  claimed->site_id = 20, claimed->entity_id = 1, claimed->first_value = 2;
  player_civ.site_links = {home, claimed};
  auto at = [&](int32_t x) {
    return world_map_square_cell(map.data, x, 1, WORLD_MAP_VIEW_POLITICAL, false, false, 0, 0, 0, nullptr);
  };
  EXPECT_EQ(at(1).character, 'G') << "ruled by the keepstead's own ruler";
  EXPECT_EQ(at(2).character, 219);
  EXPECT_EQ(at(2).foreground, 3);
  EXPECT_EQ(at(2).bright, 1);
  holder.flags |= 2u;
  EXPECT_EQ(at(2).foreground, 5) << "the magenta of an occupied holder";
  holder.flags &= ~2u;

  // Under another group, which the civilisation records as ruled by the same.
  claimed->first_value = 7;
  EXPECT_NE(at(1).character, 'G') << "no record of group 7";
  player_civ.group_records = {{7, 1, 2}};
  EXPECT_EQ(at(1).character, 'G');
  EXPECT_EQ(at(2).foreground, 3);
  EXPECT_EQ(at(2).bright, 0);
  player_civ.group_records = {{7, 1, 9}};
  EXPECT_NE(at(1).character, 'G') << "that group answers to another ruler";
  home->first_value = -1;
  player_civ.group_records = {{7, 1, -1}};
  EXPECT_NE(at(1).character, 'G') << "the keepstead names no ruler";

  site->entity_links.clear();
  for (int i = 0; i < 3; ++i) ::world.entities.pop_back();
  plotinfo.civ_id = saved_civ, plotinfo.site_id = saved_site, plotinfo.site_government = saved_government;
}

// The travel map's clouds over squares whose sky is in sight, while the
// cloud view is on; heavy cumulus blinks over a stratus deck.
TEST(WorldMapArea, CloudsOnTheTravelMapFollowTheSky)
{
  river_world map(0);
  world_squarest &sq = map.data.square(1, 1);
  for (int32_t bit : {WORLD_SQUARE_DISCOVERED, WORLD_SQUARE_IN_VIEW, WORLD_SQUARE_IN_FAR_VIEW}) sq.flags.set_flag(bit);
  const uint8_t terrain = map.at(1, 1, WORLD_MAP_VIEW_TRAVEL).character;
  auto at = [&](uint16_t sky, uint32_t tick) {
    sq.sky = sky;
    return world_map_square_cell(map.data, 1, 1, WORLD_MAP_VIEW_TRAVEL, false, false, tick, 4, 4);
  };
  const uint16_t cumulus3 = 3 << 2, cumulus2 = 2 << 2, cumulus1 = 1 << 2, cirrus = 1 << 4;
  EXPECT_EQ(at(cumulus2, 0).character, terrain) << "the cloud view is off";
  adventure.travel_show_clouds = 1;
  struct casest {
    uint16_t sky;
    uint32_t tick;
    uint8_t character;
    int8_t foreground, bright;
  };
  for (const casest &c : {casest{uint16_t(3 << 5 | cumulus3), 0, 20, 0, 1}, casest{uint16_t(3 << 5 | cumulus3), 300, 219, 0, 1},
                          casest{uint16_t(2 << 5), 0, 219, 7, 0}, casest{uint16_t(1 << 5), 0, 219, 7, 1},
                          casest{uint16_t(cirrus | cumulus1), 300, 240, 7, 1}, casest{uint16_t(cirrus | cumulus1), 0, 224, 7, 1},
                          casest{cumulus2, 0, 225, 7, 0}, casest{cumulus3, 0, 20, 0, 1}}) {
    const world_map_cellst look = at(c.sky, c.tick);
    EXPECT_EQ(look.character, c.character) << c.sky << " at " << c.tick;
    EXPECT_EQ(look.foreground, c.foreground) << c.sky;
    EXPECT_EQ(look.bright, c.bright) << c.sky;
  }
  EXPECT_EQ(at(0, 0).character, terrain) << "a clear sky";
  adventure.travel_show_clouds = 0;
}

// The owners of the land over the drawn style: one sign for half a second,
// then each of the others in equal slices; the owner set keeps 20 ids
// ascending without repeats.
TEST(WorldMapArea, OwnerSymbolsCycleThroughTheSquaresOwners)
{
  world_map_id_setst set;
  for (int32_t id : {5, 3, 9}) EXPECT_GE(insert_sorted_id(id, set), 0);
  EXPECT_EQ(insert_sorted_id(5, set), -1);
  EXPECT_EQ(set.count, 3);
  EXPECT_EQ(set.ids[0], 3);
  EXPECT_EQ(set.ids[2], 9);
  for (int32_t id = 100; set.count < world_map_id_setst::CAPACITY; ++id) insert_sorted_id(id, set);
  EXPECT_EQ(insert_sorted_id(1, set), -1) << "full";

  river_world map(0);
  map.data.territory_grid.make_chunk_grid(5, 5);
  entity_presence_cell &cell = map.data.territory_grid.columns[0][0];
  cell.entity_ids = {7, 6, 8};
  cell.blocks.push_back(std::make_unique<std::array<uint8_t, 256>>());
  (*cell.blocks[0])[size_t(1 * 16 + 2)] = 0b111;  // square (1, 2): all three
  historical_entityst owners[3];
  const char glyphs[3] = {'a', 'b', 'c'};
  for (int i = 0; i < 3; ++i) {
    owners[i].id = 6 + i;
    owners[i].type = 0;
    owners[i].map_symbol_excluded = {0};
    owners[i].map_symbol_glyphs = {uint8_t(glyphs[i])};
    for (auto &colours : owners[i].map_symbol_colours) colours = {1};
  }
  for (historical_entityst &e : owners) ::world.entities.push_back(&e);
  std::sort(::world.entities.begin(), ::world.entities.end(), [](auto *a, auto *b) { return a->id < b->id; });
  const world_map_owner_sourcest source = make_world_owner_source(map.data);
  world_map_draw_optionsst options;
  options.owner_source = &source;
  options.flags = WORLD_MAP_OPTION_PARCHMENT;
  auto at = [&](uint32_t tick) {
    return world_map_square_cell(map.data, 1, 2, WORLD_MAP_VIEW_FINISHED, true, false, tick, 0, 0, &options).character;
  };
  EXPECT_EQ(at(100), 'a');
  EXPECT_EQ(at(499), 'a');
  EXPECT_EQ(at(500), 'b');
  EXPECT_EQ(at(749), 'b');
  EXPECT_EQ(at(750), 'c');
  EXPECT_EQ(at(999), 'c');
  EXPECT_NE(world_map_square_cell(map.data, 2, 2, WORLD_MAP_VIEW_FINISHED, true, false, 0, 0, 0, &options).character,
            'a')
      << "a square nobody holds";
  options.flags = 0;
  EXPECT_NE(at(100), 'a') << "owners only in the drawn style";
  for (int i = 0; i < 3; ++i) ::world.entities.pop_back();
}

}  // namespace
