// Placing a building: the tile test's problem codes, the footprints of the
// kinds and the items each kind asks for.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "defs/item_types.h"
#include "objects/building_kinds.h"
#include "objects/callbacks.h"
#include "objects/building_placement.h"
#include "objects/item_world_lists.h"
#include "world/construction_route.h"
#include "world/support/buildings.h"
#include "world/support/local_map.h"

namespace {

// A 48 x 48 map of three levels, every tile a floor.
struct PlacementTest : local_map_test {
  // Three blocks of 16 tiles each way make 48, so x and y run from 0 to 47, and z = 2 is the
  // highest level.
  PlacementTest() { make_map(3, 3, 3, TILETYPE_LAYER_FLOOR_1); }
  // The tests work through the global buildreq, so its fields go back to "nothing chosen" and a 1
  // x 1 area for the next test.
  ~PlacementTest() override
  {
    buildreq.clear_requirements();
    buildreq.building_type = -1;
    buildreq.building_subtype = -1;
    buildreq.custom_type = -1;
    buildreq.plate_flags = 0;
    buildreq.area_width = buildreq.area_height = 1;
  }
  // The tile test is not told the kind of building; it reads it from buildreq, so this must be
  // called before test().
  static void placing(int32_t type, int16_t subtype = -1)
  {
    buildreq.building_type = type;
    buildreq.building_subtype = subtype;
  }
  // Returns the problem code for one tile. The defaults are the strictest case: mode 0, site rules
  // on, and existing buildings in the way.
  static int32_t test(int16_t x, int16_t y, int16_t z, bool site_rules = true, int32_t mode = 0,
                      bool ignore_buildings = false)
  {
    return can_place_building_tile(x, y, z, true, mode, site_rules, ignore_buildings);
  }
};

TEST_F(PlacementTest, TheMapEdgeRules)
{
  placing(BUILDING_TYPE_WORKSHOP, 0);
  // Tiles 0 to 4 are too close and 5 is the first allowed. Turning the site rules off lifts the
  // limit, and so does being underground.
  EXPECT_EQ(test(4, 20, 1), PLACEMENT_TOO_CLOSE_TO_EDGE);
  EXPECT_EQ(test(5, 20, 1), PLACEMENT_OK);
  EXPECT_EQ(test(4, 20, 1, false), PLACEMENT_OK);
  designation(4, 20, 1) |= DESIG_SUBTERRANEAN;
  EXPECT_EQ(test(4, 20, 1), PLACEMENT_OK);

  // A depot keeps 10 tiles from the edge, underground too.
  placing(BUILDING_TYPE_TRADEDEPOT);
  designation(9, 20, 1) |= DESIG_SUBTERRANEAN;
  EXPECT_EQ(test(9, 20, 1), PLACEMENT_TOO_CLOSE_TO_EDGE);
  EXPECT_EQ(test(10, 20, 1), PLACEMENT_OK);

  // Roads may touch the edge; off the map reads 9 once the edge rule is off.
  placing(BUILDING_TYPE_ROAD_DIRT);
  EXPECT_EQ(test(0, 0, 1), PLACEMENT_OK);
  EXPECT_EQ(test(48, 20, 1), PLACEMENT_OFF_MAP);
  placing(BUILDING_TYPE_WORKSHOP, 0);
  // The edge rule is tested before the map limit: the same tile that read as off the map for a
  // road reads as too close for a workshop.
  EXPECT_EQ(test(48, 20, 1), PLACEMENT_TOO_CLOSE_TO_EDGE);
}

TEST_F(PlacementTest, LiquidsBuildingsAndTheTopLevel)
{
  placing(BUILDING_TYPE_CHAIR);
  // Water of depth 1 is still allowed; depth 2 is refused.
  set_liquid_at(20, 20, 1, 1, 0);
  EXPECT_EQ(test(20, 20, 1), PLACEMENT_OK);
  set_liquid_at(20, 20, 1, 2, 0);
  EXPECT_EQ(test(20, 20, 1), PLACEMENT_WATER);
  designation(21, 20, 1) |= DESIG_MAGMA | 1;
  // A creature cannot stand in magma, so the floor test of mode 0 already
  // refuses it; the wider modes reach the liquid test.
  EXPECT_EQ(test(21, 20, 1), PLACEMENT_BLOCKED);
  EXPECT_EQ(test(21, 20, 1, true, 1), PLACEMENT_MAGMA);

  // Occupancy is stored per 16 x 16 block, so map coordinates are cut down to block ones: 22
  // becomes 6 and 20 becomes 4.
  block_at(22, 20, 1)->occupancy[22 & 15][20 & 15] |= 1;
  EXPECT_EQ(test(22, 20, 1), PLACEMENT_BUILDING_PRESENT);
  EXPECT_EQ(test(22, 20, 1, true, 0, true), PLACEMENT_OK);

  // Inside furniture under the open sky.
  designation(23, 20, 1) |= DESIG_OUTSIDE;
  EXPECT_EQ(test(23, 20, 1), PLACEMENT_MUST_BE_INSIDE);
  EXPECT_EQ(test(23, 20, 1, false), PLACEMENT_OK);

  placing(BUILDING_TYPE_CONSTRUCTION, 1);  // a wall
  // Level 2 is the top of the map. A wall is refused there but a floor is not, so the rule depends
  // on the construction's subtype.
  EXPECT_EQ(test(20, 25, 2), PLACEMENT_HIGHEST_LEVEL);
  placing(BUILDING_TYPE_CONSTRUCTION, 2);  // a floor
  EXPECT_EQ(test(20, 25, 2), PLACEMENT_OK);
}

TEST_F(PlacementTest, DoorsWellsAndFloorCovers)
{
  placing(BUILDING_TYPE_DOOR);
  set_tile(21, 21, 1, TILETYPE_VEIN_WALL);  // only diagonal
  EXPECT_EQ(test(20, 20, 1), PLACEMENT_NEEDS_WALL);
  // North of the door's tile, sharing a side with it; the wall at (21, 21) touches just the corner
  // and did not count.
  set_tile(20, 19, 1, TILETYPE_VEIN_WALL);
  EXPECT_EQ(test(20, 20, 1), PLACEMENT_OK);

  placing(BUILDING_TYPE_WELL);
  EXPECT_EQ(test(30, 30, 1, true, 1), PLACEMENT_NEEDS_OPEN_SPACE);
  set_tile(30, 30, 1, TILETYPE_OPEN_SPACE);
  EXPECT_EQ(test(30, 30, 1, true, 1), PLACEMENT_OK);
  // Opens the four tiles that share a side with (30, 30), which leaves a well or a hatch nothing
  // to rest against.
  for (auto [x, y] : {std::pair{29, 30}, {31, 30}, {30, 29}, {30, 31}}) set_tile((int16_t)x, (int16_t)y, 1, TILETYPE_OPEN_SPACE);
  EXPECT_EQ(test(30, 30, 1, true, 1), PLACEMENT_SURROUNDED_BY_SPACE);
  placing(BUILDING_TYPE_HATCH);
  EXPECT_EQ(test(30, 30, 1, true, 1), PLACEMENT_SURROUNDED_BY_SPACE);
}

TEST_F(PlacementTest, FootprintsAroundTheCentre)
{
  int16_t w, n, e, s;
  // The results count the tiles beyond the centre on each side, so 1, 1, 1, 1 is a 3 x 3 building
  // and the width is w + e + 1.
  get_building_extents(BUILDING_TYPE_WORKSHOP, 0, -1, w, n, e, s);
  EXPECT_EQ((std::vector<int16_t>{w, n, e, s}), (std::vector<int16_t>{1, 1, 1, 1}));
  get_building_extents(BUILDING_TYPE_WORKSHOP, 9, -1, w, n, e, s);
  EXPECT_EQ(w + e + 1, 5);
  get_building_extents(BUILDING_TYPE_WORKSHOP, 17, -1, w, n, e, s);
  EXPECT_EQ(w + n + e + s, 0);
  get_building_extents(BUILDING_TYPE_WORKSHOP, 23, 999, w, n, e, s);  // unknown definition
  EXPECT_EQ(w, 1);
  buildreq.area_width = 4;
  buildreq.area_height = 3;
  get_building_extents(BUILDING_TYPE_STOCKPILE, -1, -1, w, n, e, s);
  // An even size cannot be centred, and the extra tile goes west: 2 + 1 + 1 = 4 wide, and 1 + 1 +
  // 1 = 3 high.
  EXPECT_EQ((std::vector<int16_t>{w, n, e, s}), (std::vector<int16_t>{2, 1, 1, 1}));
  // The 4 x 3 area is still set, but a bed ignores it and takes one tile.
  get_building_extents(BUILDING_TYPE_BED, -1, -1, w, n, e, s);
  EXPECT_EQ(w + n + e + s, 0);
}

TEST_F(PlacementTest, ItemRequirementsOfTheKinds)
{
  // Clears the global request, sets the kind and fills in its requirements. Each result has to be
  // read before the next call, which clears the request again.
  auto fill = [](int32_t type, int16_t subtype = -1, uint8_t triggers = 0) {
    buildreq.clear_requirements();
    buildreq.building_type = type;
    buildreq.building_subtype = subtype;
    buildreq.plate_flags = triggers;
    buildreq.fill_item_requirements();
    return buildreq.requirements;
  };
  auto depot = fill(BUILDING_TYPE_TRADEDEPOT);
  ASSERT_EQ(depot.size(), 1u);
  EXPECT_EQ(depot[0]->min_count, 3);
  EXPECT_EQ(depot[0]->item_type, -1);
  EXPECT_EQ(depot[0]->candidates, WORLD_ITEM_LIST_PLAY);
  EXPECT_EQ(depot[0]->flags2, BUILD_REQ_FLAG2_BUILDING_MATERIAL | BUILD_REQ_FLAG2_NON_ECONOMIC |
                                  BUILD_REQ_FLAG2_FOR_BUILDING);

  struct plate {
    uint8_t triggers;
    int16_t mechanisms;
  };
  // 0x21 has two bits set and asks for two mechanisms, 0x27 has four and asks for four, and a
  // plate with no trigger still asks for one.
  for (const plate &p : {plate{0x21, 2}, plate{0, 1}, plate{0x8, 1}, plate{0x27, 4}}) {
    auto reqs = fill(BUILDING_TYPE_TRAP, 1, p.triggers);
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0]->item_type, ITEM_TYPE_TRAPPARTS);
    // The cast makes the message print a number; a uint8_t would print as a character.
    EXPECT_EQ(reqs[0]->min_count, p.mechanisms) << (int)p.triggers;
  }

  auto weapon_trap = fill(BUILDING_TYPE_TRAP, 4);
  ASSERT_EQ(weapon_trap.size(), 2u);
  EXPECT_EQ(weapon_trap[1]->min_count, 1);
  // A range rather than a fixed number: one weapon is enough, and up to ten are taken.
  EXPECT_EQ(weapon_trap[1]->max_count, 10);
  EXPECT_EQ(weapon_trap[1]->candidates, WORLD_ITEM_LIST_TRAP_WEAPONS);

  EXPECT_EQ(fill(BUILDING_TYPE_WINDMILL)[0]->min_count, 4);
  EXPECT_EQ(fill(BUILDING_TYPE_FURNACE, 4)[0]->flags2 & BUILD_REQ_FLAG2_MAGMA_SAFE, BUILD_REQ_FLAG2_MAGMA_SAFE);
  EXPECT_EQ(fill(BUILDING_TYPE_FURNACE, 9)[0]->flags2 & BUILD_REQ_FLAG2_FIRE_SAFE, BUILD_REQ_FLAG2_FIRE_SAFE);
  auto bars = fill(BUILDING_TYPE_BARS_VERTICAL);
  // Unlike the depot above, bars do not carry the non-economic condition.
  EXPECT_EQ(bars[0]->flags2 & BUILD_REQ_FLAG2_NON_ECONOMIC, 0u);
  auto wall = fill(BUILDING_TYPE_CONSTRUCTION, 37);
  // The reinforced wall has two separate requirements, and it is the second that asks for metal.
  ASSERT_EQ(wall.size(), 2u);
  EXPECT_EQ(wall[0]->min_count, 2);
  EXPECT_EQ(wall[1]->flags3, BUILD_REQ_FLAG3_METAL);
  EXPECT_TRUE(wall[1]->use_flags3);
  EXPECT_EQ(fill(BUILDING_TYPE_WORKSHOP, 23).size(), 0u);  // no such definition
  // These kinds ask for no items. The last two values, -1 and the type count, lie outside the
  // range and must give an empty list too.
  for (int32_t type : std::vector<int32_t>{BUILDING_TYPE_FARMPLOT, BUILDING_TYPE_ROAD_DIRT, BUILDING_TYPE_STOCKPILE,
                       BUILDING_TYPE_CIVZONE, BUILDING_TYPE_WAGON, BUILDING_TYPE_NEST, -1, BUILDING_TYPE_COUNT})
    EXPECT_TRUE(fill(type).empty()) << type;
  auto box = fill(BUILDING_TYPE_BOX);
  EXPECT_EQ(box[0]->flags1, BUILD_REQ_FLAG1_EMPTY);
}

