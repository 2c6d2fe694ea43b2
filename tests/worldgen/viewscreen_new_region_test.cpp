// The world creation screen driven through its logic, input and drawing: the
// basic page, a pocket world generated step by step with the progress page,
// the rejection panel and its buttons, and the unattended run's export; also
// the parameter sets of the basic choices, the rejection texts and the
// character world map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/enabler.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "core/paths.h"
#include "core/random.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "render/layer_buffers.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "render/support/screen_fixture.h"
#include "ui/support/grid_reading.h"
#include "ui/support/ui_fixture.h"
#include "world/arena_definitions.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/viewscreen_new_region.h"
#include "worldgen/world_data.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_gen_presets.h"
#include "worldgen/world_gen_state.h"
#include "worldgen/world_map_text.h"
#include "worldgen/world_rejection_text.h"
#include "worldgen/world_square_panel.h"
#include "defs/loading/object_loader.h"
#include "history/language.h"
#include "history/world_history.h"
#include "history/world_history_records.h"
#include "persist/content_sets.h"
#include "persist/mod_manager.h"
#include "platform/tick.h"
#include "test_paths.h"

namespace {

constexpr int32_t DEFAULT_CHOICES[BASIC_CHOICE_COUNT] = {3, 2, 2, 2, 2, 2, 4};

TEST(BasicParamSet, DefaultChoicesMakeAMediumWorld)
{
  world_gen_param_setst set;
  make_basic_param_set(set, DEFAULT_CHOICES);
  EXPECT_EQ(set.title, "CREATE WORLD NOW = 4333335");
  EXPECT_EQ(set.dim_x, 129);
  EXPECT_EQ(set.dim_y, 129);
  EXPECT_EQ(set.total_civ_number, 24);
  EXPECT_EQ(set.max_year, 100);
  EXPECT_EQ(set.min_year, 100);
  EXPECT_EQ(set.megabeast_perc, -1);
  EXPECT_EQ(set.mineral_scarcity, 100);
  EXPECT_EQ(set.el_low_min, 8000);
  EXPECT_EQ(set.initial_reg_square_min[REGION_TYPE_FOREST], 264);
}

TEST(BasicParamSet, ChoiceEdges)
{
  struct casest {
    int32_t size, sites, beasts, savagery;
  } const cases[] = {{4, 4, 2, 2}, {2, 2, 4, 2}, {2, 2, 2, 2}, {0, 0, 0, 4}};
  for (const casest &c : cases) {
    const int32_t choices[BASIC_CHOICE_COUNT] = {c.size, 2, 2, c.sites, c.beasts, c.savagery, 4};
    world_gen_param_setst set;
    make_basic_param_set(set, choices);
    SCOPED_TRACE(set.title);
    EXPECT_LE(set.site_cap, 2000);
    if (c.size == 2 && c.beasts == 4) {
      EXPECT_EQ(set.mountain_cave_min, 4);
      EXPECT_EQ(set.non_mountain_cave_min, 6);
    }
    if (c.size == 2 && c.savagery == 2) {
      EXPECT_EQ(set.sav_low_min + set.sav_mid_min + set.sav_hi_min, 0);
    }
    if (c.savagery == 4) {
      const int32_t n = set.dim_x * set.dim_y;
      EXPECT_EQ(set.sav_low_min, 0);
      EXPECT_EQ(set.sav_mid_min, n / 8);
      EXPECT_EQ(set.sav_hi_min, n / 4);
      EXPECT_EQ(set.savagery_frequency[5], 5);
    }
  }
}

TEST(RejectionText, HeadingsIntervalsAndExplanations)
{
  EXPECT_STREQ(rejection_heading(32), "MEDIUM ELEVATION REJECTION");
  EXPECT_STREQ(rejection_heading(43), "SWAMP REJECTION");
  EXPECT_STREQ(rejection_heading(53), "");
  EXPECT_STREQ(rejection_heading(-1), "");
  EXPECT_EQ(rejection_prompt_interval(0), 2000);
  EXPECT_EQ(rejection_prompt_interval(4), 500);
  EXPECT_EQ(rejection_prompt_interval(32), 50);
  EXPECT_EQ(rejection_prompt_interval(40), 5);
  EXPECT_EQ(rejection_prompt_interval(53), 0);
  EXPECT_NE(rejection_explanation(0, true, false).find("preset elevations"), std::string::npos);
  EXPECT_NE(rejection_explanation(0, false, false).find("maximum elevation value"), std::string::npos);
  EXPECT_EQ(rejection_family(21), rejection_family(11));
  for (int32_t code = 0; code <= 52; ++code)
    if (rejection_family(code) >= 0) {
      EXPECT_FALSE(rejection_explanation(code, false, false).empty()) << code;
    }
}

// The map window of the generation page around the generator's cursor.
world_map_text_viewst screen_map_view()
{
  world_map_text_viewst view;
  view.center_x = world.worldgen.cursor_x;
  view.center_y = world.worldgen.cursor_y;
  view.shift_x = 20;
  view.x2 = gps.columns - 1;
  view.y2 = gps.rows - 1;
  return view;
}

// Puts back the world generator, the command line and the grid.
class NewRegionScreen : public ui_fixture {
protected:
  void SetUp() override
  {
    ui_fixture::SetUp();
    screen_ = std::make_unique<scoped_screen>(160, 60);
    set_path_roots(std::filesystem::current_path(), std::filesystem::current_path());
    stack_depth_ = mt_cur_buffer;
    saved_command_line_ = game.command_line;
    saved_mods_ = game.main_interface.mods;
    game.main_interface.mods.clear();
    game.command_line = command_linest();
  }
  void TearDown() override
  {
    while (mt_cur_buffer > stack_depth_) pop_random_generator();
    delete world.world_data;
    world.world_data = nullptr;
    world.worldgen.step = 0;
    world.worldgen.command_line_region = -1;
    game.command_line = saved_command_line_;
    game.main_interface.mods = saved_mods_;
    enabler.flags &= ~uint32_t(ENABLER_FLAG_RUN_CONTINUOUSLY);
    // No main thread answers the graphics reload's texture requests here.
    gps.texture_release_requested = gps.texture_reset_requested = false;
    set_path_roots({}, {});
    screen_.reset();
    ui_fixture::TearDown();
  }
  // One frame: logic, then drawing.
  void frame(viewscreen_new_regionst &screen)
  {
    screen.logic();
    screen.render(0);
  }
  void click(int32_t column, int32_t row)
  {
    enabler.mouse_in_grid = true;
    gps.mouse_column = column;
    gps.mouse_row = row;
    enabler.mouse_left_click = true;
  }
  int32_t left_column()
  {
    int32_t L = 0, R = 0;
    get_content_column_range(L, R);
    return L;
  }
  // A pocket world with fixed seeds, started from the basic page.
  viewscreen_new_regionst *start_pocket_world()
  {
    auto *screen = new_region_screen();
    screen->basic_world_size = 0;
    screen->basic_history_length = 0;
    screen->start_world_creation();
    for (int32_t i = 0; i < 4 && screen->loading; ++i) screen->logic();
    return screen;
  }

