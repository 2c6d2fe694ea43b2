// The player's parameter sets file: the shipped defaults, the reader's
// clamps, tokens and messages, preset rows, and a save read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/paths.h"
#include "core/support/services_fixtures.h"
#include "core/textfile.h"
#include "defs/geology_vocab.h"
#include "worldgen/world_gen_param_file.h"
#include "worldgen/world_gen_params.h"
#include "test_paths.h"

namespace {

// Feeds text lines or files to the parameter set reader and checks the sets and log messages that
// result. This helper turns lines straight into a new list without a parameter file; tests of the
// path-based read and save first point the path roots at a folder of their own and reset them
// afterwards, as the roots outlive a test. Complaints about bad tokens are looked up in
// errorlog.txt.
world_gen_param_set_list read_lines(const std::vector<std::string> &lines)
{
  world_gen_param_set_list sets;
  read_world_gen_param_lines(lines, sets);
  return sets;
}

TEST(WorldGenParamFile, ShippedFileHoldsTheBuiltInSets)
{
  world_gen_param_set_list builtin;
  make_builtin_param_sets(builtin);
  ASSERT_EQ(builtin.size(), 10u);
  EXPECT_EQ(builtin[0]->title, "LARGE ISLAND");
  EXPECT_EQ(builtin[9]->title, "POCKET REGION");
  EXPECT_EQ(builtin[8]->dim_x, 17);
  EXPECT_EQ(builtin[8]->erosion_cycle_count, 10);
  EXPECT_EQ(builtin[2]->mountain_cave_min, 15);

  std::vector<std::string> lines;
  read_text_file_lines(lines, std::filesystem::path(DV_SOURCE_DIR) / "data/init/world_gen.txt");
  // A change to a built-in set has to be made in data/init/world_gen.txt too, or the two texts
  // differ.
  const world_gen_param_set_list shipped = read_lines(lines);
  // Field for field: the text of each set is the same.
  EXPECT_EQ(world_gen_params_text(shipped), world_gen_params_text(builtin));
}

TEST(WorldGenParamFile, NoBlockGivesTheBuiltInSetsOnRead)
{
  const std::filesystem::path root = std::filesystem::current_path() / "no_sets";
  std::filesystem::create_directories(root / "prefs");
  // The temporary stream closes at the end of this statement, so the text is written out before
  // the read. A TITLE without a WORLD_GEN block creates no set, which brings in the built-in ten.
  std::ofstream(root / "prefs/world_gen.txt") << "[TITLE:lost]\n";
  set_path_roots(root, root);
  world_gen_param_set_list sets;
  read_world_gen_params(sets);
  // Reset before the first ASSERT, whose failure would leave the test early with the roots still
  // changed.
  set_path_roots({}, {});
  ASSERT_EQ(sets.size(), 10u);
  EXPECT_EQ(sets[2]->title, "MEDIUM ISLAND");
}

TEST(WorldGenParamFile, ReaderClampsAndTokens)
{
  const world_gen_param_set_list sets = read_lines({
      "[TITLE:before any block]",
      "[WORLD_GEN]",
      "\t[TITLE:ONE][DIM:100:300]",
      "\t[SEED:abcdefghijklmnopqrstuvwxyz]",
      "\t[TITAN_ATTACK_TRIGGER:9:-2:3][LEVELS_ABOVE_LAYER_1:1]",
      "\t[GENERATE_DIVINE_MATERIALS:256][ALLOW_DIVINATION:2][ALLOW_NECROMANCER_GHOULS:-1]",
      "\t[POLE:SIDEWAYS][ELEVATION:5:6][NO_SUCH_KEY:1]",
      "\t[REGION_COUNTS:MARSH:1:2:3][REGION_COUNTS:LAKE:4:5:6]",
      "[WORLD_GEN]",
      "\t[DIM:0:-5][OCEAN_EDGE_MIN:7]",
      "[WORLD_GEN]",
      "\t[DIM:129:17]",
  });
  ASSERT_EQ(sets.size(), 3u);
  const world_gen_param_setst &one = *sets[0];
  // Baseline for tokens that must change nothing, such as an unknown pole name or an ELEVATION
  // with too few values.
  const world_gen_param_setst fresh;
  EXPECT_EQ(one.title, "ONE");
  // A size drops to the next allowed one below it, or rises to the smallest: 100 becomes 65, 300
  // becomes 257, and 0 and -5 become 17.
  EXPECT_EQ(one.dim_x, 65);
  EXPECT_EQ(one.dim_y, 257);
  EXPECT_EQ(one.seed, "abcdefghijklmnopqrst");
  EXPECT_EQ(one.use_seed, 1);
  EXPECT_EQ(one.titan_attack_trigger_population, 5);
  EXPECT_EQ(one.titan_attack_trigger_exported_wealth, 0);
  EXPECT_EQ(one.titan_attack_trigger_created_wealth, 3);
  EXPECT_EQ(one.levels_above_layer_1, 5);
  // 256 ends as 0 here, whereas ALLOW_DIVINATION turns 2 into 1.
  EXPECT_EQ(one.use_divine_materials, 0);
  EXPECT_EQ(one.allow_divination, 1);
  EXPECT_EQ(one.allow_necromancer_ghouls, 0);
  EXPECT_EQ(one.pole_type, fresh.pole_type);
  EXPECT_EQ(one.minfield[WORLD_FIELD_ELEVATION], fresh.minfield[WORLD_FIELD_ELEVATION]);
  // LAKE follows the unknown MARSH on the same line and is still read, so a bad token does not
  // stop the rest.
  EXPECT_EQ(one.initial_reg_square_min[REGION_TYPE_LAKE], 4);
  // The reader does not recompute the defaults after DIM.
  EXPECT_EQ(one.peak_number_min, fresh.peak_number_min);
  EXPECT_EQ(sets[1]->dim_x, 17);
  EXPECT_EQ(sets[1]->dim_y, 17);
  EXPECT_EQ(sets[1]->partial_ocean_edge_min, 7);
  EXPECT_EQ(sets[2]->dim_x, 129);
  EXPECT_EQ(sets[2]->dim_y, 17);
  const std::string log = read_text_file("errorlog.txt");
  EXPECT_NE(log.find("Unrecognized World Gen Token: NO_SUCH_KEY"), std::string::npos);
  EXPECT_NE(log.find("Unrecognized Region Type Token: MARSH"), std::string::npos);
  EXPECT_EQ(log.find("before any block"), std::string::npos);
}

TEST(WorldGenParamFile, PresetRows)
{
  std::vector<std::string> lines = {"[WORLD_GEN]", "[PS_EL:1:2]", "[DIM:17:17]"};
  // Eighteen rows for a world 17 high, so the last must be refused. Each value is y * 100 + x:
  // column 3, row 2 holds 203, and would hold 103 if the early PS_EL had used up a row.
  for (int32_t y = 0; y < 18; ++y) {
    std::string row = "[PS_EL";
    for (int32_t x = 0; x < 17; ++x) row += ":" + std::to_string(y * 100 + x);
    lines.push_back(row + "]");
  }
  lines.push_back("[PS_SV:1::3]");
  const world_gen_param_set_list sets = read_lines(lines);
  ASSERT_EQ(sets.size(), 1u);
  ASSERT_NE(sets[0]->presets, nullptr);
  const int16_t *grid = sets[0]->presets->grids[WORLD_FIELD_ELEVATION];
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid[3 * 17 + 2], 203);  // column 3, row 2
  EXPECT_EQ(grid[16 * 17 + 16], 1616);
  const std::string log = read_text_file("errorlog.txt");
  EXPECT_NE(log.find("Attempted to set world gen presets prior to dimensions"), std::string::npos);
  EXPECT_NE(log.find("Elevation preset attempted beyond Y range"), std::string::npos);
  EXPECT_NE(log.find("Savagery preset failed to load X value at Y = 0"), std::string::npos);
}

TEST(WorldGenParamFile, SavedSetsReadBack)
{
  const std::filesystem::path root = std::filesystem::current_path() / "save_round_trip";
  set_path_roots(root, root);
  world_gen_param_set_list sets;
  make_builtin_param_sets(sets);
  // The altered fields matter because a read that finds no block falls back to ten built-in sets,
  // which would pass the size check below.
  sets[3]->title = "MY WORLD";
  sets[3]->seed = "fixed seed";
  sets[3]->use_seed = 1;
  sets[3]->total_civ_number = 77;
  sets[3]->pole_type = 4;
  ASSERT_TRUE(save_world_gen_params(sets));
  world_gen_param_set_list back;
  read_world_gen_params(back);
  set_path_roots({}, {});
  ASSERT_EQ(back.size(), sets.size());
  EXPECT_EQ(world_gen_params_text(back), world_gen_params_text(sets));
  EXPECT_EQ(back[3]->seed, "fixed seed");
}

}  // namespace
