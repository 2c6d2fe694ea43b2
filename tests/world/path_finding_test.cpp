// The path finder over a small real local map: movement rules and costs, the
// unit path search, the track routes, lines and sight, and the walk groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <queue>
#include <vector>

#include "keepstead/plotinfo.h"
#include "support/local_map.h"
#include "world/flood_search.h"
#include "world/line_of_sight.h"
#include "world/map_block.h"
#include "world/open_list.h"
#include "world/path_astar.h"
#include "world/path_invader.h"
#include "world/path_landmarks.h"
#include "world/path_moves.h"
#include "world/path_reach.h"
#include "world/path_search.h"
#include "world/path_wagon.h"
#include "world/standing.h"
#include "world/tile_environment.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

constexpr uint16_t FLOOR = 43;  // smooth stone floor
constexpr uint16_t WALL = 265;  // a natural wall
constexpr uint16_t RAMP = 233;
constexpr uint16_t UP_STAIR = 4, DOWN_STAIR = 5;
constexpr uint16_t TRACK_NS = 519, TRACK_EW = 524, TRACK_END_S = 516, TRACK_CORNER_SE = 522;
constexpr uint32_t WALKER = 0x101000;

uint64_t xorshift_next(uint64_t &seed)
{
  seed ^= seed << 13;
  seed ^= seed >> 7;
  seed ^= seed << 17;
  return seed;
}

struct path_map : local_map_test {
  std::vector<int16_t> xs, ys, zs;

  path_map()
  {
    make_map(1, 1, 3, FLOOR);
    world.walk_groups_dirty = true;
  }
  ~path_map() override
  {
    world.path_search_generation = 1;
    world.path_search_reset_pending = true;
  }
  std::vector<map_posst> route() const
  {
    std::vector<map_posst> out;
    for (size_t i = 0; i < xs.size(); ++i) out.push_back({xs[i], ys[i], zs[i]});
    return out;
  }
  bool moves(map_posst a, map_posst b, uint32_t flags = WALKER)
  {
    const uint32_t d = get_tile_designation(world, a.x, a.y, a.z);
    return can_move_between_tiles(world, a, b, flags, true, true, world.get_tiletype(a.x, a.y, a.z), d & DESIG_MAGMA,
                                  (int32_t)(d & DESIG_LIQUID_DEPTH));
  }
  // A walled, stair-joined map of three levels of 32 x 32 tiles.
  static void make_walled_stair_map(uint64_t &seed)
  {
    free_local_map(world);
    make_map(2, 2, 3, FLOOR);
    for (int16_t z = 0; z < 3; ++z)
      for (int16_t x = 0; x < 32; ++x)
        for (int16_t y = 0; y < 32; ++y)
          if (xorshift_next(seed) % 4 == 0) set_tile(x, y, z, WALL);
    for (int16_t z = 0; z < 3; ++z)
      for (auto [x, y] : {std::pair<int16_t, int16_t>{5, 5}, {26, 9}, {14, 27}}) set_tile(x, y, z, 6);
    world.walk_groups_dirty = true;
  }
  int32_t unit_path(map_posst a, map_posst b, uint32_t flags = WALKER, int32_t limit = 0)
  {
    return find_unit_path(world, a, b, xs, ys, zs, flags, false, limit, false, false);
  }
};

TEST_F(path_map, NeighboursOnALevelAlwaysConnectAndLevelsOnlyByStairsOrRamps)
{
  // Diagonally between two walls.
  set_tile(4, 5, 0, WALL);
  set_tile(5, 4, 0, WALL);
  EXPECT_TRUE(moves({4, 4, 0}, {5, 5, 0}));
  // A floor does not lead up; an up stair under a down stair does.
  EXPECT_FALSE(moves({2, 2, 0}, {2, 2, 1}));
  set_tile(2, 2, 0, UP_STAIR);
  set_tile(2, 2, 1, DOWN_STAIR);
  world.walk_groups_dirty = true;
  EXPECT_TRUE(moves({2, 2, 0}, {2, 2, 1}));
  EXPECT_TRUE(moves({2, 2, 1}, {2, 2, 0}));
  // A down stair does not lead up.
  set_tile(2, 2, 0, DOWN_STAIR);
  EXPECT_FALSE(moves({2, 2, 0}, {2, 2, 1}));
  // A ramp leads up beside a wall under open space, and down again only with
  // the ramp top over it.
  set_tile(8, 8, 0, RAMP);
  set_tile(8, 8, 1, TILETYPE_RAMP_TOP);
  set_tile(9, 8, 0, WALL);
  world.walk_groups_dirty = true;
  EXPECT_TRUE(moves({8, 8, 0}, {9, 8, 1}));
  EXPECT_TRUE(moves({9, 8, 1}, {8, 8, 0}));
  EXPECT_FALSE(moves({8, 8, 0}, {7, 8, 1}));  // no wall beside the ramp that way
  // Levels two apart never connect; pass-through reaches rock but not off the map.
  EXPECT_FALSE(moves({3, 3, 0}, {3, 3, 2}, WALKER | MOVE_LEVEL_CHANGING));
  EXPECT_TRUE(moves({3, 3, 0}, {9, 8, 0}, MOVE_ANYWHERE));
  EXPECT_FALSE(moves({3, 3, 0}, {16, 3, 0}, MOVE_ANYWHERE));
}