  std::unique_ptr<scoped_screen> screen_;
  int16_t stack_depth_ = 0;
  command_linest saved_command_line_;
  std::vector<mod_headerst> saved_mods_;
};

TEST_F(NewRegionScreen, OpensOnTheBasicPage)
{
  auto *screen = new_region_screen();
  EXPECT_TRUE(screen->basic_mode);
  EXPECT_FALSE(screen->mods_page);
  EXPECT_EQ(screen->basic_world_size, 3);
  EXPECT_EQ(screen->basic_minerals, 4);
  screen->render(0);
  EXPECT_TRUE(shows("World map size"));
  EXPECT_TRUE(shows("Mineral occurrence"));
  EXPECT_TRUE(shows("Create world"));
  EXPECT_FALSE(shows("Mods"));
  // A choice button sets its line; a click between two buttons does nothing.
  const int32_t L = left_column();
  click(L + 2 + 21 * 1 + 3, 5);
  ui_key_set first_keys;
  screen->feed(first_keys);
  EXPECT_EQ(screen->basic_world_size, 1);
  click(L + 22, 5);
  ui_key_set keys;
  screen->feed(keys);
  EXPECT_EQ(screen->basic_world_size, 1);
  screen->logic();
  EXPECT_FALSE(enabler.flags & ENABLER_FLAG_RUN_CONTINUOUSLY);
}

TEST_F(NewRegionScreen, APocketWorldGeneratesStepByStep)
{
  auto *screen = start_pocket_world();
  ASSERT_FALSE(screen->loading);
  ASSERT_FALSE(screen->basic_mode);
  EXPECT_EQ(world.world_gen_params.dim_x, 17);
  EXPECT_EQ(world.worldgen.step, 1);
  frame(*screen);
  EXPECT_TRUE(enabler.flags & ENABLER_FLAG_RUN_CONTINUOUSLY);
  EXPECT_TRUE(shows("Creating"));
  EXPECT_TRUE(shows("Preparing elevation..."));
  EXPECT_TRUE(shows("Pause"));
  bool map_drawn = false;
  for (int32_t call = 0; call < 20000 && world.worldgen.step < WORLD_GEN_STEP_DONE; ++call) {
    frame(*screen);
    ASSERT_FALSE(screen->rejection_prompt);
    if (world.worldgen.step >= 2 && world.world_data) {
      const world_map_text_viewst view = screen_map_view();
      // The square at the centre lands right of the progress box.
      const int32_t column = world_map_text_column(view, 16), row = world_map_text_row(view, 8);
      if (seen_char(column, row) != 0 && seen_char(column, row) != ' ') map_drawn = true;
    }
  }
  ASSERT_EQ(world.worldgen.step, WORLD_GEN_STEP_DONE);
  EXPECT_TRUE(map_drawn);
  // The finished world describes the square under the mouse and says how to
  // recentre; off the world there is no panel.
  {
    const world_map_text_viewst view = screen_map_view();
    enabler.mouse_in_grid = true;
    gps.mouse_column = world_map_text_column(view, 8);
    gps.mouse_row = world_map_text_row(view, 8);
    screen->render(0);
    EXPECT_TRUE(shows("Temperature: "));
    EXPECT_TRUE(shows("Surroundings: "));
    EXPECT_TRUE(shows("To recenter, press "));
    const int32_t biome = world.world_data->get_biome_type(8, 8);
    EXPECT_TRUE(shows(world_biome_name(biome)));
    gps.mouse_column = world_map_text_column(view, -3);
    screen->render(0);
    EXPECT_FALSE(shows("Temperature: "));
    EXPECT_TRUE(shows("To recenter, press "));
    enabler.mouse_in_grid = false;
  }
  // A finished world's map follows a middle-button drag, a square per 16
  // pixels, kept within the world.
  const bool saved_in_window = enabler.mouse_in_window;
  const int32_t saved_px = gps.mouse_pixel_x, saved_py = gps.mouse_pixel_y;
  enabler.mouse_in_window = true;
  enabler.mouse_middle_held = true;
  gps.mouse_pixel_x = 400;
  gps.mouse_pixel_y = 300;
  ui_key_set none;
  screen->feed(none);
  EXPECT_TRUE(screen->map_dragging);
  const int32_t start_x = world.worldgen.cursor_x;
  gps.mouse_pixel_x = 400 - 16 * 3;
  gps.mouse_pixel_y = 300 + 16 * 100;
  screen->feed(none);
  EXPECT_EQ(world.worldgen.cursor_x, std::min(start_x + 3, 16));
  EXPECT_EQ(world.worldgen.cursor_y, 0);
  enabler.mouse_middle_held = false;
  screen->feed(none);
  EXPECT_FALSE(screen->map_dragging);
  enabler.mouse_in_window = saved_in_window;
  gps.mouse_pixel_x = saved_px;
  gps.mouse_pixel_y = saved_py;
  frame(*screen);
  EXPECT_FALSE(enabler.flags & ENABLER_FLAG_RUN_CONTINUOUSLY);
  EXPECT_TRUE(shows("Keep world and return to main menu"));
  EXPECT_FALSE(shows("Pause"));
}

TEST_F(NewRegionScreen, GraphicsModeDrawsTheTileMap)
{
  world_layer_bufferst tiles;
  tiles.resize_tiles(60, 40);
  struct graphics_guardst {
    bool graphics = init.display_flags.is_set(INIT_DISPLAY_FLAG_USE_GRAPHICS);
    world_layer_bufferst *buffer = gps.world_layer_buffer;
    ~graphics_guardst()
    {
      gps.world_layer_buffer = buffer;
      gps.texture_indices.slot[TS_GRASSLAND_TEMP] = grass;
      if (!graphics) init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
    }
    int32_t grass = gps.texture_indices.slot[TS_GRASSLAND_TEMP];
  } guard;
  gps.world_layer_buffer = &tiles;
  init.display_flags.set_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
  gps.texture_indices.slot[TS_GRASSLAND_TEMP] = 0;
  auto *screen = start_pocket_world();
  // Without the world map's pictures the character map is drawn.
  for (int32_t call = 0; call < 20000 && world.worldgen.step < 4; ++call) frame(*screen);
  EXPECT_FALSE(tiles.flags & 1);
  gps.texture_indices.slot[TS_GRASSLAND_TEMP] = 1;
  for (int32_t call = 0; call < 20000 && world.worldgen.step < WORLD_GEN_STEP_DONE; ++call) frame(*screen);
  ASSERT_EQ(world.worldgen.step, WORLD_GEN_STEP_DONE);
  screen->render(0);
  EXPECT_TRUE(tiles.flags & 1);
  // The centre square sits 20 cells right of the buffer's middle, every
  // square of the world has its terrain class, the cells past it none.
  const int32_t x0 = world.worldgen.cursor_x - 30 - 20, y0 = world.worldgen.cursor_y - 20;
  int32_t classed = 0;
  for (int32_t row = 0; row < 40; ++row)
    for (int32_t column = 0; column < 60; ++column) {
      const bool on_world = world.world_data->in_map(x0 + column, y0 + row);
      const int32_t cls = tiles.scratch[0][row * 60 + column];
      if (on_world && cls != 0) ++classed;
      if (!on_world) {
        EXPECT_EQ(cls, 0);
      }
    }
  EXPECT_GT(classed, 17 * 17 / 2);
  // The square panel describes the tile under the mouse pointer.
  const bool saved_in_grid = enabler.mouse_in_grid;
  const int32_t saved_column = gps.mouse_column, saved_row = gps.mouse_row;
  const int32_t saved_px = gps.mouse_pixel_x, saved_py = gps.mouse_pixel_y;
  enabler.mouse_in_grid = true;
  gps.mouse_column = gps.mouse_row = 1;
  gps.mouse_pixel_x = (8 - x0) * 16 + 5;
  gps.mouse_pixel_y = (8 - y0) * 16 + 5;
  screen->render(0);
  EXPECT_TRUE(shows("Temperature: "));
  EXPECT_TRUE(shows(world_biome_name(world.world_data->get_biome_type(8, 8))));
  gps.mouse_pixel_x = (-2 - x0) * 16;
  screen->render(0);
  EXPECT_FALSE(shows("Temperature: "));
  enabler.mouse_in_grid = saved_in_grid;
  gps.mouse_column = saved_column, gps.mouse_row = saved_row;
  gps.mouse_pixel_x = saved_px, gps.mouse_pixel_y = saved_py;
  // The menu pages hide the tile layer again.
  screen->basic_mode = true;
  screen->render(0);
  EXPECT_FALSE(tiles.flags & 1);
}

TEST_F(NewRegionScreen, ANewWorldResetsTheMapZoomOnlyWhereAMapViewExists)
{
  const int32_t saved_zoom = gps.map_zoom;
  map_layer_bufferst *saved_view = gps.map_layer_buffer[0];
  // No local map view: the zoom the last game left stays, nothing is asked.
  gps.map_layer_buffer[0] = nullptr;
  gps.map_zoom = 224;
  gps.zoom_change_pending = false;
  new_arena_screen();
  new_region_screen();
  EXPECT_EQ(gps.map_zoom, 224);
  EXPECT_FALSE(gps.zoom_change_pending);
  // With one, the world screen goes back to tiles at their own size and the
  // main thread is asked to apply it; the arena screen leaves the zoom.
  map_layer_bufferst view;
  gps.map_layer_buffer[0] = &view;
  new_arena_screen();
  EXPECT_EQ(gps.map_zoom, 224);
  EXPECT_FALSE(gps.zoom_change_pending);
  new_region_screen();
  EXPECT_EQ(gps.map_zoom, 128);
  EXPECT_TRUE(gps.zoom_change_pending);
  gps.map_layer_buffer[0] = saved_view;
  gps.map_zoom = saved_zoom;
  gps.zoom_change_pending = false;
}

TEST_F(NewRegionScreen, ArenaScreenGathersModsAndArenas)
{
  mod_headerst text, rivers;
  text.id = "vanilla_text";
  text.flags = MOD_FLAG_BASE_CONTENT;
  text.path = "data/vanilla/vanilla_text";
  rivers.id = "rivers";
  rivers.flags = MOD_FLAG_INSTALLED;
  rivers.numeric_version = 3;
  game.main_interface.mods = {text, rivers};
  world.arenas.chosen = -1;
  auto *screen = new_arena_screen();
  ASSERT_EQ(screen->mod_lists.available.size(), 2u);
  // An installed mod's folder has no closing "/" on the arena screen.
  EXPECT_EQ(screen->mod_lists.available.paths[1], std::filesystem::path("data/installed_mods/rivers (3)"));
  ASSERT_EQ(screen->mod_lists.active.size(), 1u);
  EXPECT_EQ(screen->mod_lists.active.ids[0], "vanilla_text");
  ASSERT_EQ(screen->mod_lists.inactive.size(), 1u);
  EXPECT_EQ(screen->mod_lists.inactive.ids[0], "rivers");
  EXPECT_EQ(world.arenas.chosen, 0);
  world.arenas.chosen = -1;
  world.arenas.arenas.clear();
}

TEST_F(NewRegionScreen, PauseStopsTheGenerator)
{
  auto *screen = start_pocket_world();
  frame(*screen);
  ui_key_set keys{interface_key::SELECT};
  screen->feed(keys);
  EXPECT_TRUE(screen->paused);
  const int16_t step = world.worldgen.step;
  const int32_t rivers = world.worldgen.erosion_pass;
  for (int i = 0; i < 5; ++i) frame(*screen);
  EXPECT_EQ(world.worldgen.step, step);
  EXPECT_EQ(world.worldgen.erosion_pass, rivers);
  EXPECT_TRUE(shows("Continue generating"));
  EXPECT_TRUE(shows("Back to main menu"));
  click(left_column() + 3, 22);
  ui_key_set none;
  screen->feed(none);
  EXPECT_FALSE(screen->paused);
}

TEST_F(NewRegionScreen, UseWorldNowIsOfferedFromTheSecondYearOnce)
{
  auto *screen = start_pocket_world();
  frame(*screen);
  ui_key_set pause{interface_key::SELECT};
  screen->feed(pause);
  ASSERT_TRUE(screen->paused);
  screen->render(0);
  EXPECT_FALSE(shows("Use world now")) << "not in the first year";
  const int32_t saved_year = year;
  year = 2;
  screen->render(0);
  EXPECT_TRUE(shows("Use world now"));
  int32_t x = 0, y = 0;
  ASSERT_TRUE(find_seen("Continue generating", x, y));
  EXPECT_GE(x, left_column() + 20) << "the other buttons move right";
  click(left_column() + 4, 22);
  ui_key_set none;
  screen->feed(none);
  EXPECT_FALSE(screen->paused);
  EXPECT_TRUE(world.worldgen.end_history_requested);
  ui_key_set pause_again{interface_key::SELECT};
  screen->feed(pause_again);
  ASSERT_TRUE(screen->paused);
  screen->render(0);
  EXPECT_FALSE(shows("Use world now")) << "asked once already";
  year = saved_year;
}

TEST_F(NewRegionScreen, RejectionPanelExplainsAndAborts)
{
  game.command_line.gen_id = 7;  // an unattended run: aborting ends it without a title
  auto *screen = start_pocket_world();
  world_gen_statest &state = world.worldgen;
  state.last_rejection = 32;
  state.rejection_counts[32] = 49;
  screen->explain_rejection();
  EXPECT_FALSE(screen->rejection_prompt);
  state.rejection_counts[32] = 50;
  screen->explain_rejection();
  ASSERT_TRUE(screen->rejection_prompt);
  ASSERT_FALSE(screen->rejection_lines.empty());
  for (const std::string &line : screen->rejection_lines) EXPECT_LE(line.size(), 66u);
  const int16_t step = state.step;
  frame(*screen);
  EXPECT_EQ(state.step, step);  // the prompt holds the generator
  const int32_t L = left_column();
  EXPECT_EQ(seen_row(2, L + 5, 26), "MEDIUM ELEVATION REJECTION");
  EXPECT_EQ(seen_row(4, L + 5, int32_t(screen->rejection_lines[0].size())), screen->rejection_lines[0]);
  EXPECT_TRUE(shows("ABORT NOW and I'll look over my parameters."));
  EXPECT_FALSE(shows("Pause"));

  // "ALLOW THIS REJECTION TYPE" waives the whole family.
  click(L + 10, 18);
  ui_key_set none;
  screen->feed(none);
  EXPECT_FALSE(screen->rejection_prompt);
  EXPECT_TRUE(state.accept_anyway[1] && state.accept_anyway[2] && state.accept_anyway[4] && state.accept_anyway[32]);
  EXPECT_FALSE(state.accept_anyway[3]);

  screen->rejection_prompt = true;
  click(L + 10, 15);
  screen->feed(none);
  EXPECT_EQ(screen->state, VIEWSCREEN_REMOVE);
  EXPECT_EQ(state.step, 0);
}

TEST_F(NewRegionScreen, CommandLineRunExportsTheWorld)
{
  game.command_line.gen_id = 3;
  game.command_line.use_seed = true;
  game.command_line.world_seed = 12345;
  game.command_line.use_param = true;
  game.command_line.world_param = "NO SUCH SET";
  auto *screen = new_region_screen();
  EXPECT_TRUE(screen->loading);
  // No gen_modlist.txt: it is written with the active base content (none
  // found here) and the empty list is settled.
  EXPECT_TRUE(std::filesystem::exists("gen_modlist.txt"));
  EXPECT_TRUE(screen->mod_list_settled);
  // Pocket-sized so that the test stays quick: the named set is looked up.
  screen->param_sets.front()->title = "POCKET";
  screen->param_sets.front()->dim_x = screen->param_sets.front()->dim_y = 17;
  screen->param_sets.front()->set_defaults();
  game.command_line.world_param = "POCKET";
  for (int32_t call = 0; call < 20000 && screen->state == VIEWSCREEN_RUNNING; ++call) screen->logic();
  ASSERT_EQ(screen->state, VIEWSCREEN_REMOVE);
  EXPECT_FALSE(screen->rejection_prompt);
  EXPECT_EQ(world.world_gen_params.title, "POCKET");
  EXPECT_EQ(world.world_gen_params.seed, "12345");
  bool map = false, text = false;
  for (const auto &entry : std::filesystem::directory_iterator(std::filesystem::current_path())) {
    const std::string name = entry.path().filename().string();
    if (name.find("-world_map.bmp") != std::string::npos) map = true;
    if (name.find("-world_gen_param.txt") != std::string::npos) {
      text = true;
      std::ifstream in(entry.path());
      std::string first;
      std::getline(in, first);
      world_gen_param_setst read;
      std::string error;
      EXPECT_TRUE(read.read_text(in, error)) << error;
      EXPECT_EQ(read.title, "POCKET");
      EXPECT_EQ(read.dim_x, 17);
    }
  }
  EXPECT_TRUE(map);
  EXPECT_TRUE(text);
}

TEST_F(NewRegionScreen, CharacterMapWindow)
{
  world_map_text_viewst view;
  view.x2 = 99;
  view.y2 = 39;
  view.shift_x = 20;
  view.center_x = 8;
  view.center_y = 8;
  EXPECT_EQ(world_map_text_column(view, 8), 70);
  EXPECT_EQ(world_map_text_row(view, 8), 20);

  world_gen_param_setst set;
  const int32_t choices[BASIC_CHOICE_COUNT] = {0, 0, 2, 2, 2, 2, 4};
  make_basic_param_set(set, choices);
  world.worldgen.start_generation(set);
  while (world.worldgen.step >= 1 && world.worldgen.step < 3)
    handle_world_generation_result(run_world_generation_step(*world.world_data));
  blank_grids();
  view.center_x = 0;  // the view's left half lies past the world's edge
  draw_world_map_text(*world.world_data, view);
  EXPECT_EQ(seen_char(69, 20), 0);
  EXPECT_NE(seen_char(70, 20), 0);
  EXPECT_NE(seen_char(86, 20), 0);
  EXPECT_EQ(seen_char(87, 20), 0);
}

}  // namespace

