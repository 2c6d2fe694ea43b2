// A site taken back into the local map: the depth of its tiles below open
// sky, and its figures put back on the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/professions.h"
#include "defs/histfig_vocab.h"
#include "history/army.h"
#include "history/army_controller.h"
#include "history/entity.h"
#include "history/entity_population.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/nemesis.h"
#include "history/nemesis_making.h"
#include "history/site_population.h"
#include "history/site_item_ageing.h"
#include "history/site_keepstead_takeover.h"
#include "history/site_refresh.h"
#include "history/site_strays.h"
#include "history/site_underground_populations.h"
#include "history/site_weathering.h"
#include "world/map_event_lists.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_saved_records.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "objects/building_civzone.h"
#include "objects/building_stockpile.h"
#include "objects/general_ref.h"
#include "objects/item_actual.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "persist/site_files.h"
#include "units/support/one_caste_creature.h"
#include "units/syndromes/ghost_record.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/map_block.h"
#include "world/support/local_map.h"
#include "world/support/buildings.h"
#include "world/tiletype.h"
#include "world/world_cleanup.h"
#include "worldgen/world_data.h"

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
    nemesis_recordst *record = figure_record(figure_id, died_year, ghost);
    site.resident_nemesis_ids.push_back(record->id);
    return record;
  }

  // A figure with its record and a unit stored at (40, 41, 0).
  nemesis_recordst *figure_record(int32_t figure_id, int32_t died_year, bool ghost)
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

// A figure shut in a cage when the site was stored goes back into it, and
// takes no tile of its own.
TEST_F(site_people_test, ACagedFigureIsPutBackIntoItsCage)
{
  for (int16_t x = 0; x < 48; ++x)
    for (int16_t y = 0; y < 48; ++y) designation(x, y, 0) |= SKY;
  itemst *cage = new_item_of_type(ITEM_TYPE_CAGE, false);
  cage->move_to_ground(7, 8, 0);
  nemesis_recordst *caged = resident(10, -1, false);
  site_departed_unitst stored;
  stored.unit_id = caged->unit->id;
  stored.value = cage->id;
  site.departed_units.push_back(stored);
  fill();
  populate_loaded_site(world, &site, depth);
  const unitst &unit = *caged->unit;
  EXPECT_EQ(unit.pos.x, 7);
  EXPECT_EQ(unit.pos.y, 8);
  EXPECT_TRUE(cage->has_general_ref(GENERAL_REF_CONTAINS_UNIT, unit.id));
  EXPECT_EQ(world.get_occupancy(7, 8, 0) & (OCC_UNIT | OCC_UNIT_PRONE), 0u);
}

