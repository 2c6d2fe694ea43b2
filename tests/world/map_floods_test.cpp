// Floods from the map edge, the short-path origins and spots near a point.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <initializer_list>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/local_map.h"
#include "world/environment.h"
#include "world/flood.h"
#include "world/map_floods.h"
#include "world/walk_groups.h"

namespace {

constexpr uint16_t FLOOR = TILETYPE_LAYER_FLOOR_1;
constexpr uint16_t WALL = TILETYPE_LAYER_ROUGH_WALL;

struct map_floods_test : local_map_test {
  map_floods_test() { make_map(3, 3, 1, FLOOR); }

  static uint32_t stamp(int16_t x, int16_t y, int16_t z) { return block_at(x, y, z)->flood_stamp[x & 15][y & 15]; }
  // A closed square of wall with floor inside, from lo to hi on every side.
  static void wall_square(int16_t lo, int16_t hi)
  {
    for (int16_t i = lo; i <= hi; ++i) {
      set_tile(i, lo, 0, WALL);
      set_tile(i, hi, 0, WALL);
      set_tile(lo, i, 0, WALL);
      set_tile(hi, i, 0, WALL);
    }
    world.walk_groups_dirty = true;
  }
};

}  // namespace

TEST_F(map_floods_test, WagonFloodReachesOpenGroundButNotAnEnclosure)
{
  wall_square(18, 30);
  evaluate_wagon_edge_access(world);
  const uint32_t generation = (uint32_t)world.tile_stamp_generation;
  EXPECT_GE(stamp(1, 1, 0), generation);
  EXPECT_GE(stamp(10, 40, 0), generation);
  EXPECT_LT(stamp(24, 24, 0), generation);
  // The map edge itself is never a seed; a second flood visits everything again.
  evaluate_wagon_edge_access(world);
  EXPECT_GT((uint32_t)world.tile_stamp_generation, generation);
  EXPECT_GE(stamp(10, 40, 0), (uint32_t)world.tile_stamp_generation);
}

TEST_F(map_floods_test, FloodAtTheGenerationLimitClearsStampsAndRestartsAtOne)
{
  wall_square(18, 30);
  world.tile_stamp_reset_pending = false;
  world.tile_stamp_generation = 2000000000;
  block_at(24, 24, 0)->flood_stamp[24 & 15][24 & 15] = 1999999999;
  evaluate_wagon_edge_access(world);
  EXPECT_EQ(world.tile_stamp_generation, 1);
  EXPECT_EQ(stamp(24, 24, 0), 0u);
  EXPECT_GE(stamp(10, 40, 0), 1u);
}

TEST_F(map_floods_test, AFullWagonFloodLogsItsOwnOverflow)
{
  std::remove("errorlog.txt");
  evaluate_wagon_edge_access(world);
  // The queue the flood left names it: a tile that does not fit is logged
  // under the wagon flood's name, once.
  for (int32_t i = 0; i <= FLOOD_QUEUE_SIZE; ++i) flood_queue.push_next(1, 1, 0);
  flood_queue.push_next(1, 1, 0);
  std::ifstream in("errorlog.txt");
  const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(log, "Evaluate Wagon Edge Access Overflow\n");
  flood_queue.reset("");
}

TEST_F(map_floods_test, ShortPathOriginsKeepTheLatestThousand)
{
  free_local_map(world);
  make_map(1, 1, 4, FLOOR);
  int n = 0;
  for (int16_t z = 0; z < 4 && n < 1001; ++z)
    for (int16_t x = 0; x < 16 && n < 1001; ++x)
      for (int16_t y = 0; y < 16 && n < 1001; ++y, ++n) short_pathing_flood(world, x, y, z);
  ASSERT_EQ(world.short_path_origin_x.size(), 1000u);
  // The first origin (0,0,0) went; the second (0,1,0) is now the oldest.
  EXPECT_EQ(world.short_path_origin_y.front(), 1);
  EXPECT_EQ(world.short_path_origin_z.back(), 3);
  // A recent origin floods nothing.
  int32_t generation = world.tile_stamp_generation;
  short_pathing_flood(world, 0, 1, 0);
  EXPECT_EQ(world.tile_stamp_generation, generation);
}

