// The world map's saved records written and read back: the edge seed grid,
// a river and an underground region; and damaged records refused.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/compressed_file.h"
#include "core/random.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

namespace {

// Writes with write, reads back with read; the read's result.
bool round_trip(const std::string &path, const std::function<void(compressed_filest &)> &write,
                const std::function<bool(compressed_filest &)> &read)
{
  // A file that cannot be opened gives false just as a refused record does. The second argument of
  // open is false for writing and true for reading.
  compressed_filest out;
  if (!out.open(path, false)) return false;
  write(out);
  // Closed before the same path is opened again, so that everything written has reached the file.
  out.close();
  compressed_filest in;
  if (!in.open(path, true)) return false;
  return read(in);
}

TEST(WorldRecordsSave, EachRecordReadsBackAsWritten)
{
  edge_seed_gridst grid;
  // The pushed seed makes the grid the same on each run, and popping it straight after make puts
  // the earlier generator back.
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
  // Only the square seeds are filled, 2 * 2 = 4 of them. The corner lists are empty and have to
  // come back empty, not padded to the size of the grid.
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
  // The five lists run in parallel, one entry for each square of the path, so they must have equal
  // lengths.
  river.path_x = {1, 2, 3};
  river.path_y = {4, 4, 5};
  river.flow = {10, 20, 35};
  river.crossing = {2, 13, 8};
  river.water_level = {120, 120, 110};
  // The end point is stored apart from the path and may be negative, so the -1 has to keep its
  // sign in the file.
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
  // The four square lists also go together by index: the second square is (1, 5) and spans z -41
  // to -32.
  region.square_x = {0, 1};
  region.square_y = {5, 5};
  region.square_min_z = {-40, -41};
  region.square_max_z = {-30, -32};
  region.extra_values = {99};
  region.feature_init = make_feature_init(FEATURE_MAGMA_CORE_FROM_LAYER);
  region.feature_init->layer_id = 7;
  // Gives the description a live feature, so the region record has to carry that too; the last
  // check of this test looks for it.
  region.feature_init->make_feature();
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
  // Stops the test here if no description came back, since the lines below go through the pointer.
  ASSERT_TRUE(region_back.feature_init);
  EXPECT_EQ(region_back.feature_init->get_type(), FEATURE_MAGMA_CORE_FROM_LAYER);
  EXPECT_EQ(region_back.feature_init->get_layer_id(), 7);
  EXPECT_NE(region_back.feature_init->get_feature(), nullptr);
}

TEST(WorldRecordsSave, DamagedRecordsAreRefused)
{
  // path_y is one entry shorter than path_x. Writing does not object; it is read_file that returns
  // false.
  world_riverst ragged;
  ragged.path_x = {1, 2};
  ragged.path_y = {1};
  ragged.flow = {1, 2};
  world_riverst back;
  EXPECT_FALSE(round_trip("ragged.dat", [&](compressed_filest &f) { ragged.write_file(f); },
                          [&](compressed_filest &f) { return back.read_file(f); }));

  world_underground_regionst deep;
  // Depth 3 was read back in the test above, while 9 is refused.
  deep.depth = 9;
  world_underground_regionst deep_back;
  EXPECT_FALSE(round_trip("deep.dat", [&](compressed_filest &f) { deep.write_file(f); },
                          [&](compressed_filest &f) { return deep_back.read_file(f); }));

  edge_seed_gridst huge_back;
  EXPECT_FALSE(round_trip("huge.dat",
                          [&](compressed_filest &f) {
                            // The whole file is these two numbers, with no seeds after them. The
                            // read has to end with false for such a size.
                            f.write_int32(100000);
                            f.write_int32(3);
                          },
                          [&](compressed_filest &f) { return huge_back.read(f); }));
}

}  // namespace