// A dead citizen that only comes along has its wait to rise as a ghost
// drawn afresh.
TEST_F(site_people_test, ADeadCitizensWaitToRiseStartsAgain)
{
  nemesis_recordst *dead = resident(12, 5, false);
  auto *record = new death_recordst();
  record->unit_id = dead->unit_id;
  record->reserved = 99999;
  plotinfo.dead_citizens.push_back(record);
  fill();
  populate_loaded_site(world, &site, depth);
  EXPECT_GE(record->reserved, 0);
  EXPECT_LE(record->reserved, 10079);
  plotinfo.dead_citizens.clear();
  delete record;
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
  // A town does not weather, so its clocks keep the whole time.
  site.type = 5;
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

// Armies in travel units (three to an embark tile) around a site open to the
// sky, loaded outside the keepstead.
struct site_army_test : site_people_test {
  int32_t saved_mode = gamemode;
  army_controllerst controller;

  site_army_test()
  {
    gamemode = GAMEMODE_ADVENTURE;
    for (int16_t x = 0; x < 48; ++x)
      for (int16_t y = 0; y < 48; ++y) designation(x, y, 0) |= SKY;
    creature.caste().caste_flags.resize(200);
    creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    controller.id = 61, controller.kind = 1, controller.entity_id = 33;
  }
  ~site_army_test() override
  {
    for (armyst *army : std::vector<armyst *>(world.armies)) remove_army(*army);
    world.armies.clear();
    gamemode = saved_mode;
  }

  // `embark_dx` embark tiles east of the site's own.
  armyst *army_at(int32_t embark_dx)
  {
    armyst *army = army_pool_take_slot();
    army->id = int32_t(world.armies.size()) + 1;
    army->pos_x = int16_t((world.region_x + embark_dx) * 3 + 1);
    army->pos_y = int16_t(world.region_y * 3 + 2);
    army->controller = &controller, army->controller_id = controller.id;
    army->route_x = {7, 8};
    world.armies.push_back(army);
    return army;
  }
  army_memberst *member_of(armyst &army, nemesis_recordst &record)
  {
    auto *member = new army_memberst();
    member->nemesis_id = record.id;
    army.members.push_back(member);
    return member;
  }
  population_groupst *group_of(armyst &army, int32_t count)
  {
    auto *group = new population_groupst();
    group->count = count;
    group->link.race = creature.race;
    group->link.population_id = 5, group->link.identity = 6, group->link.cultural_identity_id = 7;
    army.population_groups.push_back(group);
    return group;
  }
  std::vector<unitst *> group_units() const
  {
    std::vector<unitst *> out;
    for (unitst *unit : world.units_active)
      if (unit->population_id == 5) out.push_back(unit);
    return out;
  }
};

// The army's figure takes up its needs and its army again, its unnamed
// creatures stand on free tiles of the surface, and the army leaves the
// world; an army beside the site and a hidden one on it stay.
TEST_F(site_army_test, AnArmyOnTheSiteBecomesItsUnitsAndLeavesTheWorld)
{
  armyst *beside = army_at(1);
  armyst *hidden = army_at(0);
  hidden->flags.set_flag(1);
  group_of(*hidden, 1);
  armyst *army = army_at(0);
  nemesis_recordst *soldier = figure_record(20, -1, false);
  soldier->unit->caste_flags = creature.caste().caste_flags;
  army_memberst *member = member_of(*army, *soldier);
  member->hunger_timer = 11, member->thirst_timer = 12, member->sleepiness_timer = 13, member->need_d = 14;
  member->blood_timer = 9;
  group_of(*army, 2);
  ASSERT_TRUE(army->is_military());

  fill();
  populate_loaded_site(world, &site, depth);

  EXPECT_EQ(world.armies, (std::vector<armyst *>{beside, hidden}));
  EXPECT_EQ(hidden->population_groups[0]->count, 1);

  const unitst &unit = *soldier->unit;
  EXPECT_NE(std::find(world.units_active.begin(), world.units_active.end(), &unit), world.units_active.end());
  EXPECT_NE(unit.flags1 & (1u << 31), 0u);
  EXPECT_LE(unit.pos.x, 47);
  EXPECT_EQ(unit.army_controller_id, 61);
  EXPECT_EQ(unit.army_controller, &controller);
  EXPECT_EQ(unit.hunger_timer, 11);
  EXPECT_EQ(unit.thirst_timer, 12);
  EXPECT_EQ(unit.sleepiness_timer, 13);
  EXPECT_EQ(unit.exhaustion, 14);
  ASSERT_NE(const_cast<unitst &>(unit).get_status_counter(46), nullptr);
  EXPECT_EQ(*const_cast<unitst &>(unit).get_status_counter(46), 9);
  // A soldier without the soul to show its skills is a recruit.
  EXPECT_EQ(unit.profession, PROFESSION_RECRUIT);
  ASSERT_NE(unit.army_travel, nullptr);
  EXPECT_EQ(unit.army_travel->lists[0], (std::vector<int32_t>{7, 8}));

  const std::vector<unitst *> made = group_units();
  ASSERT_EQ(made.size(), 2u);
  for (const unitst *u : made) {
    EXPECT_EQ(u->race, creature.race);
    EXPECT_EQ(u->population_identity, 6);
    EXPECT_EQ(u->cultural_identity, 7);
    EXPECT_EQ(u->civ_id, 33);
    EXPECT_EQ(u->army_controller_id, 61);
    EXPECT_EQ(u->arrival_link_id, -1);
    EXPECT_NE(u->flags2 & (1u << 19), 0u);
    EXPECT_TRUE(u->pos.x >= 0 && u->pos.x <= 47 && u->pos.y >= 0 && u->pos.y <= 47);
    EXPECT_EQ(u->pos.z, 0);
    EXPECT_EQ(u->target_pos.x, u->pos.x);
    EXPECT_EQ(u->flags1 & 0x8000, 0u) << "a free tile: nobody lies down";
    EXPECT_NE(world.get_occupancy(u->pos.x, u->pos.y, 0) & OCC_UNIT, 0u);
    ASSERT_NE(u->army_travel, nullptr);
    EXPECT_EQ(u->army_travel->lists[0], (std::vector<int32_t>{7, 8}));
  }
  EXPECT_FALSE(made[0]->pos.x == made[1]->pos.x && made[0]->pos.y == made[1]->pos.y);
}

// The unnamed groups staying at the site: a group of the civilisation's own
// town comes out as people with figures, placed on the site's map; the
// members leave their entity population's count; a group whose population
// is gone makes nobody. Every count ends at 0.
TEST_F(site_army_test, ASitesGroupsBecomePeopleWithFiguresOfTheirOwn)
{
  auto *civilization = new historical_entityst();
  civilization->id = 40, civilization->type = 0;
  auto *town = new historical_entityst();
  town->id = 41, town->type = 1;
  civilization->children = {41};
  world.entities = {civilization, town};
  auto *population = new entity_populationst();
  population->id = 3;
  population->races = {int16_t(creature.race)};
  population->counts = {10};
  world.entity_populations = {population};

  auto *townsfolk = new population_groupst();
  townsfolk->count = 2;
  townsfolk->link.race = creature.race, townsfolk->link.population_id = 3, townsfolk->link.civ_id = 41;
  auto *lost = new population_groupst();
  lost->count = 4;
  lost->link.race = creature.race, lost->link.population_id = 99, lost->link.civ_id = 41;
  site.resident_groups = {townsfolk, lost};
  fill();
  populate_loaded_site(world, &site, depth);

  EXPECT_EQ(townsfolk->count, 0);
  EXPECT_EQ(lost->count, 0);
  EXPECT_EQ(population->counts[0], 8);
  std::vector<unitst *> made;
  for (unitst *unit : world.units_active)
    if (unit->population_id == 3) made.push_back(unit);
  ASSERT_EQ(made.size(), 2u);
  for (const unitst *unit : made) {
    EXPECT_EQ(unit->civ_id, 40);
    EXPECT_EQ(unit->arrival_link_id, -1);
    EXPECT_NE(unit->flags1 & (1u << 31), 0u);
    EXPECT_TRUE(unit->pos.x >= 0 && unit->pos.x <= 47 && unit->pos.y >= 0 && unit->pos.y <= 47);
    EXPECT_EQ(unit->target_pos.x, unit->pos.x);
    EXPECT_NE(world.get_occupancy(unit->pos.x, unit->pos.y, 0) & (OCC_UNIT | OCC_UNIT_PRONE), 0u);
    const history_figurest *figure = unit->get_historical_figure();
    ASSERT_NE(figure, nullptr);
    // A member of the town it belongs to, beside its civilisation.
    const histfig_entity_linkst *member = figure->find_entity_link(HISTFIG_ENTITY_LINK_MEMBER, 41);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->link_strength, 100);
  }
  world.entity_populations.clear();
  world.entities.clear();
  delete population;
  delete town;
  delete civilization;
}

