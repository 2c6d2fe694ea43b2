// Tree bodies written onto the map as tree pieces.
#include <gtest/gtest.h>

#include <initializer_list>

#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "support/local_map.h"
#include "world/plant.h"
#include "world/tree_tiles.h"

namespace {

constexpr int16_t X = 24, Y = 24, Z = 1;

// Bodies are filled in cell by cell instead of being grown, so each test knows exactly which cells
// place_tree_tiles has to turn into tiles.
struct tree_tiles_test : local_map_test {
  tree_tiles_test()
  {
    // Four blocks across give columns 0 to 63, so column 48 really exists when a test checks that
    // nothing was written there.
    make_map(4, 3, 8, TILETYPE_OPEN_SPACE);
    for (int16_t x = 0; x < 64; ++x)
      for (int16_t y = 0; y < 48; ++y) {
        set_tile(x, y, 0, 261);
        set_tile(x, y, 1, 344);
      }
    auto *oak = new plant_rawst();
    oak->flags.resize(88);
    world.raws.plants.plants.push_back(oak);
  }
  // Relies on a deleted plant leaving world.plants; otherwise the loop would not end.
  ~tree_tiles_test() override
  {
    while (!world.plants.empty()) delete world.plants.back();
  }

  plantst &tree(int16_t x, bool dead)
  {
    plantst &p = *new_plant(world);
    p.material = 0;
    p.pos.x = x, p.pos.y = Y, p.pos.z = Z;
    if (dead) p.flags |= PLANT_FLAG_DEAD;
    auto body = std::make_unique<plant_tree_bodyst>();
    // The counts must agree with the arrays below: six levels and one root level, each of 7 x 7 =
    // 49 cells.
    body->level_count = 6;
    body->root_level_count = 1;
    body->levels.assign(6, std::vector<uint16_t>(49, 0));
    body->roots.assign(1, std::vector<uint8_t>(49, 0));
    p.tree = std::move(body);
    return p;
  }
  // Row by row, so the centre 3, 3 is index 3 + 7 * 3 = 24. Cell bx lies on map column x - 3 + bx.
  // Indexes are not checked.
  static uint16_t &cell(plantst &p, int32_t bx, int32_t by, int32_t n) { return p.tree->levels[size_t(n)][size_t(bx + 7 * by)]; }
  static uint16_t at(int32_t x, int32_t y, int32_t z) { return world.get_tiletype(int16_t(x), int16_t(y), int16_t(z)); }
};

}  // namespace

TEST_F(tree_tiles_test, APillarTrunkIsToppedBySlopingTrunkAliveOrDead)
{
  for (bool dead : {false, true}) {
    plantst &p = tree(X, dead);
    for (int32_t n = 0; n < 3; ++n) cell(p, 3, 3, n) = TREE_CELL_TRUNK;
    place_tree_tiles(world, p);
    for (int32_t n = 0; n < 3; ++n) EXPECT_EQ(at(X, Y, Z + n), dead ? 133 : 93) << n;
    EXPECT_EQ(at(X, Y, Z + 3), dead ? 134 : 94);
    EXPECT_TRUE(cell(p, 3, 3, 3) & TREE_CELL_TRUNK) << "the sloping trunk joins the body";
    // The body now holds the sloping trunk as well, so a second pass could take it for one more
    // pillar and build higher.
    place_tree_tiles(world, p);
    EXPECT_EQ(at(X, Y, Z + 3), dead ? 134 : 94) << "a second writing changes nothing";
    EXPECT_EQ(at(X, Y, Z + 4), 32) << "a sloping trunk is not stacked";
    delete &p;
    // Puts back grass at the base and open space above, so the dead tree starts from the same
    // ground as the living one.
    for (int32_t n = 0; n < 5; ++n) set_tile(X, Y, int16_t(Z + n), n ? 32 : 344);
  }
}

