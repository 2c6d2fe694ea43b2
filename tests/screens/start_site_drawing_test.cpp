// What the embark site chooser shows: its bars and boxes by its state, the
// placement box's verdict and the warnings box, the finder, reclaim and
// civilisation pages, the tile panel, and the neighbours with their words.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/game_mode.h"
#include "core/init.h"
#include "defs/creature_raw.h"
#include "defs/d_init.h"
#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/world_site.h"
#include "keepstead/game.h"
#include "keepstead/plotinfo.h"
#include "render/layer_buffers.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "screens/support/front_end_fixture.h"
#include "screens/viewscreen_choose_start_site.h"
#include "screens/viewscreen_setupstoutlinggame.h"
#include "world/world.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// Fixture for the embark chooser over a small world made by hand. Tests place sites, civilisations
// and ground in the global world, then call the chooser's methods or draw it and read the grid
// back. It cleans up the globals it fills, so a test frees only what it adds beyond them.
class ChooserDrawing : public front_end_fixture {
 protected:
  void SetUp() override
  {
    front_end_fixture::SetUp();
    saved_help_ = game.main_interface.help_popup;
    saved_civ_ = plotinfo.civ_id;
    saved_race_ = plotinfo.race_id;
    make_world(5, 5);
  }
  // The chooser goes first, while the world it was made for still exists, then the world, the
  // entities and their definitions. A chooser given to add_viewscreen is not held in chooser_, so
  // it is not deleted here.
  void TearDown() override
  {
    delete chooser_;
    delete_world();
    for (historical_entityst *e : world.entities) delete e;
    world.entities.clear();
    for (entity_rawst *r : world.raws.entity_definitions) delete r;
    world.raws.entity_definitions.clear();
    world.raws.creatures.clear_creatures();
    game.main_interface.help_popup = saved_help_;
    plotinfo.civ_id = saved_civ_;
    plotinfo.race_id = saved_race_;
    gamemode = GAMEMODE_NONE;
    gametype = GAMETYPE_NONE;
    front_end_fixture::TearDown();
  }
  // Replaces the current world with one whose squares are all alike. The default height of 120 is
  // land; a test passes 20 for water. It may be called again in the middle of a test, which
  // discards the sites added so far.
  static void make_world(int32_t w, int32_t h, int16_t elevation = 120)
  {
    delete_world();
    world.world_data = new world_datast();
    world.world_data->allocate(w, h);
    for (int32_t x = 0; x < w; ++x)
      for (int32_t y = 0; y < h; ++y) {
        world.world_data->value(x, y, WORLD_SQUARE_ELEVATION) = elevation;
        world.world_data->value(x, y, WORLD_SQUARE_TEMPERATURE) = 20;
        world.world_data->value(x, y, WORLD_SQUARE_RAINFALL) = 50;
      }
  }
  // Frees the region details while the world data they belong to is still there, then the sites,
  // then the data itself. The pointer is set to null, so a second call does nothing.
  static void delete_world()
  {
    if (!world.world_data) return;
    delete_all_region_details(*world.world_data);
    for (world_sitest *site : world.world_data->sites) delete site;
    world.world_data->sites.clear();
    delete world.world_data;
    world.world_data = nullptr;
  }
  // Builds the chooser on first use. Sites and civilisations should be in the world before that,
  // since the constructor is where lists such as the civilisation choices get filled.
  viewscreen_choose_start_sitest &chooser()
  {
    if (!chooser_) chooser_ = new viewscreen_choose_start_sitest();
    return *chooser_;
  }
  // Blanks the grids before drawing, so that text from an earlier state cannot satisfy a later
  // check.
  void draw()
  {
    blank_grids();
    chooser().render(0);
  }
  // The palette colour (foreground + 8 when bright) of a cell: the test
  // palette's red is the palette index.
  static int32_t colour_at(int32_t x, int32_t y)
  {
    // A character on the top layer hides the base grid, so its colour is the one that counts.
    // Bright colours are the plain ones plus 8: red 4 becomes light red 12.
    return scoped_screen::top_cell(x, y).ch ? scoped_screen::top_cell(x, y).fg[0] : scoped_screen::cell(x, y).fg[0];
  }
  // Last column of the content area; the panels on the right are placed by counting back from it.
  static int32_t right()
  {
    int32_t l = 0, r = 0;
    get_content_column_range(l, r);
    return r;
  }
  static int32_t left()
  {
    int32_t l = 0, r = 0;
    get_content_column_range(l, r);
    return l;
  }
  // Adds a 4 x 4 site in the middle of a world square, which is 16 tiles wide: square 2 gives
  // tiles 38 to 41. The world owns the site from here on. Without an id the site takes its index
  // in the list.
  static world_sitest *add_site(int16_t type, int16_t sx, int16_t sy, int32_t id = -1)
  {
    auto *site = new world_sitest();
    site->type = type;
    site->id = id >= 0 ? id : int32_t(world.world_data->sites.size());
    site->pos_x = sx;
    site->pos_y = sy;
    site->global_x1 = 16 * sx + 6, site->global_x2 = 16 * sx + 9;
    site->global_y1 = 16 * sy + 6, site->global_y2 = 16 * sy + 9;
    world.world_data->sites.push_back(site);
    return site;
  }

  // Null until chooser() is first called, and owned by the fixture.
  viewscreen_choose_start_sitest *chooser_ = nullptr;
  help_popupst saved_help_;
  int32_t saved_civ_ = -1;
  int16_t saved_race_ = -1;
};

TEST_F(ChooserDrawing, TheBarsFollowTheCountdownAndTheState)
{
  draw();
  EXPECT_TRUE(shows("Find embark location"));
  int32_t x = 0, y = 0;
  ASSERT_TRUE(find_seen("Reclaim/unretire", x, y));
  EXPECT_EQ(colour_at(x, y), 8);  // dark grey: nothing to reclaim
  ASSERT_TRUE(find_seen("Choose origin civilization", x, y));
  EXPECT_EQ(colour_at(x, y), 15);
  struct casest {
    int32_t countdown;
    bool box;
  };
  // The box comes up in the last five steps of the countdown: 5 shows it, 6 does not. The ordinary
  // buttons are gone during the whole countdown, box or no box.
  for (casest c : {casest{1, true}, casest{5, true}, casest{6, false}, casest{400, false}}) {
    SCOPED_TRACE(c.countdown);
    chooser().prepare_countdown = c.countdown;
    draw();
    EXPECT_EQ(shows("Preparing map..."), c.box);
    EXPECT_FALSE(shows("Find embark location"));
  }
  // Zero means that no map is being prepared, so the local view and its buttons can appear.
  chooser().prepare_countdown = 0;
  chooser().local_view = true;
  chooser().local_view_x = chooser().local_view_y = 40;
  draw();
  EXPECT_TRUE(shows("Embark"));
  EXPECT_TRUE(shows("Click \"Embark\" to place your keepstead."));
  // While placing, the Embark button gives way to Abort and the hint changes to the one about
  // clicking on the map.
  chooser().placing_embark = true;
  draw();
  EXPECT_TRUE(shows("Abort"));
  EXPECT_FALSE(shows("Click \"Embark\" to place your keepstead."));
  EXPECT_TRUE(shows("Click on the map to embark!  Right click to abort."));
}

