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
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "render/screen.h"
#include "units/unit.h"

namespace {

// Seeds the text with "stale" so that a call which leaves it untouched fails the comparison; the
// rows that expect an empty name rely on this. The defaults of -1 stand for no race and no custom
// definition.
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
  // The rows pair subtypes that have a name with ones that do not, which fall back to the plain
  // name of the kind: trap 5 is "Track Stop" but trap 6 just "Trap", and construction 37 is
  // "Reinforced Wall" but 38 just "Construction". A type outside the range, at either end, gives
  // empty text.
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
  // The type and subtype are printed on failure because all the rows share this one check.
  for (const row &r : rows) EXPECT_EQ(type_name(r.type, r.subtype), r.name) << r.type << "/" << r.subtype;
}

TEST(BuildingTypeName, RaceWordForTheProfessionIsCapitalised)
{
  auto *dwarf = new creature_rawst();
  dwarf->singular[PROFESSION_STONEWORKER] = "mason";
  world.raws.creatures.creatures.push_back(dwarf);
  // A race is an index into the creature list, so the creature just appended has the index size -
  // 1.
  const int16_t race = (int16_t)(world.raws.creatures.creatures.size() - 1);
  // The raw word is lower case, "mason"; the name function has to capitalise it and add the
  // possessive.
  EXPECT_EQ(type_name(BUILDING_TYPE_WORKSHOP, 2, race), "Mason's Workshop");
  // No word of its own: the default word.
  EXPECT_EQ(type_name(BUILDING_TYPE_WORKSHOP, 3, race), "Craftsman's Workshop");
  // race + 1 is one past the end of the list, so this checks that an index without a creature
  // gives the default word.
  EXPECT_EQ(type_name(BUILDING_TYPE_WORKSHOP, 2, (int16_t)(race + 1)), "Stoneworker's Workshop");
  // The entry leaves the world's list before the creature is deleted, so the list does not keep a
  // dangling pointer. The checks above are EXPECT, which do not return early, so this cleanup is
  // reached even when one fails.
  world.raws.creatures.creatures.pop_back();
  delete dwarf;
}

}  // namespace

namespace {

struct BuildingDisplayName : ::testing::Test {
  // The building handler is shared by the whole program, so it is emptied after each test to keep
  // one test's buildings out of the next.
  ~BuildingDisplayName() override { world.building_handler.clear(); }
  // Reads the name through the output parameter. Starting from "junk" shows that get_name replaces
  // the text, even when its result is empty.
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
  // A name given to the building takes the place of the kind's name.
  well->name = "Deep Well";
  EXPECT_EQ(name_of(*well), "Deep Well");

  // A material that does not decode.
  buildingst *door = building_handlerst_create_building(BUILDING_TYPE_DOOR);
  EXPECT_EQ(name_of(*door), "unknown material Door");
  // Unlike the door, a paved road gets no "unknown material" in front: with the material it was
  // created with it reads as a dirt road.
  buildingst *road = building_handlerst_create_building(BUILDING_TYPE_ROAD_PAVED);
  EXPECT_EQ(name_of(*road), "Dirt Road");

  buildingst *workshop = building_handlerst_create_building(BUILDING_TYPE_WORKSHOP);
  // For an unknown subtype the two name functions differ: get_building_type_name falls back to
  // "Workshop" for 30, while get_name gives empty text.
  workshop->set_subtype(30);
  EXPECT_EQ(name_of(*workshop), "");
  workshop->set_subtype(0);
  EXPECT_EQ(name_of(*workshop), "Carpenter's Workshop");

  // The create function returns the base pointer; the cast holds because the type passed in
  // decides the class that is built.
  auto *pile = static_cast<building_stockpilest *>(building_handlerst_create_building(BUILDING_TYPE_STOCKPILE));
  pile->stockpile_number = 4;
  EXPECT_EQ(name_of(*pile), "Stockpile #4");
  // One category puts its word in front of the name. With two set, as in the next case, no single
  // word fits and the prefix is dropped.
  pile->settings.flags = STOCKPILE_CATEGORY_STONE;
  EXPECT_EQ(name_of(*pile), "Stone Stockpile #4");
  pile->settings.flags = STOCKPILE_CATEGORY_STONE | STOCKPILE_CATEGORY_FOOD;
  EXPECT_EQ(name_of(*pile), "Stockpile #4");