namespace {

// The preparation runs one stage per tick in the order 0, 2, 3, 1 (once per
// object file), 4 to 32, each caption on the loading page, and counts one
// step per stage whatever the object files.
TEST_F(NewRegionScreen, PreparationRunsItsStagesOnePerTickInOrder)
{
  set_path_roots(DV_SOURCE_DIR, std::filesystem::current_path());
  mod_headerst languages;
  languages.id = "vanilla_languages";
  languages.name = "Languages";
  languages.flags = MOD_FLAG_BASE_CONTENT;
  languages.path = std::filesystem::path("data/vanilla/vanilla_languages");
  game.main_interface.mods = {languages};
  auto *screen = new_region_screen();
  screen->basic_world_size = 0;
  screen->start_world_creation();
  std::vector<int32_t> stages;
  std::vector<std::string> captions;
  int32_t waited = 0;
  for (int32_t call = 0; call < 200 && screen->loading; ++call) {
    if (stages.empty() || stages.back() != screen->load_stage) {
      stages.push_back(screen->load_stage);
      captions.push_back(new_region_load_caption(screen->load_stage));
    }
    // Stage 1 waits for the main thread to let the old textures go; here
    // the test answers after one call.
    if (screen->load_stage == 1 && gps.texture_reset_requested) {
      const int32_t done = screen->load_steps_done;
      screen->logic();
      EXPECT_EQ(screen->load_stage, 1);
      EXPECT_EQ(screen->load_steps_done, done);
      ++waited;
      gps.texture_release_requested = gps.texture_reset_requested = false;
      continue;
    }
    screen->logic();
  }
  ASSERT_FALSE(screen->loading);
  EXPECT_EQ(waited, 1);
  std::vector<int32_t> expected = {0, 2, 3, 1};
  for (int32_t stage = 4; stage <= 32; ++stage) expected.push_back(stage);
  EXPECT_EQ(stages, expected);
  EXPECT_EQ(screen->load_steps_done, 32);
  EXPECT_EQ(captions[1], "Initializing music load...");
  EXPECT_EQ(captions[4], "Processing languages...");
  EXPECT_EQ(captions[14], "Finalizing languages...");
  EXPECT_EQ(captions.back(), "Finalizing...");
  EXPECT_FALSE(world.language.words.empty()) << "the languages were read and finalised";
  EXPECT_EQ(world.worldgen.step, 1);
  set_active_content_sets({});
  clear_loaded_definitions();
}

}  // namespace