// Graphics display with world map pictures loaded and a tile buffer, for
// one test.
class graphic_map_scope {
 public:
  // The texture tables are copied in the initialiser list, before the body writes to them, so the
  // destructor can restore the originals.
  graphic_map_scope(int32_t columns, int32_t rows) : textures_(std::make_unique<texture_index_tablest>(gps.texture_indices))
  {
    graphics_ = init.display_flags.is_set(INIT_DISPLAY_FLAG_USE_GRAPHICS);
    init.display_flags.set_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
    int32_t n = 1;
    // The cliff pictures sit in consecutive slots, one per direction. The tests use the first for
    // a step to the east and the next for one to the south.
    const int32_t cliff = TS_WORLD_CLIFF;
    // Each picture gets its own number, 9001 to 9008, so a cell read back from the buffer names
    // exactly one of them and none is mistaken for the 0 of an empty cell.
    for (int32_t slot : {int32_t(TS_GRASSLAND_TEMP), int32_t(TS_EMBARK_OVERLAY_FIND_RESULT),
                         int32_t(TS_EMBARK_OVERLAY_FIND_RESULT_PARTIAL), int32_t(TS_EMBARK_OVERLAY_GOOD),
                         int32_t(TS_ELEVATION_INDICATOR), cliff, cliff + 1, cliff + 2})
      gps.texture_indices.slot[slot] = 9000 + n++;
    buffer.resize_tiles(columns, rows);
    saved_buffer_ = gps.world_layer_buffer;
    gps.world_layer_buffer = &buffer;
  }
  // The global pointer is restored before the members are destroyed, so it never points at a dead
  // buffer. Graphics are switched off only if they were off at the start.
  ~graphic_map_scope()
  {
    gps.world_layer_buffer = saved_buffer_;
    gps.texture_indices = *textures_;
    if (!graphics_) init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
  }
  // Cells are stored row by row: in a buffer 16 columns wide, column 3 of row 2 is index 35.
  int32_t fixed(int32_t layer, int32_t column, int32_t row) const { return buffer.fixed[layer][row * buffer.columns + column]; }

  world_layer_bufferst buffer;

 private:
  std::unique_ptr<texture_index_tablest> textures_;
  bool graphics_ = false;
  world_layer_bufferst *saved_buffer_ = nullptr;
};

TEST_F(ChooserDrawing, InGraphicsBothMapsDrawIntoTheTileBufferWithTheirOverlays)
{
  graphic_map_scope scope(16, 16);
  // Points into the live tables, which the scope has filled by now.
  const int32_t *slot = gps.texture_indices.slot;
  viewscreen_choose_start_sitest &c = chooser();
  // The world view centred on (2, 2): square (x, y) at column and row
  // x + 6, y + 6. A full match, a partial one, the blinking square.
  c.world_view_x = c.world_view_y = 2;
  c.finder_result = 1;
  // This value counts as a full match with the finder's criteria, while the 12 on the next line is
  // a partial one and gets the other picture.
  world.world_data->square(1, 1).finder_value = 10000000;
  world.world_data->square(3, 1).finder_value = 12;
  c.prepare_countdown = 100;
  c.embark_square_x = 4;
  c.embark_square_y = 4;
  draw();
  // The lowest flag bit must be set once the chooser has drawn into the tile buffer.
  EXPECT_EQ(scope.buffer.flags & 1, 1);
  EXPECT_EQ(scope.fixed(WORLD_MARKER, 7, 7), slot[TS_EMBARK_OVERLAY_FIND_RESULT]);
  EXPECT_EQ(scope.fixed(WORLD_MARKER, 9, 7), slot[TS_EMBARK_OVERLAY_FIND_RESULT_PARTIAL]);
  EXPECT_EQ(scope.fixed(WORLD_MARKER, 10, 10), slot[TS_EMBARK_OVERLAY_GOOD]);
  EXPECT_EQ(scope.fixed(WORLD_MARKER, 8, 8), 0);
  EXPECT_FALSE(shows("*"));  // no characters under the pictures

  // The embark area around tile (40, 40): tile (32 + c, 32 + r) at column c,
  // row r. A step of 10 up toward the east of tile (35, 35).
  c.prepare_countdown = 0;
  c.finder_result = 0;
  c.local_view = true;
  c.local_view_x = c.local_view_y = 40;
  region_detailsst *details = get_region_details(*world.world_data, 2, 2, false, false);
  ASSERT_NE(details, nullptr);
  // Flat ground at 101 with one point raised to 111. The first index is the column, so the high
  // spot is column 4, row 3. Its west neighbour (3, 3) has a step to the east and its north
  // neighbour (4, 2) a step to the south.
  for (auto &column : details->elevation)
    for (int16_t &point : column) point = 101;
  details->elevation[4][3] = 111;
  c.placing_embark = true;
  // The rectangle is the single tile (33, 34), drawn at column 1, row 2. The cell to its right
  // must stay unmarked.
  c.embark_x1 = c.embark_x2 = 33;
  c.embark_y1 = c.embark_y2 = 34;
  // The same scene is drawn without and then with the overlays. The rectangle's marker must be
  // there both times, as it does not depend on them.
  for (bool overlays : {false, true}) {
    SCOPED_TRACE(overlays);
    c.show_cliffs = c.show_elevation = overlays;
    draw();
    EXPECT_EQ(scope.buffer.flags & 1, 1);
    EXPECT_EQ(scope.fixed(WORLD_SPARE_LOWER, 3, 3), overlays ? slot[TS_WORLD_CLIFF] : 0);
    // The indicator marks a change of height band, and a band is ten units high: 101 lies in band
    // 10 and 111 in band 11.
    EXPECT_EQ(scope.fixed(WORLD_SPARE_UPPER, 3, 3), overlays ? slot[TS_ELEVATION_INDICATOR] : 0);
    EXPECT_EQ(scope.fixed(WORLD_SPARE_LOWER, 3, 2), 0);
    EXPECT_EQ(scope.fixed(WORLD_SPARE_LOWER, 4, 2), overlays ? slot[TS_WORLD_CLIFF + 1] : 0);  // drops south
    EXPECT_EQ(scope.fixed(WORLD_MARKER, 1, 2), slot[TS_EMBARK_OVERLAY_GOOD]);
    EXPECT_EQ(scope.fixed(WORLD_MARKER, 2, 2), 0);
  }
}

