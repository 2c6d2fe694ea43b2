// Buildings: the kind table behind the factory and the loader, ids and the
// lookup by id, the value of a built building and its save record.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_civzone.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

struct BuildingTest : ::testing::Test {
  int32_t saved_next_id = next_building_global_id;
  ~BuildingTest() override
  {
    world.building_handler.clear();
    next_building_global_id = saved_next_id;
  }
};

TEST_F(BuildingTest, BuildingsMadeForPlayGetConsecutiveIdsAndAreFound)
{
  next_building_global_id = 40;
  buildingst *bed = building_handlerst_create_building(BUILDING_TYPE_BED);
  buildingst *door = building_handlerst_create_building(BUILDING_TYPE_DOOR);
  ASSERT_NE(bed, nullptr);
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(bed->id, 40);
  EXPECT_EQ(door->id, 41);
  EXPECT_EQ(next_building_global_id, 42);
  EXPECT_EQ(find_building(40), bed);
  EXPECT_EQ(find_building(41), door);
  EXPECT_EQ(find_building(42), nullptr);
  EXPECT_EQ(find_building(-1), nullptr);

  // One made for loading takes no id and enters no list.
  std::unique_ptr<buildingst> loaded(new building_bedst(true));
  EXPECT_EQ(loaded->id, -1);
  EXPECT_EQ(world.building_handler.all.size(), 2u);
  EXPECT_EQ(next_building_global_id, 42);

  // Deleting a building takes it out of the list.
  delete door;
  EXPECT_EQ(find_building(41), nullptr);
  EXPECT_EQ(find_building(40), bed);
}

TEST_F(BuildingTest, FindBuildingInAnEmptyListIsNull)
{
  EXPECT_EQ(find_building(0), nullptr);
  EXPECT_EQ(find_building(-1), nullptr);
}

TEST_F(BuildingTest, FactoryMakesEveryTypeAndNothingElse)
{
  EXPECT_EQ(building_handlerst_create_building(-1), nullptr);
  EXPECT_EQ(building_handlerst_create_building(BUILDING_TYPE_COUNT), nullptr);
  for (int16_t type = 0; type < BUILDING_TYPE_COUNT; ++type) {
    SCOPED_TRACE(building_class_name(type));
    buildingst *b = building_handlerst_create_building(type);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->get_type(), type);
    const bool area = type == BUILDING_TYPE_STOCKPILE || type == BUILDING_TYPE_CIVZONE;
    EXPECT_EQ(b->is_actual(), !area);
    EXPECT_EQ(b->get_stage(), area ? 1 : 0);
  }
  EXPECT_EQ(world.building_handler.all.size(), (size_t)BUILDING_TYPE_COUNT);
  // The site code's own makers give the same kinds, for play.
  const buildingst *made[] = {new_building_civzone(), new_building_trap(), new_building_workshop()};
  const int16_t types[] = {BUILDING_TYPE_CIVZONE, BUILDING_TYPE_TRAP, BUILDING_TYPE_WORKSHOP};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(made[i]->get_type(), types[i]);
    EXPECT_EQ(find_building(made[i]->id), made[i]);
  }
}

TEST_F(BuildingTest, TheAreaTileCountIsTheMarkedBytesOfTheMask)
{
  auto *plot = static_cast<building_farmplotst *>(building_handlerst_create_building(BUILDING_TYPE_FARMPLOT));
  EXPECT_EQ(plot->count_extent_tiles(), 0);
  plot->room.width = 3;
  plot->room.height = 2;
  plot->room.extents = new uint8_t[6]{1, 0, 2, 0, 0, 4};
  EXPECT_EQ(plot->count_extent_tiles(), 3);
}

TEST_F(BuildingTest, KindDefaults)
{
  struct row {
    int16_t type;
    int16_t stage_count;
  };
  for (const row &r : {row{BUILDING_TYPE_WAGON, 3}, row{BUILDING_TYPE_ROAD_DIRT, 3}, row{BUILDING_TYPE_BRIDGE, 3},
                       row{BUILDING_TYPE_FURNACE, 3}, row{BUILDING_TYPE_BED, 1}, row{BUILDING_TYPE_DOOR, 1},
                       row{BUILDING_TYPE_CIVZONE, 1}}) {
    buildingst *b = building_handlerst_create_building(r.type);
    EXPECT_EQ(b->get_stage_count(), r.stage_count) << building_class_name(r.type);
  }
  auto *door = static_cast<building_doorst *>(building_handlerst_create_building(BUILDING_TYPE_DOOR));
  EXPECT_EQ(door->door_flags, 16);
  auto *gate = static_cast<building_gatest *>(building_handlerst_create_building(BUILDING_TYPE_FLOODGATE));
  EXPECT_EQ(gate->gate_flags, 1);
  auto *weapon = static_cast<building_gatest *>(building_handlerst_create_building(BUILDING_TYPE_WEAPON));
  EXPECT_EQ(weapon->gate_flags, 0);
}