namespace {

// An unattended run loads the mods gen_modlist.txt names, in its order; one
// whose requirement is missing leaves the list unsettled with a line.
TEST_F(NewRegionScreen, CommandLineModsComeFromGenModlist)
{
  mod_headerst base;
  base.id = "vanilla_text";
  base.flags = MOD_FLAG_BASE_CONTENT;
  mod_headerst extra;
  extra.id = "extra";
  extra.flags = MOD_FLAG_INSTALLED;
  extra.requirements = {{"vanilla_text", MOD_REQUIRES_ID_BEFORE_ME}};
  game.main_interface.mods = {base, extra};
  viewscreen_new_regionst screen_a;  // no command line: the base content is active
  EXPECT_EQ(screen_a.mod_lists.active.ids, std::vector<std::string>{"vanilla_text"});
  EXPECT_EQ(screen_a.mod_lists.inactive.ids, std::vector<std::string>{"extra"});
  EXPECT_FALSE(screen_a.mod_list_settled);

  // The order of gen_modlist.txt is the load order; a blank line is skipped.
  {
    std::ofstream list("gen_modlist.txt");
    list << "extra\n\nvanilla_text\n";
  }
  screen_a.settle_command_line_mods();
  EXPECT_EQ(screen_a.mod_lists.active.ids, (std::vector<std::string>{"extra", "vanilla_text"}));
  EXPECT_FALSE(screen_a.mod_list_settled) << "extra needs the text before it";
  {
    std::ofstream list("gen_modlist.txt", std::ios::trunc);
    list << "vanilla_text\nextra\n";
  }
  screen_a.settle_command_line_mods();
  EXPECT_EQ(screen_a.mod_lists.active.ids, (std::vector<std::string>{"vanilla_text", "extra"}));
  EXPECT_TRUE(screen_a.mod_list_settled);
}

}  // namespace