TEST_F(ChooserDrawing, InTextTheEmbarkAreaMarksGradeElevationAndFinderMatches)
{
  viewscreen_choose_start_sitest &c = chooser();
  c.local_view = true;
  c.local_view_x = c.local_view_y = 40;
  region_detailsst *details = get_region_details(*world.world_data, 2, 2, false, false);
  ASSERT_NE(details, nullptr);
  for (auto &column : details->elevation)
    for (int16_t &point : column) point = 101;
  details->elevation[4][3] = 111;
  // Tile (32 + a, 32 + b) is drawn at the cell (a + W / 2 - 8, b + H / 2 - 8).
  const int32_t ox = gps.columns / 2 - 8, oy = gps.rows / 2 - 8;
  draw();
  // The character without overlays, to check at the end that switching them off leaves nothing
  // behind.
  const uint8_t plain = scoped_screen::cell(ox + 3, oy + 3).ch;
  c.show_cliffs = true;
  draw();
  // In the game's character set 16 is a triangle pointing right and 31 one pointing down.
  EXPECT_EQ(scoped_screen::cell(ox + 3, oy + 3).ch, 16);  // a step toward the east
  EXPECT_EQ(scoped_screen::cell(ox + 4, oy + 2).ch, 31);  // toward the south
  c.show_cliffs = false;
  c.show_elevation = true;
  draw();
  // The height overlay shows the last digit of the band number, so band 10 reads '0' and band 11
  // reads '1'.
  EXPECT_EQ(scoped_screen::cell(ox + 3, oy + 3).ch, '0');  // band 10 meets band 11
  EXPECT_EQ(scoped_screen::cell(ox + 4, oy + 3).ch, '1');
  c.show_elevation = false;
  draw();
  EXPECT_EQ(scoped_screen::cell(ox + 3, oy + 3).ch, plain);

  // Finder results: the matched square's tiles keep their characters and
  // colours on another ground; the square west of it stays as it was.
  const screen_cellst before = scoped_screen::cell(ox + 3, oy + 3), west = scoped_screen::cell(ox - 13, oy + 3);
  world.world_data->square(2, 2).finder_value = 10000000;
  // Turns the finder marks on. The chosen value counts as a full match for the square under the
  // view.
  c.finder_result = 1;
  draw();
  const screen_cellst &after = scoped_screen::cell(ox + 3, oy + 3);
  EXPECT_EQ(after.ch, before.ch);
  EXPECT_TRUE(std::equal(std::begin(after.fg), std::end(after.fg), std::begin(before.fg)));
  EXPECT_FALSE(std::equal(std::begin(after.bg), std::end(after.bg), std::begin(before.bg)));
  EXPECT_TRUE(std::equal(std::begin(west.bg), std::end(west.bg), std::begin(scoped_screen::cell(ox - 13, oy + 3).bg)));
}

TEST_F(ChooserDrawing, TheVerdictDescribesTheRectangle)
{
  add_site(5, 2, 2);  // a town at tiles 38..41
  d_init.max_embark_dim = 16;
  // The size the finder page would ask for. A rectangle of just this size, four by four, is the
  // one called recommended.
  chooser().embark_width = chooser().embark_height = 4;
  struct casest {
    const char *what;
    int32_t x1, y1, x2, y2;
    const char *verdict;
  };
  // The map is 80 tiles across, 0 to 79, so 78 to 81 runs over the edge. The rectangle 36 to 39
  // shares tiles 38 and 39 with the town, and that is enough to refuse it.
  const casest cases[] = {
      {"partly off the map, touching the town", -2, 36, 1, 39, "Must embark on map."},
      {"past the east edge", 78, 6, 81, 9, "Must embark on map."},
      {"on the town", 36, 36, 39, 39, "Cannot embark on another site."},
      {"four by four on land", 6, 6, 9, 9, "Recommended size."},
  };
  for (const casest &c : cases) {
    SCOPED_TRACE(c.what);
    bool red = false;
    EXPECT_STREQ(embark_verdict(chooser(), c.x1, c.y1, c.x2, c.y2, red), c.verdict);
  }
  chooser().embark_width = 5;
  // Starts as true, so that the check below proves the call clears it when there is nothing to
  // complain about.
  bool red = true;
  EXPECT_STREQ(embark_verdict(chooser(), 6, 6, 10, 9, red), "");
  EXPECT_FALSE(red);
  // The new world has no town and no land, so what remains to be reported is the terrain.
  make_world(5, 5, 20);  // all water
  EXPECT_STREQ(embark_verdict(chooser(), 6, 6, 10, 9, red), "Cannot embark entirely on water or mountains.");
  EXPECT_TRUE(red);
}

TEST_F(ChooserDrawing, TheWarningsBoxListsEachGroupOnce)
{
  d_init.embark_rect_width = d_init.embark_rect_height = 4;
  // Both aquifer bits make one group, with the heavy one named. The rows fit a box that ends at 4
  // when it lists no group and grows by two for each: one group gives 6, seven give 18.
  EXPECT_EQ(embark_warning_box_last_row(EMBARK_WARNING_HEAVY_AQUIFER | EMBARK_WARNING_LIGHT_AQUIFER), 6);
  EXPECT_EQ(embark_warning_box_last_row(0x10 | 0x20 | 0x08 | 0x40 | 0x80 | 0x100 | 0x200), 18);
  viewscreen_choose_start_sitest &c = chooser();
  c.local_view = true;
  c.placing_embark = true;
  c.embark_warnings = EMBARK_WARNING_HEAVY_AQUIFER | EMBARK_WARNING_LIGHT_AQUIFER;
  c.pending_x1 = c.pending_y1 = 10, c.pending_x2 = c.pending_y2 = 13;
  draw();
  EXPECT_TRUE(shows("You have selected an area with a heavy aquifer."));
  EXPECT_FALSE(shows("light aquifer"));
  EXPECT_TRUE(shows("Confirm"));
  struct casest {
    int32_t w, h;
    int16_t bits;
    const char *first;
  };
  // The first two cases sit on either side of the limit of about 44.4 tiles. 16 x 16 gets the
  // wording for the largest area although its 256 tiles are over that limit too, and 1 x 1 gets
  // its own words instead of "narrow".
  const casest cases[] = {
      {9, 5, EMBARK_WARNING_LARGE, "You have selected a very large area."},  // 45 > 16 x 100 / 36
      {11, 4, EMBARK_WARNING_LARGE, "You have selected a large area."},      // 44
      {16, 16, EMBARK_WARNING_LARGE, "You have selected the largest possible area."},
      {1, 1, EMBARK_WARNING_NARROW, "You have selected the smallest possible area."},
      {1, 5, EMBARK_WARNING_NARROW, "You have selected a narrow area."},
  };
  for (const casest &k : cases) {
    SCOPED_TRACE(k.first);
    c.embark_warnings = k.bits;
    // The corners are both inside the rectangle, hence the minus one: nine tiles wide from 10 ends
    // at 18.
    c.pending_x2 = c.pending_x1 + k.w - 1;
    c.pending_y2 = c.pending_y1 + k.h - 1;
    draw();
    EXPECT_TRUE(shows(k.first));
  }
}

