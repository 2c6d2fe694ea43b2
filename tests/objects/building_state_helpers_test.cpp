// The shared building queries: trap avoidance and learning, what cages hold,
// strange-mood workshops, covered tiles, items in the way, timed entries,
// furniture in use, dungeon restraints and late planting.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "defs/plant_raw.h"
#include "keepstead/plotinfo.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/farm_seasons.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/job.h"
#include "objects/support/area_buildings.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/map_block.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

constexpr uint32_t PLATE_CITIZENS = 1u << 3;

struct BuildingStateHelpersTest : local_map_test {
  int32_t saved_civ = plotinfo.civ_id;
  std::vector<std::unique_ptr<unitst>> units;
  BuildingStateHelpersTest()
  {
    make_map(1, 1, 1, 43);
    plotinfo.civ_id = 5;
  }
  ~BuildingStateHelpersTest() override
  {
    plotinfo.civ_id = saved_civ;
    plotinfo.planted_crop_plants.clear();
    plotinfo.planted_crop_seasons.clear();
    world.units_all.clear();
    world.units_active.clear();
    world.building_handler.clear();
  }
  // A unit in the world's lists (ids ascending as made).
  unitst &unit(int32_t civ)
  {
    units.push_back(std::make_unique<unitst>());
    unitst &u = *units.back();
    u.id = int32_t(units.size());
    u.civ_id = civ;
    u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    world.units_all.push_back(&u);
    world.units_active.push_back(&u);
    return u;
  }
  static building_trapst &trap()
  {
    return *static_cast<building_trapst *>(building_handlerst_create_building(BUILDING_TYPE_TRAP));
  }
  static bool knows(const unitst &u, const buildingst &b)
  {
    return std::find(u.known_building_ids.begin(), u.known_building_ids.end(), b.id) != u.known_building_ids.end();
  }
};

TEST_F(BuildingStateHelpersTest, CitizensAvoidTrapsUnlessThePlateIsSetForThem)
{
  building_trapst &plate = trap();
  unitst &citizen = unit(5);
  plate.trap_setting_flags |= PLATE_CITIZENS;
  EXPECT_FALSE(plate.unit_avoids(&citizen));
  EXPECT_FALSE(knows(citizen, plate)) << "springing the plate teaches nothing";
  plate.trap_setting_flags &= ~PLATE_CITIZENS;
  EXPECT_TRUE(plate.unit_avoids(&citizen));
  EXPECT_TRUE(knows(citizen, plate));
  EXPECT_TRUE(plate.unit_avoids(nullptr));
}

TEST_F(BuildingStateHelpersTest, DisabledUnitsNeverAvoidNorLearn)
{
  building_trapst &t = trap();
  struct state_case {
    const char *what;
    void (*set)(unitst &);
  } cases[] = {
      {"unconscious", [](unitst &u) { u.unconscious = 1; }},
      {"webbed", [](unitst &u) { u.webbed = 10; }},
      {"paralysed", [](unitst &u) { u.paralysis = 100; }},
  };
  for (const state_case &c : cases) {
    SCOPED_TRACE(c.what);
    unitst &citizen = unit(5);
    unitst &large = unit(9);
    large.flags3 |= 1u << 10;
    c.set(citizen);
    c.set(large);
    EXPECT_FALSE(t.unit_avoids(&citizen));
    EXPECT_FALSE(t.unit_avoids(&large));
    EXPECT_FALSE(knows(citizen, t));
  }
}

