// The building blocks of putting units on a newly built embark tile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>

#include "core/random.h"
#include "objects/building.h"
#include "units/unit.h"
#include "units/unit_sub_records.h"
#include "core/game_mode.h"
#include "units/syndromes/ghost_record.h"
#include "history/army.h"
#include "history/army_controller.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/nemesis.h"
#include "history/nemesis_making.h"
#include "history/world_history.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/building_kinds.h"
#include "worldgen/local_map/embark_armies.h"
#include "worldgen/local_map/embark_inhabitants.h"
#include "worldgen/local_map/embark_trails.h"
#include "history/army_tracking.h"
#include "defs/creature_flags.h"
#include "defs/professions.h"
#include "history/entity.h"
#include "history/support/outfit_world.h"
#include "history/world_site.h"
#include "keepstead/military_records.h"
#include "units/support/one_caste_creature.h"
#include "worldgen/local_map/embark_tile.h"
#include "world/map_block.h"
#include "world/tile_flags.h"
#include "world/support_columns.h"
#include "worldgen/local_map/embark_units.h"
#include "worldgen/support/stone_tile_map.h"

namespace {

// Both helpers are checked on their narrowest input: a zone too thin to have an inside column, and
// a list with a tie or with nothing in it.
TEST(EmbarkUnits, ZonePointsAndTheLeastUsedZone)
{
  buildingst zone(true);
  zone.y1 = 10, zone.y2 = 20, zone.z = 4;
  push_random_seed(3);
  // Width 2 gives columns 5 and 6, width 3 gives 5, 6 and 7. In both cases x must be 6: it is the
  // only column between the walls at width 3, and at width 2, where nothing lies between them, the
  // point falls on x1 + 1, which is x2.
  for (int32_t width : {2, 3}) {
    zone.x1 = 5, zone.x2 = 5 + width - 1;
    for (int32_t i = 0; i < 20; ++i) {
      const map_posst p = zone_interior_point(zone);
      EXPECT_EQ(p.x, 6);
      // Rows 10 and 20 are the zone's edges, so a point strictly inside lies in 11 to 19. Twenty
      // draws for each width give the random part a chance to stray.
      EXPECT_TRUE(p.y >= 11 && p.y <= 19);
      EXPECT_EQ(p.z, 4);
    }
  }
  pop_random_generator();
  // The result is an index into the use counts, not a count. Indexes 1 and 2 tie at 1 use and the
  // earlier one wins.
  EXPECT_EQ(least_used_zone({3, 1, 1, 2}), 1);
  // With no zones there is no index to give, so callers must check for -1 before using the result.
  EXPECT_EQ(least_used_zone({}), -1);
}

// Supplies a map of tile type 215, on which the open search finds nowhere to stand. A test then
// opens single tiles itself, so it knows exactly which ones can be found.
class embark_units_test : public ::testing::Test {
protected:
  int32_t saved_z = 0;
  void SetUp() override
  {
    // The world is a global shared with the other tests, so the level is kept here and put back in
    // TearDown.
    saved_z = world.region_z;
    world.region_z = 100;
    make_stone_tile_map(4, 215, 101);
  }
  void TearDown() override
  {
    free_stone_tile_map();
    world.region_z = saved_z;
  }
};

TEST_F(embark_units_test, TheOpenSearchEndsOnATileWithoutStandingRoom)
{
  map_posst found;
  push_random_seed(8);
  // With no tile to stand on, the search has to give up and return false instead of drawing for
  // ever. The position is not looked at in that case.
  EXPECT_FALSE(find_open_tile_in_embark_tile(world, 0, 0, true, found));
  // One floor tile on the ground level: the search finds it.
  map_set_tiletype(world, 30, 40, 1, 332);
  EXPECT_TRUE(find_open_tile_in_embark_tile(world, 0, 0, true, found));
  pop_random_generator();
  // Only one tile was opened, so whatever the seed draws, the answer can be no other.
  EXPECT_EQ(found, (map_posst{30, 40, 1}));
}

// Two units are settled on one tile. The first takes the standing place, and the second finds it
// taken and has to lie.
TEST_F(embark_units_test, AUnitArrivingWhereAnotherStandsLiesDown)
{
  unitst first, second;
  settle_unit(world, first, {7, 8, 2});
  // The mask keeps just the standing and lying bits, so the comparison also proves that the lying
  // bit is still clear after the first arrival.
  EXPECT_EQ(world.get_occupancy(7, 8, 2) & (OCC_UNIT | OCC_UNIT_PRONE), OCC_UNIT);
  EXPECT_EQ(first.flags1 & 0x8000, 0u);
  settle_unit(world, second, {7, 8, 2});
  // The standing bit of the first unit must survive the second arrival, so both bits are set
  // together.
  EXPECT_EQ(world.get_occupancy(7, 8, 2) & (OCC_UNIT | OCC_UNIT_PRONE), OCC_UNIT | OCC_UNIT_PRONE);
  // Lying down is recorded twice, in the tile's occupancy and in the unit's own flag 0x8000, and
  // the two have to agree.
  EXPECT_NE(second.flags1 & 0x8000, 0u);
  EXPECT_EQ(second.pos.x, 7);
  // The target is set along with the position, so the settled unit has no old destination left to
  // walk to.
  EXPECT_EQ(second.target_pos.z, 2);
}

}  // namespace

