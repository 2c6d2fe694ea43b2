// The embark site finder: one square's analysis against the criteria, the
// search over the world in slices, and the marking of its results; and the
// chooser's countdowns.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "core/game_mode.h"
#include "core/paths.h"
#include "defs/d_init.h"
#include "history/entity.h"
#include "history/world_site.h"
#include "keepstead/game.h"
#include "keepstead/plotinfo.h"
#include "render/layer_buffers.h"
#include "render/screen.h"
#include "screens/support/front_end_fixture.h"
#include "screens/viewscreen_choose_start_site.h"
#include "screens/viewscreen_setupstoutlinggame.h"
#include "screens/viewscreen_title.h"
#include "input/interface_key_ids.h"
#include "world/world.h"
#include "worldgen/feature_blocks.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// Gives each test a small, uniform world it can reshape, and helpers that run the finder on a
// single square or read and reset its result. The world, the help popup and the game mode are
// globals, so whatever a test changes there must be put back before the next one runs.
class StartSiteFinder : public front_end_fixture {
 protected:
  void SetUp() override
  {
    front_end_fixture::SetUp();
    // Constructing a chooser opens the help popup, so its state is kept here and restored in
    // TearDown.
    saved_help_ = game.main_interface.help_popup;
    make_world(3, 3, 120);
  }
  void TearDown() override
  {
    delete_world();
    game.main_interface.help_popup = saved_help_;
    gamemode = GAMEMODE_NONE;
    gametype = GAMETYPE_NONE;
    front_end_fixture::TearDown();
  }
  // Frees the current world first, so a test may call it repeatedly to swap terrain. The tests use
  // elevation 120 for land that can be scored, 50 for water and 200 for mountains. The other three
  // values are a flat 50, so the squares differ only where a test edits them.
  void make_world(int32_t w, int32_t h, int16_t elevation)
  {
    delete_world();
    world.world_data = new world_datast();
    world.world_data->allocate(w, h);
    for (int32_t x = 0; x < w; ++x)
      for (int32_t y = 0; y < h; ++y) {
        world.world_data->value(x, y, WORLD_SQUARE_ELEVATION) = elevation;
        world.world_data->value(x, y, WORLD_SQUARE_TEMPERATURE) = 50;
        world.world_data->value(x, y, WORLD_SQUARE_RAINFALL) = 50;
        world.world_data->value(x, y, WORLD_SQUARE_DRAINAGE) = 50;
      }
  }
  // Does nothing without a world, which lets make_world call it on first use. Region details and
  // sites are released while the world data that leads to them still exists, and a site a test
  // pushes into the list is freed here too.
  static void delete_world()
  {
    if (!world.world_data) return;
    delete_all_region_details(*world.world_data);
    for (world_sitest *site : world.world_data->sites) delete site;
    world.world_data->sites.clear();
    delete world.world_data;
    world.world_data = nullptr;
  }
  // A layer column of the kinds, one level each, filed as the column of
  // every square.
  static void give_every_square_layers(std::initializer_list<int16_t> kinds)
  {
    // The bounds step down without overlapping: kinds {0, 0, 1} give layers at 0 to -1, -2 to -3
    // and -4 to -5. Kind 0 plays the soil and kind 1 the rock in these tests.
    auto *column = new world_geo_biomest();
    int16_t top = 0;
    for (int16_t kind : kinds) {
      auto *layer = new world_geo_layerst();
      layer->type = kind;
      layer->top = top;
      layer->bottom = int16_t(top - 1);
      top = int16_t(top - 2);
      column->layers.push_back(layer);
    }
    world.world_data->geo_biomes.push_back(column);
    // The squares take the index of the column just added, so any column filed earlier stays in
    // the list but no square refers to it.
    for (auto &col : world.world_data->squares)
      for (world_squarest &sq : col) sq.geo_biome_index = int16_t(world.world_data->geo_biomes.size() - 1);
  }
  // Analyses square (x, y) with the chooser's criteria.
  static void analyse(viewscreen_choose_start_sitest &chooser, int32_t x, int32_t y)
  {
    // The search position is a group of 16 x 16 squares plus an offset inside it, and the row goes
    // with x. Square (14, 15) is group (0, 0) at offset (14, 15), while x = 16 starts row 1 at
    // offset 0.
    chooser.finder_search_row = x / 16;
    chooser.finder_search_col = y / 16;
    chooser.finder_sub_x = x % 16;
    chooser.finder_sub_y = y % 16;
    chooser.analyse_finder_square();
  }
  // Returns a reference, so tests can plant a score as well as read one. The value -1 means the
  // square has none.
  static int32_t &value_of(int32_t x, int32_t y) { return world.world_data->square(x, y).finder_value; }
  static void reset_values()
  {
    for (auto &col : world.world_data->squares)
      for (world_squarest &sq : col) sq.finder_value = -1;
  }

