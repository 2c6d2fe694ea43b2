// Region details: the cache, the surface generation and its agreement along
// the borders of neighbouring squares.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/random.h"
#include "defs/geology_vocab.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/region_details/region_details_surface.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// A map drawn from characters, one string per row: '~' ocean (50), '.' land
// (120), '^' mountain (170); regions built and edge seeds drawn from seed 7.
void draw_map(world_datast &data, const std::vector<std::string> &rows)
{
  // The size comes from the row count and the length of the first row, so the list must not be
  // empty and no row may be shorter than the first.
  const int32_t h = int32_t(rows.size()), w = int32_t(rows[0].size());
  data.allocate(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      int16_t *v = data.square(x, y).values;
      v[WORLD_SQUARE_RAINFALL] = 50;
      v[WORLD_SQUARE_VEGETATION] = 40;
      v[WORLD_SQUARE_TEMPERATURE] = 40;
      v[WORLD_SQUARE_DRAINAGE] = 20;
      const char c = rows[size_t(y)][size_t(x)];
      // Land slopes with the position instead of being flat: square (2, 1) gets 110 + 6 + 2 = 118.
      // Adjacent land squares, diagonal ones included, thus differ in height, and a point taken
      // from the wrong square shows up in the elevations.
      v[WORLD_SQUARE_ELEVATION] = int16_t(c == '~' ? 50 : c == '^' ? 170 : 110 + 3 * x + 2 * y);
    }
  data.build_regions();
  // A fixed seed makes two worlds drawn from the same rows equal, which the order test relies on.
  // The matching pop leaves the generator stack as it was found.
  push_random_seed(7);
  data.edge_seeds.make(w, h);
  // Corner choices, which the generator orients later, spread over 0..3.
  for (size_t i = 0; i < data.edge_seeds.corner_bits.size(); ++i)
    data.edge_seeds.corner_bits[i] = uint8_t(data.edge_seeds.corner_bits[i] | (i % 4));
  pop_random_generator();
}

