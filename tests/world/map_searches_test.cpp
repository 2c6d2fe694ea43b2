// The path search's open list and tile marks, the path finder's step rules,
// and the construction route search over a small real local map.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/random.h"
#include "support/buildings.h"
#include "keepstead/plotinfo.h"
#include "support/local_map.h"
#include "world/construction_route.h"
#include "world/open_list.h"
#include "world/path_moves.h"
#include "world/standing.h"
#include "world/world.h"

namespace {

constexpr uint16_t FLOOR = 43;      // smooth stone floor: stands, takes a track
constexpr uint16_t WALL = 265;      // a natural wall: solid
constexpr uint16_t RAMP = 233;      // a stone ramp
constexpr uint16_t BUILT = 500;     // a constructed wall

TEST(OpenList, KeepsTheSmallestKeyAtTheRoot)
{
    auto list = std::make_unique<open_listst>();
    const int32_t keys[] = {50, 20, 70, 20, 10, 90, 30};
    for (int32_t i = 0; i < 7; ++i)
        open_list_push(*list, int16_t(i), 0, 0, keys[i], 0);
    EXPECT_EQ(list->entries[0].key, 10);
    // Equal keys are not swapped: the earlier 20 stays nearer the root.
    std::vector<int32_t> popped;
    std::vector<int16_t> twenties;
    while (list->count > 0) {
        popped.push_back(list->entries[0].key);
        if (list->entries[0].key == 20)
            twenties.push_back(list->entries[0].x);
        open_list_pop(*list, 0);
    }
    EXPECT_EQ(popped, (std::vector<int32_t>{10, 20, 20, 30, 50, 70, 90}));
    EXPECT_EQ(twenties.front(), 1);
    list->count = OPEN_LIST_CAPACITY;
    open_list_push(*list, 0, 0, 0, -5, 0);  // full: dropped
    EXPECT_EQ(list->count, OPEN_LIST_CAPACITY);
    EXPECT_NE(list->entries[0].key, -5);
}

struct search_marks : local_map_test {};

TEST_F(search_marks, TileMarksInsideAndOutside)
{
    make_map(1, 1, 2);
    set_tile_search_mark(3, 4, 1, 77);
    EXPECT_EQ(tile_search_mark(3, 4, 1), 77);
    EXPECT_EQ(block_at(3, 4, 1)->path_mark[3][4], 77);
    set_tile_search_mark(-1, 0, 0, 5);  // outside: nothing
    EXPECT_EQ(tile_search_mark(-1, 0, 0), 0);
    EXPECT_EQ(tile_search_mark(16, 0, 0), 0);
    EXPECT_EQ(tile_search_mark(3, 4, 2), 0);
}

// Two levels of floor with a wall across level 0 at x = 6; a ramp at
// (5, 3, 0) climbs beside the wall, with the open tile over it on level 1.
struct route_map : local_map_test {
  std::vector<int16_t> xs{9}, ys{9}, zs{9};

