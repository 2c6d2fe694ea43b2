// A tree's body grown over years on a small map: soil under a grassy floor
// under open air.
#include <gtest/gtest.h>

#include "core/random.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "support/local_map.h"
#include "world/plant.h"
#include "world/tree_growth.h"

namespace {

// The tree base: the middle of a map 48 tiles wide and deep, on the grassy level that lies over
// the soil.
constexpr int16_t X = 24, Y = 24, Z = 1;

// Gives each test a map, one plant definition and a fixed random seed. Tests change the definition
// through oak before growing a tree, since growth reads its flags and limits.
struct tree_growth_test : local_map_test {
  plant_rawst *oak = nullptr;

  tree_growth_test()
  {
    make_map(3, 3, 12, TILETYPE_OPEN_SPACE);
    for (int16_t x = 0; x < 48; ++x)
      for (int16_t y = 0; y < 48; ++y) {
        set_tile(x, y, 0, 261);
        set_tile(x, y, 1, 344);
      }
    // All nine block columns are made here, before a test adds its first plant.
    for (int32_t bx = 0; bx < 3; ++bx)
      for (int32_t by = 0; by < 3; ++by) ensure_block_column(world, bx, by);
    oak = new plant_rawst();
    oak->flags.resize(88);
    oak->flags.set_flag(PLANT_TWIGS_SIDE_BRANCHES);
    oak->flags.set_flag(PLANT_TWIGS_ABOVE_BRANCHES);
    // Trees name this definition by material 0; a test uses 7 as a number that has none.
    world.raws.plants.plants.push_back(oak);
    // Growth draws random numbers, so a fixed seed makes a run repeatable. The destructor pops it
    // again.
    push_random_seed(7);
  }
  // The loop ends because deleting a plant takes it out of world.plants. Tests may therefore
  // delete their trees early or leave them to this.
  ~tree_growth_test() override
  {
    pop_random_generator();
    while (!world.plants.empty()) delete world.plants.back();
  }

  // Kind, material and position are filled in before the plant goes onto the map, and the starting
  // body is made last. The body is not grown here; the test calls grow_tree_body itself.
  plantst &tree_at(int16_t x, int16_t y, int16_t z, int32_t years)
  {
    plantst &p = *new_plant(world);
    p.kind = 0;
    p.material = 0;
    p.pos.x = x, p.pos.y = y, p.pos.z = z;
    // Age is counted at 40320 to the year, so 3 years are 120960.
    p.age = years * 40320;
    add_plant_to_map(world, p);
    make_sapling_tree_body(p);
    return p;
  }

  // Each cell falls into one group at most, so the counts do not overlap.
  struct countst {
    int32_t trunk = 0, heavy = 0, light = 0, twigs = 0, roots = 0, trunk_on_level_1 = 0;
  };
  static countst count(const plantst &p)
  {
    countst c;
    const plant_tree_bodyst &b = *p.tree;
    for (int32_t n = 0; n < b.level_count; ++n)
      for (int32_t bx = 0; bx < b.width; ++bx)
        for (int32_t by = 0; by < b.height; ++by) {
          const uint16_t v = b.cell(bx, by, n);
          // The order matters. Trunk is tested first because a trunk cell may carry link bits as
          // well; bits 1 to 4 then mark a heavy branch, and a branch without them is light. Twigs
          // must be the whole value.
          if (v & TREE_CELL_TRUNK) {
            ++c.trunk;
            c.trunk_on_level_1 += n == 1;
          } else if (v & 0x1E) {
            ++c.heavy;
          } else if (v & TREE_CELL_BRANCHES) {
            ++c.light;
          } else if (v == TREE_CELL_TWIGS) {
            ++c.twigs;
          }
        }
    // Level -1 is the first root level, directly under the base.
    for (int32_t bx = 0; bx < b.width; ++bx)
      for (int32_t by = 0; by < b.height; ++by) c.roots += (b.cell(bx, by, -1) & TREE_ROOT_CELL_ROOT) != 0;
    return c;
  }
};

}  // namespace

TEST_F(tree_growth_test, AFreshSaplingGrownThreeYearsHasTheDefaultShape)
{
  // Several seeds, because the counts must hold whatever the random draws are.
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    // Lies on top of the fixture's seed and is popped at the end of the round, which keeps pushes
    // and pops paired.
    push_random_seed(seed);
    plantst &p = tree_at(X, Y, Z, 3);
    grow_tree_body(world, p, 3);
    const countst c = count(p);
    EXPECT_EQ(c.trunk, 2) << seed;
    EXPECT_EQ(c.trunk_on_level_1, 1) << "the trunk climbs in year 0: " << seed;
    EXPECT_EQ(c.heavy, 0) << "two trunk cells carry no heavy branch: " << seed;
    EXPECT_EQ(c.light, 2) << seed;
    EXPECT_EQ(c.roots, 1) << seed;
    EXPECT_EQ(p.tree->cell(3, 3, -1) & TREE_ROOT_CELL_ROOT, TREE_ROOT_CELL_ROOT) << "under the centre";
    EXPECT_GT(c.twigs, 0) << seed;
    // Every twig sits beside a light branch or on top of one.
    const plant_tree_bodyst &b = *p.tree;
    const auto light = [&](int32_t bx, int32_t by, int32_t n) {
      // The mask 0x1F shuts out trunk cells as well as heavy branches.
      const uint16_t v = b.cell(bx, by, n);
      return (v & TREE_CELL_BRANCHES) && !(v & 0x1F);
    };
    for (int32_t n = 0; n < b.level_count; ++n)
      for (int32_t bx = 0; bx < 7; ++bx)
        for (int32_t by = 0; by < 7; ++by)
          if (b.cell(bx, by, n) == TREE_CELL_TWIGS) {
            EXPECT_TRUE(light(bx - 1, by, n) || light(bx + 1, by, n) || light(bx, by - 1, n) ||
                        light(bx, by + 1, n) || light(bx, by, n - 1));
          }
    // The next round plants on the same spot, so this tree has to go first.
    delete &p;
    pop_random_generator();
  }
}

