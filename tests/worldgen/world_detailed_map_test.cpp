// The detailed world picture: each mid-level tile's colour from its biome and
// elevation, rivers except where the biome hides them, the first site of a
// square on top, the error lines, the bottom-up buffer and the exported file
// of a generated world.

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/random.h"
#include "defs/support/errorlog_capture.h"
#include "history/world_site.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_detailed_map.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_gen_state.h"
#include "worldgen/world_gen_steps.h"

namespace {

// Each world square is drawn as 16 x 16 pixels, one per mid-level tile, so the picture is 17 * 16
// = 272 pixels each way.
constexpr int32_t SIDE = 17, PIXELS = SIDE * 16;

// Gives each test a uniform 17 x 17 world and an image buffer. A test adds ready-made details for
// a square, changes what it is about, paints that one square and looks at single pixels.
class DetailedMap : public ::testing::Test {
protected:
  DetailedMap()
  {
    // Remembers the depth of the random generator stack, so the destructor can pop whatever was
    // pushed on top during the test and leave earlier generators alone.
    stack_depth_ = mt_cur_buffer;
    data_.allocate(SIDE, SIDE);
    for (int32_t x = 0; x < SIDE; ++x)
      for (int32_t y = 0; y < SIDE; ++y) {
        int16_t *v = data_.square(x, y).values;
        v[WORLD_SQUARE_ELEVATION] = 120;
        v[WORLD_SQUARE_RAINFALL] = v[WORLD_SQUARE_VEGETATION] = v[WORLD_SQUARE_DRAINAGE] = 50;
        v[WORLD_SQUARE_TEMPERATURE] = 50;
      }
    // Three bytes a pixel, all set to 7, so a pixel that was not painted cannot pass for a black
    // one.
    image_.assign(size_t(PIXELS) * PIXELS * 3, 7);
  }
  ~DetailedMap() override
  {
    while (mt_cur_buffer > stack_depth_) pop_random_generator();
    // The sites are deleted and the list emptied here, because data_ is a member and is destroyed
    // only after this body; it must not find deleted sites.
    for (world_sitest *site : data_.sites) delete site;
    data_.sites.clear();
    delete_all_region_details(data_);
  }

  // Ready-made details of square (x, y): every tile at elevation e, no river,
  // each point governed by its own square.
  region_detailsst &details(int32_t x, int32_t y, int16_t e)
  {
    // The list in data_ takes the record over. Painting the square frees it, so the returned
    // reference may only be used before paint(), and a second painting needs new details.
    auto *d = new region_detailsst();
    d->pos_x = int16_t(x), d->pos_y = int16_t(y);
    for (auto &column : d->biome_source)
      for (uint8_t &code : column) code = 5;
    for (auto &column : d->elevation)
      for (int16_t &v : column) v = e;
    // -30000 marks an edge without a river; a test turns a river on by giving one edge a real
    // start.
    for (auto &column : d->river_x_start)
      for (int16_t &v : column) v = -30000;
    for (auto &column : d->river_y_start)
      for (int16_t &v : column) v = -30000;
    // The levels are set although no river is there yet, so a river turned on later has the known
    // level 100.
    for (auto &column : d->river_x_level)
      for (int16_t &v : column) v = 100;
    for (auto &column : d->river_y_level)
      for (int16_t &v : column) v = 100;
    data_.region_details.push_back(d);
    return *d;
  }

  // Takes world square (x, y) and tile (g, n) in it. The buffer is bottom-up: for square (4, 4),
  // tile (3, 2), the row is 271 - 66 = 205 and the column 67. The three bytes are red, green and
  // blue.
  std::array<int32_t, 3> pixel(int32_t x, int32_t y, int32_t g, int32_t n) const
  {
    const size_t row = size_t(PIXELS - 1 - (16 * y + n)), column = size_t(16 * x + g);
    const uint8_t *p = &image_[(row * PIXELS + column) * 3];
    return {p[0], p[1], p[2]};
  }