  help_popupst saved_help_;
};

TEST_F(StartSiteFinder, CriteriaScoreTheSquare)
{
  viewscreen_choose_start_sitest chooser;
  chooser.finder_values.fill(-1);
  // Entries 0 and 1 are the embark size, here 4 x 4. Size alone is no criterion, so with the rest
  // at -1 the analysis leaves the square untouched.
  chooser.finder_values[0] = chooser.finder_values[1] = 4;
  analyse(chooser, 1, 1);
  EXPECT_EQ(value_of(1, 1), -1);  // nothing asked: nothing changes
  EXPECT_EQ(chooser.finder_result, -1);

  // Medium temperature at 50: 10000 + 100, full on every one of the 169
  // placements.
  chooser.finder_values[5] = 1;
  analyse(chooser, 1, 1);
  EXPECT_EQ(chooser.finder_best_score, 10100);
  EXPECT_EQ(chooser.finder_result, 2);
  // A 4 x 4 embark fits a square of 16 x 16 in 13 x 13 = 169 positions. Each full match adds
  // 10000000 on top of the best score, giving 1690010100, which still fits in 32 bits.
  EXPECT_EQ(value_of(1, 1), 10100 + 169 * 10000000);

  // The underground criteria are never found: Yes fails, No holds.
  struct casest {
    int32_t setting;
    bool full;
  };
  for (casest c : {casest{1, false}, casest{0, true}}) {
    SCOPED_TRACE(c.setting);
    // Clears the score left by the previous analysis, so each case reads only what its own run
    // wrote.
    reset_values();
    for (int32_t id = 12; id <= 18; ++id) chooser.finder_values[size_t(id)] = c.setting;
    analyse(chooser, 1, 1);
    if (c.full) EXPECT_GE(value_of(1, 1), 10000000);
    else EXPECT_EQ(value_of(1, 1), 10100);  // a partial match stays below a full one
  }
}

TEST_F(StartSiteFinder, AFullySmallSquareSaturatesInsteadOfOverflowing)
{
  viewscreen_choose_start_sitest chooser;
  chooser.finder_values.fill(-1);
  // A 2 x 2 embark fits in 15 x 15 = 225 positions. At 10000000 each that is 2250000000, above the
  // 32-bit limit of 2147483647, so the value must stop at the limit and not wrap to a negative
  // one.
  chooser.finder_values[0] = chooser.finder_values[1] = 2;  // 225 placements
  chooser.finder_values[5] = 1;
  analyse(chooser, 1, 1);
  EXPECT_EQ(value_of(1, 1), INT32_MAX);
}

TEST_F(StartSiteFinder, SitesWaterAndMountainsAreNeverScored)
{
  viewscreen_choose_start_sitest chooser;
  chooser.finder_values.fill(-1);
  chooser.finder_values[0] = chooser.finder_values[1] = 4;
  chooser.finder_values[5] = 1;
  // A site listed on the square to the west covers all of square (1, 1).
  auto *site = new world_sitest();
  site->type = 5;
  site->pos_x = 0;
  site->pos_y = 1;
  // Global coordinates count 16 to a square, so 16 to 31 on both axes is exactly square (1, 1).
  // The site's own position is (0, 1), so the test passes only if the rectangle decides what is
  // blocked.
  site->global_x1 = 16, site->global_y1 = 16, site->global_x2 = 31, site->global_y2 = 31;
  world.world_data->sites.push_back(site);
  analyse(chooser, 1, 1);
  EXPECT_EQ(value_of(1, 1), -1);
  EXPECT_EQ(chooser.finder_best_x, -1);
  for (int16_t elevation : {int16_t(50), int16_t(200)}) {
    SCOPED_TRACE(elevation);
    // Replacing the world also deletes the site, so here the elevation alone must keep the square
    // unscored.
    make_world(3, 3, elevation);
    analyse(chooser, 1, 1);
    EXPECT_EQ(value_of(1, 1), -1);
    EXPECT_EQ(chooser.finder_best_x, -1);
  }
}