namespace {

TEST(MapFeatures, DescriptionsReadBackWithAlterationsInOrder)
{
  std::unique_ptr<feature_initst> pool = make_feature_init(FEATURE_MAGMA_POOL);
  ASSERT_TRUE(pool);
  EXPECT_EQ(pool->area_x_min, -1);
  EXPECT_EQ(pool->top_layer_depth, -1);
  // Each alteration carries its own index, so a reversed or shuffled list would show after
  // reading. The lava alteration goes last, to check that a different kind also keeps its place.
  for (int32_t i = 0; i < 3; ++i) {
    auto alteration = std::make_unique<feature_alteration_new_pop_maxst>();
    alteration->population_index = i;
    alteration->new_max = 100 + i;
    pool->alterations.push_back(std::move(alteration));
  }
  auto lava = std::make_unique<feature_alteration_new_lava_fill_zst>();
  lava->lava_fill_z = -12;
  pool->alterations.push_back(std::move(lava));
  pool->flags.set_flag(1);
  pool->area_x_max = 7;
  // The description keeps the feature it makes, and live is only a plain pointer to it.
  featurest *live = pool->make_feature();
  ASSERT_TRUE(live);
  EXPECT_TRUE(live->populations.empty());
  // Making the feature does not apply the waiting alterations: the level is still 0 although -12
  // is already in the list.
  EXPECT_EQ(live->lava_fill_z, 0);
  // Differs from the -12 of the alteration, so the check after reading shows that the feature's
  // own value was saved and that reading applied no alteration.
  live->lava_fill_z = 33;
  auto population = std::make_unique<population_entryst>();
  population->race = 4;
  population->count = 12;
  live->populations.push_back(std::move(population));
  // Left at its defaults to check that the unlimited count, 10000001, survives the file.
  live->populations.push_back(std::make_unique<population_entryst>());

  std::unique_ptr<feature_initst> back;
  // Both calls must get the same last argument, because it decides whether the file has a byte
  // telling if a feature follows. The assignment inside bool() keeps the description in back, and
  // a null result counts as a failed read.
  ASSERT_TRUE(round_trip("pool.dat", [&](compressed_filest &f) { write_feature_init(f, *pool, true); },
                         [&](compressed_filest &f) { return bool(back = read_feature_init(f, true)); }));
  EXPECT_EQ(back->get_type(), FEATURE_MAGMA_POOL);
  ASSERT_EQ(back->alterations.size(), 4u);
  for (int32_t i = 0; i < 3; ++i) {
    // The cast gives null for another kind of alteration, so this checks the kind as well as the
    // order.
    auto *a = dynamic_cast<feature_alteration_new_pop_maxst *>(back->alterations[size_t(i)].get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->population_index, i) << "the order in memory comes back";
  }
  EXPECT_EQ(back->alterations[3]->get_type(), FEATURE_ALTERATION_NEW_LAVA_FILL_Z);
  EXPECT_TRUE(back->flags.is_set(1));
  EXPECT_EQ(back->area_x_max, 7);
  ASSERT_NE(back->get_feature(), nullptr);
  EXPECT_EQ(back->get_feature()->lava_fill_z, 33);
  ASSERT_EQ(back->get_feature()->populations.size(), 2u);
  EXPECT_EQ(back->get_feature()->populations[0]->race, 4);
  EXPECT_EQ(back->get_feature()->populations[0]->count, 12);
  EXPECT_EQ(back->get_feature()->populations[1]->count, 10000001);
}

TEST(MapFeatures, KindsAnswerTheirConstants)
{
  // One row for each kind tested: the name it appends, its foreground colour and its answers to
  // kind_flag(20) and kind_flag(11).
  struct casest {
    int16_t kind;
    const char *name;
    int16_t foreground;
    bool flag_20, flag_11;
  };
  const casest cases[] = {
      {FEATURE_OUTDOOR_RIVER, "the river", 3, true, false},
      {FEATURE_CAVE, "the cave", 0, false, false},
      {FEATURE_VOLCANO, "the volcano", 4, false, false},
      {FEATURE_DEEP_SPECIAL_TUBE, " deposit", 3, false, false},
      {FEATURE_MAGMA_CORE_FROM_LAYER, "the subterranean water", 0, false, true},
  };
  for (const casest &c : cases) {
    std::unique_ptr<feature_initst> init = make_feature_init(c.kind);
    // Starts empty, so the comparison sees exactly what the kind appends, including the leading
    // space of " deposit".
    std::string name;
    init->append_name(name);
    EXPECT_EQ(name, c.name);
    // The -9 is none of the expected values, so a colour or brightness that get_colour left unset
    // would fail the checks.
    int16_t fg = -9, bg = -9;
    int8_t bright = -9;
    init->get_colour(fg, bg, bright);
    EXPECT_EQ(fg, c.foreground) << c.name;
    EXPECT_EQ(bright, 1);
    EXPECT_EQ(init->kind_flag(20), c.flag_20) << c.name;
    EXPECT_EQ(init->kind_flag(11), c.flag_11) << c.name;
  }
  std::unique_ptr<feature_initst> cave = make_feature_init(FEATURE_CAVE);
  // The field can be set on any kind, but only some answer with it: the cave still says -1, while
  // the layer kind below gives back its 5.
  cave->layer_id = 5;
  EXPECT_EQ(cave->get_layer_id(), -1);
  std::unique_ptr<feature_initst> layer = make_feature_init(FEATURE_SUBTERRANEAN_FROM_LAYER);
  layer->layer_id = 5;
  EXPECT_EQ(layer->get_layer_id(), 5);
  std::unique_ptr<feature_initst> portal = make_feature_init(FEATURE_DEEP_SURFACE_PORTAL);
  // Both start at values other than the expected 6 and -1, so the checks prove that get_material
  // wrote them.
  int16_t type = 0;
  int32_t index = 0;
  portal->get_material(type, index);
  EXPECT_EQ(type, 6);
  EXPECT_EQ(index, -1);
  // A number without a kind gives a null pointer, so callers have to check the result.
  EXPECT_EQ(make_feature_init(10), nullptr);

  // Without the feature byte and with it but no feature: one byte apart.
  std::unique_ptr<feature_initst> pool = make_feature_init(FEATURE_MAGMA_POOL);
  std::unique_ptr<feature_initst> back;
  ASSERT_TRUE(round_trip("bare.dat", [&](compressed_filest &f) { write_feature_init(f, *pool, false); },
                         [&](compressed_filest &f) { return bool(back = read_feature_init(f, false)); }));
  EXPECT_EQ(back->get_feature(), nullptr);
  // The file holds nothing but the kind number 12, and read_feature_init answers with null.
  EXPECT_FALSE(round_trip("unknown.dat", [&](compressed_filest &f) { f.write_int16(12); },
                          [&](compressed_filest &f) { return bool(read_feature_init(f, true)); }));
}

}  // namespace