TEST_F(tree_tiles_test, AThickBaseTakesItsCentreEdgeAndCornerPieces)
{
  // Tiles with one right answer are given as a number; edges and corners are given as sets, and a
  // tile passes with any member.
  struct caset {
    bool dead;
    uint16_t centre, west_edge, edges[3], corners[4];
  };
  const caset cases[] = {
      {false, 192, 106, {95, 96, 97}, {99, 100, 101, 102}},
      {true, 200, 146, {135, 136, 137}, {139, 140, 141, 142}},
  };
  for (const caset &c : cases) {
    plantst &p = tree(X, c.dead);
    for (int32_t bx = 2; bx <= 4; ++bx)
      for (int32_t by = 2; by <= 4; ++by) cell(p, bx, by, 0) = TREE_CELL_TRUNK | TREE_CELL_THICK;
    // A heavy branch of two cells leaving the west edge cell westward.
    cell(p, 2, 3, 0) |= TREE_CELL_LINK_W;
    cell(p, 1, 3, 0) = TREE_CELL_BRANCHES | TREE_CELL_LINK_E | TREE_CELL_LINK_W | (4 << 8);
    cell(p, 0, 3, 0) = TREE_CELL_BRANCHES | TREE_CELL_LINK_E | (4 << 8);
    // Body cells 0 and 1 lie on X - 3 and X - 2. Their grass is cleared to open space so the
    // branch can be written there.
    for (int32_t bx = 0; bx <= 1; ++bx) set_tile(int16_t(X - 3 + bx), Y, Z, 32);
    place_tree_tiles(world, p);
    EXPECT_EQ(at(X, Y, Z), c.centre);
    EXPECT_EQ(at(X - 1, Y, Z), c.west_edge);
    for (uint16_t t : {at(X + 1, Y, Z), at(X, Y - 1, Z), at(X, Y + 1, Z)})
      EXPECT_TRUE(t == c.edges[0] || t == c.edges[1] || t == c.edges[2]) << t;
    for (uint16_t t : {at(X - 1, Y - 1, Z), at(X + 1, Y - 1, Z), at(X - 1, Y + 1, Z), at(X + 1, Y + 1, Z)})
      EXPECT_TRUE(t == c.corners[0] || t == c.corners[1] || t == c.corners[2] || t == c.corners[3]) << t;
    EXPECT_EQ(at(X - 2, Y, Z), c.dead ? 148 : 108) << "linked east and west";
    EXPECT_EQ(at(X - 3, Y, Z), c.dead ? 224 : 220) << "linked east only";
    delete &p;
  }
}

TEST_F(tree_tiles_test, HeavyBranchesKeepTheirFirstShape)
{
  plantst &p = tree(X, false);
  cell(p, 3, 3, 0) = TREE_CELL_TRUNK;
  cell(p, 3, 3, 1) = TREE_CELL_TRUNK;
  // With links this is a heavy branch, piece 112. The cell on the other side has none and becomes
  // the light piece 115.
  cell(p, 4, 3, 2) = TREE_CELL_BRANCHES | TREE_CELL_LINK_N | TREE_CELL_LINK_E;
  cell(p, 2, 3, 2) = TREE_CELL_BRANCHES;
  cell(p, 2, 4, 2) = TREE_CELL_TWIGS;
  place_tree_tiles(world, p);
  EXPECT_EQ(at(X + 1, Y, Z + 2), 112);
  EXPECT_EQ(at(X - 1, Y, Z + 2), 115);
  EXPECT_EQ(at(X - 1, Y + 1, Z + 2), 116);
  // The body is changed but the map is not cleared, so the second pass meets the tiles of the
  // first.
  cell(p, 4, 3, 2) = TREE_CELL_BRANCHES | TREE_CELL_LINK_S;
  cell(p, 2, 4, 2) = TREE_CELL_TWIGS | TREE_CELL_BRANCHES;
  place_tree_tiles(world, p);
  EXPECT_EQ(at(X + 1, Y, Z + 2), 112) << "a heavy piece is not rewritten";
  EXPECT_EQ(at(X - 1, Y + 1, Z + 2), 115) << "a twig tile may become a branch";
}

TEST_F(tree_tiles_test, NothingIsWrittenPastTheAreaOrIntoOtherGround)
{
  // Centred on 45, the body spans columns 42 to 48, and its last cell falls just past the boundary
  // after 47.
  plantst &p = tree(45, false);
  for (int32_t bx = 0; bx < 7; ++bx) cell(p, bx, 3, 1) = TREE_CELL_BRANCHES;
  cell(p, 3, 3, 0) = TREE_CELL_TRUNK;
  p.tree->roots[0][size_t(3 + 7 * 3)] = TREE_ROOT_CELL_ROOT;
  // Two roots side by side, alike but for the ground they meet: the first has soil, the second the
  // tile set below.
  p.tree->roots[0][size_t(4 + 7 * 3)] = TREE_ROOT_CELL_ROOT;
  set_tile(46, Y, 0, 219);  // stone under the second root
  place_tree_tiles(world, p);
  EXPECT_EQ(at(47, Y, Z + 1), 115);
  EXPECT_EQ(at(48, Y, Z + 1), 32) << "the next area's first column";
  EXPECT_EQ(at(45, Y, Z - 1), 92) << "a root in soil";
  EXPECT_EQ(at(46, Y, Z - 1), 219);
}