TEST_F(BuildingStateHelpersTest, OutsidersAvoidByBuildCasteCivilisationOrLeader)
{
  building_trapst &t = trap();
  // Invaders: neither citizens nor friends, so they learn nothing.
  const auto invader = [&](int32_t civ) -> unitst & {
    unitst &u = unit(civ);
    u.flags1 |= UNIT_FLAGS1_HOSTILE_ARRIVAL;
    return u;
  };
  unitst &friendly = unit(9);
  EXPECT_TRUE(t.unit_avoids(&friendly)) << "a friendly outsider learns the trap";
  EXPECT_TRUE(knows(friendly, t));
  unitst &plain = invader(9);
  EXPECT_FALSE(t.unit_avoids(&plain));
  unitst &large = invader(9);
  large.flags3 |= 1u << 10;
  EXPECT_TRUE(t.unit_avoids(&large));
  unitst &wary = invader(9);
  wary.caste_flags.set_flag(CASTE_RAW_FLAG_TRAPAVOID);
  EXPECT_TRUE(t.unit_avoids(&wary));
  unitst &follower = invader(9);
  follower.group_leader_id = wary.id;
  EXPECT_TRUE(t.unit_avoids(&follower));
  unitst &informed = invader(12);
  t.trap_ids.push_back(12);
  EXPECT_TRUE(t.unit_avoids(&informed));
  // Leaders that follow each other in a circle are each asked once.
  unitst &a = invader(9);
  unitst &b = invader(9);
  a.group_leader_id = b.id;
  b.group_leader_id = a.id;
  EXPECT_FALSE(t.unit_avoids(&a));
}

TEST_F(BuildingStateHelpersTest, CagesHoldWhatBreathesThere)
{
  auto *creature = new creature_rawst();
  for (int i = 0; i < 3; ++i) creature->caste.push_back(new caste_rawst());
  creature->caste[1]->caste_flags.set_flag(CASTE_RAW_FLAG_CAN_BREATHE_WATER);
  creature->caste[1]->caste_flags.set_flag(CASTE_RAW_FLAG_CANNOT_BREATHE_AIR);
  creature->caste[2]->caste_flags.set_flag(CASTE_RAW_FLAG_CANNOT_BREATHE_AIR);
  world.raws.creatures.creatures.push_back(creature);
  const int16_t race = int16_t(world.raws.creatures.creatures.size() - 1);
  auto &cage = *static_cast<building_cagest *>(building_handlerst_create_building(BUILDING_TYPE_CAGE));
  EXPECT_TRUE(cage.can_hold_creature(race, 0));
  EXPECT_FALSE(cage.can_hold_creature(race, 1));
  EXPECT_TRUE(cage.can_hold_creature(race, 7)) << "an unknown caste fits a dry cage";
  cage.cage_flags |= 0x2;  // aquarium
  EXPECT_TRUE(cage.can_hold_creature(race, 1));
  EXPECT_FALSE(cage.can_hold_creature(race, 0));
  EXPECT_FALSE(cage.can_hold_creature(race, 7));

  unitst &fish = unit(9);
  fish.flags1 |= 1u << 25;  // caught
  fish.caste_flags.set_flag(CASTE_RAW_FLAG_CAN_BREATHE_WATER);
  fish.caste_flags.set_flag(CASTE_RAW_FLAG_CANNOT_BREATHE_AIR);
  EXPECT_TRUE(cage.can_hold_unit(&fish));
  cage.cage_flags = 0;
  EXPECT_FALSE(cage.can_hold_unit(&fish));
  fish.caste_flags.set_flag(CASTE_RAW_FLAG_NOBREATHE);
  EXPECT_TRUE(cage.can_hold_unit(&fish)) << "breathless";
  fish.relationship_ids[0] = 3;
  EXPECT_FALSE(cage.can_hold_unit(&fish)) << "somebody's pet";
  unitst &citizen = unit(5);
  citizen.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
  EXPECT_FALSE(cage.can_hold_unit(&citizen));
  unitst &loose = unit(9);
  EXPECT_FALSE(cage.can_hold_unit(&loose)) << "an outsider not held in an item";
  EXPECT_FALSE(cage.can_hold_unit(nullptr));
  world.raws.creatures.creatures.pop_back();
  delete creature;
}

