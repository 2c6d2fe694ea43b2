// Room values, a unit's access to buildings and how it scores them, squad
// uses and the work multiplier.

#include <gtest/gtest.h>

#include "defs/inorganic_raw.h"
#include "defs/item_types.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "objects/support/area_buildings.h"
#include "world/support/actual_item.h"
#include "world/support/local_map.h"
#include "world/tile_material.h"
#include "world/tiletype.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// Checks on a one-level map what rooms and furniture are worth, who may use them, and which farm
// plot tile gets the next seed. The helpers feed one another: bed_at attaches a bed to the zones
// that exist at that moment, so a test makes its zone first. The zone's owner and kind and the
// unit's likes then decide access, score and value. Units, souls and a job are plain members or
// locals to which the world, the units and the plot hold raw pointers, so tests and destructors
// take those pointers out again.
struct BuildingUseTest : local_map_test {
  unitst owner, spouse, stranger;
  BuildingUseTest()
  {
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    owner.id = 1;
    spouse.id = 2;
    stranger.id = 3;
    // The marriage is entered on both sides, so the spouse can be followed from the owner and
    // back; the access test relies on it.
    owner.relationship_ids[1] = 2;
    spouse.relationship_ids[1] = 1;
    world.units_all = {&owner, &spouse, &stranger};
  }
  ~BuildingUseTest() override
  {
    world.building_handler.clear();
    world.units_all.clear();
  }

  static building_civzonest *zone(int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t fill = 1)
  {
    auto *z = make_area_building<building_civzonest>(BUILDING_TYPE_CIVZONE, x1, y1, x2, y2, 0, fill);
    z->set_zone_type(kind);
    z->add_to_kind_lists(true);
    return z;
  }
  static buildingst *bed_at(int32_t x, int32_t y)
  {
    buildingst *b = building_handlerst_create_building(BUILDING_TYPE_BED);
    b->x1 = b->x2 = b->centerx = x;
    b->y1 = b->y2 = b->centery = y;
    b->z = 0;
    b->add_to_kind_lists(true);
    attach_building_to_zones(*b);
    return b;
  }
};

TEST_F(BuildingUseTest, RoomValueOfFloorsAndLikedMaterials)
{
  building_civzonest *bare = zone(CIVZONE_TYPE_BEDROOM, 0, 0, 0, 0);
  // Without extents the room has no tiles to count, and the value falls back to 1.
  delete[] bare->room.extents;
  bare->room.extents = nullptr;
  EXPECT_EQ(bare->get_room_value(nullptr), 1);

  // One inner tile of a family A floor from the floor set; its material does
  // not decode here, so it counts 1.
  int32_t floor = -1;
  // Keeps the last id in the list that belongs to family A. If none does, floor stays -1 and the
  // assertion stops the test before the cast to uint16_t.
  for (int32_t t : {43, 44, 45, 46, 47, 473, 474, 475, 476, 489})
    if (is_tiletype_family_a(t)) floor = t;
  ASSERT_NE(floor, -1);
  set_tile(5, 5, 0, (uint16_t)floor);
  building_civzonest *room = zone(CIVZONE_TYPE_BEDROOM, 5, 5, 5, 5);
  EXPECT_EQ(room->get_room_value(nullptr), 4);
  unit_soulst soul;
  auto *likes = new unit_preference();
  likes->type = 0;  // any material
  soul.preferences.push_back(likes);
  owner.current_soul = &soul;
  // The tile gives 4 with a material that counts 1; a liked material counts twice, so 4 becomes 8.
  EXPECT_EQ(room->get_room_value(&owner), 8);
  // Valuing a room is not free of side effects: it marks the preference that matched.
  EXPECT_EQ(likes->flags & 1, 1);
  // The soul is a local while the unit belongs to the fixture, so the pointer is dropped before
  // the soul goes out of scope.
  owner.current_soul = nullptr;
  // Sharing lowers the same tile's value from 4 to 1.
  room->flags |= BUILDING_FLAG_ROOM_SHARED;
  EXPECT_EQ(room->get_room_value(nullptr), 1);
}