TEST_F(ChooserDrawing, TheConfirmAndAbortButtonsOfTheWarningsBox)
{
  // This chooser is handed to the screen stack, so it is not made through chooser(), which would
  // leave the fixture to delete it as well.
  viewscreen_choose_start_sitest *c = new viewscreen_choose_start_sitest();
  add_viewscreen(c, VIEWSCREEN_ON_TOP, nullptr);
  game.main_interface.help_popup.open = 0;  // the player answers the start topic
  c->local_view = true;
  c->placing_embark = true;
  c->embark_warnings = EMBARK_WARNING_SAVAGE;
  c->pending_x1 = 20, c->pending_y1 = 21, c->pending_x2 = 23, c->pending_y2 = 24;
  // The buttons are two rows above the end of the box. The box grows with the warnings, so the row
  // is worked out from them and not fixed.
  const int32_t row = embark_warning_box_last_row(c->embark_warnings) - 2;
  click_top(left() + 54, row);  // Abort
  // Aborting drops the warnings and the waiting rectangle and leaves the screen open for another
  // try.
  EXPECT_EQ(c->embark_warnings, 0);
  EXPECT_EQ(c->pending_x1, -1);
  c->embark_warnings = EMBARK_WARNING_SAVAGE;
  c->pending_x1 = 20, c->pending_y1 = 21, c->pending_x2 = 23, c->pending_y2 = 24;
  click_top(left() + 5, row);  // Confirm
  // Confirming moves the waiting rectangle into the embark rectangle and goes ahead, so the
  // chooser asks to be removed.
  EXPECT_EQ(c->embark_x1, 20);
  EXPECT_EQ(c->embark_y2, 24);
  EXPECT_EQ(c->state, VIEWSCREEN_REMOVE);
}

TEST_F(ChooserDrawing, TheFinderPage)
{
  viewscreen_choose_start_sitest &c = chooser();
  c.finder_page = true;
  draw();
  const int32_t R = right();
  int32_t x = 0, y = 0;
  ASSERT_TRUE(find_seen("Savagery", x, y));
  EXPECT_EQ(colour_at(x, y), 15);  // before a search
  EXPECT_TRUE(shows("Begin"));
  // The arrow's column tells whether there is a scroll bar. With more rows than fit the bar takes
  // two columns and the arrow stands at R - 5; without it, at R - 3.
  EXPECT_EQ(seen_char(R - 5, 3), 0x10);  // 15 rows: room for the bar
  const std::vector<int32_t> rows = c.finder_rows;
  // Eleven rows are as many as the page shows at once. The full list is kept in rows and put back
  // below.
  c.finder_rows.resize(11);
  draw();
  EXPECT_EQ(seen_char(R - 3, 3), 0x10);  // 11 rows, no bar: the rows reach R - 2
  c.finder_rows = rows;
  // A result of 0 means that a search has finished and found nothing, which differs from the state
  // before a search, when the criteria are white.
  c.finder_result = 0;
  draw();
  ASSERT_TRUE(find_seen("Savagery", x, y));
  EXPECT_EQ(colour_at(x, y), 12);  // no match: light red
  EXPECT_TRUE(shows("No match."));
  // Character 0xf3 is the "less than or equal" sign in the game's character set. The row decides
  // how its value reads: as an amount, as a word, or as the plain number for the map size.
  EXPECT_EQ(finder_criterion_value_text(19, 2), "\xf3 Some");
  EXPECT_EQ(finder_criterion_value_text(2, 1), "Wilderness");
  EXPECT_EQ(finder_criterion_value_text(0, 7), "7");

  // A scroll position past the end shows the last 11 rows.
  for (int32_t id = 0; id < 5; ++id) c.finder_rows.push_back(FINDER_METAL_ROW_BASE + id);
  // With 20 rows and 11 on the page the greatest useful position is 9, so 99 has to be pulled back
  // when drawing.
  c.finder_scroll = 99;
  draw();
  EXPECT_FALSE(shows("X Dimension"));
  EXPECT_FALSE(shows("Rain"));
  EXPECT_TRUE(shows("Aquifer (Light)"));  // the first of the last 11 of 20 rows
  // 257 squares a side make 17 steps of 16, and 17 x 17 gives the 289 parts of the search.
  make_world(257, 257);
  c.begin_finder_search();
  draw();
  EXPECT_TRUE(shows("Searching 1 of 289..."));
  EXPECT_TRUE(shows("Stop"));
}

TEST_F(ChooserDrawing, TheCivilisationPage)
{
  // Large numbers keep two leading digits behind an "almost equal" sign, and small ones stay
  // exact. The literal is split in two because the digits after \xf7 would otherwise be read as
  // part of the hex code.
  EXPECT_EQ(rounded_population_text(12345), "\xf7" "12000");
  EXPECT_EQ(rounded_population_text(87), "87");
  EXPECT_EQ(rounded_population_text(123456), "\xf7" "120000");
  // The result is 7 characters long, four letters and three dots, so a room of 8 keeps one column
  // free.
  EXPECT_EQ(shorten_to_room("abcdefghij", 8), "abcd...");
  auto *raw = new entity_rawst();
  raw->flags.set_flag(ENTITY_RAW_FLAG_SITE_CONTROLLABLE);
  world.raws.entity_definitions.push_back(raw);
  auto *civ = new historical_entityst();
  // Type 0 is a civilisation; the site governments further down use 1.
  civ->type = 0;
  civ->id = 0;
  civ->entity_raw = raw;
  // A position that nobody holds. The page must list its title with a capital letter and "None" as
  // the holder.
  auto *position = new entity_positionst();
  position->id = 3;
  position->name[0] = "king";
  position->precedence = 1;
  civ->positions.own.push_back(position);
  world.entities.push_back(civ);
  viewscreen_choose_start_sitest &c = chooser();
  // The chooser is made on the line above, after the civilisation has gone into the world, so it
  // finds one choice. The two counts below are indexed in step with that list.
  ASSERT_EQ(c.civ_choices.size(), 1u);
  c.civ_population_counts[0] = 12340;
  c.civ_figure_counts[0] = 5;
  c.civ_page = true;
  draw();
  EXPECT_TRUE(shows("Population: \xf7" "12000"));
  EXPECT_TRUE(shows("Number of sites: 0"));
  EXPECT_TRUE(shows("King:"));
  EXPECT_TRUE(shows("None"));
}