TEST_F(path_map, StepCostsFollowTheTrafficOfTheTileLeft)
{
  const int32_t saved[4] = {plotinfo.path_cost[0], plotinfo.path_cost[1], plotinfo.path_cost[2], plotinfo.path_cost[3]};
  const int32_t defaults[4] = {1, 2, 5, 25};
  for (int i = 0; i < 4; ++i) plotinfo.path_cost[i] = defaults[i];
  struct casest {
    uint32_t traffic;  // designation bits 24-25: normal, low, high, restricted
    int32_t straight, diagonal;
  } cases[] = {{0, 512, 724}, {1, 1280, 1810}, {2, 256, 362}, {3, 6400, 9050}};
  for (const casest &c : cases) {
    designation(5, 5, 0) = c.traffic << 24;
    EXPECT_EQ(get_path_step_cost(world, {4, 5, 0}, {5, 5, 0}, MOVE_COUNTS_TRAFFIC, false, false), c.straight);
    EXPECT_EQ(get_path_step_cost(world, {4, 4, 0}, {5, 5, 0}, MOVE_COUNTS_TRAFFIC, false, false), c.diagonal);
  }
  EXPECT_EQ(get_path_step_cost(world, {4, 5, 0}, {5, 5, 0}, 0, true, false), 768);
  EXPECT_EQ(get_path_step_cost(world, {5, 5, 0}, {5, 5, 1}, 0, false, true), 512);
  for (int i = 0; i < 4; ++i) plotinfo.path_cost[i] = saved[i];
}

TEST_F(path_map, StepPossibleOnlyToTheEightNeighbours)
{
  for (int16_t dx = -2; dx <= 2; ++dx)
    for (int16_t dy = -2; dy <= 2; ++dy)
      EXPECT_EQ(is_step_possible(world, {5, 5, 0}, {(int16_t)(5 + dx), (int16_t)(5 + dy), 0}),
                std::abs(dx) <= 1 && std::abs(dy) <= 1)
          << dx << "," << dy;
}

TEST_F(path_map, ClimbersHoldWallsBesideAndAboveNeverBelow)
{
  constexpr uint16_t PILLAR = 79, FACE = 7;
  set_tile(6, 5, 0, PILLAR);
  set_tile(6, 5, 1, FACE);
  EXPECT_TRUE(can_hold_tile(world, {5, 5, 0}, {6, 5, 0}));
  EXPECT_TRUE(can_hold_tile(world, {5, 5, 0}, {6, 5, 1}));   // one up
  EXPECT_FALSE(can_hold_tile(world, {5, 5, 1}, {6, 5, 0}));  // below
  EXPECT_FALSE(can_hold_tile(world, {4, 5, 0}, {6, 5, 0}));  // two away
  EXPECT_FALSE(can_hold_tile(world, {5, 5, 0}, {5, 4, 0}));  // a floor
  // A pillar is not held from a ramp when it is solid.
  set_tile(5, 5, 0, RAMP);
  EXPECT_EQ(can_hold_tile(world, {5, 5, 0}, {6, 5, 0}), !tiletype_is_solid(PILLAR));
}

TEST_F(path_map, SameTileIsResultOneBeforeAnyGenerationChanges)
{
  const int32_t cost_generation = world.tile_stamp_generation;
  const uint16_t visit_generation = world.path_search_generation;
  EXPECT_EQ(unit_path({3, 3, 0}, {3, 3, 0}), 1);
  EXPECT_EQ(track_route_exists(world, {3, 3, 0}, {3, 3, 0}, -1), 1);
  EXPECT_EQ(world.tile_stamp_generation, cost_generation);
  EXPECT_EQ(world.path_search_generation, visit_generation);
  EXPECT_EQ(unit_path({3, 3, 0}, {3, 3, 9}), 3);
  EXPECT_EQ(unit_path({3, 3, 9}, {3, 3, 0}), 2);
}

TEST_F(path_map, AUnitRouteRunsFromTheFirstStepToTheGoal)
{
  // A wall across the level with one gap at y = 12.
  for (int16_t y = 0; y < 16; ++y)
    if (y != 12) set_tile(7, y, 0, WALL);
  world.walk_groups_dirty = true;
  ASSERT_EQ(unit_path({2, 2, 0}, {12, 2, 0}), 0);
  ASSERT_FALSE(xs.empty());
  const std::vector<map_posst> r = route();
  EXPECT_EQ(r.back(), (map_posst{12, 2, 0}));
  EXPECT_NE(r.front(), (map_posst{2, 2, 0}));
  map_posst prev{2, 2, 0};
  bool through_gap = false;
  for (const map_posst &p : r) {
    EXPECT_LE(std::abs(p.x - prev.x), 1);
    EXPECT_LE(std::abs(p.y - prev.y), 1);
    EXPECT_NE(world.get_tiletype(p.x, p.y, p.z), WALL);
    through_gap |= p.x == 7 && p.y == 12;
    prev = p;
  }
  EXPECT_TRUE(through_gap);
  // Through the plug-in point the units call, with the same answer.
  path_requestst request;
  request.from_x = 2, request.from_y = 2, request.from_z = 0;
  request.to_x = 12, request.to_y = 2, request.to_z = 0;
  request.movement_flags = WALKER;
  EXPECT_EQ(find_path(world, request, xs, ys, zs), PATH_FOUND);
  EXPECT_EQ(route().back(), (map_posst{12, 2, 0}));
  // A node limit too small for the detour gives up with nothing.
  EXPECT_EQ(unit_path({2, 2, 0}, {12, 2, 0}, WALKER, 20), 0);
  EXPECT_TRUE(xs.empty());
}

TEST_F(path_map, GoalsInRockAndOtherGroupsGiveNoRouteExceptToPassThrough)
{
  set_tile(10, 10, 0, WALL);
  EXPECT_EQ(unit_path({2, 2, 0}, {10, 10, 0}), 0);
  EXPECT_TRUE(xs.empty());
  EXPECT_EQ(unit_path({2, 2, 0}, {10, 10, 0}, MOVE_ANYWHERE), 0);
  EXPECT_EQ(route().back(), (map_posst{10, 10, 0}));
  EXPECT_EQ(xs.size(), 8u);
  // Level 1 is reached by nothing from level 0: the search runs dry.
  EXPECT_EQ(unit_path({2, 2, 0}, {5, 5, 1}), 0);
  EXPECT_TRUE(xs.empty());
}

