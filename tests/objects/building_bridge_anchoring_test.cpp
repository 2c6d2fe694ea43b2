// Bridge anchoring: which tiles hold a bridge up, how the collapse check
// spreads support through touching bridges, and what liquid arriving near a
// bridge asks for.

#include <gtest/gtest.h>

#include "objects/building_bridge_anchoring.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_tick.h"
#include "world/support/local_map.h"

namespace {

// Checks how bridges are held up, on a small map of open space where each test sets its own solid
// tiles. The fixture puts finished bridges straight into the handler's lists; update_anchored_flag
// then sets the anchored flag from the tiles, and collapse_unanchored_bridges marks for removal
// the bridges that no anchored one reaches. The request for that check is
// world.building_handler.check_bridges, a global that the tick, a falling bridge and the liquid
// setter share. The flags must be updated before the collapse check runs, because it starts from
// them.
constexpr int16_t LEVEL = 1;
constexpr uint16_t SOLID = TILETYPE_LAYER_FLOOR_1;

struct BridgeAnchoringTest : local_map_test {
  BridgeAnchoringTest()
  {
    make_map(2, 2, 2);
    // The request is global, so it is cleared here; otherwise a test could see one left by an
    // earlier test.
    world.building_handler.check_bridges = false;
  }

  // A finished bridge over x1..x2, y1..y2 on the test level.
  static building_bridgest &bridge(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
  {
    auto *b = static_cast<building_bridgest *>(building_handlerst_create_building(BUILDING_TYPE_BRIDGE));
    b->x1 = x1, b->y1 = y1, b->x2 = x2, b->y2 = y2;
    b->centerx = (x1 + x2) / 2, b->centery = (y1 + y2) / 2;
    b->z = LEVEL;
    b->construction_stage = 1;
    b->add_to_kind_lists(true);
    return *b;
  }
  static bool anchored(const building_bridgest &b) { return b.bridge_flags & BRIDGE_FLAG_ANCHORED; }
  static bool marked(const building_bridgest &b) { return b.bridge_flags & BRIDGE_FLAG_REMOVE; }
  static bool listed(const buildingst *b)
  {
    const auto &list = world.building_handler.lists[BUILDING_LIST_BRIDGE];
    return std::find(list.begin(), list.end(), b) != list.end();
  }
};

TEST_F(BridgeAnchoringTest, TheFootprintAndItsSidesAnchorButNotTheCorners)
{
  // A span over x 5..7 at y 5.
  const struct {
    // An x of -1 means that no tile is made solid for that case, so the loop skips set_tile for
    // it.
    int16_t x, y;
    bool anchors;
    const char *where;
  } cases[] = {
      {-1, -1, false, "nothing solid"},     {4, 4, false, "north-west corner"}, {8, 6, false, "south-east corner"},
      {4, 6, false, "south-west corner"},   {8, 4, false, "north-east corner"}, {4, 5, true, "west side"},
      {8, 5, true, "east side"},            {6, 4, true, "north side"},         {5, 6, true, "south side"},
      {7, 5, true, "under the footprint"},  {9, 5, false, "two tiles off"},
  };
  building_bridgest &b = bridge(5, 5, 7, 5);
  for (const auto &c : cases) {
    if (c.x >= 0) set_tile(c.x, c.y, LEVEL, SOLID);
    // The flag starts as the opposite of the expected result, so the update has to clear a stale
    // flag as well as set a missing one.
    b.bridge_flags = c.anchors ? 0 : BRIDGE_FLAG_ANCHORED;
    b.update_anchored_flag();
    EXPECT_EQ(anchored(b), c.anchors) << c.where;
    // Back to open space, so that the next case is judged by its own tile alone.
    if (c.x >= 0) set_tile(c.x, c.y, LEVEL, TILETYPE_OPEN_SPACE);
  }
}

TEST_F(BridgeAnchoringTest, ABridgeAtTheMapEdgeIsHeldByTheEdge)
{
  // With x1 at 0 the west side falls on x = -1, off the map, and no solid tile is set anywhere.
  building_bridgest &b = bridge(0, 5, 2, 5);
  b.update_anchored_flag();
  EXPECT_TRUE(anchored(b)) << "off the map reads as no open space";
}

TEST_F(BridgeAnchoringTest, SupportSpreadsThroughTouchingBridgesOnly)
{
  // Solid ground lies directly west of held only. The other bridges get no flag from the tiles, so
  // what saves beside and further must come from the spreading.
  set_tile(4, 5, LEVEL, SOLID);
  building_bridgest &held = bridge(5, 5, 6, 5);
  building_bridgest &beside = bridge(7, 5, 8, 5);      // shares held's east edge
  building_bridgest &further = bridge(8, 6, 8, 8);     // shares beside's south edge
  building_bridgest &diagonal = bridge(9, 9, 10, 10);  // meets further only at a corner
  building_bridgest &apart = bridge(20, 20, 21, 20);
  for (building_bridgest *b : {&held, &beside, &further, &diagonal, &apart}) b->update_anchored_flag();
  ASSERT_TRUE(anchored(held));
  ASSERT_FALSE(anchored(beside) || anchored(further) || anchored(diagonal) || anchored(apart));

  collapse_unanchored_bridges();
  EXPECT_FALSE(marked(held));
  EXPECT_FALSE(marked(beside));
  EXPECT_FALSE(marked(further)) << "held up two bridges away";
  EXPECT_TRUE(marked(diagonal));
  EXPECT_TRUE(marked(apart));
}

TEST_F(BridgeAnchoringTest, AnotherLevelGivesNoSupportAndAnEarlierMarkStays)
{
  // The solid tile is on level 0, where it holds below. The bridge above covers the same x and y
  // on level 1 but has neither ground nor a neighbour there.
  set_tile(4, 5, 0, SOLID);
  building_bridgest &below = bridge(5, 5, 6, 5);
  below.z = 0;
  building_bridgest &above = bridge(5, 5, 6, 5);
  building_bridgest &lowered = bridge(30, 5, 30, 5);
  // This tile anchors lowered by itself, so its mark can only be the one set by hand below.
  set_tile(29, 5, LEVEL, SOLID);
  for (building_bridgest *b : {&below, &above, &lowered}) b->update_anchored_flag();
  lowered.bridge_flags |= BRIDGE_FLAG_REMOVE;  // a creature on it when it came down
  collapse_unanchored_bridges();
  EXPECT_FALSE(marked(below));
  EXPECT_TRUE(marked(above));
  EXPECT_TRUE(marked(lowered)) << "the check only adds marks";
}

TEST_F(BridgeAnchoringTest, TheTickRunsTheRequestedCheckAndTheMarkedBridgeFalls)
{
  set_tile(4, 5, LEVEL, SOLID);
  building_bridgest &held = bridge(5, 5, 6, 5);
  building_bridgest &hanging = bridge(20, 20, 21, 20);
  held.update_anchored_flag();
  hanging.update_anchored_flag();

  // hanging has no anchored flag, yet this pass leaves it alone, because the tick runs the
  // collapse check on request only.
  update_building_states();
  EXPECT_FALSE(marked(hanging)) << "no check was asked for";

  world.building_handler.check_bridges = true;
  update_building_states();
  EXPECT_TRUE(listed(&held));
  // The list is searched by pointer value, so the fallen bridge itself is not read.
  EXPECT_FALSE(listed(&hanging)) << "removed on its turn";
  EXPECT_TRUE(world.building_handler.check_bridges) << "a fallen bridge asks again for the bridges it held";
  // The second pass answers the request made by the fall. held is anchored, nothing more comes
  // down, and the request stays clear.
  update_building_states();
  EXPECT_FALSE(world.building_handler.check_bridges);
  EXPECT_TRUE(listed(&held));
}

TEST_F(BridgeAnchoringTest, LiquidArrivingNearABridgeRechecksIt)
{
  // Both bridges claim an anchoring the map no longer gives them.
  building_bridgest &wet = bridge(5, 5, 7, 5);
  building_bridgest &dry = bridge(12, 5, 14, 5);
  wet.bridge_flags = dry.bridge_flags = BRIDGE_FLAG_ANCHORED;

  // Two tiles from dry's end: the check is asked for, but no covered tile
  // within one tile of the water holds liquid.
  set_liquid_at(16, 4, LEVEL, 3, LIQUID_WATER);
  EXPECT_TRUE(world.building_handler.check_bridges);
  EXPECT_TRUE(anchored(dry));
  world.building_handler.check_bridges = false;

  // Magma under wet's span, through the ordinary liquid setter.
  set_liquid_at(6, 5, LEVEL, 2, LIQUID_MAGMA);
  EXPECT_TRUE(world.building_handler.check_bridges);
  EXPECT_FALSE(anchored(wet));
  EXPECT_TRUE(anchored(dry));

  world.building_handler.check_bridges = false;
  // The tile already holds magma at 2, so raising it to 4 makes no new request.
  set_liquid_at(6, 5, LEVEL, 4, LIQUID_MAGMA);
  EXPECT_FALSE(world.building_handler.check_bridges) << "only a dry tile's first liquid asks";
}

TEST_F(BridgeAnchoringTest, DirectCheckAwayFromLiquidAsksNothing)
{
  building_bridgest &b = bridge(5, 5, 7, 5);
  // A false claim again: had the call worked the flag out anew, it would have been cleared, as no
  // solid tile is near.
  b.bridge_flags = BRIDGE_FLAG_ANCHORED;
  check_bridges_near_liquid(6, 5, LEVEL);
  EXPECT_FALSE(world.building_handler.check_bridges);
  EXPECT_TRUE(anchored(b));
}

}  // namespace