TEST_F(BuildingTest, DesignQualityScalesTheStructuralValueOnceComplete)
{
  struct row {
    int16_t quality;
    bool complete;
    int32_t value;
  };
  item_chairst part(true);  // material that does not decode: worth 10
  part.mat_type = 200;
  item_chairst stored(true);
  stored.mat_type = 200;
  for (const row &r : {row{5, true, 120}, row{4, true, 50}, row{1, true, 20}, row{0, true, 10}, row{5, false, 10}}) {
    building_tablest table(true);
    table.contained_items.push_back(new building_itemst{&part, 2});
    table.contained_items.push_back(new building_itemst{&stored, 0});
    table.design = new building_designst();
    table.design->quality = r.quality;
    table.construction_stage = r.complete ? 1 : 0;
    EXPECT_EQ(table.get_value(), r.value) << r.quality << " " << r.complete;
    for (building_itemst *entry : table.contained_items) entry->item = nullptr;
  }
  building_tablest empty(true);
  empty.design = new building_designst();
  empty.design->quality = 5;
  empty.construction_stage = 1;
  EXPECT_EQ(empty.get_value(), 0);
}

TEST_F(BuildingTest, UnknownTypeInASaveFailsTheStreamNamingIt)
{
  scratch_folder dir;
  const std::string path = dir.file("bad.dat");
  {
    compressed_filest f;
    ASSERT_TRUE(f.open(path, false));
    f.write_int32(55);
    ASSERT_TRUE(f.close());
  }
  compressed_filest f;
  ASSERT_TRUE(f.open(path, true));
  EXPECT_EQ(create_building_for_load(f), nullptr);
  EXPECT_TRUE(f.failed());
  EXPECT_NE(f.error_text().find("55"), std::string::npos) << f.error_text();
}

TEST_F(BuildingTest, RecordWithoutMaskReadsBackANullMaskOfTheSameNumbers)
{
  scratch_folder dir;
  const std::string path = dir.file("door.dat");
  {
    building_doorst door(true);
    door.id = 9;
    door.room.x = 3;
    door.room.y = 4;
    door.room.width = 5;
    door.room.height = 6;
    door.name = "Gate of Dusk";
    door.general_refs.push_back(make_general_ref(GENERAL_REF_BUILDING_TRIGGER));
    door.general_refs.back()->set_id(12);
    door.design = new building_designst();
    door.design->quality = 3;
    compressed_filest f;
    ASSERT_TRUE(f.open(path, false));
    f.write_int32(door.get_type());
    door.write_file(f);
    ASSERT_TRUE(f.close());
  }
  compressed_filest f;
  ASSERT_TRUE(f.open(path, true));
  std::unique_ptr<buildingst> back(create_building_for_load(f));
  ASSERT_NE(back, nullptr);
  ASSERT_TRUE(back->read_file(f, 3547));
  EXPECT_EQ(back->get_type(), BUILDING_TYPE_DOOR);
  EXPECT_EQ(back->id, 9);
  EXPECT_EQ(back->room.extents, nullptr);
  EXPECT_EQ(back->room.width, 5);
  EXPECT_EQ(back->room.height, 6);
  EXPECT_EQ(back->name, "Gate of Dusk");
  ASSERT_EQ(back->general_refs.size(), 1u);
  EXPECT_EQ(back->general_refs[0]->get_id(), 12);
  auto &door = static_cast<building_doorst &>(*back);
  ASSERT_NE(door.design, nullptr);
  EXPECT_EQ(door.design->quality, 3);
  EXPECT_EQ(find_building(9), nullptr);
}

}  // namespace

namespace {

// The list ids that hold the building.
std::vector<int32_t> lists_holding(const buildingst *b)
{
  std::vector<int32_t> out;
  for (int32_t n = 0; n < BUILDING_LIST_COUNT; ++n) {
    const std::vector<buildingst *> &list = world.building_handler.lists[n];
    const auto count = std::count(list.begin(), list.end(), b);
    EXPECT_LE(count, 1) << "list " << n;
    if (count) out.push_back(n);
  }
  return out;
}

using lists = std::vector<int32_t>;

TEST_F(BuildingTest, ABedEntersItsListsOnceEach)
{
  buildingst *bed = building_handlerst_create_building(BUILDING_TYPE_BED);
  bed->add_to_kind_lists(true);
  const lists expected{BUILDING_LIST_IN_PLAY, BUILDING_LIST_STORAGE_FURNITURE_OR_BED,
                       BUILDING_LIST_BED_OR_TRACTION_BENCH, BUILDING_LIST_ACTUAL, BUILDING_LIST_BED};
  lists sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(lists_holding(bed), sorted);
  bed->add_to_kind_lists(true);
  EXPECT_EQ(lists_holding(bed), sorted);
  bed->remove_from_kind_lists();
  EXPECT_TRUE(lists_holding(bed).empty());

  // Without entering play it stays out of IN_PLAY; removal does no harm.
  bed->add_to_kind_lists(false);
  EXPECT_EQ(lists_holding(bed).front(), BUILDING_LIST_ACTUAL);
  bed->remove_from_kind_lists();
  EXPECT_TRUE(lists_holding(bed).empty());
}

TEST_F(BuildingTest, ZoneListsFollowTheZoneTypeAndLocation)
{
  struct row {
    int32_t zone_type;
    int32_t location_id;
    lists expected;
  };
  const row rows[] = {
      {81, -1, {BUILDING_LIST_ACTIVITY_ZONE, BUILDING_LIST_ZONE_TYPE_0 + 81}},
      {97, -1, {BUILDING_LIST_ACTIVITY_ZONE, BUILDING_LIST_ACTIVITY_ZONE_KEEPSTEAD_TYPE, BUILDING_LIST_ZONE_TYPE_0 + 97}},
      {98, -1, {BUILDING_LIST_ACTIVITY_ZONE}},
      {-1, 4, {BUILDING_LIST_ACTIVITY_ZONE, BUILDING_LIST_LOCATION_ZONE}},
  };
  for (const row &r : rows) {
    auto *zone = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
    zone->type = r.zone_type;
    zone->location_id = r.location_id;
    zone->add_to_kind_lists(false);
    lists expected = r.expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lists_holding(zone), expected) << r.zone_type;
    // A location given later is still taken out by the removal.
    zone->location_id = -1;
    zone->remove_from_kind_lists();
    EXPECT_TRUE(lists_holding(zone).empty()) << r.zone_type;
  }
}

