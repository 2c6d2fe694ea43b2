// The generation start and the step machine driven end to end on small worlds:
// seeds, the steps' order and slices, determinism across runs and rejections.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/paths.h"
#include "core/random.h"
#include "defs/d_init.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_gen_seeds.h"
#include "worldgen/world_gen_state.h"
#include "worldgen/world_gen_steps.h"
#include "worldgen/world_geography.h"
#include "worldgen/support/small_world.h"

namespace {

// Puts the generator's globals back after each test.
class WorldGeneration : public ::testing::Test {
protected:
  // Both path roots are set to the working directory, so that the logs and save folders the tests
  // open by relative path are the ones the generator uses. The depth of the generator stack is
  // noted here because a test may end with the map's generator still pushed.
  void SetUp() override
  {
    set_path_roots(std::filesystem::current_path(), std::filesystem::current_path());
    stack_depth = mt_cur_buffer;
  }
  // Generators are popped only down to the depth noted in SetUp, so one pushed before the test
  // stays. This matters for tests that stop before the end of history, where the map's generator
  // is otherwise popped.
  void TearDown() override
  {
    while (mt_cur_buffer > stack_depth) pop_random_generator();
    delete world.world_data;
    // The pointer is global and outlives the test, so it must not keep the address of the deleted
    // world.
    world.world_data = nullptr;
    // Step 0 lies outside the 1 to 9 range that run_to_completion works through, so the machine
    // counts as idle.
    world.worldgen.step = 0;
    world.worldgen.command_line_region = -1;
    d_init.play_flags.clear_flag(D_INIT_PLAY_LOG_MAP_REJECTS);
    set_path_roots({}, {});
  }
  int16_t stack_depth = 0;
};

// Runs the machine like the world creation screen, accepting nothing; the
// codes of the rejections met on the way.
std::vector<int32_t> run_to_completion(int32_t max_calls = 100000)
{
  // Codes are collected in the order met, repeats included, so two runs can be compared rejection
  // by rejection.
  std::vector<int32_t> rejections;
  // The call limit ends a run that keeps being rejected. Reaching it is not reported here, so a
  // caller that needs a finished world checks for WORLD_GEN_STEP_DONE itself.
  for (int32_t call = 0; call < max_calls && world.worldgen.step >= 1 && world.worldgen.step <= 9; ++call) {
    const int8_t result = run_world_generation_step(*world.world_data);
    // The code is read before the result is handled, since handling a rejection sends the machine
    // back to an earlier step.
    if (result == WORLD_GEN_REJECTED) rejections.push_back(world.worldgen.last_rejection);
    handle_world_generation_result(result);
  }
  return rejections;
}

// Every saved square value and flag, the regions and the peaks, as text.
std::string world_fingerprint(const world_datast &data)
{
  // Lists are written in their stored order, so the same content in another order gives a
  // different text. That is intended: equal seeds must also give equal order.
  std::ostringstream out;
  out << data.width << 'x' << data.height << " pole " << data.pole << '\n';
  for (int32_t x = 0; x < data.width; ++x)
    for (int32_t y = 0; y < data.height; ++y) {
      const world_squarest &sq = data.square(x, y);
      for (int16_t v : sq.values) out << v << ',';
      for (int32_t b = 0; b < 24; ++b) out << (sq.flags.is_set(b) ? '1' : '0');
      // Both indexes go in as well, so two worlds with the same terrain but differently numbered
      // regions or landmasses do not match.
      out << ' ' << sq.region_index << ' ' << sq.landmass_index << '\n';
    }
  for (const world_regionst *r : data.regions) out << "region " << r->type << ' ' << r->totalnum << '\n';
  for (const mountain_peakst *p : data.mountain_peaks) out << "peak " << p->x << ' ' << p->y << ' ' << p->height << '\n';
  for (const world_riverst *r : data.rivers) {
    out << "river " << r->end_x << ' ' << r->end_y;
    for (size_t k = 0; k < r->path_x.size(); ++k)
      out << ' ' << r->path_x[k] << ',' << r->path_y[k] << ',' << r->flow[k] << ',' << r->crossing[k] << ','
          << (k < r->water_level.size() ? r->water_level[k] : -1);
    out << '\n';
  }
  for (const world_underground_regionst *u : data.underground_regions) {
    out << "layer " << u->id << ' ' << u->depth << ' ' << u->water << ' ' << u->openness_min;
    for (size_t k = 0; k < u->square_x.size(); ++k) out << ' ' << u->square_min_z[k] << ',' << u->square_max_z[k];
    out << '\n';
  }
  for (const world_geo_biomest *g : data.geo_biomes) {
    out << "geology " << g->kind;
    for (const world_geo_layerst *l : g->layers) out << ' ' << l->type << ',' << l->top << ',' << l->bottom;
    out << '\n';
  }
  for (int band = 0; band < 3; ++band) out << data.weather_band_strength[band] << ',' << data.weather_band_countdown[band] << ' ';
  for (int32_t s : data.edge_seeds.square_seed) out << s << ' ';
  for (uint16_t v : data.square_variants) out << v << ' ';
  return out.str();
}

TEST_F(WorldGeneration, SmallWorldRunsToCompletionWithYearOneAndNoCivilisations)
{
  world_gen_param_setst params;
  small_world_params(params, 17);
  world.worldgen.start_generation(params);
  EXPECT_EQ(world.worldgen.step, 1);
  // One generator more than SetUp counted: start_generation pushes it and the steps go on drawing
  // from it until history ends.
  EXPECT_EQ(mt_cur_buffer, stack_depth + 1) << "the map's generator stays pushed";
  run_to_completion();
  // An assertion rather than an expectation, because the checks below only make sense on a
  // finished world.
  ASSERT_EQ(world.worldgen.step, WORLD_GEN_STEP_DONE);
  EXPECT_EQ(year, 1);
  EXPECT_EQ(mt_cur_buffer, stack_depth) << "popped at the end of history";
  EXPECT_TRUE(world.worldgen.prehistory_have_initialized) << "the history's main run was made";
  const world_datast &data = *world.world_data;
  EXPECT_EQ(data.width, 17);
  EXPECT_FALSE(data.regions.empty());
  for (int32_t x = 0; x < 17; ++x)
    for (int32_t y = 0; y < 17; ++y) {
      const int16_t *v = data.square(x, y).values;
      EXPECT_GE(v[WORLD_SQUARE_ELEVATION], 0);
      EXPECT_LE(v[WORLD_SQUARE_ELEVATION], 250);
      EXPECT_GE(v[WORLD_SQUARE_EVILNESS], 33);
      EXPECT_LE(v[WORLD_SQUARE_EVILNESS], 65);
      // The size is cast to a signed type so that the comparison is not made between signed and
      // unsigned numbers.
      EXPECT_LT(data.square(x, y).region_index, int32_t(data.regions.size()));
    }
}

TEST_F(WorldGeneration, SameSeedsGiveTheSameWorldAndTheSameRejections)
{
  std::string first_world, second_world;
  std::vector<int32_t> first_rejections, second_rejections;
  // Nothing is torn down between the two runs. The second start finds the first world still in
  // place, so anything carried over from it would show up as a difference.
  for (int run = 0; run < 2; ++run) {
    world_gen_param_setst params;
    small_world_params(params, 33);
    world.worldgen.start_generation(params);
    std::vector<int32_t> &rejections = run == 0 ? first_rejections : second_rejections;
    rejections = run_to_completion();
    ASSERT_EQ(world.worldgen.step, WORLD_GEN_STEP_DONE);
    (run == 0 ? first_world : second_world) = world_fingerprint(*world.world_data);
    // Two empty lists would compare as equal, so these checks make sure the fingerprint really
    // covers rivers, underground layers and geology.
    EXPECT_FALSE(world.world_data->rivers.empty());
    EXPECT_FALSE(world.world_data->underground_regions.empty());
    EXPECT_FALSE(world.world_data->geo_biomes.empty());
  }
  EXPECT_EQ(first_rejections, second_rejections);
  // The texts are compared inside EXPECT_TRUE so that a failure prints the short message and not
  // two whole worlds.
  EXPECT_TRUE(first_world == second_world) << "the two worlds differ";

  world_gen_param_setst other;
  small_world_params(other, 33);
  // The map seed alone is changed; the size and the other parameters come from the same helper
  // call as before, so a difference in the world can only come from this seed.
  other.seed = "another map seed";
  world.worldgen.start_generation(other);
  run_to_completion();
  EXPECT_FALSE(world_fingerprint(*world.world_data) == first_world);
}

TEST_F(WorldGeneration, StartCompletesMissingSeedsAndKeepsGivenOnes)
{
  world_gen_param_setst params;
  small_world_params(params, 17);
  params.use_seed = 0;
  params.use_name_seed = 0;
  // With use_seed at 0 this text does not count as given, so the start must replace it with a
  // drawn seed of 20 characters.
  params.seed = "short";
  world.worldgen.start_generation(params);
  ASSERT_EQ(params.seed.size(), 20u);
  // The cast is needed because std::isalnum is undefined for negative values, which a plain char
  // may hold.
  for (char c : params.seed) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << params.seed;
  EXPECT_EQ(params.name_seed.size(), 20u);
  EXPECT_EQ(params.use_seed, 0) << "the caller's flags stay";
  // The drawn seed is written back to the caller's set, but the flag saying that it is in use is
  // raised only in the world's own copy.
  EXPECT_EQ(world.world_gen_params.use_seed, 1);
  EXPECT_EQ(params.history_seed, "history");
  EXPECT_EQ(world.worldgen.seed, params.seed);

  std::ifstream log("gamelog.txt");
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find(" Seed: " + params.seed), std::string::npos);
  EXPECT_NE(text.find(" History Seed: history"), std::string::npos);
}