namespace {

// The mods page: the "Mods" button opens it when a mod beside the base
// content is known; the add, remove and move icons change the active list;
// the mode button leaves it; conflicting active mods stop "Create world".
TEST_F(NewRegionScreen, ModsPageAddsRemovesAndOrdersMods)
{
  mod_headerst base;
  base.id = "vanilla_text";
  base.name = "Text";
  base.flags = MOD_FLAG_BASE_CONTENT;
  mod_headerst rivers;
  rivers.id = "rivers";
  rivers.name = "More Rivers";
  rivers.description = "Rivers everywhere.";
  rivers.flags = MOD_FLAG_INSTALLED;
  mod_headerst lakes = rivers;
  lakes.id = "lakes";
  lakes.name = "Deep Lakes";
  lakes.conflicts = {"rivers"};
  game.main_interface.mods = {base, rivers, lakes};
  auto *screen = new_region_screen();
  int32_t L = 0, R = 0;
  get_content_column_range(L, R);
  const int32_t G = gps.rows;
  ui_key_set none;
  click(R - 30, G - 4);  // "Mods"
  screen->feed(none);
  ASSERT_TRUE(screen->mods_page);
  screen->render(0);
  EXPECT_TRUE(shows("More Rivers"));
  EXPECT_TRUE(shows("Deep Lakes"));

  const int32_t J = (L + 2 * R) / 3, Q = (L + J) / 2;
  const int32_t A = Q - 2, K = J - 2;  // the lists are short: no scroll bars
  click(A - 3, 3);  // add the first available mod (More Rivers)
  screen->feed(none);
  EXPECT_EQ(screen->mod_lists.active.ids, (std::vector<std::string>{"vanilla_text", "rivers"}));
  EXPECT_EQ(screen->mod_lists.inactive.ids, std::vector<std::string>{"lakes"});
  click(A - 3, 3);  // and the next (Deep Lakes)
  screen->feed(none);
  ASSERT_EQ(screen->mod_lists.active.size(), 3u);
  // Lakes conflicts with rivers: drawn in red, and "Create world" does nothing.
  screen->render(0);
  int32_t x = 0, y = 0;
  ASSERT_TRUE(find_seen("Deep Lakes", x, y));
  int32_t x2 = 0, y2 = 0;
  ASSERT_TRUE(find_seen("Text", x2, y2));
  EXPECT_NE(std::memcmp(scoped_screen::cell(x, y).fg, scoped_screen::cell(x2, y2).fg, 3), 0)
      << "a mod in trouble is drawn in another colour";
  click(R - 68, G - 4);
  screen->feed(none);
  EXPECT_FALSE(screen->loading);
  // Move lakes earlier, then remove it.
  click(K - 6, 2 + 3 * 2 + 1);
  screen->feed(none);
  EXPECT_EQ(screen->mod_lists.active.ids, (std::vector<std::string>{"vanilla_text", "lakes", "rivers"}));
  click(Q + 5, 2 + 3 * 1 + 1);
  screen->feed(none);
  EXPECT_EQ(screen->mod_lists.active.ids, (std::vector<std::string>{"vanilla_text", "rivers"}));
  EXPECT_EQ(screen->mod_lists.inactive.ids, std::vector<std::string>{"lakes"});
  // The mode button goes back to the basic page.
  click(R - 45, G - 4);
  screen->feed(none);
  EXPECT_FALSE(screen->mods_page);
  EXPECT_TRUE(screen->basic_mode);
}

}  // namespace