TEST_F(ChooserDrawing, TheTilePanel)
{
  viewscreen_choose_start_sitest &c = chooser();
  // The panel is 38 columns wide with its text starting here; the row numbers below count from the
  // top of the screen.
  const int32_t T = right() - 37;
  // 14 and 15 lie on either side of the limit between cold and temperate.
  world.world_data->value(1, 1, WORLD_SQUARE_TEMPERATURE) = 14;
  c.draw_tile_panel(1, 1, false);
  EXPECT_EQ(seen_row(5, T, 17), "Temperature: Cold");
  world.world_data->value(1, 1, WORLD_SQUARE_TEMPERATURE) = 15;
  blank_grids();
  c.draw_tile_panel(1, 1, false);
  EXPECT_EQ(seen_row(5, T, 22), "Temperature: Temperate");
  // No region with trees: "None" in light red, whatever the density.
  EXPECT_EQ(seen_row(6, T, 11), "Trees: None");
  // Seven columns past the start skips "Trees: ", so this is the colour of the value and not of
  // its label.
  EXPECT_EQ(colour_at(T + 7, 6), 12);
  // A mountain square reads red while the rectangle is not a valid embark.
  world.world_data->value(2, 2, WORLD_SQUARE_ELEVATION) = 200;
  blank_grids();
  c.draw_tile_panel(2, 2, false);
  EXPECT_EQ(seen_row(4, T, 8), "Mountain");
  EXPECT_EQ(colour_at(T, 4), 12);
  // A valid rectangle on land. The colour of the word follows the rectangle and not the square
  // shown, so "Mountain" turns white although the panel still describes (2, 2).
  c.embark_x1 = c.embark_y1 = 6, c.embark_x2 = c.embark_y2 = 9;
  blank_grids();
  c.draw_tile_panel(2, 2, false);
  EXPECT_EQ(colour_at(T, 4), 15);
  // Two sites take rows 10 to 15.
  std::string names[2];
  int16_t types[2] = {5, 9};
  for (int32_t i = 0; i < 2; ++i) {
    // Both sites are put in one world square, and the panel gives them three rows each: the first
    // starts at row 10, the second at 13.
    world_sitest *site = add_site(types[i], 3, 3);
    site->name.has_name = true;
    site->name.firstname = i == 0 ? "one" : "two";
    site->name.get_native_name(names[i]);
  }
  blank_grids();
  c.draw_tile_panel(3, 3, false);
  EXPECT_EQ(seen_row(10, T, 3), names[0]);
  EXPECT_EQ(seen_row(13, T, 3), names[1]);
  EXPECT_EQ(colour_at(T, 10), 12);  // a town in light red, a camp in grey
  EXPECT_EQ(colour_at(T, 13), 7);
  // A name that is too long loses its "the" first and is then cut, here to a line of 36
  // characters. One that fits keeps its article.
  EXPECT_EQ(river_panel_line("River: ", "the long winding and very wide flow"),
            "River: long winding and very wide...");
  EXPECT_EQ(river_panel_line("Brook: ", "the dell"), "Brook: the dell");
}

TEST_F(ChooserDrawing, TheGroundLinesOfThePanel)
{
  // These two materials belong to the test. The raws list only borrows them until the end, when it
  // is emptied before they are deleted.
  auto *sand = new inorganic_rawst();
  sand->flags.set_flag(INORGANIC_SOIL_SAND);
  auto *clay = new inorganic_rawst();
  // A soil counts as clay when it has this reaction product; no flag is set for it, unlike sand.
  clay->material.reaction_product_class.push_back("FIRED_MAT");
  world.raws.inorganics.inorganics = {sand, clay};
  auto *column = new world_geo_biomest();
  int16_t top = 0;
  // Two soil layers, sand and then clay, above one layer of type 1 that has no material.
  for (auto [kind, material] : {std::pair<int16_t, int32_t>{0, 0}, {0, 1}, {1, -1}}) {
    auto *layer = new world_geo_layerst();
    layer->type = kind;
    layer->material = material;
    // Each layer is two levels thick and starts right below the last: 0 to -1, -2 to -3, -4 to -5.
    // That leaves four levels of soil, which the panel calls "Some soil".
    layer->top = top;
    layer->bottom = int16_t(top - 1);
    top = int16_t(top - 2);
    column->layers.push_back(layer);
  }
  world.world_data->geo_biomes.push_back(column);
  const int32_t T = right() - 37;
  chooser().draw_tile_panel(1, 1, false);
  // Clay and sand share a row, with sand 14 columns to the right.
  EXPECT_EQ(seen_row(17, T, 4), "Clay");
  EXPECT_EQ(seen_row(17, T + 14, 4), "Sand");
  EXPECT_EQ(seen_row(18, T, 9), "Some soil");
  // A glacier: the ice and no soil line (its ice allows no soil, so the
  // walk starts below the soil layers).
  world.world_data->value(1, 1, WORLD_SQUARE_TEMPERATURE) = -20;
  world.world_data->value(1, 1, WORLD_SQUARE_DRAINAGE) = 80;
  // Makes sure that the cold and the drainage really give the glacier biome before the panel is
  // judged by it.
  ASSERT_EQ(world.world_data->get_biome_type(1, 1), 1);
  blank_grids();
  chooser().draw_tile_panel(1, 1, false);
  EXPECT_EQ(seen_row(17, T, 3), "Ice");
  EXPECT_FALSE(shows("soil"));
  // The list is emptied before the deletes, so the raws hold no pointers to freed materials while
  // the fixture tears down.
  world.raws.inorganics.inorganics.clear();
  delete sand;
  delete clay;
}