TEST_F(WorldGeneration, WithoutBottomLayersTheWorldLosesItsVolcanism)
{
  world_gen_param_setst params;
  small_world_params(params, 17);
  params.have_bottom_layer_1 = params.have_bottom_layer_2 = 0;
  world.worldgen.start_generation(params);
  // The reduction shows in the world's copy alone. Drawn seeds, by contrast, are written back to
  // the caller's set as well.
  const world_gen_param_setst &copy = world.world_gen_params;
  EXPECT_EQ(copy.volcano_min, 0);
  EXPECT_EQ(copy.maxfield[WORLD_FIELD_VOLCANISM], 0);
  EXPECT_EQ(params.volcano_min, 1) << "the caller's set is untouched";
}

TEST_F(WorldGeneration, SaveFolderTakesTheFirstFreeNumber)
{
  // Numbers 1 and 3 are taken, which leaves a gap at 2. The gap is filled first, and only when 1
  // to 3 all exist does the choice move on to 4.
  std::filesystem::create_directories("save/region1");
  std::filesystem::create_directories("save/region3");
  EXPECT_EQ(choose_region_folder(-1), "region2");
  std::filesystem::create_directories("save/region2");
  EXPECT_EQ(choose_region_folder(-1), "region4");
  // A number of 0 or more, unlike -1, is used as given: 7 is returned although 4 to 6 are free.
  EXPECT_EQ(choose_region_folder(7), "region7");
  // The folders lie in the working directory, so any left behind would change which number is free
  // in the next run.
  std::filesystem::remove_all("save");
}