// Takes the whole log from the working directory. If the file can't be opened the result is an
// empty string, so a search for a message then fails in the calling test.
std::string read_log()
{
  std::ifstream in("errorlog.txt");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The world square a keypad code of a record names.
std::pair<int32_t, int32_t> named_square(const region_detailsst &r, int32_t px, int32_t py)
{
  // A code is relative to its own record, so two neighbours give the same world square different
  // codes. Adding the offset to the record's position makes them comparable.
  const int32_t code = r.source_code(px, py);
  return {r.pos_x + keypad_dx(code), r.pos_y + keypad_dy(code)};
}

TEST(RegionDetailsCache, LookupsGenerateOnceAndSurviveDeletions)
{
  world_datast data;
  draw_map(data, {"....", "....", "...."});
  // On this 4 by 3 map the last valid square is (3, 2). Each of the three requests lies one step
  // outside, and none may leave a record behind.
  EXPECT_EQ(get_region_details(data, -1, 0, true, true), nullptr);
  EXPECT_EQ(get_region_details(data, 4, 0, true, true), nullptr);
  EXPECT_EQ(get_region_details(data, 0, 3, true, true), nullptr);
  EXPECT_TRUE(data.region_details.empty());

  const int16_t depth = mt_cur_buffer;
  region_detailsst *first = get_region_details(data, 1, 1, true, true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(mt_cur_buffer, depth) << "every generator pushed is popped";
  EXPECT_EQ(data.region_details.size(), 1u);
  EXPECT_TRUE(data.region_details_map.empty()) << "the first request leaves the map to the next";
  EXPECT_EQ(get_region_details(data, 1, 1, true, true), first);
  EXPECT_EQ(data.region_details_map.size(), 1u);
  // The two flags differ from the earlier requests, yet the stored record must come back and no
  // second one may be made.
  EXPECT_EQ(get_region_details(data, 1, 1, false, false), first);
  EXPECT_EQ(data.region_details.size(), 1u);
  EXPECT_EQ(find_region_details(data, 1, 1), first);
  EXPECT_EQ(find_region_details(data, 2, 1), nullptr);

  region_detailsst *other = get_region_details(data, 2, 1, true, true);
  // The repeat is deliberate: a record enters the map on the request after the one that generated
  // it, so without this call the map would still hold one entry.
  get_region_details(data, 2, 1, true, true);
  EXPECT_EQ(data.region_details_map.size(), 2u);
  // Deleting one record empties the map; the other is found by the scan
  // and entered again.
  data.region_details.erase(data.region_details.begin());
  delete_region_details(&data, first);
  EXPECT_TRUE(data.region_details_map.empty());
  EXPECT_EQ(get_region_details(data, 2, 1, true, true), other);
  EXPECT_EQ(data.region_details_map.size(), 1u);
  // The map holds positions in the record list. Erasing the first record moved the other from
  // position 1 to 0, so an entry kept from before would point past the end.
  EXPECT_EQ(data.region_details_map.begin()->second, 0);
}

TEST(RegionDetailsCache, RegeneratingGivesTheSameValuesWithFreshStatus)
{
  world_datast data;
  draw_map(data, {"~~..", "~...", "..^^"});
  region_detailsst *a = get_region_details(data, 1, 1, true, true);
  // Dirties the state that is not part of the generated surface: status bits, site marks and the
  // site rectangle. The second record must show none of it.
  a->biome_source[3][4] |= MID_TILE_IN_LOADED_AREA | MID_TILE_BLOCKS_MADE;
  a->site_block_marks[5][5] = 2;
  a->best_site_rect[0] = 3;
  region_detailsst saved_copy;
  // The arrays are copied out because the record itself is deleted before the comparison.
  std::memcpy(saved_copy.elevation, a->elevation, sizeof(a->elevation));
  std::memcpy(saved_copy.tile_seed, a->tile_seed, sizeof(a->tile_seed));
  std::memcpy(saved_copy.edge_split_x, a->edge_split_x, sizeof(a->edge_split_x));
  std::memcpy(saved_copy.edge_split_y, a->edge_split_y, sizeof(a->edge_split_y));
  // Read after the status bits were set, yet compared below with the whole fresh value, so the
  // code has to come back without those bits.
  const int32_t code = a->source_code(3, 4);
  // The list gives up its pointer before the record is deleted; otherwise the next lookup could
  // reach freed memory.
  data.region_details.clear();
  delete_region_details(&data, a);

  region_detailsst *b = get_region_details(data, 1, 1, false, false);
  EXPECT_EQ(std::memcmp(saved_copy.elevation, b->elevation, sizeof(b->elevation)), 0);
  EXPECT_EQ(std::memcmp(saved_copy.tile_seed, b->tile_seed, sizeof(b->tile_seed)), 0);
  EXPECT_EQ(std::memcmp(saved_copy.edge_split_x, b->edge_split_x, sizeof(b->edge_split_x)), 0);
  EXPECT_EQ(std::memcmp(saved_copy.edge_split_y, b->edge_split_y, sizeof(b->edge_split_y)), 0);
  EXPECT_EQ(b->biome_source[3][4], code) << "status bits start afresh";
  for (auto &row : b->site_block_marks)
    for (uint8_t mark : row) ASSERT_EQ(mark, 0xFF);
  for (int16_t v : b->best_site_rect) EXPECT_EQ(v, -1);
}

TEST(RegionDetailsSurface, NeighboursAgreeAlongTheirBorderInEitherOrder)
{
  // Each pass builds the same world anew and changes just the order of generation. A border that
  // depended on which neighbour came first would fail in one of the passes.
  for (bool west_first : {true, false}) {
    world_datast data;
    draw_map(data, {"~...^", "~..^^", "...^.", "~~..."});
    region_detailsst *a = nullptr, *b = nullptr, *c = nullptr;
    if (west_first) {
      a = get_region_details(data, 1, 1, true, true);
      b = get_region_details(data, 2, 1, true, true);
      c = get_region_details(data, 1, 2, true, true);
    } else {
      c = get_region_details(data, 1, 2, true, true);
      b = get_region_details(data, 2, 1, true, true);
      a = get_region_details(data, 1, 1, true, true);
    }
    // Squares have 17 points a side, and the last line of one is the first of the next: x = 16 of
    // (1, 1) is x = 0 of (2, 1), and y = 16 is y = 0 of (1, 2).
    for (int32_t i = 0; i <= 16; ++i) {
      EXPECT_EQ(named_square(*a, 16, i), named_square(*b, 0, i)) << i;
      EXPECT_EQ(a->elevation[16][i], b->elevation[0][i]) << i;
      EXPECT_EQ(named_square(*a, i, 16), named_square(*c, i, 0)) << i;
      EXPECT_EQ(a->elevation[i][16], c->elevation[i][0]) << i;
    }
    // Splits belong to the 16 stretches between points, hence one step fewer than above. The
    // ranges 6 to 17 and 30 to 41 leave a gap, so the first split stays before the second.
    for (int32_t i = 0; i < 16; ++i) {
      EXPECT_EQ(a->edge_split_x[16][i][0], b->edge_split_x[0][i][0]);
      EXPECT_EQ(a->edge_split_x[16][i][1], b->edge_split_x[0][i][1]);
      EXPECT_EQ(a->edge_split_y[i][16][0], c->edge_split_y[i][0][0]);
      EXPECT_EQ(a->edge_split_y[i][16][1], c->edge_split_y[i][0][1]);
      EXPECT_GE(a->edge_split_x[16][i][0], 6);
      EXPECT_LE(a->edge_split_x[16][i][0], 17);
      EXPECT_GE(a->edge_split_y[i][16][1], 30);
      EXPECT_LE(a->edge_split_y[i][16][1], 41);
    }
    for (int32_t x = 0; x <= 16; ++x)
      for (int32_t y = 0; y <= 16; ++y) ASSERT_GE(a->source_code(x, y), 1);
    EXPECT_EQ(a->source_code(8, 8), 5);
    // The map was drawn without rivers, so these are the values expected where no river runs.
    EXPECT_EQ(a->river_x_start[4][4], -30000);
    EXPECT_EQ(a->river_y_level[4][16], 100);
  }
}

TEST(RegionDetailsSurface, OceanAndPeakSquares)
{
  world_datast data;
  draw_map(data, {"~~~~~", "~~~~~", "~~~~~", "~~~~.", "~~~~."});
  // The peak needs both the flag on the square and a record with its height. The square's own
  // elevation stays 50, which lets the 90 expected below be told apart from it.
  data.square(2, 1).flags.set_flag(WORLD_SQUARE_IS_PEAK);
  auto *peak = new mountain_peakst();
  peak->x = 2;
  peak->y = 1;
  peak->height = 90;
  data.mountain_peaks.push_back(peak);

  const region_detailsst *ocean = get_region_details(data, 1, 1, true, true);
  // The centre point is left out here because it is checked for the exact elevation of the square,
  // 50.
  for (int32_t x = 0; x <= 16; ++x)
    for (int32_t y = 0; y <= 16; ++y)
      if (x != 8 || y != 8) {
        EXPECT_LE(ocean->elevation[x][y], 99) << x << ' ' << y;
      }
  EXPECT_EQ(ocean->elevation[8][8], 50);
  // The shares are counted in thousandths, and the sum may fall up to 10 short of 1000.
  int32_t share_sum = 0;
  for (int16_t share : ocean->ocean_share) share_sum += share;
  EXPECT_GE(share_sum, 990);
  EXPECT_LE(share_sum, 1000);
  // All eight neighbours of (1, 1) are ocean, so the 40 has to come from land farther off, along
  // the edge of the ocean region at (4, 3) and (4, 4).
  EXPECT_EQ(ocean->ocean_shore_vegetation, 40) << "the land squares bordering the ocean";

  const region_detailsst *peaked = get_region_details(data, 2, 1, true, true);
  EXPECT_EQ(peaked->elevation[8][8], 90);

  const region_detailsst *land = get_region_details(data, 4, 4, true, true);
  for (int16_t share : land->ocean_share) EXPECT_EQ(share, 0);
  EXPECT_EQ(land->ocean_shore_vegetation, 0);
}

TEST(RegionDetailsSurface, PointRules)
{
  region_boundsst bounds;
  // The bounds cross on purpose. Raising 120 to 160 and then cutting to 149 gives 149; the
  // opposite order would give 160.
  bounds.lower[4] = 160;  // a lake shore above the mountain foot
  bounds.upper[4] = 149;  // and a mountain beside it
  bounds.upper[2] = 99;
  EXPECT_EQ(bounds.clamp_interior(4, 120), 149) << "the upper bound is applied last";
  EXPECT_EQ(bounds.clamp_interior(2, 120), 99);
  EXPECT_EQ(bounds.clamp_interior(6, 120), 120);

  // Equal ends: one draw, the coin, and no elevation draw.
  push_random_seed(3);
  // The same seed is replayed below. If the fill takes exactly one number, the next draw equals
  // the second reference; an extra draw for the elevation would shift the sequence and change
  // later results.
  const uint32_t reference_first = mt_genrand(), reference_second = mt_genrand();
  pop_random_generator();
  push_random_seed(3);
  const region_pointst p = region_fill_two_point({6, 120}, {6, 120}, bounds);
  EXPECT_EQ(p.elevation, 120);
  EXPECT_EQ(p.code, 6);
  EXPECT_EQ(mt_genrand(), reference_second);
  pop_random_generator();
  (void)reference_first;

  // A water end at 99 gives way to the other end's square.
  push_random_seed(4);
  // Repeated so that the coin has several chances to pick the water end.
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(region_fill_two_point({2, 99}, {6, 130}, bounds).code, 6);
  pop_random_generator();

  push_random_seed(5);
  // With neither end naming a usable square, the fill returns code 0 and reports through the log,
  // not by failing.
  const region_pointst none = region_fill_two_point({-1, 100}, {-1, 110}, bounds);
  pop_random_generator();
  EXPECT_EQ(none.code, 0);
  EXPECT_NE(read_log().find("Inappropriate Waterlevel Biome Choice (2)"), std::string::npos);

  push_random_seed(6);
  // No bound is set for code 5, so the limits come from the corners alone: the lowest is 100 and
  // the highest 140.
  for (int32_t i = 0; i < 20; ++i) {
    const region_pointst c = region_fill_four_point({5, 100}, {5, 140}, {5, 120}, {5, 101}, bounds);
    EXPECT_GE(c.elevation, 100);
    EXPECT_LE(c.elevation, 140);
  }
  // One bad corner out of four is enough for the message, while the elevation still comes from the
  // corners, here all 100.
  const region_pointst bad = region_fill_four_point({0, 100}, {5, 100}, {5, 100}, {5, 100}, bounds);
  pop_random_generator();
  EXPECT_EQ(bad.elevation, 100);
  EXPECT_NE(read_log().find("Inappropriate Waterlevel Biome Choice (4)"), std::string::npos);
}

}  // namespace