// Here the floor's material must decode, so the test builds the chain it is read through: region
// details, geo biome, layer, and the layer's material 0, which is the stone pushed above. The
// tile's 4 times the base value 2 gives 8, and a unit that likes the stone sees 16.
TEST_F(BuildingUseTest, AFloorOfMaterialValueTwoCountsTwiceForALikingUnit)
{
  auto *stone = new inorganic_rawst();
  stone->material.base_value = 2;
  world.raws.inorganics.inorganics.push_back(stone);
  world.world_data = new world_datast();
  world.world_data->allocate(1, 1);
  auto *geo = new world_geo_biomest();
  geo->layers.push_back(new world_geo_layerst());
  geo->layers.back()->material = 0;
  world.world_data->geo_biomes.push_back(geo);
  auto *details = new region_detailsst();
  details->pos_x = details->pos_y = 0;
  world.world_data->region_details.push_back(details);
  int32_t floor = -1;
  for (int32_t t : {43, 44, 45, 46, 47, 473, 474, 475, 476, 489})
    if (is_tiletype_family_a(t)) floor = t;
  ASSERT_NE(floor, -1);
  set_tile(5, 5, 0, (uint16_t)floor);
  int16_t type = -1;
  int32_t index = -1;
  // Proves the chain before any value is checked; otherwise a floor that fails to decode would
  // show up only as a wrong room value.
  get_tile_material(world, 5, 5, 0, type, index);
  ASSERT_EQ(type, 0);
  ASSERT_EQ(index, 0);
  building_civzonest *room = zone(CIVZONE_TYPE_BEDROOM, 5, 5, 5, 5);
  EXPECT_EQ(room->get_room_value(nullptr), 8);
  unit_soulst soul;
  auto *likes = new unit_preference();
  likes->type = 0;
  // For a material preference these two slots hold the liked material's type and index, so 0 and 0
  // name the stone.
  likes->ids[2] = 0;
  likes->ids[3] = 0;
  soul.preferences.push_back(likes);
  owner.current_soul = &soul;
  EXPECT_EQ(room->get_room_value(&owner), 16);
  owner.current_soul = nullptr;
}

TEST_F(BuildingUseTest, OpenGapsInTheEdgeLowerTheValue)
{
  // A 3 x 3 room of wall edge tiles around one floor tile, value 9 each.
  for (int16_t x = 10; x <= 12; ++x)
    for (int16_t y = 10; y <= 12; ++y) set_tile(x, y, 0, TILETYPE_SOIL_WALL);
  building_civzonest *room = zone(CIVZONE_TYPE_OFFICE, 10, 10, 12, 12, 2);
  // The values are compared with one another and not with fixed numbers: first closed all round,
  // then with the corner open, then with a door on that corner.
  const int32_t whole = room->get_room_value(nullptr);
  set_tile(10, 10, 0, TILETYPE_SOIL_FLOOR_1);  // one open edge tile of eight
  const int32_t one_gap = room->get_room_value(nullptr);
  EXPECT_LT(one_gap, whole);
  buildingst *door = building_handlerst_create_building(BUILDING_TYPE_DOOR);
  door->x1 = door->x2 = 10;
  door->y1 = door->y2 = 10;
  door->z = 0;
  door->add_to_kind_lists(true);
  // The door must raise the value again, but the test does not ask that it gets back to whole.
  const int32_t closed = room->get_room_value(nullptr);
  EXPECT_GT(closed, one_gap);
}