// In the keepstead the armies go on travelling; and where the site's surface
// has no free tile the creatures wait with their army, which stays in the
// world while its figures go onto the map.
TEST_F(site_army_test, ArmiesStayInTheKeepsteadAndCreaturesWithoutRoomWaitWithTheirArmy)
{
  struct casest {
    const char *what;
    int32_t mode;
    bool sky;
    size_t members_left;
    bool figure_placed;
  };
  const casest cases[] = {
      {"keepstead", GAMEMODE_KEEPSTEAD, true, 1, false},
      {"no open surface", GAMEMODE_ADVENTURE, false, 0, true},
  };
  int32_t figure_id = 30;
  for (const casest &c : cases) {
    gamemode = c.mode;
    for (int16_t x = 0; x < 48; ++x)
      for (int16_t y = 0; y < 48; ++y)
        designation(x, y, 0) = c.sky ? (designation(x, y, 0) | SKY) : (designation(x, y, 0) & ~SKY);
    armyst *army = army_at(0);
    nemesis_recordst *traveller = figure_record(figure_id++, -1, false);
    member_of(*army, *traveller);
    group_of(*army, 3);
    fill();
    populate_loaded_site(world, &site, depth);
    ASSERT_EQ(world.armies, (std::vector<armyst *>{army})) << c.what;
    EXPECT_EQ(army->members.size(), c.members_left) << c.what;
    ASSERT_EQ(army->population_groups.size(), 1u) << c.what;
    EXPECT_EQ(army->population_groups[0]->count, 3) << c.what;
    EXPECT_TRUE(group_units().empty()) << c.what;
    EXPECT_EQ((traveller->unit->flags1 & (1u << 31)) != 0, c.figure_placed) << c.what;
    remove_army(*army);
  }
}

}  // namespace