TEST_F(StartSiteFinder, SoilBoundsTheSmallestCountFromAbove)
{
  viewscreen_choose_start_sitest chooser;
  chooser.finder_values.fill(-1);
  chooser.finder_values[0] = chooser.finder_values[1] = 4;
  struct casest {
    const char *what;
    std::initializer_list<int16_t> kinds;
    int32_t soil;
    bool met;
  };
  // The setting is an upper limit on the soil layers found, not a demand for that many. One layer
  // meets a limit of 3, two layers break a limit of 1, and a limit of 0 accepts bare rock only.
  const casest cases[] = {
      {"none wanted, a soil layer", {0, 1}, 0, false},
      {"none wanted, bare rock", {1, 1}, 0, true},
      {"deep wanted, one soil layer", {0, 1}, 3, true},
      {"little wanted, two soil layers", {0, 0, 1}, 1, false},
  };
  for (const casest &c : cases) {
    SCOPED_TRACE(c.what);
    make_world(3, 3, 120);
    give_every_square_layers(c.kinds);
    chooser.finder_values[19] = c.soil;
    // One chooser serves all the cases, so the best score and result are reset to keep an earlier
    // match from influencing the next.
    chooser.finder_best_score = 0;
    chooser.finder_result = -1;
    analyse(chooser, 1, 1);
    EXPECT_EQ(value_of(1, 1) >= 10000000, c.met);
    world.world_data->geo_biomes.back()->layers.clear();
  }
}

TEST_F(StartSiteFinder, RegionDetailsGoAfterTheLastSquareOfAGroup)
{
  viewscreen_choose_start_sitest chooser;
  // A world of 16 x 16 is exactly one group, so (15, 15) is its last square. The details must
  // survive (14, 15), because later squares of the group still use them.
  make_world(16, 16, 120);
  analyse(chooser, 14, 15);
  EXPECT_FALSE(world.world_data->region_details.empty());
  analyse(chooser, 15, 15);
  EXPECT_TRUE(world.world_data->region_details.empty());
}

TEST_F(StartSiteFinder, WithoutACandidateTheCursorStaysAtTheCentreAndHelpOnYourOwnOpens)
{
  // Water everywhere leaves no candidate, so the cursor falls back to half the size: 7 / 2 = 3 and
  // 5 / 2 = 2.
  make_world(7, 5, 50);
  game.main_interface.help_popup.open = 0;
  // A people's dealings with an earlier keepstead do not carry over.
  historical_entityst trader;
  trader.wealth_tally = 5;
  trader.second_trade_total = 6;
  trader.pending_trade_credit = 7;
  trader.siege_count = 2;
  world.entities.push_back(&trader);
  // The pictured maps take the whole window again.
  world_layer_bufferst tiles;
  tiles.width_percent = 60;
  tiles.height_percent = 80;
  world_layer_bufferst *saved_tiles = gps.world_layer_buffer;
  // The local buffer is installed only while the constructor runs, and the global pointer is
  // restored before the buffer can go out of scope.
  gps.world_layer_buffer = &tiles;
  viewscreen_choose_start_sitest chooser;
  gps.world_layer_buffer = saved_tiles;
  EXPECT_EQ(tiles.width_percent, 100);
  EXPECT_EQ(tiles.height_percent, 100);
  // The entity lives on this test's stack, so its pointer must leave the world list before the
  // test ends. Only the trade tallies are expected to be zeroed; the siege count is kept.
  std::erase(world.entities, &trader);
  EXPECT_EQ(trader.wealth_tally, 0);
  EXPECT_EQ(trader.second_trade_total, 0);
  EXPECT_EQ(trader.pending_trade_credit, 0);
  EXPECT_EQ(trader.siege_count, 2);
  EXPECT_EQ(chooser.world_view_x, 3);
  EXPECT_EQ(chooser.world_view_y, 2);
  EXPECT_EQ(chooser.embark_square_x, 3);
  EXPECT_TRUE(game.main_interface.help_popup.open);
  EXPECT_EQ(game.main_interface.help_popup.topic, 2);
  EXPECT_TRUE(world.world_data->region_details.empty());
}