namespace {

// The detailed page opened from a fresh screen by the mode button.
viewscreen_new_regionst *open_detailed_page(int32_t right_column)
{
  auto *screen = new_region_screen();
  enabler.mouse_in_grid = enabler.mouse_in_window = true;
  gps.mouse_column = right_column - 40;
  gps.mouse_row = gps.rows - 4;
  enabler.mouse_left_click = true;
  ui_key_set keys;
  screen->feed(keys);
  return screen;
}

void feed_keys(viewscreen_new_regionst &screen, std::initializer_list<int32_t> pressed)
{
  ui_key_set keys(pressed);
  screen.feed(keys);
}

}  // namespace

TEST_F(NewRegionScreen, DetailedPageEditsCopiesAndResizesSets)
{
  int32_t L = 0, R = 0;
  get_content_column_range(L, R);
  auto *screen = open_detailed_page(R);
  ASSERT_TRUE(screen->detailed_mode);
  ASSERT_FALSE(screen->basic_mode);
  ASSERT_EQ(screen->param_entries.size(), 191u);
  screen->render(0);
  EXPECT_TRUE(shows("New parameter set"));
  EXPECT_TRUE(shows("Use Seed"));
  EXPECT_TRUE(shows(screen->param_sets[0]->title));
  EXPECT_TRUE(shows("Range: 0 to 10000"));  // the embark points, among the first rows
  const size_t sets = screen->param_sets.size();

  // "Copy" makes an unedited set that resizes at once; 257 is the largest.
  enabler.mouse_in_window = true;
  click(L + 88, 6);
  feed_keys(*screen, {});
  ASSERT_EQ(screen->param_sets.size(), sets + 1);
  EXPECT_EQ(screen->cur_param_set, int32_t(sets));
  world_gen_param_setst &copy = *screen->param_sets.back();
  EXPECT_TRUE(copy.unedited);
  copy.dim_x = 257;
  click(L + 34, 6);  // width up
  feed_keys(*screen, {});
  EXPECT_EQ(copy.dim_x, 257);
  click(L + 42, 6);  // width down
  feed_keys(*screen, {});
  EXPECT_EQ(copy.dim_x, 129);
  EXPECT_FALSE(screen->confirm_dimensions);

  // An arrow edits the set; a resize then asks first.
  const int32_t before = copy.use_seed;
  click(L + 63, 10);  // next on "Use Seed"
  feed_keys(*screen, {});
  EXPECT_NE(copy.use_seed, before);
  EXPECT_FALSE(copy.unedited);
  click(L + 54, 6);  // height down
  feed_keys(*screen, {});
  ASSERT_TRUE(screen->confirm_dimensions);
  EXPECT_EQ(copy.dim_y, 257);
  screen->render(0);
  EXPECT_TRUE(shows("Really change the dimensions?"));
  EXPECT_TRUE(shows("This parameter set will be reset."));
  const int32_t c = (L + R) / 2, row = (gps.rows - 1) / 2 - 5;
  click(c + 10, row);  // "Change"
  feed_keys(*screen, {});
  EXPECT_FALSE(screen->confirm_dimensions);
  EXPECT_EQ(copy.dim_x, 129);
  EXPECT_EQ(copy.dim_y, 129);
  EXPECT_TRUE(copy.unedited);

  // A value typed into an entry's box; the embark points are entry 10.
  screen->param_list_scroll = 9;
  click(L + 70, 10);
  feed_keys(*screen, {});
  ASSERT_TRUE(screen->entering_value);
  EXPECT_EQ(screen->value_entry, 9);
  std::strcpy(enabler.last_text_input, "250");
  feed_keys(*screen, {});
  EXPECT_EQ(screen->value_text, "250");
  feed_keys(*screen, {interface_key::SELECT});
  EXPECT_FALSE(screen->entering_value);
  EXPECT_EQ(copy.embark_points, 250);
  EXPECT_FALSE(copy.unedited);

  // An emptied title becomes "NEW"; the seed box sets all four seeds.
  click(L + 10, 6);
  feed_keys(*screen, {});
  ASSERT_TRUE(screen->editing_title);
  copy.title.clear();
  feed_keys(*screen, {interface_key::SELECT});
  EXPECT_FALSE(screen->editing_title);
  EXPECT_EQ(copy.title, "NEW");
  click(L + 60, 6);
  feed_keys(*screen, {});
  ASSERT_TRUE(screen->entering_seed);
  screen->seed_text = "4321";
  feed_keys(*screen, {interface_key::SELECT});
  EXPECT_EQ(copy.creature_seed, "4321");
  EXPECT_EQ(copy.use_history_seed, 1);
  screen->render(0);
  EXPECT_EQ(seen_row(6, L + 59, 4), "4321");
  copy.name_seed = "other";
  screen->render(0);
  EXPECT_TRUE(shows("Various seeds"));
}