TEST_F(BuildingUseTest, AccessThroughTheOwnedZone)
{
  building_civzonest *bedroom = zone(CIVZONE_TYPE_BEDROOM, 20, 0, 23, 3);
  buildingst *bed = bed_at(21, 1);
  // Whatever its name suggests, after this call the zone belongs to the owner: the access of 2 for
  // owner and spouse below rests on it.
  bedroom->remove_owner(&owner);
  int32_t kind = 0;
  // The stranger has no tie to the zone's owner, so access and score are both 0.
  EXPECT_EQ(bed->get_unit_access(&stranger, kind), 0);
  EXPECT_EQ(bed->get_use_score(&stranger, 23), 0);
  EXPECT_EQ(bed->get_unit_access(&spouse, kind), 2);
  EXPECT_EQ(kind, CIVZONE_TYPE_BEDROOM);
  EXPECT_EQ(bed->get_unit_access(&owner, kind), 2);
  EXPECT_EQ(bed->get_use_score(&owner, 23), 5);  // 4, plus 1 in a bedroom
  // A null unit is accepted and gets no access, and kind is reset to -1, so the bedroom left there
  // by the previous call does not linger.
  EXPECT_EQ(bed->get_unit_access(nullptr, kind), 0);
  EXPECT_EQ(kind, -1);

  // Public beds by their zone.
  building_civzonest *barracks = zone(95, 0, 20, 3, 23);
  buildingst *bunk = bed_at(1, 21);
  // The bunk lies in the zone of kind 95 and scores 0 for a stranger, while the bed at (10, 20),
  // outside any zone, scores 1.
  EXPECT_EQ(bunk->get_use_score(&stranger, 23), 0);
  buildingst *lone = bed_at(10, 20);
  EXPECT_EQ(lone->get_use_score(&stranger, 23), 1);
  (void)barracks;
}

TEST_F(BuildingUseTest, AnOwnedBedOfALikedMaterialScoresHigherAndIsWorthMore)
{
  building_civzonest *bedroom = zone(CIVZONE_TYPE_BEDROOM, 20, 0, 23, 3);
  auto *bed = static_cast<building_actualst *>(bed_at(21, 1));
  bedroom->remove_owner(&owner);
  auto *frame = new actual_item_for_test(ITEM_TYPE_STATUE);
  frame->mat_type = 0;
  frame->mat_index = 3;
  frame->flags |= ITEM_FLAG_MOOD_ARTIFACT;
  // Mode 2 makes the frame part of the bed itself and not something stored in it, so its material
  // and value speak for the bed.
  bed->add_contained_item(frame)->use_mode = 2;
  const int32_t v = frame->get_value(nullptr);
  // With a value of 0 the check of get_value_for below would pass even if the liking were ignored.
  ASSERT_GT(v, 0);
  EXPECT_EQ(bed->get_use_score(&owner, 23), 5);  // no likes: 4, plus 1 in a bedroom
  unit_soulst soul;
  auto *likes = new unit_preference();
  likes->type = 0;
  likes->ids[2] = 0;
  likes->ids[3] = 3;
  soul.preferences.push_back(likes);
  owner.current_soul = &soul;
  // The liked frame turns the base of 4 into v / 100 + 5, and the bedroom still adds 1. The
  // division drops the rest: a v of 250 would give 2 + 5 + 1 = 8.
  EXPECT_EQ(bed->get_use_score(&owner, 23), v / 100 + 5 + 1);
  EXPECT_TRUE(likes->flags & UNIT_PREFERENCE_NOTICED);
  // The liked frame's value is added once more on top of the plain value; without a unit nothing
  // is added.
  EXPECT_EQ(bed->get_value_for(&owner), bed->get_value() + v);
  EXPECT_EQ(bed->get_value_for(nullptr), bed->get_value());
  owner.current_soul = nullptr;
  // The entries and the frame are freed by hand, and the list is emptied so that clearing the
  // building handler later meets no freed pointers.
  for (building_itemst *entry : bed->contained_items) delete entry;
  bed->contained_items.clear();
  delete frame;
}