TEST_F(path_map, StairsCarryTheRouteUpALevel)
{
  set_tile(4, 4, 0, UP_STAIR);
  set_tile(4, 4, 1, DOWN_STAIR);
  world.walk_groups_dirty = true;
  ASSERT_EQ(unit_path({1, 1, 0}, {9, 9, 1}), 0);
  const std::vector<map_posst> r = route();
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(r.back(), (map_posst{9, 9, 1}));
  bool climbed = false;
  for (size_t i = 1; i < r.size(); ++i)
    if (r[i].z != r[i - 1].z) climbed = r[i - 1] == (map_posst{4, 4, 0}) && r[i] == (map_posst{4, 4, 1});
  EXPECT_TRUE(climbed);
}

// The unit search's routes cost what the cheapest route costs, as a plain
// search over every tile of the 32 x 32 x 3 map finds it (each step the
// mover may take, priced as the search prices it), between random pairs of
// standable tiles. `before_each` runs before every search.
struct cheapest_routesst {
  int routes = 0, levels_crossed = 0;
};
template <class Before>
cheapest_routesst expect_cheapest_routes(path_map &t, uint64_t &seed, uint32_t flags, int pairs, Before before_each)
{
  const int32_t size = 32 * 32 * 3;
  auto index = [](const map_posst &p) { return (p.z * 32 + p.y) * 32 + p.x; };
  auto stands = [&](const map_posst &p) { return can_stand_at(world, p.x, p.y, p.z, true, flags); };
  // The cheapest cost of every tile from `start`, -1 where none reaches.
  auto cheapest = [&](const map_posst &start) {
    std::vector<int64_t> cost((size_t)size, -1);
    using entry = std::pair<int64_t, int32_t>;
    std::priority_queue<entry, std::vector<entry>, std::greater<entry>> open;
    cost[(size_t)index(start)] = 0;
    open.push({0, index(start)});
    while (!open.empty()) {
      const auto [c, i] = open.top();
      open.pop();
      if (c != cost[(size_t)i]) continue;
      const map_posst a{(int16_t)(i % 32), (int16_t)(i / 32 % 32), (int16_t)(i / 1024)};
      if (!(a == start) && !stands(a)) continue;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          for (int dz = -1; dz <= 1; ++dz) {
            const map_posst b{(int16_t)(a.x + dx), (int16_t)(a.y + dy), (int16_t)(a.z + dz)};
            if ((!dx && !dy && !dz) || b.x < 0 || b.y < 0 || b.z < 0 || b.x >= 32 || b.y >= 32 || b.z >= 3) continue;
            const uint32_t d = get_tile_designation(world, a.x, a.y, a.z);
            if (!can_move_between_tiles(world, a, b, flags, false, false, world.get_tiletype(a.x, a.y, a.z),
                                        d & DESIG_MAGMA, (int32_t)(d & DESIG_LIQUID_DEPTH)))
              continue;
            const int64_t nc = c + get_path_step_cost(world, b, a, flags, false, false);
            int64_t &known = cost[(size_t)index(b)];
            if (known < 0 || nc < known) {
              known = nc;
              open.push({nc, index(b)});
            }
          }
    }
    return cost;
  };
  std::vector<map_posst> standing;
  for (int32_t i = 0; i < size; ++i) {
    const map_posst p{(int16_t)(i % 32), (int16_t)(i / 32 % 32), (int16_t)(i / 1024)};
    if (stands(p)) standing.push_back(p);
  }
  cheapest_routesst out;
  EXPECT_GT(standing.size(), 500u);
  if (standing.size() < 2) return out;
  for (int pair = 0; pair < pairs; ++pair) {
    const map_posst a = standing[xorshift_next(seed) % standing.size()],
                    b = standing[xorshift_next(seed) % standing.size()];
    if (a == b) continue;
    const int64_t best = cheapest(a)[(size_t)index(b)];
    before_each();
    EXPECT_EQ(t.unit_path(a, b, flags), 0);
    if (best < 0) {
      EXPECT_TRUE(t.xs.empty()) << "a route where none exists, pair " << pair;
      continue;
    }
    EXPECT_FALSE(t.xs.empty()) << "no route, pair " << pair;
    if (t.xs.empty()) continue;
    int64_t cost = 0;
    map_posst at = a;
    for (const map_posst &p : t.route()) {
      cost += get_path_step_cost(world, p, at, flags, false, false);
      at = p;
    }
    EXPECT_EQ(at, b);
    EXPECT_EQ(cost, best) << "pair " << pair;
    ++out.routes;
    out.levels_crossed += a.z != b.z;
  }
  return out;
}

// With the plain estimate (the landmarks stale before every search), with the
// landmark distances made first, and again after a change that opens a
// shorter way (which leaves them stale until they are made again).
TEST_F(path_map, UnitRoutesCostWhatTheCheapestRouteCosts)
{
  uint64_t seed = 2024;
  make_walled_stair_map(seed);
  const cheapest_routesst plain = expect_cheapest_routes(*this, seed, WALKER, 60, [] { path_landmarks_invalidate(); });
  EXPECT_GT(plain.routes, 20);
  EXPECT_GT(plain.levels_crossed, 5);

  prepare_path_landmarks(world);
  ASSERT_GT(path_landmark_count(), 0);
  const cheapest_routesst marked = expect_cheapest_routes(*this, seed, WALKER, 60, [] {
    ASSERT_GT(path_landmark_count(), 0);
  });
  EXPECT_GT(marked.routes, 20);
  EXPECT_GT(marked.levels_crossed, 5);

  // A fourth stair shaft: the distances made without it go stale.
  for (int16_t z = 0; z < 3; ++z) set_tile(20, 20, z, 6);
  world.walk_groups_dirty = true;
  get_walk_group(world, 0, 0, 0);
  EXPECT_EQ(path_landmark_count(), 0);
  expect_cheapest_routes(*this, seed, WALKER, 30, [] {});
  prepare_path_landmarks(world);
  expect_cheapest_routes(*this, seed, WALKER, 30, [] {});

  // Stale distances are made again by the searches themselves once the plain
  // searches since the change have done about as much work as the making;
  // searches that cannot use them (swimmers, bounded repairs) do not count.
  path_landmarks_invalidate();
  for (int i = 0; i < 200; ++i) {
    unit_path({1, 1, 0}, {30, 30, 2}, WALKER | 0x2000);
    unit_path({1, 1, 0}, {30, 30, 2}, WALKER, 400);
  }
  EXPECT_EQ(path_landmark_count(), 0);
  int searches = 0;
  while (path_landmark_count() == 0 && searches < 500) {
    unit_path({(int16_t)(xorshift_next(seed) % 32), (int16_t)(xorshift_next(seed) % 32), 0},
              {(int16_t)(xorshift_next(seed) % 32), (int16_t)(xorshift_next(seed) % 32), 2});
    ++searches;
  }
  EXPECT_GT(path_landmark_count(), 0);
  EXPECT_GT(searches, 1);
  path_landmarks_invalidate();
}