TEST_F(NewRegionScreen, DetailedPageDeletesSetsAndStartsWithTheChosenOne)
{
  int32_t L = 0, R = 0;
  get_content_column_range(L, R);
  auto *screen = open_detailed_page(R);
  ASSERT_TRUE(screen->detailed_mode);
  const int32_t c = (L + R) / 2, row = (gps.rows - 1) / 2 - 5;
  auto delete_selected = [&] {
    click(L + 98, 6);
    feed_keys(*screen, {});
    ASSERT_TRUE(screen->confirm_delete);
    screen->render(0);
    EXPECT_TRUE(shows("Really delete this parameter set?"));
    click(c + 10, row);
    feed_keys(*screen, {});
    EXPECT_FALSE(screen->confirm_delete);
  };
  // The last of several: the new last is selected.
  ASSERT_GE(screen->param_sets.size(), 2u);
  screen->cur_param_set = int32_t(screen->param_sets.size()) - 1;
  const std::string next_last = screen->param_sets[screen->param_sets.size() - 2]->title;
  delete_selected();
  EXPECT_EQ(screen->cur_param_set, int32_t(screen->param_sets.size()) - 1);
  EXPECT_EQ(screen->param_sets[size_t(screen->cur_param_set)]->title, next_last);
  // The only one: a fresh "LARGE" stands in, edited as far as resizing goes.
  while (screen->param_sets.size() > 1) screen->param_sets.pop_back();
  screen->cur_param_set = 0;
  delete_selected();
  ASSERT_EQ(screen->param_sets.size(), 1u);
  EXPECT_EQ(screen->param_sets[0]->title, "LARGE");
  EXPECT_EQ(screen->param_sets[0]->dim_x, 257);
  EXPECT_EQ(screen->param_entries.size(), 191u);
  click(L + 42, 6);
  feed_keys(*screen, {});
  EXPECT_TRUE(screen->confirm_dimensions);
  click(c + 20, row);  // "Cancel"
  feed_keys(*screen, {});
  EXPECT_FALSE(screen->confirm_dimensions);
  EXPECT_EQ(screen->param_sets[0]->dim_x, 257);

  // The set list picks a set; starting then generates with it.
  screen->add_new_param_set();
  screen->param_sets.back()->title = "TINY";
  screen->param_sets.back()->dim_x = screen->param_sets.back()->dim_y = 17;
  screen->param_sets.back()->set_defaults();
  screen->cur_param_set = 0;
  click(L + 30, 6);
  feed_keys(*screen, {});
  ASSERT_TRUE(screen->param_set_list_open);
  screen->render(0);
  EXPECT_EQ(seen_row(9, L + 4, 4), "TINY");
  click(L + 10, 9);
  feed_keys(*screen, {});
  EXPECT_FALSE(screen->param_set_list_open);
  EXPECT_EQ(screen->cur_param_set, 1);
  screen->start_world_creation();
  for (int32_t i = 0; i < 4 && screen->loading; ++i) screen->logic();
  ASSERT_FALSE(screen->loading);
  EXPECT_EQ(world.world_gen_params.title, "TINY");
  EXPECT_EQ(world.world_gen_params.dim_x, 17);
  EXPECT_FALSE(screen->detailed_mode);
}