// A fake clock that moves 7 ms on each reading, so the length of a slice depends on the number of
// readings and not on the machine's speed.
int64_t seven_ms_per_read()
{
  static int64_t now = 0;
  return now += 7;
}
// With no time passing, a slice never runs out, and one call carries the search to its end.
int64_t stopped_clock() { return 0; }

TEST_F(StartSiteFinder, TheSearchRunsInSlicesOverEveryGroup)
{
  viewscreen_choose_start_sitest chooser;
  chooser.begin_finder_search();
  chooser.finder_clock = seven_ms_per_read;
  chooser.run_finder_slice();
  EXPECT_EQ(chooser.finder_sub_x, 3);  // 7, 14, 21: the slice ends after three squares
  EXPECT_EQ(chooser.finder_search_row, 0);

  // 17 squares wide: two block rows, the second nearly all off the map.
  make_world(17, 1, 50);
  // The only land is at x = 16, the first square of the second block row. Finding it proves that
  // the search goes past the first group and copes with positions off the map.
  world.world_data->value(16, 0, WORLD_SQUARE_ELEVATION) = 120;
  chooser.finder_values.fill(-1);
  chooser.finder_values[0] = chooser.finder_values[1] = 4;
  chooser.finder_values[5] = 1;
  // The first group's features are in memory: the search writes them back
  // to their file once it leaves the group.
  world.world_data->rebuild_square_index(true);
  // The entry is dereferenced next, so an empty index has to stop the test here.
  ASSERT_FALSE(world.world_data->chunk_index.empty());
  chunk_index_entryst &first = *world.world_data->chunk_index[0][0];
  first.block = generate_feature_block(*world.world_data, 0, 0);
  chooser.begin_finder_search();
  chooser.finder_clock = stopped_clock;
  chooser.run_finder_slice();
  EXPECT_EQ(chooser.finder_search_row, -1);
  EXPECT_EQ(chooser.finder_best_x, 16);
  EXPECT_EQ(chooser.world_view_x, 16);
  EXPECT_FALSE(first.block);
  const std::filesystem::path written = path_preferred(relative_pathst("save/current/" + feature_file_name(0, 0)));
  EXPECT_TRUE(std::filesystem::exists(written));
  std::error_code ignored;
  std::filesystem::remove(written, ignored);  // no later world reads this one's features
}

TEST_F(StartSiteFinder, StoppingAPartialSearchMarksWhatReachedTheBest)
{
  make_world(4, 4, 120);
  viewscreen_choose_start_sitest chooser;
  chooser.begin_finder_search();
  // Result 1 stands for a partial match, so the marking threshold is the best score of 500: 400 is
  // wiped to -1, while 500 is kept.
  chooser.finder_result = 1;
  chooser.finder_best_score = 500;
  value_of(0, 3) = 400;
  value_of(1, 2) = 500;
  value_of(2, 0) = 900;
  chooser.local_view = true;
  chooser.finish_finder_search();
  EXPECT_EQ(chooser.finder_search_row, -1);
  EXPECT_EQ(value_of(0, 3), -1);
  EXPECT_EQ(value_of(1, 2), 500);
  // The cursor goes to the first marked square in scan order, not the highest, so (1, 2) with 500
  // wins over (2, 0) with 900.
  EXPECT_EQ(chooser.world_view_x, 1);  // x outer: (1, 2) before (2, 0)
  EXPECT_EQ(chooser.world_view_y, 2);
  EXPECT_FALSE(chooser.local_view);
}