TEST_F(BuildingUseTest, SquadUsesAndTheWorkMultiplier)
{
  building_civzonest *barracks = zone(95, 0, 0, 3, 3);
  barracks->squad_uses.push_back(new civzone_squad_usest{7, 1});  // sleep only
  buildingst *bed = bed_at(1, 1);
  buildingst *cabinet = building_handlerst_create_building(BUILDING_TYPE_CABINET);
  cabinet->x1 = cabinet->x2 = 2;
  cabinet->y1 = cabinet->y2 = 2;
  cabinet->z = 0;
  attach_building_to_zones(*cabinet);
  // Squad 7 may sleep here, which suits a bed but not a cabinet in the same zone. Squad 8 has no
  // entry and is refused even the bed.
  EXPECT_TRUE(bed->allows_squad_use(7, 0));
  EXPECT_FALSE(cabinet->allows_squad_use(7, 0));
  EXPECT_FALSE(bed->allows_squad_use(8, 0));

  auto *furnace = static_cast<building_furnacest *>(building_handlerst_create_building(BUILDING_TYPE_FURNACE));
  auto add_loose = [&](int n) {
    for (int i = 0; i < n; ++i) {
      auto *boulder = new item_boulderst(false);
      furnace->add_contained_item(boulder);
    }
  };
  add_loose(74);  // boulders are large: each counts 1,200
  // The multiplier follows the total size of the loose items: 74 boulders make 88,800 and leave it
  // at 1, 75 make 90,000 and give 2, and 100 make 120,000 and give 3.
  EXPECT_EQ(furnace->get_work_multiplier(), 1);
  add_loose(1);
  EXPECT_EQ(furnace->get_work_multiplier(), 2);
  add_loose(25);
  EXPECT_EQ(furnace->get_work_multiplier(), 3);
}

}  // namespace

namespace {

// A map of furrowed soil and a single surface crop, which is plant 0 in the tests.
struct PlantingTileTest : local_map_test {
  PlantingTileTest()
  {
    make_map(1, 1, 1, TILETYPE_FURROWED_SOIL);
    auto *crop = new plant_rawst();
    // The flag array needs its full length before a flag can be set in it.
    crop->flags.resize(PLANT_FLAG_COUNT);
    crop->flags.set_flag(22);  // a surface biome
    world.raws.plants.plants.push_back(crop);
  }
  ~PlantingTileTest() override { world.building_handler.clear(); }
};

TEST_F(PlantingTileTest, TheFirstSoilTileWithoutCropOrPlantingJob)
{
  // The plot has just two tiles, (3, 3) and (4, 3), so blocking one and then the other uses it up.
  auto *plot = make_area_building<building_farmplotst>(BUILDING_TYPE_FARMPLOT, 3, 3, 4, 3);
  EXPECT_TRUE(plot->has_plantable_tile(0));
  EXPECT_FALSE(plot->has_plantable_tile(1));  // no such plant
  int16_t x = 0, y = 0;
  plot->find_planting_tile(x, y, 0);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 3);

  jobst planting;
  planting.job_type = 92;
  // The job's position is what reserves the tile, so the search moves on to x = 4.
  planting.pos = {3, 3, 0};
  plot->jobs.push_back(&planting);
  plot->find_planting_tile(x, y, 0);
  EXPECT_EQ(x, 4);
  auto *seed = new itemst_for_test();
  plot->add_contained_item(seed)->use_mode = 2;
  seed->pos.x = 4, seed->pos.y = 3, seed->pos.z = 0;  // planted on its own tile
  // A marker value: when no tile is left the search writes -30000 to x alone, so a caller has to
  // test x and not y.
  y = 77;
  plot->find_planting_tile(x, y, 0);
  EXPECT_EQ(x, -30000);
  EXPECT_EQ(y, 77);  // left as it was
  EXPECT_TRUE(plot->has_plantable_tile(0));  // the tiles still take the plant
  // The job is a local and would be gone by the time the fixture clears the buildings.
  plot->jobs.clear();

  // Stone takes no crop, and a surface crop does not grow underground.
  set_tile(3, 3, 0, TILETYPE_LAYER_FLOOR_1);
  designation(4, 3, 0) |= DESIG_SUBTERRANEAN;
  EXPECT_FALSE(plot->has_plantable_tile(0));
  // A minimum depth of 1 makes the crop an underground one. The tile at (4, 3) now suits it, and
  // one fitting tile is enough although (3, 3) is stone.
  world.raws.plants.plants[0]->underground_depth_min = 1;
  EXPECT_TRUE(plot->has_plantable_tile(0));
  for (building_itemst *entry : plot->contained_items) delete entry;
  plot->contained_items.clear();
  delete seed;
}

}  // namespace