TEST_F(WorldGeneration, SeedCharactersCoverTheAlphabet)
{
  // Values 0 to 25 give capitals, 26 to 51 small letters and 52 to 61 digits.
  EXPECT_EQ(seed_text_character(0), 'A');
  EXPECT_EQ(seed_text_character(25), 'Z');
  EXPECT_EQ(seed_text_character(26), 'a');
  EXPECT_EQ(seed_text_character(52), '0');
  // 61 + 62 = 123, and 123 modulo 62 is 61, the last digit; larger values wrap round the 62
  // characters.
  EXPECT_EQ(seed_text_character(61 + 62), '9');
  uint64_t state = 0;
  // The draw returns the upper 32 bits of the 64-bit output, here 0xe220a839.
  EXPECT_EQ(splitmix64_draw(state), uint32_t(0xe220a8397b1dcdafull >> 32)) << "the standard first output";
}

TEST_F(WorldGeneration, ErosionWithNoCyclesTakesOneCall)
{
  world_gen_param_setst params;
  small_world_params(params, 17);
  params.erosion_cycle_count = 0;
  world.worldgen.start_generation(params);
  // Rejections in the earlier steps are handled on the way, so the number of calls needed is not
  // fixed; the guard only keeps a failure from looping forever.
  for (int32_t guard = 0; guard < 1000 && world.worldgen.step != 4; ++guard)
    handle_world_generation_result(run_world_generation_step(*world.world_data));
  ASSERT_EQ(world.worldgen.step, 4);
  // A rejection at step 4 sends the machine back; retry until it passes.
  for (int32_t guard = 0; guard < 1000; ++guard) {
    const int8_t result = run_world_generation_step(*world.world_data);
    // The loop is left before the result is handled. Otherwise the inner loop below would drive
    // the machine on from step 5 until it came back to step 4.
    if (result == WORLD_GEN_CONTINUE && world.worldgen.step == 5) break;
    handle_world_generation_result(result);
    while (world.worldgen.step != 4) handle_world_generation_result(run_world_generation_step(*world.world_data));
  }
  EXPECT_EQ(world.worldgen.step, 5);
  // A cycle count of 0 still leaves the pass counter at 1.
  EXPECT_EQ(world.worldgen.erosion_pass, 1);
}

