// Deep surface portals carved into a small local map of stone: the layouts of
// one level, the stairs between levels, the pools of pit levels, the roof and
// the tunnels from the tile's edges.
#include <gtest/gtest.h>

#include <cstdlib>
#include <queue>

#include "core/random.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/item.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/world.h"
#include "worldgen/local_map/deep_features.h"
#include "worldgen/support/stone_tile_map.h"

namespace {

constexpr uint16_t STONE = 215;
constexpr int32_t LEVELS = 16;

class deep_surface_portal_test : public ::testing::Test {
protected:
  deep_feature_sitest site;

  void SetUp() override
  {
    make_stone_tile_map(LEVELS, STONE);
    site.box = {0, 47, 0, 47, 0, LEVELS - 1};
    site.local_feature = 4;
  }

  void TearDown() override
  {
    free_stone_tile_map();
    world.building_handler.clear();
    free_all_items();
    world.raws.itemdefs.clear();
  }

  void carve(uint32_t seed, portal_layersst layers)
  {
    push_random_seed(seed);
    carve_deep_surface_portal(world, site, layers);
    pop_random_generator();
  }

  static uint16_t tile(int32_t x, int32_t y, int32_t z) { return world.get_tiletype(int16_t(x), int16_t(y), int16_t(z)); }
};

uint8_t (*square_area(uint8_t (&grid)[48][48], int32_t from, int32_t to))[48]
{
  for (auto &column : grid)
    for (uint8_t &c : column) c = 0;
  for (int32_t x = from; x <= to; ++x)
    for (int32_t y = from; y <= to; ++y) grid[x][y] = 1;
  return grid;
}

TEST(PortalLayout, FloorLikeTableHoldsItsValues)
{
  int32_t count = 0;
  for (int32_t t = 0; t < 800; ++t) count += tiletype_is_floor_like(uint16_t(t));
  EXPECT_EQ(count, 387);
  EXPECT_FALSE(tiletype_is_floor_like(1));
  EXPECT_TRUE(tiletype_is_floor_like(263));
  EXPECT_FALSE(tiletype_is_floor_like(695));
}

TEST(PortalLayout, RoomsFillTheAreaAndWallsSeparateThem)
{
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    uint8_t grid[48][48];
    square_area(grid, 5, 40);
    push_random_seed(seed);
    lay_out_portal_rooms(grid, 36 * 36);
    pop_random_generator();
    for (int32_t x = 0; x < 48; ++x)
      for (int32_t y = 0; y < 48; ++y) {
        const uint8_t c = grid[x][y];
        const bool in_area = x >= 5 && x <= 40 && y >= 5 && y <= 40;
        EXPECT_EQ(c != 0, in_area);
        EXPECT_TRUE(c == 0 || c == 1 || c == 5 || (c >= 20 && c < 40)) << int(c);
        // Every free cell a room could reach has been taken.
        if (c == 1) {
          for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) EXPECT_LT(grid[x + dx][y + dy], 20);
        }
      }
  }
}

TEST(PortalLayout, CorridorJoinsEntryToExitAndKeepsTheirCodes)
{
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    uint8_t grid[48][48];
    square_area(grid, 0, 47);
    const int32_t ex = 4, ey = 6, xx = 40, xy = 30;
    grid[ex][ey] = 2, grid[xx][xy] = 3;
    push_random_seed(seed);
    lay_out_portal_corridor(grid, ex, ey, xx, xy);
    pop_random_generator();
    EXPECT_EQ(grid[ex][ey], 2);
    EXPECT_EQ(grid[xx][xy], 3);
    // The corridor is 4-connected from the entry to the exit.
    bool seen[48][48] = {};
    std::queue<std::pair<int32_t, int32_t>> open;
    open.push({ex, ey});
    seen[ex][ey] = true;
    while (!open.empty()) {
      auto [x, y] = open.front();
      open.pop();
      for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        const int32_t nx = x + dx, ny = y + dy;
        if (nx < 0 || nx >= 48 || ny < 0 || ny >= 48 || seen[nx][ny] || grid[nx][ny] < 3 || grid[nx][ny] > 4) continue;
        seen[nx][ny] = true;
        open.push({nx, ny});
      }
    }
    EXPECT_TRUE(seen[xx][xy]) << seed;
  }
  // An exit beside the entry leaves no room for detours and ends at once.
  uint8_t grid[48][48];
  square_area(grid, 0, 47);
  grid[10][10] = 2;
  grid[10][10] = 3;
  lay_out_portal_corridor(grid, 10, 10, 10, 10);
  EXPECT_EQ(grid[10][10], 3);
}