TEST_F(map_floods_test, ShortPathWordFieldsAndLinks)
{
  set_short_path_distance(world, 5, 5, 0, 12);
  set_short_path_direction(world, 5, 5, 0, 8);
  EXPECT_EQ(get_short_path_distance(world, 5, 5, 0), 12);
  EXPECT_EQ(get_short_path_direction(world, 5, 5, 0), 8 << 6);
  EXPECT_EQ(get_short_path_distance(world, -1, 5, 0), 63);
  EXPECT_EQ(get_short_path_direction(world, 5, 500, 0), 0);
  link_tiles(world, 5, 5, 5, 6, 0);  // south
  EXPECT_EQ(block_at(5, 5, 0)->short_path[5][5] & 0x3F, (1 << 3) | 7);
  EXPECT_EQ(block_at(5, 6, 0)->short_path[5][6] & 0x3F, (1 << 3) | 7);
  link_tiles(world, 5, 5, 5, 4, 0);  // north replaces it
  EXPECT_EQ(block_at(5, 5, 0)->short_path[5][5] & 0x3F, 7);
  EXPECT_EQ(get_short_path_distance(world, 5, 5, 0), 12);
}

TEST_F(map_floods_test, ClearSpotNearAPoint)
{
  int16_t x, y, z;
  find_clear_spot_near(world, x, y, z, 10, 10, 0, 0, 1);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 10);
  EXPECT_EQ(z, 0);
  find_clear_spot_near(world, x, y, z, 10, 10, 0, 3, 1);
  EXPECT_LE(std::abs(x - 10), 3);
  EXPECT_LE(std::abs(y - 10), 3);
  // Not clear: no size makes the point itself an answer.
  set_tile(20, 20, 0, WALL);
  world.walk_groups_dirty = true;
  for (int16_t half : {0, 1}) {
    find_clear_spot_near(world, x, y, z, 20, 20, 0, 0, half);
    EXPECT_EQ(x, -30000) << half;
  }
}

TEST_F(map_floods_test, ConnectedSpotKeepsAnEdgePointOnItsEdge)
{
  int16_t x, y, z;
  for (int i = 0; i < 20; ++i) {
    find_connected_spot_near(world, x, y, z, 0, 20, 0);
    EXPECT_EQ(x, 0);
    EXPECT_LE(std::abs(y - 20), 5);
    EXPECT_EQ(z, 0);
  }
  // Inside a closed square only its own tiles qualify.
  wall_square(18, 30);
  for (int i = 0; i < 20; ++i) {
    find_connected_spot_near(world, x, y, z, 20, 20, 0);
    EXPECT_TRUE(x > 18 && x < 30 && y > 18 && y < 30) << x << "," << y;
  }
}

namespace {

// Rock under a floored surface, with a shaft from the surface into a tunnel.
struct reveal_test : local_map_test {
  reveal_test()
  {
    make_map(3, 3, 3, WALL);
    for (int16_t x = 0; x < 48; ++x)
      for (int16_t y = 0; y < 48; ++y) {
        set_tile(x, y, 2, FLOOR);
        for (int16_t z = 0; z < 2; ++z) designation(x, y, z) |= DESIG_SUBTERRANEAN | DESIG_HIDDEN;
      }
    set_tile(20, 20, 2, TILETYPE_OPEN_SPACE);
    for (int16_t y = 20; y <= 30; ++y) set_tile(20, y, 1, FLOOR);
    designation(10, 10, 2) |= DESIG_HIDDEN | 3;  // shallow water on the surface
  }
  static bool hidden(int16_t x, int16_t y, int16_t z) { return designation(x, y, z) & DESIG_HIDDEN; }
};

}  // namespace

TEST_F(reveal_test, SurfaceAndWhatItOpensOntoAreSeen)
{
  reveal_from_surface(world);
  EXPECT_FALSE(hidden(0, 0, 2));
  EXPECT_FALSE(hidden(10, 10, 2)) << "water beside dry ground is seen";
  EXPECT_FALSE(hidden(20, 20, 1)) << "under the open shaft";
  EXPECT_FALSE(hidden(20, 30, 1)) << "down the tunnel";
  EXPECT_FALSE(hidden(21, 30, 1)) << "the tunnel's wall";
  EXPECT_TRUE(hidden(22, 30, 1));
  EXPECT_TRUE(hidden(5, 5, 1));
  EXPECT_TRUE(hidden(20, 25, 0)) << "a floor hides what lies below";

  // A second pass from scratch hides again what nothing shows.
  designation(5, 5, 1) &= ~DESIG_HIDDEN;
  reveal_from_surface(world);
  EXPECT_TRUE(hidden(5, 5, 1));
}