TEST_F(BuildingStateHelpersTest, MoodJobsSuitTheirWorkshops)
{
  auto &shop = *building_handlerst_create_building(BUILDING_TYPE_WORKSHOP);
  auto &furnace = *building_handlerst_create_building(BUILDING_TYPE_FURNACE);
  shop.set_subtype(5);
  EXPECT_TRUE(shop.suits_mood_job(55));
  EXPECT_TRUE(shop.suits_mood_job(56));
  EXPECT_FALSE(shop.suits_mood_job(53));
  shop.set_subtype(8);
  EXPECT_TRUE(shop.suits_mood_job(65));
  furnace.set_subtype(5);
  EXPECT_TRUE(furnace.suits_mood_job(64));
  furnace.set_subtype(1);
  EXPECT_FALSE(furnace.suits_mood_job(64));
  EXPECT_FALSE(building_handlerst_create_building(BUILDING_TYPE_BED)->suits_mood_job(59));
}

TEST_F(BuildingStateHelpersTest, CoveredTilesCountSideNeighboursNeverDiagonalsNorZones)
{
  buildingst &table = *building_handlerst_create_building(BUILDING_TYPE_TABLE);
  table.x1 = table.x2 = 5;
  table.y1 = table.y2 = 5;
  table.z = 0;
  EXPECT_TRUE(table.covers_tile_or_neighbour(5, 5, 0, false));
  EXPECT_FALSE(table.covers_tile_or_neighbour(5, 6, 0, false));
  EXPECT_TRUE(table.covers_tile_or_neighbour(5, 6, 0, true));
  EXPECT_FALSE(table.covers_tile_or_neighbour(6, 6, 0, true));
  EXPECT_FALSE(table.covers_tile_or_neighbour(5, 5, 1, true));
  auto *zone = make_area_building<building_civzonest>(BUILDING_TYPE_CIVZONE, 1, 1, 2, 2);
  EXPECT_FALSE(zone->covers_tile_or_neighbour(1, 1, 0, true));
  auto *farm = make_area_building<building_farmplotst>(BUILDING_TYPE_FARMPLOT, 8, 8, 9, 9);
  farm->room.extents[0] = 0;  // (8, 8) left out of the plot
  EXPECT_FALSE(farm->covers_tile_or_neighbour(8, 8, 0, false));
  EXPECT_TRUE(farm->covers_tile_or_neighbour(9, 8, 0, false));
}

TEST_F(BuildingStateHelpersTest, ATimedEntryKeepsItsFirstCountdown)
{
  buildingst &b = *building_handlerst_create_building(BUILDING_TYPE_WORKSHOP);
  b.add_timed_unit_entry(4);
  b.find_timed_unit_entry(4)->second = 37;
  b.add_timed_unit_entry(4);
  b.add_timed_unit_entry(6);
  ASSERT_EQ(b.id_pairs.size(), 2u);
  EXPECT_EQ(b.find_timed_unit_entry(4)->second, 37);
  b.remove_timed_unit_entry(4);
  EXPECT_EQ(b.find_timed_unit_entry(4), nullptr);
  EXPECT_EQ(b.id_pairs[0].first, 6);
}

TEST_F(BuildingStateHelpersTest, ABedIsTakenUnlessTheSpouseSleepsOnIt)
{
  buildingst &bed = *building_handlerst_create_building(BUILDING_TYPE_BED);
  bed.x1 = bed.x2 = bed.centerx = 3;
  bed.y1 = bed.y2 = bed.centery = 3;
  bed.z = 0;
  unitst &asker = unit(5);
  EXPECT_FALSE(bed.is_taken_for(asker));
  bed.get_use_lists()->ids.push_back(99);
  bed.get_use_lists()->values.push_back(0);
  EXPECT_TRUE(bed.is_taken_for(asker)) << "a listed user with nobody on the bed";
  unitst &spouse = unit(5);
  asker.relationship_ids[1] = spouse.id;
  jobst sleep;
  sleep.job_type = JOB_SLEEP;
  sleep.pos.x = sleep.pos.y = 3;
  sleep.pos.z = 0;
  spouse.current_job = &sleep;
  EXPECT_FALSE(bed.is_taken_for(asker));
  asker.relationship_ids[1] = -1;
  EXPECT_TRUE(bed.is_taken_for(asker));
  spouse.current_job = nullptr;
}