TEST_F(WorldGeneration, RejectionsAreCountedAndLoggedWithTheirReason)
{
  d_init.play_flags.set_flag(D_INIT_PLAY_LOG_MAP_REJECTS);
  // The test reads the first line of the log, so a file from an earlier run has to go first.
  std::filesystem::remove("map_rejection_log.txt");
  world_gen_param_setst params;
  small_world_params(params, 17);
  // A 17 x 17 world has only 289 squares.
  params.peak_number_min = 1000;  // never met
  world.worldgen.start_generation(params);
  // Setting the step by hand skips step 1, so the test allocates the squares itself before the
  // first call.
  world.worldgen.step = 2;
  world.world_data->allocate(17, 17);
  handle_world_generation_result(run_world_generation_step(*world.world_data));
  const int8_t result = run_world_generation_step(*world.world_data);
  EXPECT_EQ(result, WORLD_GEN_REJECTED);
  // Code 0 stands for too few peaks and is also the index into rejection_counts and accept_anyway.
  EXPECT_EQ(world.worldgen.last_rejection, 0);
  // The step itself counts the rejection, before the result is handled. The return to step 2 and
  // the restart count are checked after the handling.
  EXPECT_EQ(world.worldgen.rejection_counts[0], 1u);
  handle_world_generation_result(result);
  EXPECT_EQ(world.worldgen.step, 2);
  EXPECT_EQ(world.worldgen.restart_count, 1);

  std::ifstream log("map_rejection_log.txt");
  std::string line;
  ASSERT_TRUE(std::getline(log, line));
  EXPECT_NE(line.find(world.worldgen.save_folder + ": Not enough peaks: "), std::string::npos) << line;
  // The logged line also names the limit that was missed, here the peak_number_min of 1000.
  EXPECT_NE(line.find("<1000"), std::string::npos) << line;

  world.worldgen.accept_anyway[0] = 1;
  handle_world_generation_result(run_world_generation_step(*world.world_data));
  // The same two calls as before, now with the peak test waived: the count stays at 1 because the
  // shortage is no longer recorded as a rejection.
  run_world_generation_step(*world.world_data);
  EXPECT_EQ(world.worldgen.rejection_counts[0], 1u) << "a waived test passes";
}

}  // namespace
