// Region details written and read back, the sizes of the section, damaged
// sections refused; the effective coordinates of points and the loaded-area
// refresh.
#include <gtest/gtest.h>

#include <fstream>
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/random.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/region_details/region_details_save.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// Elevation climbs by one per square east and south from 105 at (0, 0), so all squares are land
// but not all alike. The fixed seed makes two worlds of one size match, which the read-back test
// builds on.
void flat_world(world_datast &data, int32_t w, int32_t h)
{
  data.allocate(w, h);
  for (int32_t x = 0; x < w; ++x)
    for (int32_t y = 0; y < h; ++y) {
      int16_t *v = data.square(x, y).values;
      v[WORLD_SQUARE_ELEVATION] = int16_t(105 + x + y);
      v[WORLD_SQUARE_RAINFALL] = 50;
      v[WORLD_SQUARE_TEMPERATURE] = 40;
    }
  data.build_regions();
  push_random_seed(11);
  data.edge_seeds.make(w, h);
  pop_random_generator();
}

// Runs the callback on a new file, then reads that file back byte by byte. The result is the
// content before compression, so its length can be checked against exact sizes. The file stays on
// disk, and the tests open it again by name.
std::string write_to_bytes(const std::string &path, const std::function<void(compressed_filest &)> &write)
{
  {
    compressed_filest out;
    EXPECT_TRUE(out.open(path, false));
    write(out);
    // The file must be closed before it is opened for reading, or its last bytes might not be
    // there yet.
    out.close();
  }
  compressed_filest in;
  EXPECT_TRUE(in.open(path, true));
  std::string bytes;
  uint8_t b = 0;
  while (in.read_byte(b)) bytes.push_back(char(b));
  return bytes;
}