TEST_F(ChooserDrawing, AReclaimableSiteIsChosenAndTakenUp)
{
  // The living town is there to be passed over. Of the two sites just the ruin, with id 40, may
  // turn up in the reclaim list.
  world_sitest *town = add_site(5, 1, 1);
  world_sitest *ruin = add_site(0, 3, 2, 40);
  (void)town;
  viewscreen_choose_start_sitest *c = new viewscreen_choose_start_sitest();
  add_viewscreen(c, VIEWSCREEN_ON_TOP, nullptr);
  game.main_interface.help_popup.open = 0;  // the player answers the start topic
  ASSERT_EQ(world.world_data->reclaim_site_ids, std::vector<int32_t>{40});
  const int32_t R = right(), H = gps.rows;
  click_top(R - 40, H - 3);  // the Reclaim/unretire button
  ASSERT_TRUE(c->reclaim_page);
  EXPECT_EQ(c->reclaim_choice, 0);  // the kept row is chosen again
  EXPECT_EQ(c->reclaim_site_id, 40);
  // The embark rectangle is taken from the site's own tiles and the world view moves to its
  // square, so there is no rectangle left to place by hand.
  EXPECT_EQ(c->embark_x1, ruin->global_x1);
  EXPECT_EQ(c->world_view_x, 3);
  render_top();
  EXPECT_TRUE(shows("Reclaim "));
  EXPECT_TRUE(shows("Ruin"));
  EXPECT_TRUE(shows("Reclaim!"));
  click_top(R - 5, 38);  // Reclaim!
  EXPECT_EQ(gametype, START_RECLAIM);
  // Taking the site up does not leave the chooser at once. Five passes of logic() run the
  // countdown down, and the last one opens the preparation screen.
  EXPECT_EQ(c->reclaim_countdown, 5);
  EXPECT_TRUE(c->is_embark_rectangle_valid(-5, -5, -1, -1));  // a chosen site is always valid
  for (int32_t frame = 0; frame < 5; ++frame) c->logic();
  EXPECT_EQ(c->state, VIEWSCREEN_REMOVE);
  // Gives null if the screen on top is of another kind, and the check below then stops the test
  // before it is used.
  auto *preparation = dynamic_cast<viewscreen_setupstoutlinggamest *>(get_top_screen());
  ASSERT_NE(preparation, nullptr);
  EXPECT_EQ(preparation->location.site_id, 40);
  EXPECT_EQ(gametype, START_RECLAIM);
}

TEST_F(ChooserDrawing, WithTheAlwaysSettingEveryEmbarkWaitsInTheBox)
{
  d_init.embark_rect_width = d_init.embark_rect_height = 4;
  d_init.play_flags.set_flag(D_INIT_PLAY_EMBARK_WARNING_ALWAYS);
  viewscreen_choose_start_sitest *c = new viewscreen_choose_start_sitest();
  add_viewscreen(c, VIEWSCREEN_ON_TOP, nullptr);
  game.main_interface.help_popup.open = 0;  // the player answers the start topic
  c->local_view = true;
  // The local view is centred on tile 40, so a click in the middle of the screen falls on the map
  // near the rectangle.
  c->local_view_x = c->local_view_y = 40;
  c->placing_embark = true;
  c->embark_width = c->embark_height = 4;
  c->embark_x1 = c->embark_y1 = 38, c->embark_x2 = c->embark_y2 = 41;
  // The click would normally embark. With the setting on it raises the warnings box instead, even
  // where the place has nothing to warn about, and the chooser keeps running.
  click_top(gps.columns / 2, gps.rows / 2);  // on the map
  EXPECT_EQ(c->embark_warnings, EMBARK_WARNING_ALWAYS);
  EXPECT_EQ(c->state, VIEWSCREEN_RUNNING);
  render_top();
  EXPECT_TRUE(shows("Confirm"));
  // The box with no warning group in it ends at row 4; this is its least height.
  EXPECT_EQ(embark_warning_box_last_row(EMBARK_WARNING_ALWAYS), 4);
}

TEST_F(ChooserDrawing, ADyingCivilisationAndAnAquiferWarn)
{
  auto *civ = new historical_entityst();
  civ->type = 0;
  civ->id = 0;
  world.entities.push_back(civ);
  plotinfo.civ_id = 0;
  d_init.embark_rect_width = d_init.embark_rect_height = 4;
  d_init.play_flags.clear_flag(D_INIT_PLAY_EMBARK_WARNING_ALWAYS);
  viewscreen_choose_start_sitest &c = chooser();
  EXPECT_EQ(c.compute_embark_warnings(6, 6, 9, 9), EMBARK_WARNING_DYING_CIV);  // no living member
  // Without a civilisation the warning about a dying one cannot arise, so the results below are
  // about the aquifer alone.
  plotinfo.civ_id = -1;
  auto *water = new inorganic_rawst();
  water->flags.set_flag(INORGANIC_AQUIFER);
  world.raws.inorganics.inorganics = {water};
  auto *column = new world_geo_biomest();
  // Two layers of water-bearing rock, from 0 to -4 and from -5 to -9. Both use material 0, the one
  // added above.
  for (int16_t top : {int16_t(0), int16_t(-5)}) {
    auto *layer = new world_geo_layerst();
    layer->type = 1;
    layer->material = 0;
    layer->top = top;
    layer->bottom = int16_t(top - 4);
    column->layers.push_back(layer);
  }
  world.world_data->geo_biomes.push_back(column);
  EXPECT_EQ(c.compute_embark_warnings(6, 6, 9, 9), EMBARK_WARNING_LIGHT_AQUIFER);
  // Tiles 6 to 9 lie in square (0, 0), so its drainage decides. The same rock then counts as a
  // heavy aquifer, and the result names the heavy one without the light.
  world.world_data->value(0, 0, WORLD_SQUARE_DRAINAGE) = 27;  // 27 % 20 is 7
  EXPECT_EQ(c.compute_embark_warnings(6, 6, 9, 9), EMBARK_WARNING_HEAVY_AQUIFER);
  // As with the other ground test, the list lets go of the material before it is deleted.
  world.raws.inorganics.inorganics.clear();
  delete water;
}

TEST_F(ChooserDrawing, NeighbourWords)
{
  struct travelst {
    int32_t steps;
    const char *phrase;
  };
  // The longer trips fit nine steps a day, rounded down: 26 steps are 2 days, 27 are 3 and 17 are
  // one. Shorter ones have their own words, 0 means the square itself, and -1, no distance, gives
  // an empty text.
  for (travelst t : {travelst{20, "2 days' travel"}, travelst{26, "2 days' travel"}, travelst{27, "3 days' travel"},
                     travelst{17, "A day's travel"}, travelst{3, "1/2 day's travel"}, travelst{1, "A short trip"},
                     travelst{0, "Here"}, travelst{-1, ""}}) {
    SCOPED_TRACE(t.steps);
    EXPECT_EQ(neighbour_travel_phrase(t.steps), t.phrase);
  }
  // From (100, 100) to a site east dx and north dy.
  struct directionst {
    int32_t dx, dy;
    const char *word;
  };
  // A direction is diagonal until one offset is more than twice the other: 10 and 20 still make
  // "NE", 10 and 21 make "north".
  for (directionst d : {directionst{10, 10, "NE"}, directionst{10, 20, "NE"}, directionst{10, 21, "north"},
                        directionst{21, 10, "east"}, directionst{-10, -10, "SW"}}) {
    SCOPED_TRACE(d.word);
    // Rows grow toward the south, so a step north is subtracted.
    EXPECT_EQ(neighbour_direction(100, 100, 100 + d.dx, 100 - d.dy), d.word);
  }
  // The second argument tells whether there is room for the longer words. Without it the same 130
  // people are cut down to "dozens".
  EXPECT_EQ(neighbour_population_word(9, true), "few");
  EXPECT_EQ(neighbour_population_word(130, true), "over a hundred");
  EXPECT_EQ(neighbour_population_word(130, false), "dozens");
}