// Ramps change level diagonally; traffic prices the steps by the tile left:
// the routes still cost the least any route costs, with and without the
// landmark distances.
TEST_F(path_map, RampAndTrafficRoutesCostWhatTheCheapestRouteCosts)
{
  uint64_t seed = 77;
  make_walled_stair_map(seed);
  // Ramps against walls on the two lower levels, with open space over them
  // and the wall's top walkable above.
  for (int16_t z = 0; z < 2; ++z)
    for (int16_t x = 1; x < 31; ++x)
      for (int16_t y = 1; y < 31; ++y)
        if (world.get_tiletype(x, y, z) == FLOOR && world.get_tiletype((int16_t)(x + 1), y, z) == WALL &&
            xorshift_next(seed) % 3 == 0) {
          set_tile(x, y, z, RAMP);
          set_tile(x, y, (int16_t)(z + 1), TILETYPE_RAMP_TOP);
          set_tile((int16_t)(x + 1), y, (int16_t)(z + 1), FLOOR);
        }
  // Traffic kinds scattered over the floors.
  for (int16_t z = 0; z < 3; ++z)
    for (int16_t x = 0; x < 32; ++x)
      for (int16_t y = 0; y < 32; ++y)
        if (map_blockst *b = world.get_map_block(x, y, z))
          b->designation[x & 15][y & 15] |= (uint32_t)(xorshift_next(seed) % 4) << 24;
  world.walk_groups_dirty = true;
  const int32_t saved[4] = {plotinfo.path_cost[0], plotinfo.path_cost[1], plotinfo.path_cost[2], plotinfo.path_cost[3]};
  const int32_t costs[4] = {1, 2, 5, 25};
  std::copy(costs, costs + 4, plotinfo.path_cost);
  constexpr uint32_t TRAFFIC_WALKER = WALKER | MOVE_COUNTS_TRAFFIC;
  for (const uint32_t flags : {WALKER, TRAFFIC_WALKER}) {
    const cheapest_routesst plain = expect_cheapest_routes(*this, seed, flags, 40, [] { path_landmarks_invalidate(); });
    EXPECT_GT(plain.levels_crossed, 3);
    prepare_path_landmarks(world);
    expect_cheapest_routes(*this, seed, flags, 40, [] {});
  }
  std::copy(saved, saved + 4, plotinfo.path_cost);
  path_landmarks_invalidate();
}

// The search estimate is the least any route can cost over open ground: the
// cheapest cost by the step prices alone over an empty grid, for every offset
// up to four tiles on each axis.
TEST(path_estimate, IsTheCheapestCostOverOpenGround)
{
  constexpr int N = 9, C = 4;  // offsets -4..4
  auto at = [](int x, int y, int z) { return ((x + C) * N + (y + C)) * N + (z + C); };
  std::vector<int64_t> cost((size_t)(N * N * N), -1);
  using entry = std::pair<int64_t, int32_t>;
  std::priority_queue<entry, std::vector<entry>, std::greater<entry>> open;
  cost[(size_t)at(0, 0, 0)] = 0;
  open.push({0, at(0, 0, 0)});
  while (!open.empty()) {
    const auto [c, i] = open.top();
    open.pop();
    if (c != cost[(size_t)i]) continue;
    const int x = i / (N * N) - C, y = i / N % N - C, z = i % N - C;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz) {
          const int nx = x + dx, ny = y + dy, nz = z + dz;
          if ((!dx && !dy && !dz) || std::abs(nx) > C || std::abs(ny) > C || std::abs(nz) > C) continue;
          const int64_t nc = c + get_path_step_cost(world, {(int16_t)x, (int16_t)y, (int16_t)z},
                                                    {(int16_t)nx, (int16_t)ny, (int16_t)nz}, 0, false, false);
          int64_t &known = cost[(size_t)at(nx, ny, nz)];
          if (known < 0 || nc < known) {
            known = nc;
            open.push({nc, at(nx, ny, nz)});
          }
        }
  }
  for (int x = -C; x <= C; ++x)
    for (int y = -C; y <= C; ++y)
      for (int z = -C; z <= C; ++z)
        EXPECT_EQ(path_estimate({0, 0, 0}, {(int16_t)x, (int16_t)y, (int16_t)z}), cost[(size_t)at(x, y, z)])
            << x << ", " << y << ", " << z;
}

