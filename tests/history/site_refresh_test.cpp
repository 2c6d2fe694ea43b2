// A site taken back into the local map: the depth of its tiles below open
// sky, and its figures put back on the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/histfig_vocab.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "history/nemesis_making.h"
#include "history/site_population.h"
#include "history/site_refresh.h"
#include "world/map_event_lists.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "units/support/one_caste_creature.h"
#include "units/syndromes/ghost_record.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/map_block.h"
#include "world/support/local_map.h"
#include "world/tiletype.h"

namespace {

constexpr uint16_t FLOOR = TILETYPE_LAYER_FLOOR_1;
constexpr uint16_t WALL = TILETYPE_LAYER_ROUGH_WALL;
constexpr uint32_t SKY = DESIG_OUTSIDE | DESIG_LIGHT;

// A map of solid rock with the site on its first embark tile (0..47).
struct site_refresh_test : local_map_test {
  world_sitest site;
  dungeon_depth_recordst depth;

  site_refresh_test()
  {
    site.id = 4;
    // The first embark tile of the loaded area, wherever an earlier test
    // left the area's origin.
    site.global_x1 = site.global_x2 = world.region_x;
    site.global_y1 = site.global_y2 = world.region_y;
  }

  void floor(int16_t x, int16_t y, int16_t z, bool sky = false)
  {
    set_tile(x, y, z, FLOOR);
    if (sky) designation(x, y, z) |= SKY;
  }
  void fill()
  {
    depth = dungeon_depth_recordst{};
    site.global_x1 = site.global_x2 = world.region_x;
    site.global_y1 = site.global_y2 = world.region_y;
    fill_site_depth_labels(world, &site, depth);
  }
};

TEST_F(site_refresh_test, EveryTenStepsFromTheSkyMakeOneBand)
{
  make_map(3, 3, 1, WALL);
  floor(0, 0, 0, true);
  floor(0, 1, 0, true);
  for (int16_t x = 1; x <= 30; ++x) floor(x, 0, 0);
  fill();
  EXPECT_EQ(get_depth_label(world, 0, 0, 0), 1);
  EXPECT_EQ(get_depth_label(world, 10, 0, 0), 2);
  EXPECT_EQ(get_depth_label(world, 11, 0, 0), 3);
  EXPECT_EQ(get_depth_label(world, 30, 0, 0), 4);
  // The seeds are boxed but not counted.
  EXPECT_EQ(depth.count[1], 0);
  EXPECT_EQ(depth.min_y[1], 0);
  EXPECT_EQ(depth.max_y[1], 1);
  EXPECT_EQ(depth.count[2], 10);
  EXPECT_EQ(depth.count[4], 10);
  EXPECT_EQ(depth.total, 30);
  EXPECT_EQ(depth.min_x[3], 11);
  EXPECT_EQ(depth.max_x[3], 20);
  EXPECT_EQ(depth.min_x[5], -30000);
}

// A single tile open to the sky above a tunnel still leads the fill into it.
TEST_F(site_refresh_test, ALoneSkyTileAtAShaftBottomLeadsIntoTheTunnel)
{
  make_map(3, 3, 1, WALL);
  floor(5, 5, 0, true);
  floor(6, 5, 0);
  designation(6, 5, 0) |= DESIG_SUBTERRANEAN;
  for (const char *run : {"first fill", "a refill over the last fill's labels"}) {
    fill();
    EXPECT_EQ(get_depth_label(world, 6, 5, 0), 2) << run;
    EXPECT_EQ(depth.total, 1) << run;
    EXPECT_EQ(depth.subterranean, 1) << run;
  }
}

TEST_F(site_refresh_test, ADiagonalPocketIsReachedOnlyOutsideTheKeepstead)
{
  struct casest {
    int32_t mode;
    int16_t label;
  };
  for (const casest c : {casest{GAMEMODE_KEEPSTEAD, 0}, casest{GAMEMODE_ADVENTURE, 2}}) {
    make_map(3, 3, 1, WALL);
    floor(3, 3, 0, true);
    floor(4, 4, 0);
    gamemode = c.mode;
    fill();
    EXPECT_EQ(get_depth_label(world, 4, 4, 0), c.label) << c.mode;
    free_local_map(world);
  }
}

TEST_F(site_refresh_test, StairsLeadDownAndARefillForgetsOnlyTheSitesOwnLabels)
{
  // Four blocks wide: tiles 48 and beyond lie outside the site.
  make_map(4, 3, 2, WALL);
  floor(2, 2, 1, true);
  set_tile(3, 2, 1, 5);  // down stair
  set_tile(3, 2, 0, 4);  // up stair
  for (int16_t x = 4; x <= 50; ++x) floor(x, 2, 0);
  fill();
  EXPECT_EQ(get_depth_label(world, 3, 2, 0), 2);
  EXPECT_EQ(get_depth_label(world, 50, 2, 0), 6) << "the fill follows the tunnel out of the site";

  // The sky closes over the site: nothing is reached, the site's labels go,
  // the one beyond it stays.
  designation(2, 2, 1) &= ~SKY;
  fill();
  EXPECT_EQ(depth.total, 0);
  EXPECT_EQ(depth.min_x[1], -30000);
  EXPECT_EQ(get_depth_label(world, 3, 2, 0), 0);
  EXPECT_EQ(get_depth_label(world, 50, 2, 0), 6);
}

TEST_F(site_refresh_test, NoSiteFillsNothing)
{
  make_map(1, 1, 1, FLOOR);
  depth.total = 7;
  fill_site_depth_labels(world, nullptr, depth);
  populate_loaded_site(world, nullptr, depth);
  EXPECT_EQ(depth.total, 7);
}

// The site's people: a living figure, a ghost and a dead figure that only
// comes along, on an open floor of one level.
struct site_people_test : site_refresh_test {
  one_caste_creature creature;
  std::vector<history_figurest *> figures;