// The route of a road drawn between two points asks the placement test
// registered at start-up, so it keeps off the tiles a workshop stands on and
// finds no way onto them.
TEST_F(PlacementTest, ARoadRouteGoesRoundAPlacedWorkshop)
{
  register_objects_callbacks();
  // Takes the callback out through a destructor, so it also happens when an ASSERT below leaves
  // the test early.
  struct unregister {
    ~unregister() { register_building_tile_check(nullptr); }
  } guard;
  auto *shop = place_building<building_workshopst>(BUILDING_LIST_IN_PLAY, 20, 20, 1);
  // The shop is widened by hand to 3 x 3 around (20, 20), and the loop below then marks its nine
  // tiles as occupied, which is what the route has to avoid.
  shop->x1 = shop->y1 = 19;
  shop->x2 = shop->y2 = 21;
  for (int32_t x = 19; x <= 21; ++x)
    for (int32_t y = 19; y <= 21; ++y) shop->set_tile_occupancy(x, y);
  // The occupancy has just changed, so the walk groups are marked as out of date before a route is
  // asked for.
  world.walk_groups_dirty = true;
  placing(BUILDING_TYPE_ROAD_DIRT);

  std::vector<int16_t> xs, ys, zs;
  find_construction_route(world, {16, 20, 1}, {24, 20, 1}, xs, ys, zs, false);
  ASSERT_FALSE(xs.empty());
  // From x = 16 to 24 is 8 steps, so a longer route shows that it went round.
  EXPECT_GT(xs.size(), 8u) << "a straight line would take 8 tiles";
  EXPECT_EQ(xs.back(), 24);
  EXPECT_EQ(ys.back(), 20);
  // The route does not contain its starting point, so the first step is measured from (16, 20).
  int16_t px = 16, py = 20;
  for (size_t i = 0; i < xs.size(); ++i) {
    EXPECT_EQ(zs[i], 1);
    EXPECT_FALSE(xs[i] >= 19 && xs[i] <= 21 && ys[i] >= 19 && ys[i] <= 21) << xs[i] << "," << ys[i];
    EXPECT_EQ(std::abs(xs[i] - px) + std::abs(ys[i] - py), 1) << "one step along x or y at a time";
    px = xs[i];
    py = ys[i];
  }
  // Ending on the workshop gives no route; without the workshop the line is straight.
  find_construction_route(world, {16, 20, 1}, {20, 20, 1}, xs, ys, zs, false);
  EXPECT_TRUE(xs.empty());
  // Clears the occupancy alone; the workshop stays in the world, so the straight route shows that
  // the tiles' bits were what blocked it.
  for (int32_t x = 19; x <= 21; ++x)
    for (int32_t y = 19; y <= 21; ++y) world.clear_occupancy_bits((int16_t)x, (int16_t)y, 1, OCC_BUILDING);
  find_construction_route(world, {16, 20, 1}, {24, 20, 1}, xs, ys, zs, false);
  // Starts at 17 and ends at 24: the starting tile is left out and the goal is included.
  EXPECT_EQ(xs, (std::vector<int16_t>{17, 18, 19, 20, 21, 22, 23, 24}));
}

}  // namespace