TEST_F(path_map, TrackRoutesFollowTheirPieces)
{
  // A straight north-south track from y = 2 to y = 8 at x = 5; open floor
  // elsewhere carries no track.
  for (int16_t y = 2; y <= 8; ++y) set_tile(5, y, 0, TRACK_NS);
  world.walk_groups_dirty = true;
  EXPECT_EQ(find_track_route(world, xs, ys, zs, {5, 2, 0}, {5, 8, 0}, TRACK_DEPART_ANY), 0);
  ASSERT_EQ(xs.size(), 7u);
  EXPECT_EQ(route().front(), (map_posst{5, 2, 0}));
  EXPECT_EQ(route().back(), (map_posst{5, 8, 0}));
  EXPECT_EQ(track_route_exists(world, {5, 2, 0}, {5, 8, 0}, TRACK_DEPART_SOUTH), 0);
  EXPECT_EQ(track_route_exists(world, {5, 2, 0}, {5, 8, 0}, TRACK_DEPART_NORTH), 3);
  EXPECT_EQ(track_route_exists(world, {5, 2, 0}, {5, 8, 0}, 7), 3);
  // A dead end at the start passes along its whole axis; a crossing east-west
  // piece blocks the north-south run.
  set_tile(5, 2, 0, TRACK_END_S);
  EXPECT_EQ(track_route_exists(world, {5, 2, 0}, {5, 8, 0}, TRACK_DEPART_ANY), 0);
  set_tile(5, 5, 0, TRACK_EW);
  EXPECT_EQ(track_route_exists(world, {5, 2, 0}, {5, 8, 0}, TRACK_DEPART_ANY), 3);
  find_track_route(world, xs, ys, zs, {5, 2, 0}, {5, 8, 0}, TRACK_DEPART_ANY);
  EXPECT_TRUE(xs.empty());
  uint32_t connects = 0, passes = 0;
  track_direction_sets(world, {5, 2, 0}, connects, passes);
  EXPECT_EQ(connects, TRACK_N | TRACK_S);
  set_tile(5, 5, 0, TRACK_CORNER_SE);
  track_direction_sets(world, {5, 5, 0}, connects, passes);
  EXPECT_EQ(connects, TRACK_S | TRACK_E);
  EXPECT_EQ(passes, (uint32_t)TRACK_MASK);
}

TEST_F(path_map, LinesStepTheMinorAxisWhenTwiceTheErrorExceedsTheLength)
{
  compute_line_3d(world, 0, 0, 0, 3, 1, 0);
  const point_bufferst &b = world.path_state.points();
  ASSERT_EQ(b.count[0], 4);
  const map_posst expect[] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b.entries[0][i], expect[i]) << i;
  compute_line_2d(world, 0, 0, 3, 3);
  ASSERT_EQ(b.count[0], 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b.entries[0][i].y, i);
  compute_line_3d(world, 2, 2, 0, 2, 2, 2);  // driven by z
  ASSERT_EQ(b.count[0], 3);
  EXPECT_EQ(b.entries[0][1], (map_posst{2, 2, 1}));
  compute_line_3d(world, 4, 4, 1, 4, 4, 1);
  EXPECT_EQ(b.count[0], 1);
  // One step further from (0,0,0) to (2,0,0): three steps, the buffer holds
  // what was passed.
  EXPECT_TRUE(projectile_path_clear(world, 0, 0, 0, 2, 0, 0, true, true, -2, 1));
  ASSERT_EQ(b.count[0], 3);
  EXPECT_EQ(b.entries[0][2], (map_posst{2, 0, 0}));
}

// The same-level sight walk keeps the block it is in and tests each tile
// itself; it must answer as the line laid tile by tile and asked of the
// plain tile test does, across blocks, off the map, through windows, doors
// and magma, and with every option.
TEST_F(path_map, TheLevelSightWalkAnswersAsTheTileByTileLine)
{
  free_local_map(world);
  make_map(3, 2, 1, FLOOR);
  uint64_t seed = 0x9e3779b97f4a7c15ull;
  for (int16_t x = 0; x < world.map_size_x; ++x)
    for (int16_t y = 0; y < world.map_size_y; ++y) {
      const uint64_t r = xorshift_next(seed) % 40;
      map_blockst *b = world.get_map_block(x, y, 0);
      if (r < 3) set_tile(x, y, 0, WALL);
      else if (r == 3) b->occupancy[x & 15][y & 15] |= 6;  // a building tile that is no window
      else if (r == 4) b->occupancy[x & 15][y & 15] |= 7;  // a door frame without a door
      else if (r == 5) b->designation[x & 15][y & 15] |= DESIG_MAGMA | 7;
    }
  auto tile_by_tile = [&](int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t flags) {
    compute_line_2d(world, x1, y1, x2, y2);
    const point_bufferst &b = world.path_state.points();
    for (int32_t i = 1; i < b.count[0]; ++i) {
      const map_posst p = b.entries[0][i];
      if (p.x < 0 || p.y < 0 || p.x >= world.map_size_x || p.y >= world.map_size_y) return true;
      if (!tile_allows_sight(world, p.x, p.y, 0, (uint32_t)flags)) return false;
    }
    return true;
  };
  int32_t clear = 0, blocked = 0;
  for (int32_t i = 0; i < 4000; ++i) {
    const int16_t x1 = int16_t(int32_t(xorshift_next(seed) % 56) - 4), y1 = int16_t(int32_t(xorshift_next(seed) % 40) - 4);
    const int16_t x2 = int16_t(x1 + int32_t(xorshift_next(seed) % 41) - 20);
    const int16_t y2 = int16_t(y1 + int32_t(xorshift_next(seed) % 41) - 20);
    const int32_t flags = int32_t(xorshift_next(seed) % 4);
    const bool expected = tile_by_tile(x1, y1, x2, y2, flags);
    ASSERT_EQ(has_line_of_sight(world, x1, y1, 0, x2, y2, 0, flags), expected)
        << x1 << "," << y1 << " to " << x2 << "," << y2 << " options " << flags;
    (expected ? clear : blocked)++;
  }
  EXPECT_GT(clear, 400);
  EXPECT_GT(blocked, 400);
}