  site_people_test() { make_map(3, 3, 1, FLOOR); }
  ~site_people_test() override
  {
    world.nemesis.all.clear();
    world.units_active.clear();
    world.history.figures.clear();
    for (history_figurest *figure : figures) delete figure;
  }

  nemesis_recordst *resident(int32_t figure_id, int32_t died_year, bool ghost)
  {
    auto *figure = new history_figurest();
    figure->global_id = figure_id;
    figure->race = creature.race;
    figure->caste = 0;
    figure->flags.resize(64);
    figure->died_year = died_year;
    if (ghost) figure->flags.set_flag(HISTFIG_FLAG_GHOST);
    world.history.figures.push_back(figure);
    figures.push_back(figure);
    nemesis_requestst request;
    request.figure = figure;
    nemesis_recordst *record = make_nemesis_from_spec(request);
    record->unit = unitst::create();
    record->unit->race = creature.race;
    record->unit->caste = 0;
    record->unit->pos.x = 40, record->unit->pos.y = 41, record->unit->pos.z = 0;
    record->unit_id = record->unit->id;
    site.resident_nemesis_ids.push_back(record->id);
    return record;
  }
};

TEST_F(site_people_test, FiguresAreLoadedPlacedAndTheirGhostsRestartTheirHaunting)
{
  for (int16_t x = 0; x < 48; ++x)
    for (int16_t y = 0; y < 48; ++y) designation(x, y, 0) |= SKY;
  designation(20, 20, 0) &= ~SKY;  // a single tile below the sky's edge
  nemesis_recordst *living = resident(10, -1, false);
  nemesis_recordst *ghost = resident(11, 5, true);
  nemesis_recordst *dead = resident(12, 5, false);
  unitst &spirit = *ghost->unit;
  spirit.flags3 |= UNIT_FLAGS3_GHOST;
  spirit.ghost_info = new unit_ghost_infost();
  spirit.ghost_info->kind = GHOST_KIND_MURDEROUS;
  spirit.ghost_info->action = GHOST_ACTION_TORMENT;
  spirit.ghost_info->target_id = 77;
  spirit.ghost_info->countdown = 9;
  spirit.ghost_info->rest_timer = 5;
  spirit.ghost_info->death_place[0] = 30, spirit.ghost_info->death_place[1] = 31;
  spirit.ghost_info->death_place[2] = 0;

  fill();
  populate_loaded_site(world, &site, depth);

  for (nemesis_recordst *record : {living, ghost, dead}) {
    const unitst &unit = *record->unit;
    EXPECT_NE(unit.flags1 & (1u << 31), 0u) << record->id;
    EXPECT_NE(std::find(world.units_active.begin(), world.units_active.end(), &unit), world.units_active.end());
    EXPECT_EQ(unit.arrival_link_id, -1);
    EXPECT_NE(unit.flags2 & (1u << 19), 0u);
  }
  // Aimed at the first band, which only the one covered tile makes up; a
  // band that small takes nobody, so the living figure ends in the open.
  const unitst &walker = *living->unit;
  EXPECT_EQ(walker.target_pos.x, walker.pos.x);
  EXPECT_NE(world.get_occupancy(walker.pos.x, walker.pos.y, 0) & OCC_UNIT, 0u);
  EXPECT_FALSE(walker.pos.x == 20 && walker.pos.y == 20);
  EXPECT_LE(walker.pos.x, 47);

  // The ghost returns to where it died, lying there, and starts afresh.
  EXPECT_EQ(spirit.pos.x, 30);
  EXPECT_EQ(spirit.pos.y, 31);
  EXPECT_NE(world.get_occupancy(30, 31, 0) & OCC_UNIT_PRONE, 0u);
  EXPECT_EQ(spirit.ghost_info->action, GHOST_ACTION_NONE);
  EXPECT_EQ(spirit.ghost_info->target_id, -1);
  EXPECT_EQ(spirit.ghost_info->countdown, 0);
  EXPECT_LT(spirit.ghost_info->rest_timer, 0) << "a murderous ghost waits to choose";

  // The dead that only come along stay where they were stored.
  EXPECT_EQ(dead->unit->pos.x, 40);
  EXPECT_EQ(dead->unit->pos.y, 41);
}

// A counted population comes out as units and empties into the world's
// record; an unlimited one only marks the record unlimited.
TEST_F(site_people_test, TheSitesCreaturesComeOutAndItsPopulationsEmpty)
{
  for (int16_t x = 0; x < 48; ++x)
    for (int16_t y = 0; y < 48; ++y) designation(x, y, 0) |= SKY;
  auto *herd = new population_entryst();
  herd->race = int16_t(creature.race);
  herd->count = 3;
  auto *swarm = new population_entryst();
  swarm->race = int16_t(creature.race);
  swarm->count = POPULATION_UNLIMITED;
  site.wild_populations = {herd, swarm};
  fill();
  populate_loaded_site(world, &site, depth);

  EXPECT_EQ(herd->count, 0);
  EXPECT_EQ(swarm->count, POPULATION_UNLIMITED);
  ASSERT_EQ(world.local_populations.size(), 2u);
  for (const local_populationst *local : world.local_populations) {
    EXPECT_EQ(local->key.site_id, 4);
    EXPECT_EQ(local->count, local->key.population_index == 0 ? 0 : POPULATION_UNLIMITED);
  }
  ASSERT_EQ(world.units_active.size(), 3u);
  for (const unitst *unit : world.units_active) {
    EXPECT_EQ(unit->population_key.population_index, 0);
    EXPECT_LE(unit->pos.x, 47);
    EXPECT_NE(world.get_occupancy(unit->pos.x, unit->pos.y, 0) & (OCC_UNIT | OCC_UNIT_PRONE), 0u);
  }
}

TEST_F(site_people_test, ARefreshBooksTheTimeSinceTheLastVisit)
{
  year = 3;
  season_count = 1000;
  site_visit_clocksst &clocks = site_visit_clocks(site);
  clocks.last_visit_year = 2;
  clocks.last_visit_year_tick = 500;
  clocks.ageing_clock = 5;
  refresh_site_on_load(world, site, false);
  EXPECT_EQ(clocks.last_visit_year, 3);
  EXPECT_EQ(clocks.last_visit_year_tick, 1000);
  EXPECT_EQ(clocks.ageing_clock, 5 + 40320 + 50);
  EXPECT_EQ(clocks.erosion_clock, 40320 + 50);
  EXPECT_EQ(map_population_depth, 0);
  // The same tick again books nothing.
  refresh_site_on_load(world, site, false);
  EXPECT_EQ(clocks.ageing_clock, 5 + 40320 + 50);
}

}  // namespace
