// Room-like zones painted over the same floor are marked shared.

#include <gtest/gtest.h>

#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_civzone.h"
#include "objects/building_kinds.h"
#include "world/next_ids.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

// These tests paint zones over each other and check which ones a rebuild marks as shared. Zones
// are made with an extent map of one byte per tile, and rebuild_room_sharing then compares them
// through marks kept on the map and sets or clears a flag on each building. The base for those
// marks and the reset request live in the world and outlast a test, so the constructor and the
// destructor both set them back to a fresh start.
class RoomSharing : public local_map_test {
protected:
  int32_t saved_next_id = next_building_global_id;
  RoomSharing()
  {
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    // Other programs' tests may have rebuilt the marks before this one runs.
    world.room_sharing_base = 1;
    world.room_sharing_reset = true;
  }
  ~RoomSharing() override
  {
    world.building_handler.clear();
    next_building_global_id = saved_next_id;
    world.room_sharing_base = 1;
    world.room_sharing_reset = true;
  }

  static building_civzonest *zone(int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
  {
    auto *z = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
    z->type = kind;
    z->x1 = x1;
    z->y1 = y1;
    z->x2 = x2;
    z->y2 = y2;
    z->z = 0;
    z->room.x = x1;
    z->room.y = y1;
    // The corners are inclusive: 1 to 3 gives a width of 3, and a square of that size has nine
    // extent bytes.
    z->room.width = x2 - x1 + 1;
    z->room.height = y2 - y1 + 1;
    z->room.extents = new uint8_t[(size_t)(z->room.width * z->room.height)];
    for (int32_t i = 0; i < z->room.width * z->room.height; ++i) z->room.extents[i] = 1;
    z->add_to_kind_lists(true);
    return z;
  }
  static bool shared(const buildingst *b) { return (b->flags & BUILDING_FLAG_ROOM_SHARED) != 0; }
};

constexpr int32_t BEDROOM = 92, PEN = 88;

// The bedrooms meet at (3,3) and the pens at (10,10); one tile is enough, but only for room-like
// kinds. The last bedroom overlaps nothing.
TEST_F(RoomSharing, TwoBedroomsOverOneTileAreBothSharedTwoPensNeither)
{
  auto *a = zone(BEDROOM, 1, 1, 3, 3);
  auto *b = zone(BEDROOM, 3, 3, 5, 5);
  auto *c = zone(PEN, 8, 8, 10, 10);
  auto *d = zone(PEN, 10, 10, 12, 12);
  auto *e = zone(BEDROOM, 1, 12, 2, 13);
  rebuild_room_sharing();
  EXPECT_TRUE(shared(a));
  EXPECT_TRUE(shared(b));
  EXPECT_FALSE(shared(c));
  EXPECT_FALSE(shared(d));
  EXPECT_FALSE(shared(e));

  // Apart again, the next pass clears the flags.
  b->room.extents[0] = 0;
  // The first extent byte of b is its corner (3,3), the only tile it had in common with a.
  rebuild_room_sharing();
  EXPECT_FALSE(shared(a));
  EXPECT_FALSE(shared(b));
}

TEST_F(RoomSharing, ADoorCentreBelongsToNoRoom)
{
  auto *door = building_handlerst_create_building(BUILDING_TYPE_DOOR);
  door->x1 = door->x2 = door->centerx = 4;
  door->y1 = door->y2 = door->centery = 2;
  door->z = 0;
  door->add_to_kind_lists(true);
  // Both rooms cover (4,2), the door's centre, and no other common tile, so they would be shared
  // without the door.
  auto *a = zone(BEDROOM, 2, 2, 4, 2);
  auto *b = zone(BEDROOM, 4, 2, 6, 2);
  rebuild_room_sharing();
  EXPECT_FALSE(shared(a));
  EXPECT_FALSE(shared(b));
}

TEST_F(RoomSharing, TheBaseStartsOverAtItsLimit)
{
  auto *a = zone(BEDROOM, 1, 1, 1, 1);
  rebuild_room_sharing();
  EXPECT_EQ(world.room_sharing_base, 1);
  // One more step gives 2001249999, which still fits in 32 bits; the pass after that starts over
  // at 1.
  world.room_sharing_base = 1999999999;
  rebuild_room_sharing();
  EXPECT_EQ(world.room_sharing_base, 1999999999 + 1250000);
  rebuild_room_sharing();
  EXPECT_EQ(world.room_sharing_base, 1);
  // The mark is written anew from the low base, so nothing of the high one remains on the tile.
  EXPECT_EQ(world.get_map_block(1, 1, 0)->room_sharing_marks[1][1], 1);
  EXPECT_FALSE(shared(a));
}

}  // namespace
