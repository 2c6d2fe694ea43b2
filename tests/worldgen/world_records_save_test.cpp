// The world map's saved records written and read back: the edge seed grid,
// a river and an underground region; and damaged records refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/compressed_file.h"
#include "core/random.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// Writes with write, reads back with read; the read's result.
bool round_trip(const std::string &path, const std::function<void(compressed_filest &)> &write,
                const std::function<bool(compressed_filest &)> &read)
{
  compressed_filest out;
  if (!out.open(path, false)) return false;
  write(out);
  out.close();
  compressed_filest in;
  if (!in.open(path, true)) return false;
  return read(in);
}

TEST(WorldRecordsSave, EachRecordReadsBackAsWritten)
{
  edge_seed_gridst grid;
  push_random_seed(5);
  grid.make(3, 2);
  pop_random_generator();
  edge_seed_gridst grid_back;
  ASSERT_TRUE(round_trip("grid.dat", [&](compressed_filest &f) { grid.write(f); },
                         [&](compressed_filest &f) { return grid_back.read(f); }));
  EXPECT_EQ(grid_back.grid_width, 3);
  EXPECT_EQ(grid_back.corner_seed_a, grid.corner_seed_a);
  EXPECT_EQ(grid_back.corner_seed_b, grid.corner_seed_b);
  EXPECT_EQ(grid_back.square_seed, grid.square_seed);
  EXPECT_EQ(grid_back.corner_bits, grid.corner_bits);

  edge_seed_gridst squares_only;
  squares_only.grid_width = 2;
  squares_only.grid_height = 2;
  squares_only.square_seed = {1, 2, 3, 4};
  edge_seed_gridst squares_back;
  ASSERT_TRUE(round_trip("squares.dat", [&](compressed_filest &f) { squares_only.write(f); },
                         [&](compressed_filest &f) { return squares_back.read(f); }));
  EXPECT_TRUE(squares_back.corner_seed_a.empty());
  EXPECT_TRUE(squares_back.corner_bits.empty());
  EXPECT_EQ(squares_back.square_seed, squares_only.square_seed);

  world_riverst river;
  river.name.firstname = "Glimmerflow";
  river.name.has_name = true;
  river.path_x = {1, 2, 3};
  river.path_y = {4, 4, 5};
  river.flow = {10, 20, 35};
  river.crossing = {2, 13, 8};
  river.water_level = {120, 120, 110};
  river.end_x = -1;
  river.end_y = 5;
  river.flags.set_flag(3);
  world_riverst river_back;
  ASSERT_TRUE(round_trip("river.dat", [&](compressed_filest &f) { river.write_file(f); },
                         [&](compressed_filest &f) { return river_back.read_file(f); }));
  EXPECT_EQ(river_back.name.firstname, "Glimmerflow");
  EXPECT_EQ(river_back.path_x, river.path_x);
  EXPECT_EQ(river_back.path_y, river.path_y);
  EXPECT_EQ(river_back.flow, river.flow);
  EXPECT_EQ(river_back.crossing, river.crossing);
  EXPECT_EQ(river_back.water_level, river.water_level);
  EXPECT_EQ(river_back.end_x, -1);
  EXPECT_EQ(river_back.end_y, 5);
  EXPECT_TRUE(river_back.flags.is_set(3));

  world_underground_regionst region;
  region.id = 7;
  region.type = UNDERGROUND_MAGMA_SEA;
  region.depth = 3;
  region.creature_depth_min = 4;
  region.creature_depth_max = 4;
  region.openness_max = 90;
  region.square_x = {0, 1};
  region.square_y = {5, 5};
  region.square_min_z = {-40, -41};
  region.square_max_z = {-30, -32};
  region.extra_values = {99};
  world_underground_regionst region_back;
  ASSERT_TRUE(round_trip("region.dat", [&](compressed_filest &f) { region.write_file(f); },
                         [&](compressed_filest &f) { return region_back.read_file(f); }));
  EXPECT_EQ(region_back.id, 7);
  EXPECT_EQ(region_back.type, UNDERGROUND_MAGMA_SEA);
  EXPECT_EQ(region_back.depth, 3);
  EXPECT_EQ(region_back.creature_depth_min, 4);
  EXPECT_EQ(region_back.openness_max, 90);
  EXPECT_EQ(region_back.square_min_z, region.square_min_z);
  EXPECT_EQ(region_back.square_max_z, region.square_max_z);
  EXPECT_EQ(region_back.extra_values, region.extra_values);
}

TEST(WorldRecordsSave, DamagedRecordsAreRefused)
{
  world_riverst ragged;
  ragged.path_x = {1, 2};
  ragged.path_y = {1};
  ragged.flow = {1, 2};
  world_riverst back;
  EXPECT_FALSE(round_trip("ragged.dat", [&](compressed_filest &f) { ragged.write_file(f); },
                          [&](compressed_filest &f) { return back.read_file(f); }));

  world_underground_regionst deep;
  deep.depth = 9;
  world_underground_regionst deep_back;
  EXPECT_FALSE(round_trip("deep.dat", [&](compressed_filest &f) { deep.write_file(f); },
                          [&](compressed_filest &f) { return deep_back.read_file(f); }));

  edge_seed_gridst huge_back;
  EXPECT_FALSE(round_trip("huge.dat",
                          [&](compressed_filest &f) {
                            f.write_int32(100000);
                            f.write_int32(3);
                          },
                          [&](compressed_filest &f) { return huge_back.read(f); }));
}

}  // namespace