// A box whose every tile lets sight through answers for all its lines: where
// it says so, no line between two of its tiles on the map is blocked, with
// or without the magma option; any wall, building tile or magma inside
// makes it refuse.
TEST_F(path_map, ABoxThatLetsSightThroughClearsEveryLineInIt)
{
  free_local_map(world);
  make_map(3, 2, 1, FLOOR);
  uint64_t seed = 0x2545f4914f6cdd1dull;
  for (int32_t i = 0; i < 60; ++i) {
    const int16_t x = int16_t(xorshift_next(seed) % 48), y = int16_t(xorshift_next(seed) % 32);
    map_blockst *b = world.get_map_block(x, y, 0);
    switch (i % 4) {
    case 0: set_tile(x, y, 0, WALL); break;
    case 1: b->occupancy[x & 15][y & 15] |= 6; break;
    case 2: b->occupancy[x & 15][y & 15] |= 7; break;
    default: b->designation[x & 15][y & 15] |= DESIG_MAGMA | 7; break;
    }
  }
  int32_t clear_boxes = 0, refused = 0;
  for (int32_t i = 0; i < 600; ++i) {
    const int32_t r = int32_t(xorshift_next(seed) % 6);
    const int32_t cx = int32_t(xorshift_next(seed) % 56) - 4, cy = int32_t(xorshift_next(seed) % 40) - 4;
    const bool clear = level_box_lets_sight(world, cx - r, cy - r, cx + r, cy + r, 0);
    bool every_line = true, every_tile = true;
    for (int32_t x1 = cx - r; x1 <= cx + r; ++x1)
      for (int32_t y1 = cy - r; y1 <= cy + r; ++y1) {
        if (x1 < 0 || y1 < 0 || x1 >= world.map_size_x || y1 >= world.map_size_y) continue;
        every_tile &= tile_allows_sight(world, int16_t(x1), int16_t(y1), 0, 1) &&
                      (world.get_occupancy(int16_t(x1), int16_t(y1), 0) & 7) < 6;
        for (int32_t x2 = cx - r; x2 <= cx + r; ++x2)
          for (int32_t y2 = cy - r; y2 <= cy + r; ++y2) {
            if (x2 < 0 || y2 < 0 || x2 >= world.map_size_x || y2 >= world.map_size_y) continue;
            for (const int32_t flags : {0, 1})
              every_line &= has_line_of_sight(world, int16_t(x1), int16_t(y1), 0, int16_t(x2), int16_t(y2), 0, flags);
          }
      }
    if (clear) {
      EXPECT_TRUE(every_line) << cx << "," << cy << " reach " << r;
    }
    EXPECT_EQ(clear, every_tile) << cx << "," << cy << " reach " << r;
    (clear ? clear_boxes : refused)++;
  }
  EXPECT_GT(clear_boxes, 100);
  EXPECT_GT(refused, 100);
  EXPECT_FALSE(level_box_lets_sight(world, 0, 0, 4, 4, 1));  // no such level
}

TEST_F(path_map, SightStopsAtAWallAtTheEnd)
{
  EXPECT_TRUE(has_line_of_sight(world, 1, 1, 0, 9, 4, 0, 0));
  set_tile(9, 4, 0, WALL);
  EXPECT_FALSE(has_line_of_sight(world, 1, 1, 0, 9, 4, 0, 0));
  EXPECT_TRUE(has_line_of_sight(world, 1, 1, 0, 8, 4, 0, 0));
  // Between levels through a solid floor: no; down a staircase: yes.
  EXPECT_FALSE(has_line_of_sight(world, 3, 3, 1, 3, 3, 0, 0));
  set_tile(3, 3, 1, DOWN_STAIR);
  set_tile(3, 3, 0, UP_STAIR);
  EXPECT_TRUE(has_line_of_sight(world, 3, 3, 1, 3, 3, 0, 0));
}

TEST_F(path_map, StairsJoinWalkGroupsAndRemovingThemSeparates)
{
  EXPECT_NE(get_walk_group(world, 2, 2, 0), get_walk_group(world, 2, 2, 1));
  set_tile(4, 4, 0, UP_STAIR);
  set_tile(4, 4, 1, DOWN_STAIR);
  world.walk_groups_dirty = true;
  const uint32_t g = get_walk_group(world, 2, 2, 0);
  EXPECT_GT(g, 0u);
  EXPECT_EQ(get_walk_group(world, 12, 12, 1), g);
  // Taking the stair away and regrouping around it separates the levels.
  set_tile(4, 4, 0, FLOOR);
  set_tile(4, 4, 1, FLOOR);
  regroup_around_tile(world, 4, 4, 0);
  EXPECT_FALSE(world.walk_groups_dirty);
  EXPECT_NE(get_walk_group(world, 2, 2, 0), get_walk_group(world, 12, 12, 1));
  EXPECT_GT(get_walk_group(world, 12, 12, 1), 0u);
  // A full relabelling agrees.
  world.walk_groups_dirty = true;
  EXPECT_NE(get_walk_group(world, 2, 2, 0), get_walk_group(world, 12, 12, 1));
  EXPECT_EQ(get_walk_group(world, 20, 2, 0), 0u);
}

TEST_F(path_map, AWallSplitsAGroupAndOpeningItMerges)
{
  for (int16_t y = 0; y < 16; ++y)
    if (y != 5) set_tile(7, y, 0, WALL);
  world.walk_groups_dirty = true;
  const uint32_t g = get_walk_group(world, 1, 1, 0);
  EXPECT_EQ(get_walk_group(world, 12, 1, 0), g);
  // Closing the gap.
  set_tile(7, 5, 0, WALL);
  walk_groups_on_tile_blocked(world, 7, 5, 0);
  EXPECT_FALSE(world.walk_groups_dirty);
  EXPECT_EQ(get_walk_group(world, 7, 5, 0), 0u);
  EXPECT_NE(get_walk_group(world, 1, 1, 0), get_walk_group(world, 12, 1, 0));
  // Opening it again merges into one.
  set_tile(7, 5, 0, FLOOR);
  walk_groups_on_tile_opened(world, 7, 5, 0);
  EXPECT_EQ(get_walk_group(world, 1, 1, 0), get_walk_group(world, 12, 1, 0));
  EXPECT_EQ(get_walk_group(world, 7, 5, 0), get_walk_group(world, 1, 1, 0));
}