  void paint(int32_t x, int32_t y) { export_detailed_map_square(data_, x, y, image_.data(), PIXELS, PIXELS); }

  world_datast data_;
  std::vector<uint8_t> image_;
  int16_t stack_depth_ = 0;
};

// Worked through the formula below: elevation 120 gives t = (120 - 90) x 4 = 120, hence blue 120
// and green 24 for the lake, and a river at level 100 gives (100 - 90) x 4 = 40. If the lake did
// not hide its river, the last case would show (0, 0, 40).
TEST_F(DetailedMap, TerrainAndRiverColoursFollowTheBiome)
{
  struct casest {
    const char *what;
    int16_t square_elevation, tile_elevation;
    bool lake, river;
    std::array<int32_t, 3> expected;
  };
  // t = (clamped elevation - 90) x 4; a river at level 100 is (0, 0, 40).
  const casest cases[] = {
      {"grey high mountain", 200, 201, false, false, {96, 96, 96}},
      {"mountain top", 200, 300, false, false, {254, 254, 254}},
      {"deep ocean", 50, 98, false, false, {0, 0, 98}},
      {"river over a shallow ocean tile", 50, 99, false, true, {0, 0, 40}},
      {"river hidden by a lake", 120, 120, true, true, {0, 120 / 5, 120}},
  };
  for (const casest &c : cases) {
    SCOPED_TRACE(c.what);
    // All cases use the same square, so the lake flag has to be cleared as well as set.
    world_squarest &sq = data_.square(4, 4);
    sq.values[WORLD_SQUARE_ELEVATION] = c.square_elevation;
    if (c.lake) sq.flags.set_flag(WORLD_SQUARE_IS_LAKE);
    else sq.flags.clear_flag(WORLD_SQUARE_IS_LAKE);
    const int32_t biome = data_.get_biome_type_with_moisture(4, 4, sq.values[WORLD_SQUARE_VEGETATION]);
    if (c.lake) {
      // Makes sure that the flag really led to a lake biome, 36 to 41; otherwise the case would
      // not test the hiding of rivers.
      ASSERT_TRUE(biome >= 36 && biome <= 41) << biome;
    }
    region_detailsst &d = details(4, 4, c.tile_elevation);
    if (c.river) d.river_x_start[3][2] = 5;  // the west edge of tile (3, 2)
    paint(4, 4);
    EXPECT_EQ(pixel(4, 4, 3, 2), c.expected);
    EXPECT_TRUE(data_.region_details.empty()) << "the details are freed after the square";
  }
}

TEST_F(DetailedMap, TheFirstSiteOfASquareIsOnTopWithItsBorderHalved)
{
  details(2, 3, 120);
  // The order of the calls matters, since the site that comes first in the list is drawn on top.
  // The fixture's destructor deletes the sites.
  auto site = [&](int16_t type, int16_t x1, int16_t x2) {
    auto *s = new world_sitest();
    s->type = type, s->pos_x = 2, s->pos_y = 3;
    s->local_min_x = x1, s->local_max_x = x2, s->local_min_y = 4, s->local_max_y = 8;
    data_.sites.push_back(s);
  };
  site(4, 2, 6);  // yellow, first
  site(6, 4, 10); // red, under it
  paint(2, 3);
  // Column 4 lies inside the first site but is also the west border of the second. Full yellow
  // shows that the lower site neither covers nor halves it.
  EXPECT_EQ(pixel(2, 3, 4, 6), (std::array<int32_t, 3>{255, 255, 0}));
  // Column 2 is the first site's west border: 255 / 2 = 127.
  EXPECT_EQ(pixel(2, 3, 2, 6), (std::array<int32_t, 3>{127, 127, 0}));
  EXPECT_EQ(pixel(2, 3, 8, 6), (std::array<int32_t, 3>{255, 0, 0}));
  EXPECT_EQ(pixel(2, 3, 10, 6), (std::array<int32_t, 3>{127, 0, 0}));
}

TEST_F(DetailedMap, NegativeElevationsAreLoggedOncePerSquare)
{
  errorlog_capture log;
  // Only the tiles are negative here and the square is at 120, so nothing may be logged. In the
  // second round both are negative, and 256 negative tiles still give a single midmap line.
  details(1, 1, -5);
  paint(1, 1);
  EXPECT_TRUE(log.take().empty()) << "the square itself is not negative";
  data_.square(1, 1).values[WORLD_SQUARE_ELEVATION] = -1;
  details(1, 1, -5);
  paint(1, 1);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"Elevation negative on graphical map export (main)",
                                                  "Elevation negative on graphical map export (midmap)"}));
  // Tile (0, 0) of square (0, 0) is the last row of the buffer.
  data_.square(0, 0).values[WORLD_SQUARE_ELEVATION] = 200;
  // The rest of the square is at 201, which is drawn as 96, so 254 can only come from tile (0, 0).
  details(0, 0, 201).elevation[0][0] = 300;
  paint(0, 0);
  const uint8_t *last_row = &image_[size_t(PIXELS - 1) * PIXELS * 3];
  EXPECT_EQ(last_row[0], 254);
}