namespace {

// ---- weathering ----

int32_t count_tiles(uint32_t occupancy_bit)
{
  int32_t n = 0;
  for (int16_t x = 0; x < 48; ++x)
    for (int16_t y = 0; y < 48; ++y) n += (world.get_occupancy(x, y, 0) & occupancy_bit) ? 1 : 0;
  return n;
}

// A layer-stone wall of the smoothed kinds: one that carries moss and
// engravings and crumbles (a rough wall is none of these).
constexpr uint16_t SMOOTH_WALL = 303;

struct weathering_test : site_refresh_test {
  ~weathering_test() override { delete world.world_data, world.world_data = nullptr; }

  // A 48 x 48 site of walls on one level, in one world square.
  void make_site(int16_t temperature, int16_t drainage, int16_t rainfall, bool sky)
  {
    free_local_map(world);
    make_map(3, 3, 1, SMOOTH_WALL);
    delete world.world_data;
    world.world_data = new world_datast();
    world.world_data->allocate(1, 1);
    int16_t *values = world.world_data->squares[0][0].values;
    values[WORLD_SQUARE_TEMPERATURE] = temperature;
    values[WORLD_SQUARE_DRAINAGE] = drainage;
    values[WORLD_SQUARE_RAINFALL] = rainfall;
    if (sky)
      for (int16_t x = 0; x < 48; ++x)
        for (int16_t y = 0; y < 48; ++y) designation(x, y, 0) |= DESIG_OUTSIDE;
  }
  void weather(int32_t &ageing, int32_t &erosion) { weather_site_area(world, site_local_area(world, site), ageing, erosion); }
};

// A thousand years sample nearly every tile of the site, so a climate that
// grows moss shows it and one that does not leaves every wall bare.
TEST_F(weathering_test, MossGrowsOnWetSurfacesOpenToTheSky)
{
  struct casest {
    const char *what;
    int16_t temperature, drainage, rainfall;
    bool sky, moss;
  };
  const casest cases[] = {
      {"wet and open", 10, 0, 40, true, true},
      {"rainfall 32 is not enough", 10, 0, 32, true, false},
      {"frozen and badly drained: a twelfth of 400", -10, 74, 400, true, true},
      {"frozen and well drained", -10, 75, 400, true, false},
      {"under a roof", 10, 0, 100, false, false},
  };
  for (const casest &c : cases) {
    make_site(c.temperature, c.drainage, c.rainfall, c.sky);
    int32_t ageing = 1000 * SITE_TIME_YEAR + 7, erosion = 0;
    weather(ageing, erosion);
    EXPECT_EQ(count_tiles(1u << 7) > 0, c.moss) << c.what;
    EXPECT_EQ(ageing, 7) << c.what;
  }
  make_site(10, 0, 40, true);
  int32_t ageing = SITE_TIME_YEAR - 1, erosion = 0;
  weather(ageing, erosion);
  EXPECT_EQ(count_tiles(1u << 7), 0) << "a year less one grows nothing";
  EXPECT_EQ(ageing, SITE_TIME_YEAR - 1) << "and the clock keeps it for the next visit";
}

// Years beyond a thousand draw no more samples: the generator ends where a
// thousand years leave it, and the clock keeps only the part of a year.
TEST_F(weathering_test, AThousandYearsIsAsFarAsMossGoes)
{
  make_site(10, 0, 40, true);
  uint32_t after[2] = {};
  for (int32_t run = 0; run < 2; ++run) {
    push_random_seed(11);
    int32_t ageing = (run == 0 ? 1000 : 5000) * SITE_TIME_YEAR + 3, erosion = 0;
    weather(ageing, erosion);
    EXPECT_EQ(ageing, 3);
    after[run] = random_draw();
    pop_random_generator();
  }
  EXPECT_EQ(after[0], after[1]);
}

TEST_F(weathering_test, OpenWallsCrumbleIntoColumnsOverCenturies)
{
  ASSERT_TRUE(is_tiletype_family_a(SMOOTH_WALL) && tiletype_is_wall(SMOOTH_WALL));
  make_site(10, 0, 0, true);
  for (int16_t y = 0; y < 48; ++y) designation(0, y, 0) &= ~DESIG_OUTSIDE;  // a roofed row
  set_tile(5, 5, 0, TILETYPE_ICE_ROUGH_WALL);
  int32_t ageing = 0, erosion = 100 * SITE_TIME_CENTURY + 9;
  weather(ageing, erosion);
  EXPECT_EQ(erosion, 9);
  int32_t crumbled = 0;
  for (int16_t x = 1; x < 48; ++x)
    for (int16_t y = 0; y < 48; ++y) {
      const uint16_t t = world.get_tiletype(x, y, 0);
      if (x == 5 && y == 5) {
        EXPECT_EQ(t, TILETYPE_ICE_ROUGH_WALL) << "ice never erodes";
        continue;
      }
      if (t == SMOOTH_WALL) continue;
      EXPECT_TRUE(t == 172 || t == 173 || t == 174) << t;
      ++crumbled;
    }
  EXPECT_GT(crumbled, 2000);
  for (int16_t y = 0; y < 48; ++y) EXPECT_EQ(world.get_tiletype(0, y, 0), SMOOTH_WALL) << "roofed walls stand";
}

TEST_F(site_refresh_test, EngravingsGoWithTheSurfaceThatCarriedThem)
{
  make_map(1, 1, 1, SMOOTH_WALL);
  set_tile(2, 2, 0, FLOOR);  // a rough floor carries no engraving
  set_tile(3, 3, 0, 43);     // a smooth one does
  auto engrave = [](int16_t x, int16_t y) {
    auto *e = new engravingst();
    e->x = x, e->y = y, e->z = 0;
    world.engravings.push_back(e);
  };
  engrave(1, 1);
  engrave(2, 2);
  engrave(3, 3);
  engrave(200, 200);  // off the map
  remove_lost_engravings(world);
  ASSERT_EQ(world.engravings.size(), 2u);
  EXPECT_EQ(world.engravings[0]->x, 1);
  EXPECT_EQ(world.engravings[1]->x, 3);
}

// ---- items left alone ----

constexpr int16_t FOOD = 15;

struct site_items_test : site_refresh_test {
  // One block column wider than the site.
  site_items_test()
  {
    make_map(4, 3, 1, FLOOR);
    materialst *m = add_builtin(FOOD, 60001, 60001);
    m->flags.set_flag(MATERIAL_FLAG_ROTS);
  }
  static itemst *cheese_at(int16_t x, int16_t y, int32_t rot = 0)
  {
    itemst *c = item_handlerst_create_item(ITEM_TYPE_CHEESE, -1, FOOD, 0, -1, false);
    c->add_to_world_lists(true);
    c->move_to_ground(x, y, 0);
    c->set_rot_timer(rot);
    return c;
  }
  // A cheese taken off the map while it lay at (x, y).
  static itemst *stray_at(int16_t x, int16_t y)
  {
    itemst *c = item_handlerst_create_item(ITEM_TYPE_CHEESE, -1, FOOD, 0, -1, false);
    c->pos = {x, y, 0};
    c->flags = ITEM_FLAG_REMOVED;
    return c;
  }
  void lair_mark(int16_t x, int16_t y) { block_at(x, y, 0)->occupancy[x & 15][y & 15] |= 1u << 14; }
  void age(int32_t elapsed, bool shrine) { age_site_items(world, site_local_area(world, site), elapsed, shrine); }
};

TEST_F(site_items_test, RotCountersCatchUpWithTheTimeAway)
{
  struct casest {
    const char *what;
    int32_t rot, elapsed;
    int kind;  // 0 loose, 1 zone-assigned, 2 in a farm plot, 3 lair-marked, 4 outside the site
    bool shrine;
    int32_t expected;
  };
  const casest cases[] = {
      {"a tenth of the time", 0, 19, 0, false, 1},
      {"less than ten units", 0, 9, 0, false, 0},
      {"kept in a zone", 50, 1000, 1, false, 0},
      {"a farm plot keeps it as it was", 50, 1000, 2, false, 50},
      {"a lair's mark keeps it", 50, 1000, 3, false, 50},
      {"but not at a shrine", 50, 1000, 3, true, 150},
      {"outside the site", 50, 1000, 4, false, 50},
      {"one rot step and the rest kept", 195, 100, 0, false, 5},
  };
  int16_t x = 1;
  for (const casest &c : cases) {
    itemst *item = cheese_at(c.kind == 4 ? int16_t(x + 48) : x, 1, c.rot);
    if (c.kind == 1) item->add_general_ref(GENERAL_REF_BUILDING_CIVZONE_ASSIGNED, 999);
    if (c.kind == 2)
      item->add_general_ref(GENERAL_REF_BUILDING_HOLDER,
                            place_building<building_farmplotst>(BUILDING_LIST_IN_PLAY, x, 1, 0)->id);
    if (c.kind == 3) lair_mark(x, 1);
    age(c.elapsed, c.shrine);
    EXPECT_EQ(item->get_rot_timer(), c.expected) << c.what;
    item->set_rot_timer(0);
    item->flags |= ITEM_FLAG_ARTIFACT;  // out of the later cases' way
    ++x;
  }
  const itemst *stepped = world.items.all_items.back();
  EXPECT_NE(stepped->flags & ITEM_FLAG_ROTTEN, 0u) << "the step leaves the cheese rotten";
}

// What rots away while the site was left is marked and put in the removal
// batch at once; the next clean-up frees it once.
TEST_F(site_items_test, AnItemThatRotsAwayGoesWithTheNextCleanup)
{
  itemst *rotten = cheese_at(1, 1, 195);
  rotten->flags |= ITEM_FLAG_ROTTEN;
  itemst *fresh = cheese_at(2, 1);
  const int32_t id = rotten->id;
  age(100, false);
  ASSERT_TRUE(rotten->flags & ITEM_FLAG_PENDING_DELETION);
  periodic_cleanup(world);
  EXPECT_EQ(find_item_by_id(world.items.all_items, id), nullptr);
  EXPECT_EQ(find_item_by_id(world.items.all_items, fresh->id), fresh);
  EXPECT_TRUE(world.items.pending_deletion.empty());
}

TEST_F(site_items_test, AnItemDueForWearWearsAndAnArtifactNever)
{
  auto *worn = static_cast<item_actualst *>(cheese_at(2, 2));
  auto *artifact = static_cast<item_actualst *>(cheese_at(3, 3));
  artifact->flags |= ITEM_FLAG_ARTIFACT;
  for (item_actualst *item : {worn, artifact}) item->wear_timer = ITEM_WEAR_LEVEL_TICKS;
  age(10, false);
  EXPECT_EQ(worn->wear, 1);
  EXPECT_EQ(worn->wear_timer, 0);
  EXPECT_EQ(artifact->wear, 0);
  EXPECT_GE(worn->age, 10);
  EXPECT_EQ(artifact->age, 0) << "artifacts do not age here";
}

TEST_F(site_items_test, SmallRemainsVanishUnlessALairKeepsThem)
{
  auto *gone = new item_remainsst(false), *kept = new item_remainsst(false);
  gone->move_to_ground(2, 2, 0);
  kept->move_to_ground(3, 3, 0);
  lair_mark(3, 3);
  age(0, false);
  EXPECT_EQ(world.items.pending_deletion.count(gone), 1u);
  EXPECT_EQ(world.items.pending_deletion.count(kept), 0u);
  age(0, true);
  EXPECT_EQ(world.items.pending_deletion.count(kept), 1u) << "a shrine keeps nothing";
}

// ---- stray items ----

TEST_F(site_items_test, StrayItemsComeBackOntoReachedTilesOfTheSite)
{
  for (int16_t x = 0; x < 48; ++x)
    for (int16_t y = 0; y < 48; ++y) designation(x, y, 0) |= SKY;
  for (int16_t y = 0; y < 48; ++y) set_tile(30, y, 0, WALL);  // beyond it nothing is reached
  for (int16_t x = 31; x < 48; ++x)
    for (int16_t y = 0; y < 48; ++y) designation(x, y, 0) &= ~SKY;
  fill();
  itemst *stray = stray_at(5, 5), *far_away = stray_at(55, 5), *lair = stray_at(6, 6);
  lair_mark(6, 6);
  place_stray_site_items(world, site, site_local_area(world, site), depth);

  EXPECT_EQ(stray->flags & ITEM_FLAG_REMOVED, 0u);
  EXPECT_NE(stray->flags & ITEM_FLAG_ON_GROUND, 0u);
  EXPECT_LT(stray->pos.x, 30) << "never on an unreached tile";
  EXPECT_NE(far_away->flags & ITEM_FLAG_REMOVED, 0u) << "taken off outside the site";
  EXPECT_NE(lair->flags & ITEM_FLAG_REMOVED, 0u) << "lying on a lair's mark";
}

TEST_F(site_items_test, AnItemWithNowhereToGoStaysOffTheMap)
{
  free_local_map(world);
  make_map(3, 3, 1, WALL);
  fill();
  itemst *stray = stray_at(5, 5);
  place_stray_site_items(world, site, site_local_area(world, site), depth);
  EXPECT_NE(stray->flags & ITEM_FLAG_REMOVED, 0u);
}

// ---- the deep's wildlife ----

struct underground_test : ::testing::Test {
  one_caste_creature predator, vermin, stray;
  world_sitest site;
  underground_test()
  {
    push_random_seed(3);
    for (one_caste_creature *c : {&predator, &vermin}) {
      creature_rawst &raw = c->creature();
      raw.flags.set_flag(CREATURE_RAW_FLAG_BIOME_SUBTERRANEAN_CHASM);
      raw.frequency = 100;
      raw.min_depth = 1, raw.max_depth = 1;
      raw.population_min = raw.population_max = 100;
    }
    predator.creature().flags.set_flag(CREATURE_RAW_FLAG_HAS_ANY_LARGE_PREDATOR);
    vermin.creature().flags.set_flag(CREATURE_RAW_FLAG_VERMIN_EATER);
  }
  ~underground_test() override { pop_random_generator(); }
  int32_t animals() const
  {
    int32_t n = 0;
    for (const population_entryst *p : site.wild_populations) n += p->kind == 0 ? p->count : 0;
    return n;
  }
};

TEST_F(underground_test, TunnelsDrawPredatorsAndVerminSizedByTheirLength)
{
  settle_underground_populations(world, site, 9);
  EXPECT_TRUE(site.wild_populations.empty()) << "nine tunnel tiles draw nobody";

  settle_underground_populations(world, site, 10);
  ASSERT_EQ(site.wild_populations.size(), 2u);
  const population_entryst &beasts = *site.wild_populations[0];
  EXPECT_EQ(beasts.kind, 0);
  EXPECT_EQ(beasts.race, predator.race);
  EXPECT_EQ(beasts.count, 1) << "ten tiles feed one";
  EXPECT_EQ(beasts.count_max, 1);
  EXPECT_EQ(site.wild_populations[1]->kind, 1);
  EXPECT_EQ(site.wild_populations[1]->count, 100) << "vermin are not rescaled";

  settle_underground_populations(world, site, 10);
  EXPECT_EQ(site.wild_populations.size(), 2u) << "the site has its one already";
}

// A kind that falls below its cluster size on the rescale goes, and the
// second pass grows the rest to the target.
TEST_F(underground_test, TheRescaleDropsKindsBelowTheirClusterSize)
{
  stray.creature().cluster_min = 5;
  auto *few = new population_entryst();
  few->kind = 0, few->race = int16_t(stray.race), few->count = 1;
  site.wild_populations.push_back(few);
  settle_underground_populations(world, site, 750);
  ASSERT_EQ(site.wild_populations.size(), 2u);
  EXPECT_EQ(site.wild_populations[0]->race, predator.race);
  EXPECT_EQ(animals(), 750 / 75 + 1);
}

TEST_F(underground_test, CreaturesThatNeverTurnUpEndTheirGroup)
{
  predator.creature().frequency = 0;
  vermin.creature().frequency = 0;
  settle_underground_populations(world, site, 20000);
  EXPECT_TRUE(site.wild_populations.empty());
}

// ---- keepstead play taking over ----

TEST_F(site_items_test, KeepsteadPlayWipesOldOrdersAndForbidsWhatItFinds)
{
  struct casest {
    int32_t type;
    bool plain_forbidden, kept_forbidden;
  };
  const int32_t saved_type = gametype;
  for (const casest c : {casest{0, true, true}, casest{8, false, true}}) {
    gametype = c.type;
    designation(4, 4, 0) |= DESIG_DIG | DESIG_SMOOTH | DESIG_LIGHT;
    block_at(4, 4, 0)->occupancy[4][4] |= OCC_TRACKS;
    auto *pile = new building_stockpilest(false);
    pile->x1 = 7, pile->x2 = 8, pile->y1 = pile->y2 = 7, pile->z = 0;
    world.building_handler.add(pile, BUILDING_LIST_STOCKPILE);
    itemst *plain = cheese_at(1, 1), *kept = cheese_at(1, 2), *trap_weapon = cheese_at(1, 3);
    // Goods made before the map (an expedition's) have no place on it yet.
    itemst *goods = item_handlerst_create_item(ITEM_TYPE_CHEESE, -1, FOOD, 0, -1, false);
    kept->flags2 |= 1u << 1;
    auto *trap = place_building<building_weaponst>(BUILDING_LIST_IN_PLAY, 1, 3, 0);
    trap_weapon->flags |= ITEM_FLAG_IN_BUILDING;
    trap_weapon->add_general_ref(GENERAL_REF_BUILDING_HOLDER, trap->id);
    prepare_map_for_keepstead(world);

    EXPECT_EQ(get_tile_designation(world, 4, 4, 0) & (DESIG_DIG | DESIG_SMOOTH), 0u);
    EXPECT_NE(get_tile_designation(world, 4, 4, 0) & DESIG_LIGHT, 0u) << "other bits stay";
    EXPECT_EQ(world.get_occupancy(4, 4, 0) & OCC_TRACKS, 0u);
    EXPECT_NE(get_tile_designation(world, 8, 7, 0) & (1u << 3), 0u) << "the stockpile's tiles are marked";
    EXPECT_EQ((plain->flags & ITEM_FLAG_FORBID) != 0, c.plain_forbidden) << c.type;
    EXPECT_EQ((kept->flags & ITEM_FLAG_FORBID) != 0, c.kept_forbidden) << c.type;
    EXPECT_EQ(trap_weapon->flags & ITEM_FLAG_FORBID, 0u) << "a trap keeps its weapons";
    EXPECT_EQ(goods->flags & ITEM_FLAG_FORBID, 0u) << "nothing without a place on the map";
    for (itemst *item : {plain, kept, trap_weapon}) item->flags &= ~ITEM_FLAG_FORBID;
  }
  gametype = saved_type;
}

// A reclaim lists the items lying on the map in their blocks again, and a
// tomb whose coffin holds a citizen's remains is given to that citizen.
TEST_F(site_items_test, AReclaimListsTheGroundAgainAndATombGoesToTheCitizenInIt)
{
  const int32_t saved_type = gametype, saved_civ = plotinfo.civ_id;
  gametype = 3;
  plotinfo.civ_id = 5;
  itemst *cheese = cheese_at(2, 2);
  block_at(2, 2, 0)->items.clear();  // as a load that lost the block's list leaves it

  unitst *citizen = unitst::create();
  citizen->civ_id = 5;
  citizen->hist_figure_id = 30;
  auto *tomb = new building_civzonest();
  tomb->id = 900;
  tomb->x1 = tomb->x2 = tomb->centerx = 6;
  tomb->y1 = tomb->y2 = tomb->centery = 6;
  tomb->z = 0;
  tomb->type = CIVZONE_TYPE_TOMB;
  world.building_handler.add(tomb, BUILDING_LIST_ACTIVITY_ZONE);
  auto *coffin = place_building<building_coffinst>(BUILDING_LIST_IN_PLAY, 6, 6, 0);
  tomb->contained_buildings.push_back(coffin);
  itemst *corpse = item_handlerst_create_item(ITEM_TYPE_CORPSE, -1, FOOD, 0, -1, false);
  ASSERT_NE(corpse, nullptr);
  static_cast<item_body_componentst *>(corpse)->unit_id = citizen->id;
  corpse->flags |= ITEM_FLAG_IN_BUILDING | ITEM_FLAG_CITIZEN_REMAINS;
  coffin->add_contained_item(corpse);

  prepare_map_for_keepstead(world);

  EXPECT_EQ(block_at(2, 2, 0)->items, std::vector<int32_t>{cheese->id});
  EXPECT_EQ(tomb->owner_id, citizen->id);
  tomb->contained_buildings.clear();
  gametype = saved_type;
  plotinfo.civ_id = saved_civ;
}

}  // namespace