namespace {

TEST(FeaturePopulations, ChangesOfPlayComeBackAsAlterations)
{
  std::unique_ptr<feature_initst> cave = make_feature_init(FEATURE_CAVE);
  cave->add_population(5, 3, 1);  // a tree: unlimited, no roll
  // Without a live feature the call has nowhere to put a population. It adds nothing and does not
  // make the feature itself.
  EXPECT_EQ(cave->get_feature(), nullptr);
  cave->make_feature();
  // Four calls leave two entries: the species -1 adds none and the second (5, 3) is a repeat. The
  // tree is therefore index 0 and (6, 3) index 1, which the calls below rely on.
  cave->add_population(0, -1, 1);
  cave->add_population(5, 3, 1);
  cave->add_population(6, 3, 1);
  cave->add_population(5, 3, 1);
  ASSERT_EQ(cave->get_feature()->populations.size(), 2u) << "the same kind and species once";
  EXPECT_EQ(cave->get_feature()->populations[0]->count, 10000001);

  // Refers into the live feature, so it must not be used after store_population_alterations, which
  // leaves the cave without one.
  population_entryst &herd = *cave->get_feature()->populations[1];
  // Sets a known size in place of whatever was rolled, so that taking 17 from 20 leaves exactly 3.
  herd.count = herd.count_max = 20;
  cave->change_population_count(1, -17);
  cave->change_population_count(0, -5);
  // Index 9 is past the two entries, and the call changes nothing.
  cave->change_population_count(9, -5);
  EXPECT_EQ(cave->get_feature()->populations[0]->count, 10000001) << "unlimited stays so";
  // Turns the changed counts into alterations and drops the live feature. Only the herd gets one,
  // with index 1 and new maximum 3; the unlimited tree was not changed and gets none.
  cave->store_population_alterations(false);
  EXPECT_EQ(cave->get_feature(), nullptr);
  ASSERT_EQ(cave->alterations.size(), 1u);
  const auto *stored = dynamic_cast<const feature_alteration_new_pop_maxst *>(cave->alterations[0].get());
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->population_index, 1);
  EXPECT_EQ(stored->new_max, 3);

  // An alteration knows its population only by index, so the populations have to be added again in
  // the same order before it is applied. Otherwise the 3 would go to the wrong entry.
  cave->make_feature();
  cave->add_population(5, 3, 1);
  cave->add_population(6, 3, 1);
  // Back to 20, so that the 3 found afterwards can only come from the stored alteration, which
  // sets both the count and its maximum.
  cave->get_feature()->populations[1]->count = cave->get_feature()->populations[1]->count_max = 20;
  auto lava = std::make_unique<feature_alteration_new_lava_fill_zst>();
  lava->lava_fill_z = 9;
  cave->alterations.push_back(std::move(lava));
  cave->apply_alterations();
  EXPECT_EQ(cave->get_feature()->populations[1]->count, 3);
  EXPECT_EQ(cave->get_feature()->populations[1]->count_max, 3);
  EXPECT_EQ(cave->get_feature()->lava_fill_z, 0) << "a cave has no lava";

  std::unique_ptr<feature_initst> underworld = make_feature_init(FEATURE_UNDERWORLD_FROM_LAYER);
  underworld->make_feature();
  underworld->add_population(0, 2, 1);
  EXPECT_EQ(underworld->get_feature()->populations[0]->count, 10000001) << "the underworld is unlimited";
}

}  // namespace