namespace {

// Tile (mid 2, 3) of square (0, 0) at the map's origin (region origin in
// embark tiles 2, 3), one floor level at local z 1.
class embark_armies_test : public ::testing::Test {
protected:
  int32_t saved[3] = {};
  embark_tile_requestst request;
  // Figures made by new_member, which the fixture owns and deletes in TearDown. The world's own
  // list is only cleared there.
  std::vector<history_figurest *> figures;

  void SetUp() override
  {
    saved[0] = world.region_x, saved[1] = world.region_y, saved[2] = world.region_z;
    // The region origin equals the tile's mid_x and mid_y, so the tile begins at local (0, 0). An
    // army at (7, 10) is then one block in on each axis from (6, 9), which is local tiles 16 to 31
    // both ways.
    world.region_x = 2, world.region_y = 3, world.region_z = 100;
    make_stone_tile_map(3, 215, 101);
    // The floor covers the tile's whole 48 by 48 area on one level, which is why the tests can
    // demand z 1 of each unit placed.
    for (int16_t x = 0; x < 48; ++x)
      for (int16_t y = 0; y < 48; ++y) map_set_tiletype(world, x, y, 1, 332);
    request.square_x = 0, request.square_y = 0, request.mid_x = 2, request.mid_y = 3;
    // camp_zone copies this index into the zones it makes, and the camp test passes the same
    // number to place_tile_armies, so the two must stay equal.
    request.tile_index = 900;
  }
  void TearDown() override
  {
    for (armyst *army : world.armies) remove_army(*army);
    world.armies.clear();
    world.nemesis.all.clear();
    for (history_figurest *figure : figures) delete figure;
    world.history.figures.clear();
    world.units_active.clear();
    world.building_handler.clear();
    free_stone_tile_map();
    world.region_x = saved[0], world.region_y = saved[1], world.region_z = saved[2];
  }
  armyst *new_army(int16_t x, int16_t y)
  {
    armyst *army = army_pool_take_slot();
    // Ids count up from 1 by list length. They stay distinct only as long as no army leaves the
    // list between two calls.
    army->id = int32_t(world.armies.size()) + 1;
    army->pos_x = x, army->pos_y = y;
    world.armies.push_back(army);
    return army;
  }
  // A figure with a record and a unit.
  nemesis_recordst *new_member(armyst &army, int32_t figure_id)
  {
    auto *figure = new history_figurest();
    figure->global_id = figure_id;
    // The flag array is given its size before the figure is handed on, since nothing else here
    // sizes it.
    figure->flags.resize(64);
    world.history.figures.push_back(figure);
    figures.push_back(figure);
    nemesis_requestst spec;
    spec.figure = figure;
    nemesis_recordst *nemesis = make_nemesis_from_spec(spec);
    // The unit is attached at once, so readying the figure later has an existing unit to return
    // and does not need to make one.
    nemesis->unit = unitst::create();
    auto *member = new army_memberst();
    // The army refers to its member by record id, not by pointer, so the record has to exist
    // before this line.
    member->nemesis_id = nemesis->id;
    army.members.push_back(member);
    return nemesis;
  }
  // Makes a 5 by 5 zone on the floor level with rows 10 to 14. An x1 of 5 covers columns 5 to 9,
  // and its strict inside is 6 to 8 by 11 to 13. The serial becomes the site building id, by which
  // tests recognise the zone afterwards.
  building_civzonest *camp_zone(int32_t kind, int32_t x1, int32_t camp_id, int32_t serial)
  {
    auto *zone = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
    zone->type = kind;
    zone->x1 = x1, zone->x2 = x1 + 4, zone->y1 = 10, zone->y2 = 14, zone->z = 1;
    zone->tile_record_key = request.tile_index, zone->tile_record_aux = camp_id;
    zone->site_building_id = serial;
    zone->add_to_kind_lists(true);
    return zone;
  }
};

// The ghost starts out haunting with a long rest timer, so the cleared action and the zero timer
// can only come from the readying.
TEST_F(embark_armies_test, AGhostReadiedForTheNewMapSleepsInAdventure)
{
  const int32_t saved_mode = gamemode;
  gamemode = GAMEMODE_ADVENTURE;
  armyst *army = new_army(0, 0);
  nemesis_recordst *nemesis = new_member(*army, 500);
  nemesis->unit->ghost_info = new unit_ghost_infost();
  nemesis->unit->ghost_info->action = GHOST_ACTION_HAUNT;
  nemesis->unit->ghost_info->rest_timer = 9000;
  unitst *unit = ready_figure_unit(world, *nemesis, false);
  // The mode is a global, and it is restored before the first ASSERT because a failed ASSERT
  // leaves the test at once and would pass adventure mode on to later tests.
  gamemode = saved_mode;
  ASSERT_EQ(unit, nemesis->unit);
  EXPECT_EQ(unit->ghost_info->action, GHOST_ACTION_NONE);
  EXPECT_EQ(unit->ghost_info->rest_timer, 0);
  EXPECT_TRUE(unit->flags1 & UNIT_FLAGS1_SLEEPING_DEAD);
  unready_figure_unit(*unit);
}

TEST_F(embark_armies_test, AnArmyElsewhereInTheSquareStaysAndAnArmyOfWolvesBecomesUnits)
{
  // Travel units: tile (2, 3) covers x 6..8, y 9..11.
  armyst *elsewhere = new_army(9, 9);
  armyst *wolves = new_army(7, 10);
  one_caste_creature wolf;
  // The flags are given room but none is set, so the wolf counts as a creature that cannot learn.
  wolf.caste().caste_flags.resize(200);
  auto *group = new population_groupst();
  group->count = 3;
  group->link.race = wolf.race;
  wolves->population_groups.push_back(group);
  // New units are appended to the active list, so the old size marks where this test's units
  // begin.
  const size_t units = world.units_active.size();
  push_random_seed(4);
  place_tile_armies(world, request, 0, 0, -1);
  pop_random_generator();
  ASSERT_EQ(world.armies.size(), 1u);
  // The wolves' army had no figures, only a group of three. Once all three are units nothing is
  // left to travel, and the army is gone from the list.
  EXPECT_EQ(world.armies[0], elsewhere);
  ASSERT_EQ(world.units_active.size(), units + 3);
  for (size_t i = units; i < world.units_active.size(); ++i) {
    const unitst *u = world.units_active[i];
    EXPECT_EQ(u->pos.z, 1);
    EXPECT_TRUE(u->pos.x >= 0 && u->pos.x < 48 && u->pos.y >= 0 && u->pos.y < 48);
    // A beast that cannot learn is set up as a tame animal by the default
    // profession.
    EXPECT_EQ(u->profession, PROFESSION_STANDARD);
    EXPECT_TRUE(u->flags1 & UNIT_FLAGS1_TAME);
  }
}

// Learning people of a fighting camp whose controller names no entity: the
// default profession falls back to a wrestler.
TEST_F(embark_armies_test, AnonymousSoldiersWithoutAProfessionListWrestle)
{
  one_caste_creature people;
  people.caste().caste_flags.resize(200);
  people.caste().caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
  armyst *army = new_army(7, 10);
  auto *controller = new army_controllerst();
  controller->id = 51, controller->kind = 4, controller->entity_id = -1;
  controller->payload = new army_controller_payloadst();
  controller->payload->values = {34, 2};  // camp 34, fighting
  army->controller = controller, army->controller_id = 51;
  controller->values[ARMY_CONTROLLER_ORDER_VALUE] = 300;
  controller->values[ARMY_CONTROLLER_ORDER_VALUE + 1] = 301;
  army->route_x = {1, 2};
  army->square_route_y = {9};
  // The wrestler fallback is about fighting armies, so the set-up is checked first. If this fails,
  // the fault lies in the army and not in the placing.
  ASSERT_TRUE(army->is_military());
  auto *group = new population_groupst();
  group->count = 2;
  group->link.race = people.race;
  army->population_groups.push_back(group);
  const size_t units = world.units_active.size();
  push_random_seed(9);
  place_tile_armies(world, request, 0, 0, -1);
  pop_random_generator();
  EXPECT_TRUE(world.armies.empty());
  ASSERT_EQ(world.units_active.size(), units + 2);
  for (size_t i = units; i < world.units_active.size(); ++i) {
    EXPECT_EQ(world.units_active[i]->profession, PROFESSION_WRESTLER);
    // The unit remembers the controller by id, which still identifies it after its army has left
    // the world.
    EXPECT_EQ(world.units_active[i]->army_controller_id, 51);
    // Each keeps the army's routes and the order it is under.
    const unit_army_travelst *travel = world.units_active[i]->army_travel.get();
    ASSERT_NE(travel, nullptr);
    EXPECT_EQ(travel->lists[0], (std::vector<int32_t>{1, 2}));
    // Only two of the army's routes were filled. They land in lists 0 and 3, and a route that was
    // empty must arrive empty, not shifted into a neighbour's place.
    EXPECT_TRUE(travel->lists[1].empty());
    EXPECT_EQ(travel->lists[3], (std::vector<int32_t>{9}));
    EXPECT_EQ(travel->target_values[0], 300);
    EXPECT_EQ(travel->target_values[1], 301);
    EXPECT_EQ(travel->flags, 0u);
  }
  // Placing the army removes it but leaves its controller alone, so the test still owns the
  // controller and frees it here.
  delete controller;
}

// A tile without standing room anywhere: the searches end, nobody is made,
// and the army stays on the tile with the figure and the creatures that wait
// for the next build.
TEST_F(embark_armies_test, MembersWithoutStandingRoomWaitWithTheirArmy)
{
  // The fixture's floor is turned back into tile type 215, which leaves the tile without any level
  // to stand on.
  for (int16_t x = 0; x < 48; ++x)
    for (int16_t y = 0; y < 48; ++y) map_set_tiletype(world, x, y, 1, 215);
  one_caste_creature wolf;
  wolf.caste().caste_flags.resize(200);
  armyst *army = new_army(7, 10);
  nemesis_recordst *member = new_member(*army, 300);
  auto *group = new population_groupst();
  group->count = 2;
  group->link.race = wolf.race;
  army->population_groups.push_back(group);
  const size_t units = world.units_active.size();
  push_random_seed(3);
  place_tile_armies(world, request, 0, 0, -1);
  pop_random_generator();
  EXPECT_EQ(world.units_active.size(), units);
  ASSERT_EQ(world.armies.size(), 1u);
  ASSERT_EQ(army->members.size(), 1u);
  // The entry must still name the same record. A member dropped after a failed search would be
  // lost to the next build.
  EXPECT_EQ(army->members[0]->nemesis_id, member->id);
  ASSERT_EQ(army->population_groups.size(), 1u);
  // The count goes down only for creatures really made, so a failed search must leave both of them
  // waiting.
  EXPECT_EQ(army->population_groups[0]->count, 2);

  // With room again the next build takes them all and the army leaves.
  for (int16_t x = 0; x < 48; ++x)
    for (int16_t y = 0; y < 48; ++y) map_set_tiletype(world, x, y, 1, 332);
  push_random_seed(3);
  place_tile_armies(world, request, 0, 0, -1);
  pop_random_generator();
  EXPECT_TRUE(world.armies.empty());
  // Two wolves and the one figure make three new units, so the failed first attempt neither lost
  // nor doubled anyone.
  EXPECT_EQ(world.units_active.size(), units + 3);
  EXPECT_EQ(member->unit->pos.z, 1);
}

// Spreads ten ordinary members and one leader over three camp zones and counts who stands where.
// The zones do not overlap, so a unit can be inside no more than one of them.
TEST_F(embark_armies_test, CampMembersSpreadOverThePartsAndTheLeaderTakesItsOwn)
{
  armyst *army = new_army(7, 10);
  auto *controller = new army_controllerst();
  controller->id = 50, controller->kind = 4;
  controller->payload = new army_controller_payloadst();
  // The camp number 33 ties the controller to the zones, which carry it in tile_record_aux.
  controller->payload->values = {33};
  controller->values[0] = 7000;  // the leader's figure
  army->controller = controller, army->controller_id = 50;
  building_civzonest *part_a = camp_zone(25, 5, 33, 1);
  building_civzonest *part_b = camp_zone(27, 20, 33, 2);
  building_civzonest *leader = camp_zone(24, 35, 33, 3);
  (void)leader;
  std::vector<nemesis_recordst *> members;
  for (int32_t i = 0; i < 10; ++i) members.push_back(new_member(*army, 100 + i));
  nemesis_recordst *chief = new_member(*army, 7000);
  push_random_seed(6);
  // The last argument is the tile's record key, equal to request.tile_index. Other tests here pass
  // -1 because they set up no camp zones.
  place_tile_armies(world, request, 0, 0, 900);
  pop_random_generator();
  EXPECT_TRUE(world.armies.empty());
  // The leader stands inside its part; the ten others go round the three
  // parts by least use (leader's part included): 4, 3, 3.
  const auto inside = [](const buildingst &z, const unitst &u) {
    // The comparison is strict, as for zone_interior_point: a unit on a zone's edge does not count
    // as inside it.
    return u.pos.x > z.x1 && u.pos.x < z.x2 && u.pos.y > z.y1 && u.pos.y < z.y2;
  };
  EXPECT_TRUE(inside(*leader, *chief->unit));
  int32_t in_a = 0, in_b = 0;
  for (const nemesis_recordst *m : members) {
    in_a += inside(*part_a, *m->unit);
    in_b += inside(*part_b, *m->unit);
  }
  // Ten members shared as 4, 3 and 3 would leave 7 for these two parts if the leader's part took 3
  // of them, and that is what the sum demands.
  EXPECT_EQ(in_a + in_b, 7);
  // Which of the two parts gets the fourth member is left open. A sum of 7 with a difference of at
  // most 1 allows only 4 and 3, either way round.
  EXPECT_LE(std::abs(in_a - in_b), 1);
  const histfig_state_profilest *w = chief->figure->get_whereabouts();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->state, 4);
  // The 3 is the serial given to the leader's zone, so the figure's whereabouts name the very part
  // its unit stands in.
  EXPECT_EQ(w->cz_bld_num, 3);
  delete controller;
}

}  // namespace