TEST_F(BuildingTest, WorkshopAndFurnaceListsFollowTheirKind)
{
  struct row {
    int16_t type;
    int16_t subtype;
    lists expected;
  };
  const row rows[] = {
      {BUILDING_TYPE_WORKSHOP, 22,
       {BUILDING_LIST_WORKSHOP_ANY, BUILDING_LIST_WORKSHOP_MILL, BUILDING_LIST_WORKSHOP_MILLSTONE,
        BUILDING_LIST_MACHINE_COMPONENT}},
      {BUILDING_TYPE_WORKSHOP, 17, {BUILDING_LIST_WORKSHOP_ANY, BUILDING_LIST_WORKSHOP_MILL, BUILDING_LIST_WORKSHOP_QUERN}},
      {BUILDING_TYPE_WORKSHOP, 25, {BUILDING_LIST_WORKSHOP_ANY}},
      {BUILDING_TYPE_FURNACE, 4,
       {BUILDING_LIST_FURNACE_ANY, BUILDING_LIST_FURNACE_SMELTER, BUILDING_LIST_FURNACE_MAGMA_SMELTER}},
      {BUILDING_TYPE_FURNACE, 6, {BUILDING_LIST_FURNACE_ANY, BUILDING_LIST_FURNACE_KILN}},
      {BUILDING_TYPE_SIEGEENGINE, -1, {}},
  };
  for (const row &r : rows) {
    buildingst *b = building_handlerst_create_building(r.type);
    b->set_subtype(r.subtype);
    b->add_to_kind_lists(true);
    lists expected = r.expected;
    expected.push_back(BUILDING_LIST_IN_PLAY);
    expected.push_back(BUILDING_LIST_ACTUAL);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lists_holding(b), expected) << r.type << "/" << r.subtype;
    b->remove_from_kind_lists();
    EXPECT_TRUE(lists_holding(b).empty());
  }
}

}  // namespace

namespace {

TEST_F(BuildingTest, RemovalFromTheWorldHappensOnce)
{
  world.building_handler.check_bridges = false;
  world.building_handler.check_machines = false;
  buildingst *bridge = building_handlerst_create_building(BUILDING_TYPE_BRIDGE);
  bridge->add_to_kind_lists(true);
  const int32_t id = bridge->id;
  bridge->remove_from_world(false, false, false);
  EXPECT_EQ(find_building(id), nullptr);
  EXPECT_TRUE(world.building_handler.lists[BUILDING_LIST_BRIDGE].empty());
  EXPECT_TRUE(world.building_handler.check_bridges);
  EXPECT_FALSE(world.building_handler.check_machines);

  // One in the middle of its own update stays until the driver discards it,
  // and a second removal changes nothing.
  buildingst *gear = building_handlerst_create_building(BUILDING_TYPE_GEAR_ASSEMBLY);
  gear->add_to_kind_lists(true);
  gear->flags |= BUILDING_FLAG_IN_UPDATE;
  gear->remove_from_world(false, false, false);
  EXPECT_TRUE(world.building_handler.check_machines);
  EXPECT_EQ(find_building(gear->id), gear);
  EXPECT_TRUE(world.building_handler.lists[BUILDING_LIST_IN_PLAY].empty());
  world.building_handler.check_machines = false;
  gear->remove_from_world(false, false, false);
  EXPECT_FALSE(world.building_handler.check_machines);
  EXPECT_EQ(find_building(gear->id), gear);
  discard_building(gear);
  EXPECT_TRUE(world.building_handler.all.empty());
  world.building_handler.check_bridges = true;
  world.building_handler.check_machines = true;
}

}  // namespace
