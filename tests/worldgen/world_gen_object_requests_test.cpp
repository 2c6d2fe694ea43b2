// The requests the world's own making hands the generator scripts: the main
// run's demons, titans' homes, cavern layers and mythical sphere, and the
// arena's fixed request.

#include <gtest/gtest.h>

#include <vector>

#include "core/random.h"
#include "defs/geology_vocab.h"
#include "defs/scripting/generation_request.h"
#include "defs/spheres.h"
#include "worldgen/world_data.h"
#include "worldgen/world_gen_object_requests.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_geography.h"

namespace {

// Builds small parameter sets and worlds by hand, asks for a generation request and checks the
// counts and lists in it. A world run passes its parameters, its world data, a flag for whether a
// mythical site was placed and a sphere list that the call may extend; the arena request takes no
// input. Where the outcome depends on chance, the call runs under a pushed seed.
TEST(WorldGenObjectRequests, DemonsAreCutIntoKindsAndHalvedIntoSmallOnes)
{
  // The number is split over five groups (flying, unique, humanoid, beast, any), with leftovers
  // going to the first groups. Each group but unique then gives half, rounded down, to its small
  // kind. So 10 makes five groups of 2, and 3 makes one flying, one unique and one humanoid, with
  // nothing small.
  const struct {
    int32_t n;
    std::vector<int32_t> kinds;  // flying, small flying, unique, humanoid, small humanoid, beast, small beast, any, small any
  } cases[] = {
      {10, {1, 1, 2, 1, 1, 1, 1, 1, 1}},
      {0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {1, {1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {3, {1, 0, 1, 1, 0, 0, 0, 0, 0}},
  };
  world_gen_param_setst params;
  world_datast data;
  std::vector<int16_t> spheres;
  for (const auto &c : cases) {
    params.demon_def_number = c.n;
    const generation_request r = main_world_generation_request(params, data, false, spheres);
    EXPECT_EQ(r.demon_def_number, c.n);
    EXPECT_EQ((std::vector<int32_t>{r.demon_def_number_flying_spirit, r.demon_def_number_flying_spirit_small,
                                    r.demon_def_number_unique, r.demon_def_number_humanoid_beast,
                                    r.demon_def_number_humanoid_beast_small, r.demon_def_number_beast,
                                    r.demon_def_number_beast_small, r.demon_def_number_whatever,
                                    r.demon_def_number_whatever_small}),
              c.kinds)
        << c.n;
  }
}

TEST(WorldGenObjectRequests, TitansLiveInTheMostSavageLandAndCavernsAreListed)
{
  world_gen_param_setst params;
  params.creature_seed = "creatures";
  params.titan_def_number = 3;
  params.mythical_site_num = 1;
  world_datast data;
  const struct {
    int16_t type;
    int32_t savage;
  } regions[] = {{REGION_TYPE_FOREST, 5}, {REGION_TYPE_OCEAN, 99}, {REGION_TYPE_HILLS, 40}, {REGION_TYPE_LAKE, 50}};
  for (const auto &r : regions) {
    auto *region = new world_regionst;
    region->id = int32_t(data.regions.size());
    region->type = r.type;
    region->orig_savage_total_only_high = r.savage;
    data.regions.push_back(region);
  }
  for (int16_t type : {int16_t(UNDERGROUND_CAVERN), int16_t(UNDERGROUND_CAVERN), int16_t(UNDERGROUND_MAGMA_SEA)}) {
    auto *layer = new world_underground_regionst;
    layer->id = int32_t(data.underground_regions.size());
    layer->type = type;
    // The request lists the two caverns only: water 10 gives layer type 1, water 80 gives 0, and
    // the magma sea is left out.
    layer->water = layer->id == 0 ? 10 : 80;
    data.underground_regions.push_back(layer);
  }
  std::vector<int16_t> spheres{SPHERE_FIRE};
  push_random_seed(3u);
  const generation_request r = main_world_generation_request(params, data, true, spheres);
  pop_random_generator();
  EXPECT_EQ(r.seed, "creatures");
  EXPECT_TRUE(r.main_world_randoms);
  // Region ids equal their positions in the vector. Ocean (99) and lake (50) are passed over, so
  // hills (40, id 2) come before forest (5, id 0).
  EXPECT_EQ(r.titan_subreg_index, (std::vector<int32_t>{2, 0}));
  EXPECT_EQ(r.titan_def_number, 2) << "no more titans than land regions";
  EXPECT_EQ(r.layer_type, (std::vector<int16_t>{1, 0}));
  // The call appends the new sphere to the caller's own vector, so it grows from 1 entry to 2.
  ASSERT_EQ(spheres.size(), 2u);
  EXPECT_NE(spheres[1], SPHERE_NONE);
  EXPECT_EQ(r.mythical_sphere, spheres);
  EXPECT_EQ(r.interaction_def_number_mythical, 1);
  // No mythical site placed: no sphere and no mythical powers.
  const generation_request plain = main_world_generation_request(params, data, false, spheres);
  EXPECT_TRUE(plain.mythical_sphere.empty());
  EXPECT_EQ(plain.entity_def_number_mythical, 0);
  EXPECT_EQ(spheres.size(), 2u);
}

TEST(WorldGenObjectRequests, TheArenaAsksForOneOfEachPowerUnderATestSeed)
{
  push_random_seed(11u);
  const generation_request r = arena_generation_request();
  pop_random_generator();
  ASSERT_EQ(r.seed.rfind("Test Seed ", 0), 0u);
  // The prefix is 10 characters long, so the number starts at index 10. The ASSERT above ends the
  // test first where substr or stoi could throw.
  const int32_t n = std::stoi(r.seed.substr(10));
  EXPECT_TRUE(n % 1000 == 0 && n >= 1000 && n <= 1000000) << r.seed;
  EXPECT_EQ(r.interaction_def_number_secret, 1);
  EXPECT_EQ(r.evil_rain_number, 1);
  EXPECT_EQ(r.titan_def_number, 0);
  EXPECT_TRUE(r.allow_necromancer_summons && r.use_mythical_materials);
  EXPECT_EQ(r.mythical_sphere, (std::vector<int16_t>{SPHERE_NIGHTMARES}));
}

}  // namespace