TEST_F(deep_surface_portal_test, StairsJoinTheLevelsAndTheRoofClosesTheTop)
{
  const portal_layersst layers{13, 10, 9, 2};
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    carve(seed, layers);
    int32_t stairs_down = 0;
    for (int32_t z = 2; z <= 12; ++z)
      for (int32_t x = 0; x < 48; ++x)
        for (int32_t y = 0; y < 48; ++y) {
          if (tile(x, y, z) == 62) {
            ++stairs_down;
            const uint16_t under = tile(x, y, z - 1);
            EXPECT_TRUE(under == 63 || (under == 61 && tile(x, y, z - 2) == 63)) << x << "," << y << "," << z;
          }
          // Pools only under open pit walls, never beside the stairs.
          if (map_get_liquid_depth(world, int16_t(x), int16_t(y), int16_t(z)) == 7)
            for (int32_t i = -1; i <= 1; ++i)
              for (int32_t j = -1; j <= 1; ++j) {
                const uint16_t t = tile(x + i, y + j, z);
                EXPECT_TRUE(t != 61 && t != 62 && t != 63);
              }
        }
    EXPECT_GT(stairs_down, 0);
    // The first level (12) has no up stair; the roof level is solid over it.
    int32_t roof = 0;
    for (int32_t x = 0; x < 48; ++x)
      for (int32_t y = 0; y < 48; ++y) {
        EXPECT_NE(tile(x, y, 12), 63);
        roof += tile(x, y, 13) == 81;
      }
    EXPECT_GE(roof, 23 * 23);
    TearDown();
    SetUp();
  }
}

TEST_F(deep_surface_portal_test, AThinUpperLayerKeepsItsExitAtTheStartCentre)
{
  // Upper layer of one level: its first level is its bottom, whose exit stays
  // at the start centre; the level under it arrives there by an up stair.
  carve(9, {10, 10, 9, 4});
  int32_t up = 0;
  for (int32_t x = 0; x < 48; ++x)
    for (int32_t y = 0; y < 48; ++y)
      if (tile(x, y, 9) == 63) {
        ++up;
        EXPECT_TRUE(x >= 22 && x <= 26 && y >= 22 && y <= 26) << x << "," << y;
        EXPECT_EQ(tile(x, y, 10), 263) << "the marker stands over the stair";
      }
  EXPECT_EQ(up, 1);
}

TEST_F(deep_surface_portal_test, EdgeTunnelsRunFromEdgeFloorsTowardTheCentre)
{
  // A floor strip at the west edge on the upper layer's bottom level, away
  // from anything of the portal.
  for (int16_t x = 0; x <= 1; ++x) map_set_tiletype(world, x, 2, 10, 335);
  carve(4, {13, 10, 9, 2});
  // The edge floor itself stays; a floor met on the first step is taken
  // over as 45 under the portal.
  EXPECT_EQ(tile(0, 2, 10), 335);
  EXPECT_TRUE(tile(1, 2, 10) == 45 || tile(1, 2, 10) == 335);
  int32_t dug = 0;
  for (int32_t x = 0; x < 48; ++x)
    for (int32_t y = 0; y < 48; ++y) dug += tile(x, y, 10) == 45;
  EXPECT_GT(dug, 0);
}

// The guardian post on the upper layer's last level: a statue without weapon
// definitions, otherwise a weapon (any, when none is a sword), in a building
// filed in the landing record at the marker.
TEST_F(deep_surface_portal_test, GuardianPostHoldsASwordOrAStatue)
{
  carve(9, {10, 10, 9, 4});
  ASSERT_EQ(world.portal_landings.size(), 1u);
  const portal_landingst &landing = *world.portal_landings[0];
  EXPECT_EQ(tile(landing.pos.x, landing.pos.y, landing.pos.z), 263);
  ASSERT_EQ(landing.building_ids.size(), 1u);
  ASSERT_EQ(world.items.all_items.size(), 1u);
  EXPECT_EQ(world.items.all_items[0]->get_type(), ITEM_TYPE_STATUE);
  EXPECT_EQ(world.items.all_items[0]->get_quality(), 0);
  TearDown();
  SetUp();

  auto *axe = new itemdef_weaponst();
  axe->melee_skill = SKILL_AXE;
  axe->id = 0;
  world.raws.itemdefs.all.push_back(axe);
  world.raws.itemdefs.weapons.push_back(axe);
  carve(9, {10, 10, 9, 4});
  ASSERT_EQ(world.items.all_items.size(), 1u);
  EXPECT_EQ(world.items.all_items[0]->get_type(), ITEM_TYPE_WEAPON);
  EXPECT_EQ(world.items.all_items[0]->get_subtype(), 0);
  EXPECT_EQ(world.items.all_items[0]->get_quality(), 5);
  ASSERT_EQ(world.portal_landings.size(), 1u);
  const buildingst *post = nullptr;
  for (const buildingst *b : world.building_handler.all)
    if (b->id == world.portal_landings[0]->building_ids[0]) post = b;
  ASSERT_NE(post, nullptr);
  EXPECT_EQ(std::abs(post->x1 - world.portal_landings[0]->pos.x) + std::abs(post->y1 - world.portal_landings[0]->pos.y), 1);
}

}  // namespace