TEST_F(NewRegionScreen, HistoryLinesFollowTheErasAndTheEnding)
{
  auto *screen = start_pocket_world();
  ASSERT_NE(world.world_data, nullptr);
  world_gen_statest &state = world.worldgen;
  const int32_t L = left_column();
  state.step = 8;
  screen->render(0);
  EXPECT_EQ(seen_row(3, L + 1, 21), "Recounting legends...");
  EXPECT_EQ(seen_row(5, L + 1, 18), "Prehistory init...");
  EXPECT_FALSE(shows("Events:"));

  auto *era = new history_erast();
  era->name = "the Age of Myth";
  world.history.eras.push_back(era);
  screen->render(0);
  EXPECT_TRUE(shows("the Age of Myth, year " + std::to_string(year)));
  EXPECT_TRUE(shows("Historical figures: " + std::to_string(world.history.figures.size())));
  EXPECT_EQ(seen_row(7, L + 1, 11), "   Events: ");

  // While the history ends the finishing counts stand in place of the era.
  state.history_ending = true;
  state.finish_site = 0;
  screen->render(0);
  EXPECT_FALSE(shows("Recounting legends..."));
  EXPECT_EQ(seen_row(3, L + 1, 22), "Finalizing civ mats...");
  EXPECT_TRUE(shows("Finalizing sites... (0/" + std::to_string(world.world_data->sites.size()) + ")"));
  EXPECT_FALSE(shows("Events:"));
  EXPECT_FALSE(shows("the Age of Myth"));

  world.history.eras.pop_back();
  delete era;
  state.history_ending = false;
}

TEST_F(NewRegionScreen, DetailedPageSavesAndReadsTheSetsAgain)
{
  int32_t L = 0, R = 0;
  get_content_column_range(L, R);
  auto *screen = open_detailed_page(R);
  ASSERT_TRUE(screen->detailed_mode);
  const std::string first = screen->param_sets[0]->title;
  const size_t sets = screen->param_sets.size();
  click(R - 15, 3);  // "Save"
  feed_keys(*screen, {});
  EXPECT_TRUE(std::filesystem::exists("prefs/world_gen.txt"));
  EXPECT_NE(screen->saved_tick, 0u);
  EXPECT_EQ(screen->loaded_tick, 0u);
  // The notice shows for two seconds after the save, and never for a tick
  // ahead of the clock.
  const uint32_t now = get_tick_count();
  screen->saved_tick = now - 1500;
  screen->render(0);
  EXPECT_TRUE(shows("Parameters saved!"));
  screen->saved_tick = now + 5000;
  screen->render(0);
  EXPECT_FALSE(shows("Parameters saved!"));
  EXPECT_TRUE(shows("Choose or create a parameter set to make a custom world."));

  // An edit and a new set go when the file is read again; the first set is
  // selected.
  screen->param_sets[0]->title = "CHANGED";
  screen->add_new_param_set();
  click(R - 5, 3);  // "Load"
  feed_keys(*screen, {});
  ASSERT_EQ(screen->param_sets.size(), sets);
  EXPECT_EQ(screen->param_sets[0]->title, first);
  EXPECT_EQ(screen->cur_param_set, 0);
  EXPECT_EQ(screen->param_entries.size(), 191u);
  EXPECT_NE(screen->loaded_tick, 0u);
  EXPECT_EQ(screen->saved_tick, 0u);
}