  route_map()
  {
    make_map(1, 1, 2, FLOOR);
    for (int16_t y = 0; y < 16; ++y) set_tile(6, y, 0, WALL);
    set_tile(5, 3, 0, RAMP);
    set_tile(5, 3, 1, TILETYPE_RAMP_TOP);
    world.walk_groups_dirty = true;
  }
  ~route_map() override
  {
    world.path_search_generation = 1;
    world.path_search_reset_pending = true;
    register_building_tile_check(nullptr);
  }
  void route(map_posst a, map_posst b, bool track) { find_construction_route(world, a, b, xs, ys, zs, track); }
  std::vector<map_posst> points() const
  {
    std::vector<map_posst> out;
    for (size_t i = 0; i < xs.size(); ++i) out.push_back({xs[i], ys[i], zs[i]});
    return out;
  }
};

TEST_F(route_map, EqualPointsAndPointsOffTheMapGiveNoRoute)
{
  route({2, 2, 0}, {2, 2, 0}, true);
  EXPECT_TRUE(xs.empty() && ys.empty() && zs.empty());  // and the lists were emptied
  route({2, 2, 0}, {20, 2, 0}, true);
  EXPECT_TRUE(xs.empty());
  route({2, 2, 0}, {2, 2, 2}, true);
  EXPECT_TRUE(xs.empty());
}

TEST_F(route_map, NeighboursGiveTheSecondPointAlone)
{
  route({2, 2, 0}, {3, 2, 0}, true);
  EXPECT_EQ(points(), (std::vector<map_posst>{{3, 2, 0}}));
}

TEST_F(route_map, TheRouteClimbsTheRampBesideTheWall)
{
  route({2, 3, 0}, {8, 3, 1}, true);
  EXPECT_EQ(points(), (std::vector<map_posst>{{3, 3, 0}, {4, 3, 0}, {5, 3, 0}, {6, 3, 1}, {7, 3, 1}, {8, 3, 1}}));
  // Without the ramp nothing leads up: the walker has no level-changing ability.
  set_tile(5, 3, 0, FLOOR);
  world.walk_groups_dirty = true;
  route({2, 3, 0}, {8, 3, 1}, true);
  EXPECT_TRUE(xs.empty());
}

TEST_F(route_map, TrackRoutesKeepToGroundThatTakesATrack)
{
  // A construction as the second point takes no track.
  set_tile(4, 10, 0, BUILT);
  route({2, 10, 0}, {4, 10, 0}, true);
  EXPECT_TRUE(xs.empty());
  // Nor does water three to six deep; shallower water does.
  designation(4, 8, 0) = 5;
  route({2, 8, 0}, {4, 8, 0}, true);
  EXPECT_TRUE(xs.empty());
  designation(4, 8, 0) = 2;
  route({2, 8, 0}, {4, 8, 0}, true);
  EXPECT_EQ(points().back(), (map_posst{4, 8, 0}));
  // Magma on a floor passes the ground test but nothing may stand in it, and a
  // floodgate's centre is closed to tracks: the route goes round both.
  designation(3, 12, 0) = 4 | DESIG_MAGMA;
  place_building<building_floodgatest>(BUILDING_LIST_FLOODGATE, 3, 13, 0);
  route({2, 12, 0}, {4, 12, 0}, true);
  ASSERT_EQ(xs.size(), 4u);
  EXPECT_EQ(points().back(), (map_posst{4, 12, 0}));
  for (const map_posst &p : points()) {
    EXPECT_FALSE(p.x == 3 && (p.y == 12 || p.y == 13)) << p.x << "," << p.y;
    EXPECT_EQ(p.z, 0);
  }
}

TEST_F(route_map, PlacementRoutesAskTheBuildingPlacement)
{
  route({2, 2, 0}, {4, 2, 0}, false);
  EXPECT_TRUE(xs.empty());  // no placement check registered: no tile passes
  // Every ground mode refuses (3, 1) and (3, 2); (3, 3) is refused in mode 4
  // only, and a tile passes when one of the three modes takes it.
  register_building_tile_check([](int16_t x, int16_t y, int16_t, int32_t mode) -> int32_t {
    if (x == 3 && (y == 1 || y == 2)) return 6;
    if (x == 3 && y == 3) return mode == 4 ? 6 : 0;
    return 0;
  });
  route({2, 2, 0}, {4, 2, 0}, false);
  EXPECT_EQ(points(), (std::vector<map_posst>{{2, 3, 0}, {3, 3, 0}, {4, 3, 0}, {4, 2, 0}}));
}

TEST_F(route_map, TheGenerationsWrapAndClearTheStamps)
{
  world.tile_stamp_generation = 2000000000;
  world.tile_stamp_reset_pending = false;
  world.path_search_generation = 60000;
  world.path_search_reset_pending = false;
  block_at(7, 7, 1)->path_mark[7][7] = 500;
  block_at(7, 7, 1)->flood_stamp[7][7] = 123;
  route({2, 2, 0}, {3, 2, 0}, true);
  EXPECT_EQ(world.tile_stamp_generation, 1);
  EXPECT_EQ(world.path_search_generation, 1);
  EXPECT_EQ(block_at(7, 7, 1)->path_mark[7][7], 0);
  EXPECT_EQ(block_at(7, 7, 1)->flood_stamp[7][7], 0u);
  EXPECT_EQ(points(), (std::vector<map_posst>{{3, 2, 0}}));
  // The next search steps on without clearing.
  route({2, 2, 0}, {3, 2, 0}, true);
  EXPECT_EQ(world.tile_stamp_generation, 2500001);
  EXPECT_EQ(world.path_search_generation, 161);
}

struct step_rules : local_map_test {};

TEST_F(step_rules, StepCodesCostsAndLevelChanges)
{
  for (int32_t code = 0; code < PATH_STEP_CODE_COUNT; ++code) {
    const path_stepst s = path_step_offset(code);
    EXPECT_EQ(path_step_code(s.dx, s.dy, s.dz), code);
  }
  EXPECT_EQ(path_step_code(0, 0, 0), -1);
  EXPECT_EQ(path_step_code(3, 0, 0), -1);

  make_map(1, 1, 2, FLOOR);
  world.walk_groups_dirty = true;
  const map_posst a{2, 2, 0}, b{3, 3, 0}, c{4, 2, 0};
  EXPECT_EQ(get_path_step_cost(world, a, {3, 2, 0}, 0, false, false), 256);
  EXPECT_EQ(get_path_step_cost(world, a, b, 0, false, false), 362);
  EXPECT_EQ(get_path_step_cost(world, a, c, 0, true, false), 768);
  EXPECT_EQ(get_path_step_cost(world, a, {3, 2, 1}, 0, false, true), 512);
  // Traffic counts the cost of the tile stepped to: low traffic at default costs.
  const int32_t saved[4] = {plotinfo.path_cost[0], plotinfo.path_cost[1], plotinfo.path_cost[2], plotinfo.path_cost[3]};
  const int32_t defaults[4] = {1, 2, 5, 25};
  std::copy(std::begin(defaults), std::end(defaults), plotinfo.path_cost);
  designation(3, 3, 0) |= 1u << 24;
  EXPECT_EQ(get_path_step_cost(world, a, b, MOVE_COUNTS_TRAFFIC, false, false), 1810);
  designation(3, 3, 0) |= 3u << 24;
  EXPECT_EQ(get_path_step_cost(world, a, b, MOVE_COUNTS_TRAFFIC, false, false), 9050);
  std::copy(std::begin(saved), std::end(saved), plotinfo.path_cost);

  // Up a stair into a down stair above it; a walker cannot rise anywhere else,
  // a flier can rise into open air, the pass-through bit goes anywhere a block is.
  constexpr uint16_t UP_STAIR = 57, DOWN_STAIR = 56;
  set_tile(2, 2, 0, UP_STAIR);
  set_tile(2, 2, 1, DOWN_STAIR);
  EXPECT_TRUE(can_move_between_tiles(world, a, {2, 2, 1}, 0x101000, true, false, UP_STAIR, 0, 0));
  EXPECT_FALSE(can_move_between_tiles(world, c, {4, 2, 1}, 0x101000, true, false, FLOOR, 0, 0));
  set_tile(4, 2, 1, TILETYPE_OPEN_SPACE);
  EXPECT_TRUE(can_move_between_tiles(world, c, {4, 2, 1}, 0x101800, false, false, FLOOR, 0, 0));
  EXPECT_TRUE(can_move_between_tiles(world, {6, 6, 0}, {6, 6, 1}, MOVE_ANYWHERE, true, true, WALL, 0, 0));
  EXPECT_FALSE(can_move_between_tiles(world, {6, 6, 0}, {6, 6, 2}, MOVE_ANYWHERE, false, false, WALL, 0, 0));
  EXPECT_FALSE(can_move_between_tiles(world, a, {2, 2, 2}, 0x101000, false, false, UP_STAIR, 0, 0));
}

}  // namespace