// Returns the whole log, including lines from earlier tests, so callers should search it and not
// compare it.
std::string read_log()
{
  std::ifstream in("errorlog.txt");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(RegionDetailsSave, SectionReadsBackWithItsSizes)
{
  world_datast data;
  flat_world(data, 3, 3);
  region_detailsst *r = get_region_details(data, 1, 1, true, true);
  get_region_details(data, 2, 1, true, true);
  // The values set from here on differ from what a newly made record holds, so a field skipped by
  // the save would show up after reading.
  r->biome_source[2][3] |= MID_TILE_BLOCKS_MADE;
  r->site_block_marks[7][9] = 4;
  // This world has no underground layers, so the entry is the only one of its tile and the count
  // after reading must be 1.
  auto *entry = new feature_layer_entryst();
  entry->global_feature = 3;
  entry->z_bottom = 20;
  entry->links.set_flag(2);
  r->feature_layers[5][6].push_back(entry);
  data.loaded_region_x = 1;
  data.loaded_region_mid_y = 7;
  data.adventure_free_box[2] = 54;

  const std::string written =
      write_to_bytes("section.dat", [&](compressed_filest &f) { EXPECT_TRUE(write_region_details_section(f, data)); });
  world_datast back;
  flat_world(back, 3, 3);
  {
    compressed_filest in;
    ASSERT_TRUE(in.open("section.dat", true));
    ASSERT_TRUE(read_region_details_section(in, back));
  }
  ASSERT_EQ(back.region_details.size(), 2u);
  // Reading fills the list of records but leaves the lookup map empty.
  EXPECT_TRUE(back.region_details_map.empty());
  const region_detailsst *rb = back.region_details[0];
  EXPECT_EQ(rb->biome_source[2][3], r->biome_source[2][3]);
  EXPECT_EQ(rb->site_block_marks[7][9], 4);
  ASSERT_EQ(rb->feature_layers[5][6].size(), 1u);
  EXPECT_TRUE(rb->feature_layers[5][6][0]->links.is_set(2));
  EXPECT_EQ(rb->feature_layers[5][6][0]->z_bottom, 20);
  EXPECT_EQ(back.loaded_region_x, 1);
  EXPECT_EQ(back.loaded_region_mid_y, 7);
  EXPECT_EQ(back.adventure_free_box[2], 54);
  // Every saved field: the read-back section writes the same bytes.
  EXPECT_EQ(write_to_bytes("again.dat", [&](compressed_filest &f) { write_region_details_section(f, back); }),
            written);

  // The second record has no layer entries, so its size is that of the fixed fields and the empty
  // lists alone.
  const region_detailsst *plain = data.region_details[1];
  EXPECT_EQ(write_to_bytes("plain.dat", [&](compressed_filest &f) { write_region_details_record(f, *plain); }).size(),
            11731u);
  EXPECT_EQ(write_to_bytes("entry.dat", [&](compressed_filest &f) { write_feature_layer_entry(f, *entry); }).size(),
            83u);
  // With no records the section is still 26 bytes: two for the count and 24 that are written
  // regardless.
  world_datast empty;
  EXPECT_EQ(write_to_bytes("empty.dat", [&](compressed_filest &f) { write_region_details_section(f, empty); }).size(),
            2u + 16u + 8u);
}

TEST(RegionDetailsSave, DamagedSectionsLeaveNoHalfCache)
{
  struct casest {
    const char *name;
    std::function<void(compressed_filest &)> write;
  };
  // The first stream fails at its count. The second promises one record but ends after four bytes
  // of it.
  const casest cases[] = {
      {"negative record count", [](compressed_filest &f) { f.write_int16(-2); }},
      {"short stream", [](compressed_filest &f) { f.write_int16(1), f.write_int32(5); }},
  };
  for (const casest &c : cases) {
    write_to_bytes("damaged.dat", c.write);
    world_datast data;
    flat_world(data, 2, 2);
    // A record is made beforehand so that the empty list below proves the failed read also drops
    // what the world already held.
    get_region_details(data, 0, 0, true, true);
    compressed_filest in;
    ASSERT_TRUE(in.open("damaged.dat", true));
    EXPECT_FALSE(read_region_details_section(in, data)) << c.name;
    // The negative count is read without trouble, so the reader itself has to mark the stream as
    // failed.
    EXPECT_TRUE(in.failed()) << c.name;
    EXPECT_TRUE(data.region_details.empty()) << c.name;
  }
}

TEST(RegionDetailsArea, EffectiveCoordinates)
{
  world_datast data;
  flat_world(data, 3, 3);
  region_detailsst *centre = get_region_details(data, 1, 1, true, true);
  region_detailsst *corner = get_region_details(data, 2, 2, true, true);
  struct casest {
    region_detailsst *record;
    int32_t px, py, code;
    int16_t x, y;
  };
  // The low bits of a point name the square it takes its biome from: 5 is the record's own, 3 the
  // one to the south-east, 7 the one to the north-west, and 0 the one to the south. At the corner
  // (2, 2) a step off the map is held at its edge, so 3 and 0 both give (2, 2). The added flag
  // must not disturb the code.
  const casest cases[] = {
      {centre, 16, 16, 3, 2, 2}, {corner, 16, 16, 3, 2, 2}, {centre, 4, 4, 5, 1, 1},
      {centre, 4, 4, 0, 1, 2},   {corner, 4, 4, 0, 2, 2},   {centre, 0, 0, 7, 0, 0},
  };
  for (const casest &c : cases) {
    c.record->biome_source[c.px][c.py] = uint8_t(c.code | MID_TILE_BLOCKS_MADE);
    int16_t x = -1, y = -1;
    get_midmap_effective_coords(data, *c.record, x, y, c.px, c.py);
    EXPECT_EQ(x, c.x) << c.code;
    EXPECT_EQ(y, c.y) << c.code;
  }
  int16_t x = -1, y = -1;
  // Points run from 0 to 16, so -1 and 17 lie just outside. The call logs the point and falls back
  // to the record's own square.
  get_midmap_effective_coords(data, *centre, x, y, -1, 0);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
  get_midmap_effective_coords(data, *centre, x, y, 0, 17);
  const std::string log = read_log();
  EXPECT_NE(log.find("Midmap effective coordinate check out of bounds: -1 0"), std::string::npos);
  EXPECT_NE(log.find("Midmap effective coordinate check out of bounds: 0 17"), std::string::npos);
}

TEST(RegionDetailsArea, RefreshKeepsWhatIsNearOrMadeAndResetKeepsAll)
{
  world_datast data;
  flat_world(data, 10, 4);
  const loaded_area_depthst depth{5, 20};
  std::vector<int16_t> out_x, out_y;
  // -30000 means no height measured yet.
  int32_t z_low = -30000, z_high = -30000;
  // The area: mid tiles 16..20 by 16..18, in square (1, 1).
  refresh_loaded_region_details(data, 16, 20, 16, 18, z_low, z_high, false, depth, out_x, out_y);
  EXPECT_TRUE(out_x.empty());
  EXPECT_EQ(data.region_details.size(), 9u);  // squares 0..2 by 0..2
  region_detailsst *held = find_region_details(data, 1, 1);
  ASSERT_NE(held, nullptr);
  // Tile (0, 0) is 16 on the map and inside the area; tile (5, 0) is 21, one past its east end at
  // 20.
  EXPECT_TRUE(held->biome_source[0][0] & MID_TILE_IN_LOADED_AREA);
  EXPECT_FALSE(held->biome_source[5][0] & MID_TILE_IN_LOADED_AREA);
  EXPECT_NE(z_low, -30000);
  EXPECT_GE(z_high, 105);
  find_region_details(data, 0, 2)->biome_source[3][3] |= MID_TILE_BLOCKS_MADE;

  // Three squares east, into square (4, 1): the square range is 3..5, and
  // kept are the records of squares 2..6 or holding a made tile.
  out_x.clear(), out_y.clear();
  z_low = z_high = -30000;
  // Tile 64 divided by 16 gives square 4, and row 16 gives square 1.
  refresh_loaded_region_details(data, 64, 68, 16, 18, z_low, z_high, false, depth, out_x, out_y);
  std::vector<std::pair<int16_t, int16_t>> dropped;
  for (size_t i = 0; i < out_x.size(); ++i) dropped.emplace_back(out_x[i], out_y[i]);
  std::sort(dropped.begin(), dropped.end());
  // Of the nine earlier records, column 2 is near enough to stay and (0, 2) has its made tile,
  // which leaves these five. They are sorted first because the order of dropping does not matter.
  const std::vector<std::pair<int16_t, int16_t>> expected = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}};
  EXPECT_EQ(dropped, expected);
  EXPECT_NE(find_region_details(data, 0, 2), nullptr) << "kept by its made tile";
  EXPECT_EQ(find_region_details(data, 1, 1), nullptr);
  EXPECT_NE(find_region_details(data, 2, 2), nullptr) << "within one square of the range";
  EXPECT_NE(find_region_details(data, 5, 2), nullptr);

  out_x.clear(), out_y.clear();
  const size_t before = data.region_details.size();
  // With the reset flag set, the out lists name all records, yet none is removed.
  refresh_loaded_region_details(data, 64, 68, 16, 18, z_low, z_high, true, depth, out_x, out_y);
  EXPECT_EQ(data.region_details.size(), before);
  EXPECT_EQ(out_x.size(), before);
  // The reset clears both bits of 0x30 on the 16 x 16 tiles; the extra points at index 16 are not
  // looked at here.
  for (const region_detailsst *r : data.region_details)
    for (int32_t x = 0; x < 16; ++x)
      for (int32_t y = 0; y < 16; ++y) ASSERT_EQ(r->biome_source[x][y] & 0x30, 0);
}

}  // namespace