TEST_F(path_map, ATileOnlyFliersReachHasNoGroup)
{
  // Open space on level 1 over floor: not walkable, so no group, and the
  // standing test refuses it to walkers.
  set_tile(6, 6, 1, TILETYPE_OPEN_SPACE);
  world.walk_groups_dirty = true;
  EXPECT_EQ(get_walk_group(world, 6, 6, 1), 0u);
  EXPECT_GT(get_walk_group(world, 5, 6, 1), 0u);
  EXPECT_FALSE(can_stand_at(world, 6, 6, 1, true, WALKER));
}

TEST_F(path_map, ABorderRingHasFourSidesAndTiesGoToTheFirstMet)
{
  // A 1 x 1 rectangle at (5, 5) walled in except on its four sides' tiles:
  // the ring is (5,4), (5,6), (4,5), (6,5), never the corners.
  const tile_rectst rect{5, 5, 5, 5, 0};
  for (int16_t x = 4; x <= 6; ++x)
    for (int16_t y = 4; y <= 6; ++y) set_tile(x, y, 0, WALL);
  world.walk_groups_dirty = true;
  EXPECT_FALSE(rect_border_has_standable_tile(world, rect));
  set_tile(4, 4, 0, FLOOR);  // a corner does not count
  world.walk_groups_dirty = true;
  EXPECT_FALSE(rect_border_has_standable_tile(world, rect));
  EXPECT_EQ(find_nearest_reachable_border_tile(world, rect, {1, 1, 0}, false).x, -30000);
  // Two sides open at equal distance from a target straight south: the north
  // side (5,4) comes first in the ring's order, before the west side.
  set_tile(5, 4, 0, FLOOR);
  set_tile(4, 5, 0, FLOOR);
  world.walk_groups_dirty = true;
  EXPECT_TRUE(rect_border_has_reachable_tile(world, rect, {1, 1, 0}, false));
  EXPECT_EQ(find_nearest_reachable_border_tile(world, rect, {4, 4, 0}, false), (map_posst{5, 4, 0}));
  // A tile of building kind 1 counts 1000 farther and is skipped on request.
  block_at(5, 4, 0)->occupancy[5][4] |= 1;
  EXPECT_EQ(find_nearest_reachable_border_tile(world, rect, {5, 1, 0}, false), (map_posst{4, 5, 0}));
  set_tile(4, 5, 0, WALL);
  world.walk_groups_dirty = true;
  EXPECT_EQ(find_nearest_reachable_border_tile(world, rect, {5, 1, 0}, false), (map_posst{5, 4, 0}));
  EXPECT_EQ(find_nearest_reachable_border_tile(world, rect, {5, 1, 0}, true).x, -30000);
  // Another walk group: nothing.
  EXPECT_EQ(find_nearest_reachable_tile_in_box(world, rect, {5, 5, 1}).x, -30000);
  EXPECT_EQ(find_nearest_reachable_tile_in_box(world, rect, {1, 1, 0}), (map_posst{4, 4, 0}));
}

TEST_F(path_map, FloodWavesStampStepsAndLeaveTheLastFrontier)
{
  // A pocket: the unit at (5,5,0) with walls leaving (6,5,0) and (5,6,0) open
  // and (7,5,0) beyond.
  for (int16_t x = 3; x <= 8; ++x)
    for (int16_t y = 3; y <= 8; ++y) set_tile(x, y, 0, WALL);
  for (map_posst p : {map_posst{5, 5, 0}, map_posst{6, 5, 0}, map_posst{5, 6, 0}, map_posst{7, 5, 0}})
    set_tile(p.x, p.y, p.z, FLOOR);
  world.walk_groups_dirty = true;
  const point_bufferst &b = world.path_state.points();
  flood_search(world, {5, 5, 0}, 1, WALKER, 0);
  const int32_t g = world.tile_stamp_generation;
  EXPECT_EQ(map_get_tile_stamp(world, 5, 5, 0), (uint32_t)g);
  EXPECT_EQ(map_get_tile_stamp(world, 6, 5, 0), (uint32_t)g + 1);
  EXPECT_LT((int32_t)map_get_tile_stamp(world, 7, 5, 0), g);
  ASSERT_EQ(b.count[0], 1);
  EXPECT_EQ(b.entries[0][0], (map_posst{5, 5, 0}));
  // Two waves: the list holds the admitted neighbours in neighbour order
  // (x outer), and the tile two away is stamped G + 2.
  flood_search(world, {5, 5, 0}, 2, WALKER, 0);
  const int32_t g2 = world.tile_stamp_generation;
  EXPECT_GT(g2, g);
  ASSERT_EQ(b.count[0], 2);
  EXPECT_EQ(b.entries[0][0], (map_posst{5, 6, 0}));
  EXPECT_EQ(b.entries[0][1], (map_posst{6, 5, 0}));
  EXPECT_EQ(map_get_tile_stamp(world, 7, 5, 0), (uint32_t)g2 + 2);
  // A closed one-tile space: the first wave adds nothing.
  set_tile(6, 5, 0, WALL);
  set_tile(5, 6, 0, WALL);
  flood_search(world, {5, 5, 0}, 5, WALKER, 0);
  ASSERT_EQ(b.count[0], 1);
  // A chain keeps the flood within reach.
  set_tile(6, 5, 0, FLOOR);
  flood_search_optionsst chained;
  chained.beyond_reach = [](const map_posst &p) { return p.x > 6; };
  flood_search(world, {5, 5, 0}, 5, WALKER, 0, chained);
  EXPECT_LT((int32_t)map_get_tile_stamp(world, 7, 5, 0), world.tile_stamp_generation);
}

