// Generic names of building types and subtypes.

#include <gtest/gtest.h>

#include <string>

#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "objects/building_kinds.h"
#include "objects/building_names.h"
#include "world/world.h"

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