// Adds civilisations with settled sites to the chooser fixture, on a world 40 squares long and one
// high, so that distance is simply the difference in x. The player's civilisation is made first
// and takes definition 0, so the next new definition has index 1.
class ChooserNeighbours : public ChooserDrawing {
 protected:
  void SetUp() override
  {
    ChooserDrawing::SetUp();
    make_world(40, 1);
    player_ = add_civ(0);
    plotinfo.civ_id = player_->id;
    plotinfo.race_id = 0;
  }
  // Without a definition a new one is made and left to the raws to own. Passing an existing one
  // puts two civilisations into the same kind, since the neighbours are kept per definition. The
  // id must equal the index in the entity list.
  historical_entityst *add_civ(int16_t race, entity_rawst *raw = nullptr)
  {
    if (!raw) {
      raw = new entity_rawst();
      world.raws.entity_definitions.push_back(raw);
    }
    auto *civ = new historical_entityst();
    civ->type = 0;
    civ->id = int32_t(world.entities.size());
    civ->race = race;
    civ->entity_raw = raw;
    world.entities.push_back(civ);
    return civ;
  }
  // A site government of the civilisation holding a site at square (x, 0)
  // with people.
  world_sitest *settle(historical_entityst &civ, int16_t x, int32_t people)
  {
    auto *government = new historical_entityst();
    government->type = 1;
    government->id = int32_t(world.entities.size());
    government->race = civ.race;
    world.entities.push_back(government);
    // The tie between civilisation and government is recorded as a child and as an entity link.
    civ.children.push_back(government->id);
    civ.add_entity_link(1, government->id);
    // Starting site ids at 100 plus the government's id keeps them unique and easy to tell from
    // entity ids.
    world_sitest *site = add_site(5, x, 0, 100 + government->id);
    auto *link = new entity_site_linkst();
    link->site_id = site->id;
    link->entity_id = government->id;
    link->flags = 1;
    government->site_links.push_back(link);
    // The same link object goes into the government's list and into the site's. links_ remembers
    // it, so that it is freed once.
    site->entity_links.push_back(link);
    site_population_entryst entry;
    entry.count = people;
    // The people are counted under the civilisation's id, not under that of the government holding
    // the site.
    entry.link_id = civ.id;
    site->population_entries.push_back(entry);
    links_.push_back(link);
    return site;
  }
  // Both lists that share the links are emptied before the links are deleted. The base class can
  // then free the sites and entities without meeting a freed link.
  void TearDown() override
  {
    for (world_sitest *site : world.world_data->sites) site->entity_links.clear();
    for (historical_entityst *e : world.entities) e->site_links.clear();
    for (entity_site_linkst *link : links_) delete link;
    ChooserDrawing::TearDown();
  }
  historical_entityst *player_ = nullptr;
  std::vector<entity_site_linkst *> links_;
};

TEST_F(ChooserNeighbours, TheNearestOfEachKindWithinAMonth)
{
  historical_entityst *elves = add_civ(1);
  // Shares the definition of the first elves, so the two compete for one place in the results.
  historical_entityst *far_elves = add_civ(1, elves->entity_raw);
  historical_entityst *remote = add_civ(2);
  settle(*elves, 10, 50);
  settle(*far_elves, 5, 9);
  settle(*remote, 34, 500);  // 31 steps from square 3
  viewscreen_choose_start_sitest &c = chooser();
  // Seen from square 3 the first elves are 7 steps away and the second 2, so the second win
  // although fewer people live there.
  c.find_neighbours(3, 0);
  const size_t kind = 1;  // the elves' definition
  EXPECT_EQ(c.neighbour_civs[kind], far_elves);  // the nearer of one kind
  EXPECT_EQ(c.neighbour_distances[kind], 2);
  EXPECT_EQ(c.neighbour_populations[kind], 0);  // 9 people count for nothing
  EXPECT_EQ(c.neighbour_civs[2], nullptr);
  EXPECT_EQ(c.neighbour_relations[kind], 2);  // another people at peace
  // One people, but thieves against honest folk: hostile of the same people.
  far_elves->race = 0;
  far_elves->entity_raw->flags.set_flag(ENTITY_RAW_FLAG_ITEM_THIEF);
  // Searches from another square on purpose. A repeated search of the same square is skipped, and
  // the changed flag would not be noticed.
  c.find_neighbours(2, 0);
  EXPECT_EQ(c.neighbour_relations[kind], 1);
  far_elves->entity_raw->flags.clear_flag(ENTITY_RAW_FLAG_ITEM_THIEF);
  c.find_neighbours(3, 0);
  EXPECT_EQ(c.neighbour_relations[kind], 3);  // no animal to bring a caravan
  far_elves->resources.animals[2].race = {-1};  // an unknown pack animal goes anywhere
  far_elves->resources.animals[2].caste = {0};
  // The last search was at square 3, so going to 2 and back forces a new one there.
  c.find_neighbours(2, 0);
  c.find_neighbours(3, 0);
  EXPECT_EQ(c.neighbour_relations[kind], 4);
  // War outranks the rest: the relation drops from trading to 0 although the pack animal is still
  // there.
  auto *war = new entity_diplomacy_statest();
  war->other_entity_id = far_elves->id;
  war->state = 1;
  player_->diplomacy_states.push_back(war);
  c.find_neighbours(4, 0);
  EXPECT_EQ(c.neighbour_relations[kind], 0);

  // The same square twice searches once; moving back and forth each time.
  const int32_t base = world.world_data->spread_base;
  // spread_base goes up when a search spreads over the map, so an unchanged value shows that the
  // earlier result was kept.
  c.find_neighbours(4, 0);
  EXPECT_EQ(world.world_data->spread_base, base);
  // Just the last square is remembered. Once another has been searched, returning to 4 costs a
  // full search again.
  c.find_neighbours(3, 0);
  c.find_neighbours(4, 0);
  EXPECT_GT(world.world_data->spread_base, base);
}

