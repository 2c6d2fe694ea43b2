// Game-play settings: line reading, bounds, character values, unknown keys and
// the two-file layering.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "defs/d_init.h"
#include "core/support/services_fixtures.h"

namespace {

std::unique_ptr<play_settingsst> settings_after(const std::string &text)
{
  auto s = std::make_unique<play_settingsst>();
  std::istringstream in(text);
  s->read_stream(in);
  return s;
}

TEST(PlaySettings, WordsNumbersAndBounds)
{
  struct row {
    const char *line;
    int32_t (*field)(const play_settingsst &);
    int32_t expected;
  };
  const row rows[] = {
      {"[AUTOSAVE:NONE]", [](const play_settingsst &s) { return s.autosave; }, -1},
      {"[AUTOSAVE:MONTHLY]", [](const play_settingsst &s) { return s.autosave; }, -1},
      {"[AUTOSAVE:YEARLY]", [](const play_settingsst &s) { return s.autosave; }, 1},
      {"[AUTOSAVE:SEMIANNUAL]", [](const play_settingsst &s) { return s.autosave; }, 2},
      {"[EMBARK_RECTANGLE:1:40]", [](const play_settingsst &s) { return s.embark_rect_width; }, 2},
      {"[EMBARK_RECTANGLE:1:40]", [](const play_settingsst &s) { return s.embark_rect_height; }, 16},
      {"[EMBARK_RECTANGLE:5]", [](const play_settingsst &s) { return s.embark_rect_width; }, 5},
      {"[EMBARK_RECTANGLE:5]", [](const play_settingsst &s) { return s.embark_rect_height; }, 2},
      {"[STORE_DIST_BIN_COMBINE:1]", [](const play_settingsst &s) { return s.store_dist[D_INIT_STORE_DIST_BIN_COMBINE]; }, 2},
      {"[GRAZE_COEFFICIENT:0]", [](const play_settingsst &s) { return s.graze_coefficient; }, 1},
      {"[GRAZE_COEFFICIENT:abc]", [](const play_settingsst &s) { return s.graze_coefficient; }, 1},
      {"[POPULATION_CAP:  -12]", [](const play_settingsst &s) { return s.population_cap; }, 0},
      {"[POPULATION_CAP:99999999999999]", [](const play_settingsst &s) { return s.population_cap; }, 5000},
      {"[PATH_COST:7:-3:0:1000000]", [](const play_settingsst &s) { return s.path_cost[1]; }, -3},
      {"[SHOW_EMBARK_TUNNEL:SOMETIMES]", [](const play_settingsst &s) { return s.embark_tunnel; }, 0},
      {"[SHOW_EMBARK_TUNNEL:FINDER]", [](const play_settingsst &s) { return s.embark_tunnel; }, 1},
      {"[POST_PREPARE_EMBARK_CONFIRMATION:NO]", [](const play_settingsst &s) { return s.post_prepare_embark_confirmation; }, 2},
      {"[NICKNAME_STOUTLING:REPLACE_ALL]", [](const play_settingsst &s) { return s.nickname[8]; }, 2},
      {"[NICKNAME_STOUTLING:REPLACE_ALL]", [](const play_settingsst &s) { return s.nickname[1]; }, 0},
      {"[NICKNAME_ADVENTURE:CENTRALIZE]", [](const play_settingsst &s) { return s.nickname[1]; }, 1},
      {"[MULTITHREADING:YES]", [](const play_settingsst &s) { return (int32_t)s.play_flag(D_INIT_PLAY_MULTITHREADING); }, 1},
      {"[SHOW_ALL_HISTORY_IN_STOUTLING_MODE:YES]",
       [](const play_settingsst &s) { return (int32_t)s.play_flag(D_INIT_PLAY_SHOW_ALL_HISTORY_IN_KEEP_MODE); }, 1},
      {"[VARIED_GROUND_TILES:no]", [](const play_settingsst &s) { return (int32_t)s.display_flag(D_INIT_DISPLAY_VARIED_GROUND_TILES); }, 1},
      {"[SHOW_RECTANGLE_DIMENSIONS:NO]",
       [](const play_settingsst &s) { return (int32_t)s.display_flag(D_INIT_DISPLAY_SHOW_RECTANGLE_DIMENSIONS); }, 0},
  };
  for (const row &r : rows) {
    auto s = settings_after(r.line);
    EXPECT_EQ(r.field(*s), r.expected) << r.line;
  }
}

TEST(PlaySettings, CharacterValues)
{
  auto s = settings_after("[SKY:'#:7:0:1]\n[CHASM::7]\n[TRACK_N:'x']\n[TRACK_S:186I]\n[TRACK_E]\n"
                          "[TRACK_RAMP_NSEW:65]\n[TREE_TWIGS]\n[TREE_ROOTS_DEAD:'r]\n[PILLAR_TILE]\n");
  EXPECT_EQ(s->sky.tile, '#');
  EXPECT_EQ(s->sky.fore, 7);
  EXPECT_EQ(s->sky.back, 0);
  EXPECT_EQ(s->sky.bright, 1);
  EXPECT_EQ(s->chasm.tile, 250);  // empty character: unchanged
  EXPECT_EQ(s->chasm.fore, 7);
  EXPECT_EQ(s->chasm.bright, 0);  // an absent colour field is stored as 0
  EXPECT_EQ(s->track_tiles[0], 'x');
  EXPECT_EQ(s->track_tile_invert[0], 0);
  EXPECT_EQ(s->track_tiles[1], 186);
  EXPECT_EQ(s->track_tile_invert[1], 1);
  EXPECT_EQ(s->track_tiles[2], 198);  // [TRACK_E]: character kept, mark cleared
  EXPECT_EQ(s->track_tile_invert[2], 0);
  EXPECT_EQ(s->track_ramp_tiles[14], 65);
  EXPECT_EQ(s->track_ramp_invert[14], 0);
  EXPECT_EQ(s->tree_tiles[28], 0);  // an empty tree value leaves 0
  EXPECT_EQ(s->tree_tiles[44], 'r');
  EXPECT_EQ(s->tree_tiles[1], 172);
  EXPECT_EQ(s->pillar_tile, 79);
}

TEST(PlaySettings, UnknownKeysAreLoggedOthersAreNot)
{
  scratch_working_folder cwd;
  settings_after("[FOO:1]\n[AUTOBACKUP:YES]\nsome text [BAR:2]\n[]\n[:5]\n[TREE_NOPE:3]\n");
  EXPECT_EQ(read_text_file(cwd.file("errorlog.txt")),
            "Unrecognized Init Option: FOO\nUnrecognized Init Option: TREE_NOPE\n");
}

TEST(PlaySettings, UserFileOverridesDefaultKeyByKey)
{
  scratch_roots roots;
  scratch_working_folder cwd;
  write_text_file(roots.install() / "data/init/d_init_default.txt",
                  "[POPULATION_CAP:150]\n[VISITOR_CAP:40]\n[TREE_TWIGS:'t]\n");
  write_text_file(roots.pref() / "prefs/d_init.txt", "[POPULATION_CAP:90]\n");
  auto s = std::make_unique<play_settingsst>();
  s->load();
  EXPECT_EQ(s->population_cap, 90);
  EXPECT_EQ(s->visitor_cap, 40);
  EXPECT_EQ(s->tree_tiles[28], 't');
}

TEST(PlaySettings, ShippedDefaultFileIsFullyRecognised)
{
  scratch_working_folder cwd;
  std::istringstream in(read_text_file(std::filesystem::path(DV_SOURCE_DIR) / "data/init/d_init_default.txt"));
  ASSERT_FALSE(in.str().empty());
  play_settingsst defaults;
  auto s = std::make_unique<play_settingsst>();
  s->read_stream(in);
  EXPECT_FALSE(std::filesystem::exists(cwd.file("errorlog.txt")));
  // The file restates the built-in characters and caps.
  for (int i = 0; i < D_INIT_TREE_TILE_COUNT; ++i) EXPECT_EQ(s->tree_tiles[i], defaults.tree_tiles[i]) << i;
  for (int i = 0; i < D_INIT_TRACK_TILE_COUNT; ++i) {
    EXPECT_EQ(s->track_tiles[i], defaults.track_tiles[i]);
    EXPECT_EQ(s->track_tile_invert[i], 1);
  }
  EXPECT_EQ(s->population_cap, defaults.population_cap);
}

}  // namespace