namespace {
struct reveal_blocks_test : local_map_test {};
}  // namespace

TEST_F(reveal_blocks_test, RockFarFromTheSkyIsHiddenWholeAndABlockEdgeStillSeesItsNeighbour)
{
  make_map(3, 3, 5, WALL);
  for (int16_t x = 0; x < 48; ++x)
    for (int16_t y = 0; y < 48; ++y)
      for (int16_t z = 0; z < 5; ++z)
        if (z < 4 || x >= 16) designation(x, y, z) |= DESIG_SUBTERRANEAN;
  for (int16_t x = 0; x < 16; ++x)
    for (int16_t y = 0; y < 48; ++y) set_tile(x, y, 4, FLOOR);
  reveal_from_surface(world);
  auto hidden = [](int16_t x, int16_t y, int16_t z) { return (designation(x, y, z) & DESIG_HIDDEN) != 0; };
  EXPECT_FALSE(hidden(15, 5, 4));
  EXPECT_FALSE(hidden(16, 5, 4)) << "the open tile beside it lies in the next block";
  EXPECT_TRUE(hidden(17, 5, 4));
  EXPECT_TRUE(hidden(40, 40, 4));
  EXPECT_TRUE(hidden(40, 40, 0)) << "deep rock";
  EXPECT_TRUE(hidden(5, 5, 0));
}

namespace {

// The reveal flood as its rule reads, one tile at a time through
// get_map_block and the block's own type questions: the flood of the game
// must take exactly the tiles this one takes, however it gets there.
void plain_reveal_flood(worldst &w, int32_t layers)
{
  flood_queuest &q = flood_queue;
  const uint32_t generation = (uint32_t)start_flood(w, FLOOD_STEP);
  auto visit = [&](int16_t x, int16_t y, int16_t z, int32_t n) {
    map_blockst *b = w.get_map_block(x, y, z);
    if (!b) return;
    const int lx = x & 15, ly = y & 15;
    if (b->flood_stamp[lx][ly] >= generation) return;
    b->flood_stamp[lx][ly] = generation;
    uint32_t &d = b->designation[lx][ly];
    if (d & DESIG_HIDDEN) {
      d &= ~DESIG_HIDDEN;
      if (n <= 30) b->occupancy[lx][ly] |= OCC_BORDERS_HIDDEN;
      else b->occupancy[lx][ly] &= ~OCC_BORDERS_HIDDEN;
    } else if (n > 30) {
      b->occupancy[lx][ly] &= ~OCC_BORDERS_HIDDEN;
    }
    if (tile_passes_reveal(b->tiletype[lx][ly])) q.push_next(x, y, z);
  };
  int32_t n = layers;
  q.walk(
      [&](const flood_queue_entryst &e) {
        for (int dx = -1; dx <= 1; ++dx)
          for (int dy = -1; dy <= 1; ++dy) visit(int16_t(e.x + dx), int16_t(e.y + dy), e.z, n);
        map_blockst *here = w.get_map_block(e.x, e.y, e.z);
        if (here && here->tiletype_lets_through(e.x & 15, e.y & 15, true, true, false, 0))
          visit(e.x, e.y, int16_t(e.z - 1), n);
        map_blockst *up = w.get_map_block(e.x, e.y, int16_t(e.z + 1));
        if (up && up->tiletype_lets_through(e.x & 15, e.y & 15, true, true, false, 0))
          visit(e.x, e.y, int16_t(e.z + 1), n);
        return true;
      },
      [&] { return --n > 0; });
  q.count[0] = q.count[1] = 0;
}

struct reveal_flood_test : local_map_test {
  static constexpr int16_t SIDE = 48, LEVELS = 4;