  auto *zone = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
  zone->zone_num = 2;
  EXPECT_EQ(name_of(*zone), "Activity Zone #2");

  auto *spike = static_cast<building_weaponst *>(building_handlerst_create_building(BUILDING_TYPE_WEAPON));
  EXPECT_EQ(name_of(*spike), "Upright Weapon");
  // The same building changes its name with its state: the closed flag turns "Upright" into
  // "Retracted".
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
  // The door rows carry a material and their colour follows it: material 1 gives 6 on 6, material
  // 4 gives 3 on 3. The other rows have -1, so their colour comes from the type and subtype.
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
    // set_display_color writes to this global. Clearing it for each row keeps the previous row's
    // colour out, and makes set == 1 proof that this call filled it in.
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

namespace {

// A cage of glass (or not) holding wolves: two castes, the female first.
struct CageName : ::testing::Test {
  creature_rawst *wolf = new creature_rawst();
  int16_t race = 0;
  // The units are members, not heap objects, so the world may only point at them while the fixture
  // lives; the destructor takes the pointers out again.
  unitst she, he, other_she;
  item_cagest *cage_item = new item_cagest(false);
  building_cagest *cage = static_cast<building_cagest *>(building_handlerst_create_building(BUILDING_TYPE_CAGE));

  CageName()
  {
    wolf->name[0] = "gray wolf";
    for (const char *caste_name : {"she-wolf", "he-wolf"}) {
      auto *caste = new caste_rawst();
      caste->caste_name = caste_name;
      // The list is still empty when the first caste is made, so "she-wolf" gets sex 0 and
      // "he-wolf" gets 1. This must be read before the push_back below.
      caste->sex = wolf->caste.empty() ? 0 : 1;
      wolf->caste.push_back(caste);
    }
    world.raws.creatures.creatures.push_back(wolf);
    race = (int16_t)(world.raws.creatures.creatures.size() - 1);
    int32_t id = 1;
    // The ids become 1, 2 and 3 in this order. They must differ, because the cage refers to its
    // occupants by id.
    for (unitst *u : {&she, &he, &other_she}) {
      u->id = id++;
      u->race = race;
      world.units_all.push_back(u);
    }
    she.caste = other_she.caste = 0;
    he.caste = 1;
    // This bit gives the second female a mark that the first lacks, though race and caste are the
    // same.
    other_she.flags1 |= 0x10000000;
    // The occupants are recorded on the item, not on the building, so the building must hold this
    // item for its name to show them.
    cage->add_contained_item(cage_item)->use_mode = 2;
  }
  // The order matters: the building goes while its cage item still exists, and the creature leaves
  // the world's list before it is deleted. The castes are deleted by hand and their list cleared,
  // so the wolf is not destroyed holding dangling pointers.
  ~CageName() override
  {
    world.building_handler.clear();
    delete cage_item;
    world.units_all.clear();
    world.raws.creatures.creatures.pop_back();
    for (caste_rawst *c : wolf->caste) delete c;
    wolf->caste.clear();
    delete wolf;
  }
  // Stores the id alone, so a unit must also be in world.units_all to be found from the cage.
  void put_in(const unitst &u) { cage_item->add_general_ref(GENERAL_REF_CONTAINS_UNIT, u.id); }
  std::string name()
  {
    std::string out = "junk";
    cage->get_name(out);
    return out;
  }
};

TEST_F(CageName, OccupantsNameTheCage)
{
  // Empty, the cage has its material in front; once occupied, the occupants take that place and
  // the material moves to brackets at the end.
  EXPECT_EQ(name(), "unknown material Cage");
  put_in(she);
  EXPECT_EQ(name(), "She-wolf (\x0c) Cage (unknown material)");
  put_in(other_she);  // the same caste, the mark differs: no sign
  EXPECT_EQ(name(), "She-wolf Cage (unknown material)");
  put_in(he);  // the castes differ: the creature's name
  EXPECT_EQ(name(), "Gray Wolf Cage (unknown material)");
  // A given name replaces both the kind and the material, but the occupants still follow it in
  // brackets.
  cage->name = "Den";
  EXPECT_EQ(name(), "Den (Gray Wolf)");
}

TEST_F(CageName, AMarkedMaleAndSharedCages)
{
  // The bit that marks other_she also applies to a male; here it shows as an x on each side of the
  // sign.
  he.flags1 |= 0x10000000;
  put_in(he);
  EXPECT_EQ(name(), "He-wolf (x\x0bx) Cage (unknown material)");
  unitst stranger;
  stranger.id = 9;
  // A race other than the wolf's is enough to make the cage shared; no creature with this index
  // exists in the list.
  stranger.race = (int16_t)(race + 1);
  world.units_all.push_back(&stranger);
  put_in(stranger);
  cage->name = "Den";
  EXPECT_EQ(name(), "Den (Shared)");
  cage->name.clear();
  EXPECT_EQ(name(), "Shared Cage (unknown material)");
  // stranger is a local that dies at the end of this body, before the fixture clears the list, so
  // its pointer must come out here.
  world.units_all.pop_back();
}

}  // namespace

namespace {

TEST(BuildingColor, ItemsColourTheKindsNamedByThemAndWaterTintsAGlassCage)
{
  // Clears the global colour, lets the building set it, and returns a copy, so results do not run
  // into each other. The set field is left out.
  auto color_of = [](const buildingst &b) {
    current_building_color = {};
    b.set_display_color();
    const current_building_colorst c = current_building_color;
    return std::vector<int>{c.fore, c.back, c.bright};
  };
  auto *table = static_cast<building_tablest *>(building_handlerst_create_building(BUILDING_TYPE_TABLE));
  EXPECT_EQ(color_of(*table), (std::vector<int>{6, 0, 0}));  // no item: the material's rule
  auto *top = new item_barst(false);  // a material that does not decode draws light grey
  table->add_contained_item(top)->use_mode = 2;
  // The print colour is global too. It is saved, set to values unlike the expected result, checked
  // for being unchanged, and then put back for later tests.
  const int8_t saved_fore = gps.foreground, saved_back = gps.background;
  const bool saved_bright = gps.bright, saved_palette = gps.use_palette;
  gps.set_color(1, 2, true);
  EXPECT_EQ(color_of(*table), (std::vector<int>{7, 0, 0}));
  EXPECT_EQ(gps.foreground, 1);  // the print colour is left as it was
  EXPECT_EQ(gps.background, 2);
  EXPECT_TRUE(gps.bright);
  gps.foreground = saved_fore;
  gps.background = saved_back;
  gps.bright = saved_bright;
  gps.use_palette = saved_palette;
  // The well holds the same sort of item as the table, yet keeps 6, 0, 0 where the table turned to
  // 7, 0, 0.
  auto *well = building_handlerst_create_building(BUILDING_TYPE_WELL);
  static_cast<building_actualst *>(well)->add_contained_item(new item_barst(false));
  EXPECT_EQ(color_of(*well), (std::vector<int>{6, 0, 0}));  // not named by its item

  auto *cage = building_handlerst_create_building(BUILDING_TYPE_CAGE);
  auto *tank = new item_cagest(false);
  static_cast<building_actualst *>(cage)->add_contained_item(tank)->use_mode = 2;
  cage->mat_type = 3;  // green glass
  EXPECT_EQ(color_of(*cage), (std::vector<int>{2, 2, 1}));
  cage->mat_type = 4;  // clear glass
  EXPECT_EQ(color_of(*cage), (std::vector<int>{7, 3, 1}));
  auto *water = new item_liquid_miscst(false);
  water->mat_type = 6;
  // The tank refers to the water by its id, and the flag set next marks the tank as having
  // contents.
  tank->add_general_ref(GENERAL_REF_CONTAINS_ITEM, water->id);
  tank->flags |= ITEM_FLAG_HAS_CONTENTS;
  // Water changes the foreground alone: clear glass goes from 7, 3, 1 to 3, 3, 1, and green glass
  // below from 2, 2, 1 to 3, 2, 1.
  EXPECT_EQ(color_of(*cage), (std::vector<int>{3, 3, 1}));
  cage->mat_type = 3;
  EXPECT_EQ(color_of(*cage), (std::vector<int>{3, 2, 1}));
  // The buildings go before the items they hold. The loop after this ends because deleting an item
  // also takes it out of all_items.
  world.building_handler.clear();
  while (!world.items.all_items.empty()) delete world.items.all_items.back();
}

}  // namespace
