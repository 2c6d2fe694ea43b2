// The location records of a site: the record each kind is made as, ordered
// insertion with the next id, the units of the scaled desired counts, and a
// temple's dedication.
#include <gtest/gtest.h>

#include "history/abstract_building.h"
#include "history/world_site.h"

// Checks the factory that turns a kind number into a building record, the placing of such records
// in a site, and the helpers for stock units and dedications. Records are made by kind, given an
// id by hand and moved into the site, whose list and searches are then read back. Each test builds
// its own objects, so nothing carries over between them.
TEST(AbstractBuildingLocations, EachKindIsMadeWithItsOwnRecord)
{
  for (int32_t kind : {ABSTRACT_BUILDING_TEMPLE, ABSTRACT_BUILDING_INN_TAVERN, ABSTRACT_BUILDING_LIBRARY,
                       ABSTRACT_BUILDING_GUILDHALL, ABSTRACT_BUILDING_HOSPITAL}) {
    auto b = new_abstract_building(kind);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->get_kind(), kind);
    EXPECT_TRUE(is_location_kind(kind));
    ASSERT_NE(b->get_contents(), nullptr) << kind;
    EXPECT_EQ(b->get_contents()->copies_to_scribe, 2);
    // Only two of the five kinds have a tier record, so for the inn, the library and the hospital
    // this expects null.
    EXPECT_EQ(b->get_tier_record() != nullptr, kind == ABSTRACT_BUILDING_TEMPLE || kind == ABSTRACT_BUILDING_GUILDHALL);
  }
  // A keep is a valid kind that is no location: the factory succeeds, but there are no contents,
  // so callers must test get_contents() for null.
  auto keep = new_abstract_building(ABSTRACT_BUILDING_KEEP);
  ASSERT_NE(keep, nullptr);
  EXPECT_EQ(keep->get_contents(), nullptr);
  EXPECT_NE(dynamic_cast<abstract_building_dungeonst *>(new_abstract_building(ABSTRACT_BUILDING_DUNGEON).get()), nullptr);
  // A number that is no kind yields null instead of a default record.
  EXPECT_EQ(new_abstract_building(14), nullptr);
  EXPECT_EQ(new_abstract_building(-1), nullptr);
}

TEST(AbstractBuildingLocations, InsertionKeepsIdOrderAndRefusesADuplicate)
{
  world_sitest site;
  EXPECT_EQ(next_site_location_id(site), 0);
  // Ids arrive as 4, 1, 2, so plain appending would leave the wrong order; 1 and 2 have to go in
  // before 4.
  for (int32_t id : {4, 1, 2}) {
    auto b = new_inn_tavern();
    b->id = id;
    EXPECT_TRUE(insert_site_location(site, std::move(b)));
  }
  // The clash is by id alone: a temple is refused because an inn already holds id 2, and that inn
  // stays in place.
  auto again = new_temple();
  again->id = 2;
  EXPECT_FALSE(insert_site_location(site, std::move(again)));
  ASSERT_EQ(site.buildings.size(), 3u);
  EXPECT_EQ(site.buildings[0]->id, 1);
  EXPECT_EQ(site.buildings[1]->id, 2);
  EXPECT_EQ(site.buildings[2]->id, 4);
  EXPECT_EQ(site.buildings[1]->get_kind(), ABSTRACT_BUILDING_INN_TAVERN);
  // The next id is the highest plus one, 4 + 1 = 5; the gap at 3 is not filled.
  EXPECT_EQ(next_site_location_id(site), 5);
  EXPECT_EQ(find_site_building(site, 4), site.buildings[2]);
}

TEST(AbstractBuildingLocations, ScaledCountsAndDedications)
{
  location_contentsst c;
  // The count is picked by the address of a field, so the pointer must point into the same object
  // that is passed.
  EXPECT_EQ(desired_count_units(c, &c.desired_thread), 15000);
  EXPECT_EQ(desired_count_units(c, &c.desired_cloth), 10000);
  EXPECT_EQ(desired_count_units(c, &c.desired_powder), 150);
  EXPECT_EQ(desired_count_units(c, &c.desired_soap), 150);
  EXPECT_EQ(desired_count_units(c, &c.desired_goblets), 1);

  abstract_building_templest temple;
  EXPECT_EQ(temple.dedication_kind(), DEDICATION_NONE);
  temple.set_dedication(DEDICATION_DEITY_FIGURE, 30);
  EXPECT_EQ(temple.dedication_kind(), DEDICATION_DEITY_FIGURE);
  EXPECT_EQ(temple.dedication_id(), 30);
  EXPECT_EQ(temple.religion_id, -1);
  temple.set_dedication(DEDICATION_RELIGION, 9);
  EXPECT_EQ(temple.dedication_kind(), DEDICATION_RELIGION);
  EXPECT_EQ(temple.religion_id, 9);
  // A temple read from a save carries only the religion it serves.
  abstract_building_templest loaded;
  loaded.religion_id = 9;
  // set_dedication was not called here, so the kind has to follow from religion_id alone.
  EXPECT_EQ(loaded.dedication_kind(), DEDICATION_RELIGION);
}