TEST_F(tree_growth_test, TwigsFollowOnlyTheFlagsThatAreSet)
{
  oak->flags.clear_flag(PLANT_TWIGS_SIDE_BRANCHES);
  oak->flags.clear_flag(PLANT_TWIGS_ABOVE_BRANCHES);
  plantst &bare = tree_at(X, Y, Z, 30);
  grow_tree_body(world, bare, 30);
  EXPECT_EQ(count(bare).twigs, 0);
  delete &bare;

  oak->flags.set_flag(PLANT_TWIGS_ABOVE_TRUNK);
  plantst &p = tree_at(X, Y, Z, 30);
  grow_tree_body(world, p, 30);
  const plant_tree_bodyst &b = *p.tree;
  int32_t twigs = 0;
  // Starts at 1 because the check looks one level down for the trunk.
  for (int32_t n = 1; n < b.level_count; ++n)
    for (int32_t bx = 0; bx < 7; ++bx)
      for (int32_t by = 0; by < 7; ++by)
        if (b.cell(bx, by, n) == TREE_CELL_TWIGS) {
          ++twigs;
          EXPECT_TRUE(b.cell(bx, by, n - 1) & TREE_CELL_TRUNK) << "only right on top of trunk";
        }
  // Without this, a tree with no twigs would pass the loop above unexamined.
  EXPECT_GT(twigs, 0);
}

TEST_F(tree_growth_test, HighGroundKeepsTheTreeShortAndItsGrowthInTheCentre)
{
  world.region_z = 146;  // the base stands at elevation 147
  oak->max_trunk_height = 5;
  plantst &p = tree_at(X, Y, Z, 80);
  grow_tree_body(world, p, 80);
  const plant_tree_bodyst &b = *p.tree;
  // The definition allows 5, so the lower limit of 3 comes from the elevation.
  EXPECT_LE(b.trunk_top, 3);
  EXPECT_GE(b.trunk_top, 1);
  for (int32_t n = 0; n < b.level_count; ++n)
    for (int32_t bx = 0; bx < 7; ++bx)
      for (int32_t by = 0; by < 7; ++by) {
        const uint16_t v = b.cell(bx, by, n);
        // With no reach a light branch can only rise straight off the trunk.
        if ((v & TREE_CELL_BRANCHES) && !(v & 0x1F)) { EXPECT_TRUE(b.cell(bx, by, n - 1) & TREE_CELL_TRUNK); }
        if (v & TREE_CELL_THICK) ADD_FAILURE() << "no widening up high";
      }
  for (int32_t bx = 0; bx < 7; ++bx)
    for (int32_t by = 0; by < 7; ++by)
      if (b.cell(bx, by, -1) & TREE_ROOT_CELL_ROOT) { EXPECT_TRUE(bx == 3 && by == 3); }
}

TEST_F(tree_growth_test, WideningStopsAtAPlantInTheNewBase)
{
  // A period of 1 lets the trunk widen as often as yearly, so three years are enough to reach the
  // full diameter of 3.
  oak->trunk_width_period = 1;
  oak->max_trunk_diameter = 3;
  plantst &open = tree_at(X, Y, Z, 3);
  grow_tree_body(world, open, 3);
  const plant_tree_bodyst &b = *open.tree;
  // The bounds include both ends: 2 to 4 gives 4 - 2 + 1 = 3.
  EXPECT_EQ(b.trunk_x2[0] - b.trunk_x1[0] + 1, 3) << "year 2 gives the 3 x 3 base";
  EXPECT_TRUE(b.cell(3, 3, 0) & TREE_CELL_THICK);
  delete &open;

  plantst &shrub = *new_plant(world);
  shrub.kind = 2;
  // One tile east of the tree, which is body cell 4, 3. It has to be on the map before the second
  // tree grows.
  shrub.pos.x = X + 1, shrub.pos.y = Y, shrub.pos.z = Z;
  add_plant_to_map(world, shrub);
  plantst &crowded = tree_at(X, Y, Z, 3);
  grow_tree_body(world, crowded, 3);
  const plant_tree_bodyst &c = *crowded.tree;
  EXPECT_LT(c.trunk_x2[0] - c.trunk_x1[0] + 1, 3);
  EXPECT_FALSE(c.cell(4, 3, 0) & TREE_CELL_TRUNK) << "the shrub's cell stays free";
}

TEST_F(tree_growth_test, AMissingDefinitionOrBodyGrowsNothing)
{
  plantst &p = tree_at(X, Y, Z, 5);
  p.material = 7;
  grow_tree_body(world, p, 5);
  // The one trunk cell is the sapling body the tree started with.
  EXPECT_EQ(count(p).trunk, 1);
  p.tree.reset();
  grow_tree_body(world, p, 5);
  // Growth must not make a body of its own where there is none.
  EXPECT_EQ(p.tree, nullptr);
}