TEST_F(BuildingStateHelpersTest, ChainsAndMetalCagesServeDungeons)
{
  buildingst &chain = *building_handlerst_create_building(BUILDING_TYPE_CHAIN);
  auto *dungeon = make_area_building<building_civzonest>(BUILDING_TYPE_CIVZONE, 1, 1, 2, 2);
  dungeon->type = 96;
  EXPECT_FALSE(chain.is_dungeon_restraint());
  chain.relations.push_back(dungeon);
  EXPECT_TRUE(chain.is_dungeon_restraint());
  buildingst &cage = *building_handlerst_create_building(BUILDING_TYPE_CAGE);
  cage.relations.push_back(dungeon);
  EXPECT_FALSE(cage.is_dungeon_restraint()) << "a cage of no metal";
  chain.relations.clear();
  cage.relations.clear();
}

TEST_F(BuildingStateHelpersTest, PlantingIsLateFromStep9580AfterAFailure)
{
  auto *plant = new plant_rawst();
  plant->flags.set_flag(PLANT_SPRING);
  plant->growdur = 957;
  world.raws.plants.plants.push_back(plant);
  const int16_t id = int16_t(world.raws.plants.plants.size() - 1);
  const int8_t saved_season = season;
  const int32_t saved_timer = season_timer;
  season = 0;
  plotinfo.planted_crop_plants.push_back(uint16_t(id));
  plotinfo.planted_crop_seasons.push_back(0);
  season_timer = 9;
  EXPECT_FALSE(is_too_late_to_plant(id)) << "9579";
  season_timer = 10;
  EXPECT_TRUE(is_too_late_to_plant(id)) << "9580";
  plant->flags.set_flag(PLANT_SUMMER);
  EXPECT_FALSE(is_too_late_to_plant(id)) << "it grows next season too";
  season = 2;
  EXPECT_FALSE(is_too_late_to_plant(id)) << "out of its seasons";
  season = saved_season;
  season_timer = saved_timer;
  world.raws.plants.plants.pop_back();
  delete plant;
}

}  // namespace

namespace {

itemst *bar_on_ground(int16_t x, int16_t y)
{
  itemst *bar = item_handlerst_create_item(ITEM_TYPE_BAR, -1, 0, 0, -1, false);
  bar->add_to_world_lists(true);
  bar->place_on_ground(true, x, y, 0, false);
  return bar;
}

TEST_F(BuildingStateHelpersTest, ItemsInTheWayAreMarkedOnlyInsideTheFootprint)
{
  auto *farm = make_area_building<building_farmplotst>(BUILDING_TYPE_FARMPLOT, 2, 2, 3, 3);
  farm->room.extents[0] = 0;  // (2, 2) left out
  bar_on_ground(2, 2);
  farm->check_items_in_site(false);
  EXPECT_FALSE(farm->flags & BUILDING_FLAG_ITEMS_IN_WAY) << "outside the mask";
  bar_on_ground(3, 3);
  farm->check_items_in_site(false);
  EXPECT_TRUE(farm->flags & BUILDING_FLAG_ITEMS_IN_WAY);

  // With destroy, loose items where nobody can stand go; elsewhere they stay.
  buildingst &wall = *building_handlerst_create_building(BUILDING_TYPE_CONSTRUCTION);
  wall.x1 = wall.x2 = wall.centerx = 6;
  wall.y1 = wall.y2 = wall.centery = 6;
  wall.z = 0;
  bar_on_ground(6, 6);
  set_tile(6, 6, 0, 265);  // a wall now stands there
  wall.check_items_in_site(true);
  EXPECT_FALSE(wall.flags & BUILDING_FLAG_ITEMS_IN_WAY);
  EXPECT_FALSE(world.get_occupancy(6, 6, 0) & OCC_ITEMS);
}

}  // namespace