  // Hidden rock with open caverns, some whole blocks of open space, stairs
  // and floors, from a fixed stream of draws.
  static void make_caverns()
  {
    make_map(3, 3, LEVELS, WALL);
    uint64_t s = 12345;
    auto draw = [&] {
      s ^= s << 13, s ^= s >> 7, s ^= s << 17;
      return s;
    };
    static const uint16_t KINDS[] = {TILETYPE_OPEN_SPACE, FLOOR, WALL, TILETYPE_OPEN_SPACE, FLOOR};
    for (int16_t z = 0; z < LEVELS; ++z)
      for (int16_t x = 0; x < SIDE; ++x)
        for (int16_t y = 0; y < SIDE; ++y) {
          const bool open_block = (x >> 4) == 1 && (y >> 4) != 2;
          set_tile(x, y, z, open_block ? uint16_t(TILETYPE_OPEN_SPACE) : KINDS[draw() % 5]);
          designation(x, y, z) |= DESIG_SUBTERRANEAN | DESIG_HIDDEN;
        }
    uint16_t stair = 0;
    while (!tiletype_in_class(stair, TTC_PASS_WITH_STAIRS)) ++stair;
    for (int16_t i = 0; i < 40; ++i) {
      set_tile(int16_t(draw() % SIDE), int16_t(draw() % SIDE), int16_t(draw() % LEVELS), stair);
      designation(int16_t(draw() % SIDE), int16_t(draw() % SIDE), int16_t(draw() % LEVELS)) &= ~DESIG_HIDDEN;
    }
  }
  static std::vector<uint32_t> marks()
  {
    std::vector<uint32_t> out;
    for (int16_t z = 0; z < LEVELS; ++z)
      for (int16_t x = 0; x < SIDE; ++x)
        for (int16_t y = 0; y < SIDE; ++y)
          out.push_back((designation(x, y, z) & DESIG_HIDDEN) | (block_at(x, y, z)->occupancy[x & 15][y & 15] & OCC_BORDERS_HIDDEN));
    return out;
  }
  static bool hidden_at(int16_t x, int16_t y, int16_t z) { return designation(x, y, z) & DESIG_HIDDEN; }
  static void seed(std::initializer_list<std::array<int16_t, 3>> tiles)
  {
    flood_queue.reset("");
    for (const auto &t : tiles) flood_queue.push_current(t[0], t[1], t[2]);
  }
};

}  // namespace

TEST_F(reveal_flood_test, TakesTheSameTilesAsThePlainRuleAcrossBlocksAndLevels)
{
  // Seeds inside a block, on block edges and corners, on the map edge and
  // one just off the map; 60 layers, and 45 so the border mark changes mid-way.
  for (const int32_t layers : {60, 45, 3}) {
    make_caverns();
    seed({{20, 20, 3}, {16, 31, 2}, {15, 0, 1}, {47, 47, 0}, {0, 33, 3}, {-1, 10, 2}});
    reveal_flood(world, false, layers);
    const std::vector<uint32_t> fast = marks();
    make_caverns();
    seed({{20, 20, 3}, {16, 31, 2}, {15, 0, 1}, {47, 47, 0}, {0, 33, 3}, {-1, 10, 2}});
    plain_reveal_flood(world, layers);
    EXPECT_EQ(fast, marks()) << layers << " layers";
    size_t revealed = 0;
    for (uint32_t m : fast) revealed += !(m & DESIG_HIDDEN);
    if (layers > 3) {
      EXPECT_GT(revealed, 2000u) << "the flood must reach well beyond its seeds";
    }
  }
}

TEST_F(reveal_flood_test, EveryTileTypeIsPassedAndOpenedAsTheBlockAnswers)
{
  make_map(1, 1, 2, WALL);
  map_blockst *top = block_at(0, 0, 1);
  for (int32_t t = 0; t < TILETYPE_COUNT + 2; ++t) {
    for (int16_t x = 0; x < 16; ++x)
      for (int16_t y = 0; y < 16; ++y)
        for (int16_t z = 0; z < 2; ++z) {
          set_tile(x, y, z, WALL);
          designation(x, y, z) = DESIG_SUBTERRANEAN | DESIG_HIDDEN;
        }
    const uint16_t type = uint16_t(t);
    set_tile(3, 3, 1, type);    // a seed of the type: below it opens or not
    set_tile(10, 10, 1, type);  // above a seed: taken or not
    set_tile(6, 12, 1, type);   // beside a floor seed: passed on or not
    set_tile(5, 12, 1, FLOOR);
    seed({{3, 3, 1}, {10, 10, 0}, {5, 12, 1}});
    reveal_flood(world, false, 60);
    const bool lets_through = top->tiletype_lets_through(3, 3, true, true, false, 0);
    EXPECT_EQ(hidden_at(3, 3, 0), !lets_through) << "type " << t;
    EXPECT_EQ(hidden_at(10, 10, 1), !lets_through) << "type " << t;
    EXPECT_EQ(hidden_at(7, 12, 1), !tile_passes_reveal(type)) << "type " << t;
  }
}