TEST_F(ChooserNeighbours, CaravansNeedAPackAnimalOrPulledWagonsThatStandThePlace)
{
  int32_t low = 0, high = 0;
  world.world_data->get_temperature_bounds(3, 0, low, high);
  ASSERT_LE(low, high);
  auto *creature = new creature_rawst();
  for (int32_t i = 0; i < 2; ++i) creature->caste.push_back(new caste_rawst());
  // Caste 0 can bear exactly the coldest and the warmest the place gets, so this also checks that
  // the limits themselves are allowed.
  creature->caste[0]->safe_low_temp = uint16_t(low);  // stands the place
  creature->caste[0]->safe_high_temp = uint16_t(high);
  creature->caste[1]->safe_low_temp = uint16_t(low + 1);  // too cold at its coldest
  world.raws.creatures.creatures.push_back(creature);
  // The index of the creature just added, which is how the animal lists refer to it.
  const int32_t race = int32_t(world.raws.creatures.creatures.size()) - 1;
  struct casest {
    std::vector<int16_t> pack, pullers;
    bool wagons;
    bool trade;
  };
  // A pack animal that can bear the place is enough by itself. Pullers need wagons and wagons need
  // pullers, and either kind of animal is useless if it cannot stand the cold.
  const casest cases[] = {
      {{0}, {}, false, true},  {{1}, {}, false, false}, {{}, {0}, false, false},
      {{}, {0}, true, true},   {{1}, {1}, true, false}, {{}, {}, true, false},
  };
  for (const casest &k : cases) {
    historical_entityst civ;
    // Race and caste are parallel lists, so both grow together. List 2 holds the pack animals, 3
    // the pullers and 1 the wagons.
    for (int16_t caste : k.pack) civ.resources.animals[2].race.push_back(race), civ.resources.animals[2].caste.push_back(caste);
    for (int16_t caste : k.pullers) civ.resources.animals[3].race.push_back(race), civ.resources.animals[3].caste.push_back(caste);
    if (k.wagons) civ.resources.animals[1].race.push_back(race), civ.resources.animals[1].caste.push_back(0);
    EXPECT_EQ(caravans_can_come(civ, low, high), k.trade) << k.pack.size() << k.pullers.size() << k.wagons;
  }
  // Caste 1 was refused above. With 60001 in place of real temperatures there is nothing to hold
  // against it, so the caravan may come.
  historical_entityst none;
  none.resources.animals[2].race = {race};
  none.resources.animals[2].caste = {1};
  EXPECT_TRUE(caravans_can_come(none, 60001, 60001));  // a place without bounds
  // A rectangle on the map takes its bounds from its own squares.
  int32_t rect_low = 0, rect_high = 0;
  // Tiles 48 to 51 lie in square 3, so the rectangle must give the same bounds as the square
  // itself.
  rectangle_temperature_bounds(*world.world_data, 3, 0, 48, 4, 51, 7, rect_low, rect_high);
  EXPECT_EQ(rect_low, low);
  EXPECT_EQ(rect_high, high);
  // The world is 16 tiles high, so rows 40 to 47 lie below it and no square supplies a
  // temperature.
  rectangle_temperature_bounds(*world.world_data, 3, 0, 48, 40, 51, 47, rect_low, rect_high);  // off the map
  EXPECT_EQ(rect_low, 60001);
}

TEST_F(ChooserNeighbours, WhilePlacingTheRectangleIsSearched)
{
  viewscreen_choose_start_sitest &c = chooser();
  c.placing_embark = true;
  const int32_t base = world.world_data->spread_base;
  c.find_neighbours(3, 0);  // the rectangle was never placed: off the map
  EXPECT_EQ(world.world_data->spread_base, base);
  c.embark_square_x = -1;
  // The rectangle is now on the map, in square 2, but the square it belongs to is marked as
  // unknown, and that also stops the search.
  c.embark_x1 = 40, c.embark_y1 = 4, c.embark_x2 = 43, c.embark_y2 = 7;
  c.find_neighbours(3, 0);
  EXPECT_EQ(world.world_data->spread_base, base);  // no square to search from
  c.embark_square_x = 2;
  c.embark_square_y = 0;
  c.find_neighbours(3, 0);
  EXPECT_GT(world.world_data->spread_base, base);
  // The search starts from the rectangle's square, 2, and not from the 3 passed in. The rectangle
  // is remembered along with it.
  EXPECT_EQ(c.neighbour_search_x, 2);
  EXPECT_EQ(c.neighbour_search_rect[2], 43);
}

TEST_F(ChooserNeighbours, AtMostFourAreDrawnAndNoneMeansNoHeading)
{
  viewscreen_choose_start_sitest &c = chooser();
  // The player's own civilisation is the sole one here and is no neighbour to itself, so the list
  // is empty.
  c.find_neighbours(0, 0);
  blank_grids();
  c.draw_neighbours(10, 46);
  EXPECT_FALSE(shows("Neighbors:"));
  // The first two names are nine and ten letters long, on either side of what leaves room for the
  // long population words.
  const char *names[] = {"ninechars", "tencharact", "a", "b", "c"};
  for (int16_t i = 0; i < 5; ++i) {
    auto *creature = new creature_rawst();
    creature->name[1] = names[i];
    world.raws.creatures.creatures.push_back(creature);
  }
  // A race that none of the five has, so they are all foreign peoples to the player.
  plotinfo.race_id = player_->race = 99;
  // Sites at squares 2, 4, 6, 8 and 10 with 130 people each, so the list runs in order of both
  // race and distance.
  for (int16_t race = 0; race < 5; ++race) settle(*add_civ(race), int16_t(2 + 2 * race), 130);
  c.find_neighbours(1, 0);
  blank_grids();
  c.draw_neighbours(10, 46);
  EXPECT_EQ(seen_row(25, 10, 10), "Neighbors:");
  EXPECT_EQ(seen_row(27, 10, 9), "Ninechars");
  // The relation text ends at column 42 in both rows. After a nine-letter name the long form
  // starts at 20 with one blank between; after ten letters it would touch the name, so the next
  // row has the short form.
  EXPECT_EQ(seen_row(27, 20, 23), "Hostile, over a hundred");
  EXPECT_EQ(seen_row(29, 28, 15), "Hostile, dozens");
  EXPECT_EQ(seen_row(28, 11, 14), "Nearest site: ");
  // Neighbours are two rows apart, at 27, 29, 31 and 33, so a fifth would begin at row 35.
  EXPECT_EQ(seen_row(33, 10, 1), "B");
  EXPECT_EQ(seen_row(35, 10, 1), std::string(1, '\0'));  // the fifth is never drawn
}

}  // namespace