TEST(DetailedMapExport, AGeneratedWorldGivesAPictureOfSixteenPixelsASquare)
{
  errorlog_capture log;  // its own working folder for the picture
  const int16_t depth = mt_cur_buffer;
  world_gen_param_setst params;
  params.dim_x = params.dim_y = SIDE;
  params.set_defaults();
  params.seed = params.history_seed = params.name_seed = params.creature_seed = "detailed";
  params.use_seed = params.use_history_seed = params.use_name_seed = params.use_creature_seed = 1;
  world.worldgen.start_generation(params);
  // Steps 1 to 9 are the running ones. The limit on calls turns a generation that gets stuck into
  // a failed assertion instead of an endless loop.
  for (int32_t call = 0; call < 100000 && world.worldgen.step >= 1 && world.worldgen.step <= 9; ++call)
    handle_world_generation_result(run_world_generation_step(*world.world_data));
  ASSERT_EQ(world.worldgen.step, WORLD_GEN_STEP_DONE);
  // The file name is built from the global calendar and the save folder, so both are set to known
  // values and put back after the export: year 3, season 0, timer 0 give 00003-01-01.
  const int32_t saved_year = year, saved_season = season, saved_timer = season_timer;
  year = 3, season = 0, season_timer = 0;
  const std::string saved_folder = world.worldgen.save_folder;
  world.worldgen.save_folder = "region9";
  export_detailed_map(*world.world_data, SIDE - 1, SIDE - 1);
  year = saved_year, season = saved_season, season_timer = saved_timer;
  world.worldgen.save_folder = saved_folder;
  EXPECT_TRUE(world.world_data->region_details.empty());
  std::ifstream in("region9-00003-01-01-detailed.bmp", std::ios::binary);
  ASSERT_TRUE(in) << "no picture written";
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A BMP starts with a 14-byte file header and a 40-byte info header, 54 bytes before any pixel.
  ASSERT_GT(bytes.size(), 54u);
  // BMP numbers are little-endian. Going through uint8_t keeps a char above 127 from being
  // sign-extended into the other bytes.
  auto le32 = [&](size_t at) {
    return int32_t(uint8_t(bytes[at])) | int32_t(uint8_t(bytes[at + 1])) << 8 | int32_t(uint8_t(bytes[at + 2])) << 16 |
           int32_t(uint8_t(bytes[at + 3])) << 24;
  };
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  EXPECT_EQ(le32(18), PIXELS);
  // The height field is negative in a top-down BMP, so only its size is compared.
  EXPECT_EQ(std::abs(le32(22)), PIXELS);
  EXPECT_GE(bytes.size(), size_t(PIXELS) * PIXELS * 3);
  while (mt_cur_buffer > depth) pop_random_generator();
  delete world.world_data;
  world.world_data = nullptr;
  world.worldgen.step = 0;
}

}  // namespace