namespace {

// A realized site over tile (2, 3) of square (0, 0), whose people learn.
class embark_inhabitants_test : public embark_armies_test {
protected:
  one_caste_creature people;
  world_sitest site;
  std::vector<world_sitest *> sites{&site};

  void SetUp() override
  {
    embark_armies_test::SetUp();
    people.caste().caste_flags.resize(200);
    people.caste().caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    site.id = 12;
    site.realization = std::make_unique<site_realizationst>();
    // Building 1 gives its people a trade and building 2 is a dwelling. The tests choose between
    // them by the id they pass to entry.
    for (auto [id, kind, variant] : {std::tuple{1, 9, 21}, std::tuple{2, 4, -1}}) {
      auto b = std::make_unique<site_realization_buildingst>();
      b->id = id, b->kind = kind, b->variant = variant;
      site.realization->buildings.push_back(std::move(b));
    }
  }
  void TearDown() override
  {
    world.schedules.clear();
    for (armyst *army : world.armies) remove_army(*army);
    embark_armies_test::TearDown();
  }
  // Adds a group to the site and returns the stored copy, not the local one, so callers can still
  // change it. Change it at once: adding another entry may move the list's elements. The x and y
  // are blocks in travel units, so the tile covers 6 to 8 by 9 to 11.
  site_unit_groupst &entry(int32_t building, int32_t block_x, int32_t block_y, int32_t count = 1)
  {
    site_unit_groupst e;
    e.count = count;
    e.link.race = people.race;
    e.site_building_id = building;
    e.x = block_x, e.y = block_y;
    site.realization->unit_groups.push_back(e);
    return site.realization->unit_groups.back();
  }
  // Units hold a schedule id, so the schedule is looked up in the world's list. The result is null
  // for a unit without one, whose id is -1.
  static const schedulest *schedule_of(const unitst &unit)
  {
    for (const schedulest *s : world.schedules)
      if (s->id == unit.schedule_id) return s;
    return nullptr;
  }
};

TEST_F(embark_inhabitants_test, WorkplacesGiveProfessionsAndSchedulesAndOtherTilesWait)
{
  entry(1, 7, 10);       // a meat-market stall keeper
  entry(2, 6, 9);        // a house dweller
  entry(2, 9, 10, 2);    // the neighbouring tile's people
  const size_t before = world.units_active.size();
  push_random_seed(5);
  place_tile_inhabitants(world, sites, request, 0, 0);
  pop_random_generator();
  ASSERT_EQ(world.units_active.size(), before + 2);
  const unitst &butcher = *world.units_active[before];
  const unitst &farmer = *world.units_active[before + 1];
  EXPECT_EQ(butcher.profession, PROFESSION_BUTCHER);
  EXPECT_EQ(farmer.profession, PROFESSION_FARMER);
  const schedulest *work = schedule_of(butcher);
  const schedulest *home = schedule_of(farmer);
  ASSERT_TRUE(work && home);
  ASSERT_EQ(work->entries.size(), 8u);
  // Entry 4 is compared in both schedules: the stall keeper has activity 3 there and the house
  // dweller 2, so the workplace is what makes the difference.
  EXPECT_EQ(work->entries[4]->activity, 3);
  EXPECT_EQ(work->entries[5]->start, 700);
  EXPECT_EQ(work->entries[5]->end, 2000);
  EXPECT_EQ(home->entries[4]->activity, 2);
  ASSERT_TRUE(butcher.site_membership && butcher.site_occupation);
  EXPECT_EQ(butcher.site_membership->site_id, 12);
  EXPECT_EQ(butcher.site_occupation->site_building_id, 1);
  const auto &groups = site.realization->unit_groups;
  // A used group stays in the list with a count of 0 instead of being erased. The indexes
  // therefore still match the order of the entry calls, and a later build makes nobody from it.
  EXPECT_EQ(groups[0].count, 0);
  EXPECT_EQ(groups[1].count, 0);
  EXPECT_EQ(groups[2].count, 2) << "its block lies in the neighbouring tile";
}

// Without standing room on the tile nobody is made: a group keeps its count
// and a figure its entry for the next build.
TEST_F(embark_inhabitants_test, PeopleWithoutStandingRoomKeepTheirEntries)
{
  for (int16_t x = 0; x < 48; ++x)
    for (int16_t y = 0; y < 48; ++y) map_set_tiletype(world, x, y, 1, 215);
  entry(1, 7, 10, 3);
  armyst *holder = new_army(0, 0);  // only to own the figure's record
  nemesis_recordst *figure = new_member(*holder, 400);
  // Setting a record id turns the group from anonymous people into one particular figure.
  entry(2, 6, 9).id = figure->id;
  const size_t before = world.units_active.size();
  push_random_seed(5);
  place_tile_inhabitants(world, sites, request, 0, 0);
  pop_random_generator();
  EXPECT_EQ(world.units_active.size(), before);
  const auto &groups = site.realization->unit_groups;
  EXPECT_EQ(groups[0].count, 3);
  EXPECT_EQ(groups[1].count, 1);
  // The id has to survive as well as the count, or the next build would make a nameless person in
  // the figure's place.
  EXPECT_EQ(groups[1].id, figure->id);
}

// A figure living at the site is tied to the zone its home link names, and
// a sleepless inhabitant's rest hours are free time.
TEST_F(embark_inhabitants_test, AFigureIsTiedToItsHomeZoneAndTheSleeplessRestAwake)
{
  building_civzonest *home = camp_zone(22, 28, -1, -1);
  armyst *holder = new_army(0, 0);  // only to own the figure's record
  nemesis_recordst *figure = new_member(*holder, 400);
  // The zone lists the figure's own id, 400, while the site entry below uses the id of its nemesis
  // record.
  home->home_figures = {400};
  histfig_site_linkst *link = make_histfig_site_link(HISTFIG_SITE_LINK_HOME_SITE_SAVED_CIVZONE);
  link->site_id = site.id;
  figure->figure->site_links.push_back(link);
  entry(2, 6, 9).id = figure->id;
  // The flag is set on the caste, so it holds for everyone placed from this race. The entry added
  // next only supplies someone other than the figure to look at.
  people.caste().caste_flags.set_flag(CASTE_RAW_FLAG_NO_SLEEP);
  entry(2, 7, 10);
  const size_t before = world.units_active.size();
  push_random_seed(5);
  place_tile_inhabitants(world, sites, request, 0, 0);
  pop_random_generator();

  const unitst *unit = figure->unit;
  ASSERT_NE(unit, nullptr);
  // The tie goes both ways: the zone lists the unit, and the unit carries a reference back to the
  // zone. Checking one side alone would miss a half-made link.
  EXPECT_EQ(home->assigned_units, std::vector<int32_t>{unit->id});
  EXPECT_TRUE(std::any_of(unit->general_refs.begin(), unit->general_refs.end(), [&](const general_refst *ref) {
    return ref->get_type() == GENERAL_REF_BUILDING_CIVZONE_ASSIGNED && ref->get_id() == home->id;
  }));
  ASSERT_GT(world.units_active.size(), before);
  const unitst &sleepless = *world.units_active.back();
  ASSERT_NE(&sleepless, unit);
  const schedulest *day = schedule_of(sleepless);
  ASSERT_NE(day, nullptr);
  ASSERT_EQ(day->entries.size(), 8u);
  // Entries 3 and 7 are the rest hours. For the sleepless they hold activity 2, the same one the
  // house dweller has in entry 4, at priority 0.
  for (size_t night : {3u, 7u}) {
    EXPECT_EQ(day->entries[night]->activity, 2) << night;
    EXPECT_EQ(day->entries[night]->priority, 0) << night;
  }
}

TEST_F(embark_inhabitants_test, AMonkWhateverTheBuildingAndOneWhoCannotLearnStaysPlain)
{
  auto *religion = new historical_entityst();
  religion->id = 40, religion->type = 5, religion->flags = 1u << 22;
  world.entities.push_back(religion);
  // Building 1 would make this person a butcher, so the monk's profession shows that the religion
  // is considered before the workplace.
  entry(1, 7, 10).link.civ_id = 40;
  push_random_seed(5);
  const size_t before = world.units_active.size();
  place_tile_inhabitants(world, sites, request, 0, 0);
  ASSERT_EQ(world.units_active.size(), before + 1);
  EXPECT_EQ(world.units_active[before]->profession, PROFESSION_MONK);

  people.caste().caste_flags.clear_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
  entry(1, 7, 10);
  // The first entry was used up and stands at 0, so this second call adds exactly one unit, the
  // one who cannot learn.
  place_tile_inhabitants(world, sites, request, 0, 0);
  pop_random_generator();
  ASSERT_EQ(world.units_active.size(), before + 2);
  const unitst &plain = *world.units_active[before + 1];
  EXPECT_EQ(plain.profession, 102);
  // Without learning there is neither trade nor schedule, yet the unit still belongs to the site
  // and its building, as the next check shows.
  EXPECT_EQ(plain.schedule_id, -1);
  EXPECT_TRUE(plain.site_membership && plain.site_occupation);
  world.entities.clear();
  delete religion;
}

TEST_F(embark_inhabitants_test, ThePeopleOfACivilisationsSiteArriveDressed)
{
  outfit_world w;
  w.creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
  entity_site_linkst owner;
  owner.site_id = site.id, owner.entity_id = w.civ.id, owner.flags = 1;
  // The site holds only a pointer to this local link, so the list is cleared again before the test
  // ends.
  site.entity_links.push_back(&owner);
  // The race is replaced by the one from the outfit world, whose civilisation owns the site and
  // supplies the clothes.
  entry(2, 6, 9).link.race = w.creature.race;
  const size_t before = world.units_active.size();
  push_random_seed(5);
  place_tile_inhabitants(world, sites, request, 0, 0);
  pop_random_generator();
  ASSERT_EQ(world.units_active.size(), before + 1);
  unitst &dweller = *world.units_active[before];
  // The entry sets no civilisation of its own, so the unit takes that of the entity linked to the
  // site.
  EXPECT_EQ(dweller.civ_id, w.civ.id);
  EXPECT_EQ(outfit_world::count_worn(dweller, ITEM_TYPE_ARMOR, 0), 1) << "the civilisation's shirt";
  EXPECT_EQ(outfit_world::count_worn(dweller, ITEM_TYPE_PANTS), 1);
  EXPECT_EQ(outfit_world::count_worn(dweller, ITEM_TYPE_SHOES, 1), 2);
  // The clothes are taken off while the outfit world they came from still exists.
  outfit_world::strip(dweller);
  site.entity_links.clear();
}

}  // namespace

