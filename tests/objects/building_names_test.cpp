// Generic names of building types and subtypes.

#include <gtest/gtest.h>

#include <string>

#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "objects/building_kinds.h"
#include "objects/building_names.h"
#include "world/world.h"

#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_stockpile.h"

namespace {

std::string type_name(int16_t type, int16_t subtype, int16_t race = -1, int32_t custom = -1)
{
  std::string out = "stale";
  get_building_type_name(out, type, subtype, race, custom);
  return out;
}

TEST(BuildingTypeName, NamesByTypeAndSubtype)
{
  struct row {
    int16_t type;
    int16_t subtype;
    const char *name;
  };
  const row rows[] = {
      {BUILDING_TYPE_WORKSHOP, 2, "Stoneworker's Workshop"},
      {BUILDING_TYPE_WORKSHOP, 30, "Workshop"},
      {BUILDING_TYPE_WORKSHOP, 23, "Workshop"},  // custom, no definition
      {BUILDING_TYPE_WORKSHOP, 5, "Metalsmith's Forge"},
      {BUILDING_TYPE_WORKSHOP, 10, "Butcher's Shop"},
      {BUILDING_TYPE_WORKSHOP, 22, "Millstone"},
      {BUILDING_TYPE_FURNACE, 4, "Magma Smelter"},
      {BUILDING_TYPE_FURNACE, 7, "Furnace"},
      {BUILDING_TYPE_FURNACE, 9, "Furnace"},
      {BUILDING_TYPE_TRAP, 5, "Track Stop"},
      {BUILDING_TYPE_TRAP, 6, "Trap"},
      {BUILDING_TYPE_SIEGEENGINE, 2, "Bolt Thrower"},
      {BUILDING_TYPE_CONSTRUCTION, 7, "Track (N)"},
      {BUILDING_TYPE_CONSTRUCTION, 36, "Track/Ramp (NSEW)"},
      {BUILDING_TYPE_CONSTRUCTION, 37, "Reinforced Wall"},
      {BUILDING_TYPE_CONSTRUCTION, 38, "Construction"},
      {BUILDING_TYPE_CHAIR, -1, "Seat"},
      {BUILDING_TYPE_CHAIN, -1, "Restraint"},
      {BUILDING_TYPE_OFFERING_PLACE, -1, "Offering Place"},
      {-1, -1, ""},
      {BUILDING_TYPE_COUNT, -1, ""},
  };
  for (const row &r : rows) EXPECT_EQ(type_name(r.type, r.subtype), r.name) << r.type << "/" << r.subtype;
}

TEST(BuildingTypeName, RaceWordForTheProfessionIsCapitalised)
{
  auto *dwarf = new creature_rawst();
  dwarf->singular[PROFESSION_STONEWORKER] = "mason";
  world.raws.creatures.creatures.push_back(dwarf);
  const int16_t race = (int16_t)(world.raws.creatures.creatures.size() - 1);
  EXPECT_EQ(type_name(BUILDING_TYPE_WORKSHOP, 2, race), "Mason's Workshop");
  // No word of its own: the default word.
  EXPECT_EQ(type_name(BUILDING_TYPE_WORKSHOP, 3, race), "Craftsman's Workshop");
  EXPECT_EQ(type_name(BUILDING_TYPE_WORKSHOP, 2, (int16_t)(race + 1)), "Stoneworker's Workshop");
  world.raws.creatures.creatures.pop_back();
  delete dwarf;
}

}  // namespace

namespace {

struct BuildingDisplayName : ::testing::Test {
  ~BuildingDisplayName() override { world.building_handler.clear(); }
  static std::string name_of(buildingst &b)
  {
    std::string out = "junk";
    b.get_name(out);
    return out;
  }
};

TEST_F(BuildingDisplayName, KindsMaterialsAndNumbers)
{
  buildingst *well = building_handlerst_create_building(BUILDING_TYPE_WELL);
  EXPECT_EQ(name_of(*well), "Well");
  well->name = "Deep Well";
  EXPECT_EQ(name_of(*well), "Deep Well");

  // A material that does not decode.
  buildingst *door = building_handlerst_create_building(BUILDING_TYPE_DOOR);
  EXPECT_EQ(name_of(*door), "unknown material Door");
  buildingst *road = building_handlerst_create_building(BUILDING_TYPE_ROAD_PAVED);
  EXPECT_EQ(name_of(*road), "Dirt Road");

  buildingst *workshop = building_handlerst_create_building(BUILDING_TYPE_WORKSHOP);
  workshop->set_subtype(30);
  EXPECT_EQ(name_of(*workshop), "");
  workshop->set_subtype(0);
  EXPECT_EQ(name_of(*workshop), "Carpenter's Workshop");

  auto *pile = static_cast<building_stockpilest *>(building_handlerst_create_building(BUILDING_TYPE_STOCKPILE));
  pile->stockpile_number = 4;
  EXPECT_EQ(name_of(*pile), "Stockpile #4");
  pile->settings.flags = STOCKPILE_CATEGORY_STONE;
  EXPECT_EQ(name_of(*pile), "Stone Stockpile #4");
  pile->settings.flags = STOCKPILE_CATEGORY_STONE | STOCKPILE_CATEGORY_FOOD;
  EXPECT_EQ(name_of(*pile), "Stockpile #4");

  auto *zone = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
  zone->zone_num = 2;
  EXPECT_EQ(name_of(*zone), "Activity Zone #2");

  auto *spike = static_cast<building_weaponst *>(building_handlerst_create_building(BUILDING_TYPE_WEAPON));
  EXPECT_EQ(name_of(*spike), "Upright Weapon");
  spike->gate_flags = GATE_FLAG_CLOSED;
  EXPECT_EQ(name_of(*spike), "Retracted Weapon");
}

}  // namespace

namespace {

TEST(BuildingColor, ByKindAndMaterial)
{
  struct row {
    int16_t type, subtype, mat_type;
    uint8_t fore, back, bright;
  };
  const row rows[] = {
      {BUILDING_TYPE_CIVZONE, 92, -1, 7, 0, 0},   {BUILDING_TYPE_FURNACE, 1, -1, 4, 0, 1},
      {BUILDING_TYPE_DOOR, -1, 1, 6, 6, 1},       {BUILDING_TYPE_DOOR, -1, 4, 3, 3, 1},
      {BUILDING_TYPE_WORKSHOP, 5, -1, 0, 0, 1},   {BUILDING_TYPE_TRAP, 1, -1, 5, 0, 1},
      {BUILDING_TYPE_TABLE, -1, -1, 6, 0, 0},     {BUILDING_TYPE_TRADEDEPOT, -1, -1, 6, 0, 1},
  };
  for (const row &r : rows) {
    buildingst *b = building_handlerst_create_building(r.type);
    b->set_subtype(r.subtype);
    b->mat_type = r.mat_type;
    current_building_color = {};
    b->set_display_color();
    EXPECT_EQ(current_building_color.fore, r.fore) << r.type;
    EXPECT_EQ(current_building_color.back, r.back) << r.type;
    EXPECT_EQ(current_building_color.bright, r.bright) << r.type;
    EXPECT_EQ(current_building_color.set, 1) << r.type;
  }
  world.building_handler.clear();
}

}  // namespace