TEST_F(path_map, AWagonTakesATwoWideCorridorOnlyBetweenRock)
{
  // Rock everywhere on level 0 but a corridor at y = 7 and 8.
  for (int16_t x = 0; x < 16; ++x)
    for (int16_t y = 0; y < 16; ++y)
      if (y != 7 && y != 8) set_tile(x, y, 0, WALL);
  world.walk_groups_dirty = true;
  wagon_route_costsst costs;
  EXPECT_FALSE(find_wagon_route(world, {2, 7, 0}, {2, 7, 0}, xs, ys, zs, costs));
  EXPECT_TRUE(find_wagon_route(world, {2, 7, 0}, {12, 7, 0}, xs, ys, zs, costs));
  ASSERT_FALSE(xs.empty());
  EXPECT_EQ(route().front(), (map_posst{2, 7, 0}));
  EXPECT_EQ(route().back(), (map_posst{12, 7, 0}));
  // Walls one tile thick with open floor beyond: the footprint is not closed in.
  for (int16_t x = 0; x < 16; ++x) {
    set_tile(x, 5, 0, FLOOR);
    set_tile(x, 10, 0, FLOOR);
  }
  world.walk_groups_dirty = true;
  xs.clear();
  EXPECT_TRUE(find_wagon_route(world, {2, 7, 0}, {12, 7, 0}, xs, ys, zs, costs));
  EXPECT_TRUE(xs.empty());
  int32_t obstacles = 0;
  EXPECT_TRUE(wagon_blocked_at(world, {5, 7, 0}, {4, 7, 0}, obstacles, false));
}

TEST_F(path_map, ABlockedPathIsRepairedAFewEntriesAhead)
{
  EXPECT_EQ(path_repair_target(1), -1);
  EXPECT_EQ(path_repair_target(3), 2);
  EXPECT_EQ(path_repair_target(10), 5);
  // A straight path east along y = 4 with a wall put on its second entry.
  std::vector<int16_t> px, py, pz;
  for (int16_t x = 3; x <= 12; ++x) {
    px.push_back(x);
    py.push_back(4);
    pz.push_back(0);
  }
  set_tile(4, 4, 0, WALL);
  world.walk_groups_dirty = true;
  EXPECT_EQ(repair_path_ahead(world, 2, 4, 0, WALKER, false, px, py, pz), 0);
  // The detour leads to entry 5, (8, 4), which then follows itself, and the
  // rest of the old path stays.
  size_t i = 0;
  while (i < px.size() && !(px[i] == 8 && py[i] == 4)) ++i;
  ASSERT_LT(i + 1, px.size());
  EXPECT_EQ(px[i + 1], 8);
  EXPECT_EQ(px.back(), 12);
  for (size_t j = 0; j < px.size(); ++j) EXPECT_FALSE(px[j] == 4 && py[j] == 4);
  std::vector<int16_t> one_x{3}, one_y{4}, one_z{0};
  EXPECT_EQ(repair_path_ahead(world, 2, 4, 0, WALKER, false, one_x, one_y, one_z), -1);
}

TEST_F(path_map, ARamFloodsFromBorderSeedsAndWallsAtTheBorderGiveNone)
{
  for (int16_t x = 0; x < 16; ++x)
    for (int16_t y = 0; y < 16; ++y) designation(x, y, 0) |= 0x4000 | DESIG_OUTSIDE;  // lit, outside
  world.walk_groups_dirty = true;
  const int32_t mark = evaluate_battering_ram_access(world, -1);
  EXPECT_GE((int32_t)map_get_tile_stamp(world, 8, 8, 0), mark);
  // Rock along the outer ring leaves no footprint room at the border.
  for (int16_t i = 0; i < 16; ++i) {
    set_tile(i, 0, 0, WALL);
    set_tile(i, 15, 0, WALL);
    set_tile(0, i, 0, WALL);
    set_tile(15, i, 0, WALL);
  }
  world.walk_groups_dirty = true;
  const int32_t second = evaluate_battering_ram_access(world, -1);
  EXPECT_GT(second, mark);
  EXPECT_LT((int32_t)map_get_tile_stamp(world, 8, 8, 0), second);
  // A ram at the west edge plans ten steps straight east.
  std::vector<int16_t> rx, ry, rz;
  plan_battering_ram_entry(world, {1, 8, 0}, rx, ry, rz);
  ASSERT_EQ(rx.size(), 11u);
  EXPECT_EQ(rx.front(), 1);
  for (size_t i = 1; i < rx.size(); ++i) EXPECT_EQ(rx[i], rx[i - 1] + 1);
}

TEST_F(path_map, InvadersDigThroughRockOnlyWhenAllowed)
{
  for (int16_t y = 0; y < 16; ++y) set_tile(7, y, 0, WALL);
  world.walk_groups_dirty = true;
  invader_groupst miners;
  miners.abilities.miner = true;
  invader_settingsst settings;
  settings.may_dig = false;
  EXPECT_TRUE(find_invader_route(world, {2, 4, 0}, {12, 4, 0}, xs, ys, zs, miners, settings));
  EXPECT_TRUE(xs.empty());  // the wall closes the level
  settings.may_dig = true;
  xs.clear(), ys.clear(), zs.clear();
  EXPECT_TRUE(find_invader_route(world, {2, 4, 0}, {12, 4, 0}, xs, ys, zs, miners, settings));
  ASSERT_FALSE(xs.empty());
  EXPECT_EQ(route().back(), (map_posst{12, 4, 0}));
  EXPECT_TRUE(classify_invader_route(world, xs, ys, zs) & INVADER_ROUTE_DIGS);
  // A group that arrived too recently digs along its level but not up or down.
  miners.has_record = true;
  settings.vertical_dig_delay_days = 5;
  miners.days_since_arrival = 2;
  EXPECT_EQ(invader_movement_word(miners, settings) & INVADER_DIG_VERTICAL, 0u);
  EXPECT_TRUE(invader_movement_word(miners, settings) & INVADER_DIG_LEVEL);
  miners.has_record = false;
  EXPECT_TRUE(invader_movement_word(miners, settings) & INVADER_DIG_VERTICAL);
}

}  // namespace
