// The small helpers of the building code.

#include <gtest/gtest.h>

#include "core/random.h"
#include "keepstead/plotinfo.h"
#include "objects/building_helpers.h"
#include "objects/item_kinds.h"

namespace {

// Checks free functions of the building code one by one, without a map: track directions, a dice
// roll, refuse, room zones and the notes of planted crops. Most cases sit at a boundary, where a
// value just outside must give the other answer. The random generator and the crop notes are
// shared state, so the tests that use them put them back or empty them.
TEST(BuildingHelpers, TrackAxisReadsDeadEndsAsStraightTrack)
{
  constexpr uint32_t NS = TRACK_NORTH | TRACK_SOUTH, ALL = NS | TRACK_EAST | TRACK_WEST;
  struct row {
    int32_t tiletype;
    uint32_t directions;
  };
  for (const row &r : {row{515, NS}, row{516, NS}, row{517, TRACK_EAST | TRACK_WEST}, row{520, TRACK_NORTH | TRACK_EAST},
                       row{529, ALL}, row{530, NS}, row{694, ALL}, row{514, 0}, row{695, 0}})
    EXPECT_EQ(tiletype_track_axis_directions(r.tiletype), r.directions) << r.tiletype;
}

TEST(BuildingHelpers, TheTrapRoll)
{
  // A fixed seed makes the rolls repeatable, and the pop at the end must match this push.
  push_random_seed(3);
  EXPECT_EQ(roll_base_plus_two_dice(0, 0), 0);
  EXPECT_EQ(roll_base_plus_two_dice(1, 0), 0);
  for (int i = 0; i < 50; ++i) {
    const int32_t r = roll_base_plus_two_dice(1, 1);  // two dice of 0 to 2
    EXPECT_GE(r, 0);
    EXPECT_LE(r, 4);
  }
  pop_random_generator();
}

TEST(BuildingHelpers, RefuseAndRoomKinds)
{
  item_meatst meat(true);
  EXPECT_FALSE(item_is_refuse(meat));
  meat.flags |= ITEM_FLAG_ROTTEN;
  EXPECT_TRUE(item_is_refuse(meat));
  item_corpsest corpse(true);
  EXPECT_TRUE(item_is_refuse(corpse));
  corpse.flags |= ITEM_FLAG_CITIZEN_REMAINS;
  EXPECT_FALSE(item_is_refuse(corpse));
  item_barst bar(true);
  // Rot alone does not make refuse: the kind of item counts too.
  bar.flags |= ITEM_FLAG_ROTTEN;
  EXPECT_FALSE(item_is_refuse(bar));

  // 81 lies between 79 and 97, which are rooms, so the room kinds are not one unbroken range.
  EXPECT_FALSE(is_room_zone_kind(81));
  EXPECT_TRUE(is_room_zone_kind(79));
  EXPECT_TRUE(is_room_zone_kind(97));
  EXPECT_FALSE(is_room_zone_kind(98));
  EXPECT_FALSE(is_room_zone_kind(78));
}


TEST(BuildingHelpers, APlantedCropIsNotedOncePerSeason)
{
  plotinfo.planted_crop_plants.clear();
  plotinfo.planted_crop_seasons.clear();
  note_planted_crop(7, 1);
  note_planted_crop(7, 2);
  note_planted_crop(7, 1);
  note_planted_crop(300, 1);
  // Equal positions in the two lists form a pair. The second 7 with 1 is dropped although 7 with 2
  // came between, so more than the latest note is compared.
  EXPECT_EQ(plotinfo.planted_crop_plants, (std::vector<uint16_t>{7, 7, 300}));
  EXPECT_EQ(plotinfo.planted_crop_seasons, (std::vector<uint8_t>{1, 2, 1}));
  plotinfo.planted_crop_plants.clear();
  plotinfo.planted_crop_seasons.clear();
}

}  // namespace