namespace {

TEST_F(embark_armies_test, ATrailPointLaysFootprintsFromItsEntryThroughTheCentreToItsExit)
{
  one_caste_creature wolf;
  army_tracking_infost trail;
  trail.member_second_ids = {wolf.race};
  trail.member_spare_ids = {-1};
  // Tile (2, 3): blocks 6..8 by 9..11. The first point is never laid; the
  // second comes from the west and leaves north (edge 0); the third repeats
  // it and keeps its mark.
  const uint8_t walk = TRACK_STEP_NOT_LAID | TRACK_STEP_LEAVES_TRACKS;
  army_tracking_add_step(trail, TRACK_STEP_NOT_LAID, 7, 10, 0);
  // Block (6, 10) lies directly west of (7, 10), which makes the walk enter the next point's block
  // from its west edge.
  army_tracking_add_step(trail, TRACK_STEP_NOT_LAID, 6, 10, 0);
  army_tracking_add_step(trail, walk, 7, 10, 0);
  army_tracking_add_step(trail, walk, 7, 10, 0);
  world.army_tracking_info.push_back(&trail);
  lay_tile_trails(world, 6, 9, 0, 0);
  // The list points to a local trail, so it is emptied before any ASSERT can leave the test early.
  world.army_tracking_info.clear();

  EXPECT_TRUE(trail.step_flags[0] & TRACK_STEP_NOT_LAID);
  EXPECT_FALSE(trail.step_flags[1] & TRACK_STEP_NOT_LAID) << "laid, though it leaves no tracks";
  EXPECT_FALSE(trail.step_flags[2] & TRACK_STEP_NOT_LAID);
  EXPECT_TRUE(trail.step_flags[3] & TRACK_STEP_NOT_LAID);
  // Point 2's block covers tiles 16..31 by 16..31; its centre is (23, 23).
  const map_blockst *block = world.get_map_block(16, 16, 1);
  ASSERT_NE(block, nullptr);
  // The world position is cut down to a place within the 16 by 16 block, so column 17 is looked up
  // as 1.
  const auto marked = [&](int32_t x, int32_t y) { return (block->occupancy[x & 15][y & 15] & OCC_SPOOR) != 0; };
  int32_t count = 0;
  for (int32_t x = 16; x < 32; ++x)
    for (int32_t y = 16; y < 32; ++y) count += marked(x, y);
  // The 13 marks are 7 from x 17 to 23 along row 23 and 6 from y 17 to 22 along column 23, with
  // the centre counted once. An equal total leaves no room for a stray mark elsewhere in the
  // block.
  EXPECT_EQ(count, 13);
  for (int32_t x = 17; x <= 23; ++x) EXPECT_TRUE(marked(x, 23)) << x;
  for (int32_t y = 17; y <= 22; ++y) EXPECT_TRUE(marked(23, y)) << y;
  EXPECT_FALSE(marked(16, 23)) << "the first tile of a walk has no step to lay";
  EXPECT_FALSE(marked(23, 16)) << "the walk ends on its target";
}

}  // namespace