TEST_F(StartSiteFinder, TheAutomaticEmbarkCountsDownToThePreparation)
{
  make_world(3, 3, 50);  // all water: no 4 x 4 place
  historical_entityst civ;
  civ.id = 0;
  civ.type = 0;
  world.entities.push_back(&civ);
  plotinfo.civ_id = 0;
  auto *chooser = new viewscreen_choose_start_sitest();
  add_viewscreen(chooser, VIEWSCREEN_ON_TOP, nullptr);
  game.main_interface.help_popup.open = 1;
  game.main_interface.help_popup.flags = 1;
  chooser->logic();
  EXPECT_EQ(chooser->prepare_countdown, 0);
  EXPECT_FALSE(game.main_interface.help_popup.open);

  // A 4 x 4 rectangle whose middle, rounded down, is (20 + 23) / 2 = 21 and (22 + 25) / 2 = 23,
  // where the local view must open.
  chooser->embark_x1 = 20, chooser->embark_y1 = 22, chooser->embark_x2 = 23, chooser->embark_y2 = 25;
  chooser->prepare_countdown = 500;
  // Each call takes one off the countdown: 249 calls bring 500 to 251, and the next one reaches
  // the halfway point, where the view switches.
  for (int32_t call = 1; call <= 249; ++call) chooser->logic();
  EXPECT_FALSE(chooser->local_view);
  chooser->logic();  // from 251
  EXPECT_TRUE(chooser->local_view);
  EXPECT_EQ(chooser->local_view_x, 21);
  EXPECT_EQ(chooser->local_view_y, 23);
  for (int32_t call = 0; call < 249; ++call) chooser->logic();
  EXPECT_EQ(chooser->prepare_countdown, 1);
  EXPECT_EQ(get_top_screen(), chooser);
  chooser->logic();
  // The chooser is only marked for removal at this point, not deleted, so its state can still be
  // read.
  EXPECT_EQ(chooser->state, VIEWSCREEN_REMOVE);
  EXPECT_NE(dynamic_cast<viewscreen_setupstoutlinggamest *>(get_top_screen()), nullptr);
  // The civilization is a local variable, so the world must drop its pointer before the test
  // returns.
  world.entities.clear();
  plotinfo.civ_id = -1;
}

TEST_F(StartSiteFinder, LeavingOpensTheMenuWhoseEntriesContinueOrReturnToTheTitle)
{
  const bool saved_in_window = enabler.mouse_in_window;
  enabler.mouse_in_window = true;
  auto *chooser = new viewscreen_choose_start_sitest();
  add_viewscreen(chooser, VIEWSCREEN_ON_TOP, nullptr);
  // The popup the chooser opens on draws over the map and takes clicks first.
  game.main_interface.help_popup.open_topic(2);
  render_top();
  EXPECT_TRUE(shows("On your own!"));
  // Until it is answered the screen takes no input of its own.
  press_top(interface_key::LEAVESCREEN);
  EXPECT_FALSE(game.game_menu.open);
  int32_t x = 0, y = 0;
  ASSERT_TRUE(find_seen("Okay", x, y));
  click_top(x, y);
  EXPECT_FALSE(game.main_interface.help_popup.open);

  press_top(interface_key::LEAVESCREEN);
  EXPECT_TRUE(game.game_menu.open);
  EXPECT_EQ(game.game_menu.mode, 5);
  EXPECT_EQ(chooser->state, VIEWSCREEN_RUNNING);
  render_top();
  ASSERT_TRUE(find_seen("Continue", x, y));
  click_top(x, y);
  EXPECT_FALSE(game.game_menu.open);
  EXPECT_EQ(chooser->state, VIEWSCREEN_RUNNING);

  press_top(interface_key::LEAVESCREEN);
  render_top();
  ASSERT_TRUE(find_seen("Return to title menu", x, y));
  click_top(x, y);
  EXPECT_TRUE(game.return_to_title_requested);
  // The menu click only raises a request; the chooser's next logic call consumes it, clears the
  // flag and marks the screens for removal.
  chooser->logic();
  EXPECT_FALSE(game.return_to_title_requested);
  EXPECT_EQ(chooser->state, VIEWSCREEN_REMOVE_ABOVE_BOTTOM);
  auto *title = dynamic_cast<viewscreen_titlest *>(gview.view.child);
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->clean_pending);
  game.game_menu.open = false;
  enabler.mouse_in_window = saved_in_window;
}

}  // namespace