namespace {

TEST_F(embark_inhabitants_test, PeopleGoToTheirZonesOrTheNearestGatheringPlace)
{
  // A gathering zone centred on (30, 33): the people of block (7, 10) stand
  // on its centre.
  building_civzonest *gathering = camp_zone(22, 28, -1, -1);
  // The centre lies outside the zone's own rectangle, whose rows are 10 to 14, and also outside
  // block (7, 10). Standing on it therefore proves that the centre was used and not a random tile
  // of either.
  gathering->centerx = 30, gathering->centery = 33;
  entry(2, 7, 10);
  push_random_seed(2);
  const size_t before = world.units_active.size();
  place_tile_inhabitants(world, sites, request, 0, 0);
  ASSERT_EQ(world.units_active.size(), before + 1);
  EXPECT_EQ(world.units_active[before]->pos.x, 30);
  EXPECT_EQ(world.units_active[before]->pos.y, 33);

  // Three keyed zones whose every tile is taken by buildings and marked:
  // after the draws that avoid them, people still stand in a zone.
  std::vector<building_civzonest *> zones;
  for (int32_t x1 : {2, 12, 40}) {
    zones.push_back(camp_zone(5, x1, -1, 66));
    // The loops include both edges, so all 25 tiles of each zone are taken and no draw can find a
    // free one.
    for (int16_t x = int16_t(x1); x <= x1 + 4; ++x)
      for (int16_t y = 10; y <= 14; ++y) set_occupancy_flags(world, x, y, 1, 1 | 32);
  }
  site_unit_groupst &keyed = entry(2, 7, 10, 3);
  // The key 66 matches the serial given to the three zones, which sends these people there instead
  // of to the gathering place.
  keyed.occupation_values[0] = 66;
  keyed.occupation_extra_values[1] = 1;
  place_tile_inhabitants(world, sites, request, 0, 0);
  pop_random_generator();
  // The earlier person's entry is used up, so the second call adds just the three keyed people to
  // the one already there.
  ASSERT_EQ(world.units_active.size(), before + 4);
  for (size_t i = before + 1; i < world.units_active.size(); ++i) {
    const unitst &u = *world.units_active[i];
    EXPECT_TRUE(std::any_of(zones.begin(), zones.end(), [&](const building_civzonest *z) {
      // Edges count here, because the rule under test is only that people end up somewhere in a
      // keyed zone. The gathering centre, in row 33, would fail it.
      return u.pos.x >= z->x1 && u.pos.x <= z->x2 && u.pos.y >= z->y1 && u.pos.y <= z->y2;
    }));
  }
}

}  // namespace
