// The world map's own records (squares, biome regions, landmasses, peaks,
// geology biomes) written, read back and written again byte for byte, and
// damaged records refused.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "core/compressed_file.h"
#include "history/site_population.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// Binary mode and stream-buffer iterators keep every byte, white space and line ends included. A
// file that can't be opened gives an empty string, and two of those would compare equal, so the
// comparison below only means something after both writes have been asserted.
std::string file_bytes(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The second argument of open() is false for writing and true for reading, as in read_from. The
// error state is asked for before close(), and a file that won't open gives false without calling
// `write`.
bool write_to(const std::string &path, const std::function<void(compressed_filest &)> &write)
{
  compressed_filest out;
  if (!out.open(path, false)) return false;
  write(out);
  const bool ok = !out.failed();
  out.close();
  return ok;
}

// Returns the callback's own verdict. A file that can't be opened also gives false, which is why
// the damage tests below assert the write of a file before they expect its reading to fail.
bool read_from(const std::string &path, const std::function<bool(compressed_filest &)> &read)
{
  compressed_filest in;
  if (!in.open(path, true)) return false;
  return read(in);
}

// Writes `record`, reads it into `back`, writes `back` again: both files
// must hold the same bytes.
template <typename T>
void expect_same_bytes_again(const T &record, T &back, const std::string &stem)
{
  // Both names are relative to the working directory and built from the stem, so each record type
  // needs a stem of its own or it overwrites the files of another.
  const std::string first = stem + "-1.dat", second = stem + "-2.dat";
  // A failed ASSERT returns from this helper alone: the calling test goes on and checks the fields
  // of a `back` that may be half filled.
  ASSERT_TRUE(write_to(first, [&](compressed_filest &f) { record.write_file(f); }));
  ASSERT_TRUE(read_from(first, [&](compressed_filest &f) { return back.read_file(f); }));
  ASSERT_TRUE(write_to(second, [&](compressed_filest &f) { back.write_file(f); }));
  EXPECT_EQ(file_bytes(first), file_bytes(second)) << stem;
}

void set_name(namest &name, const char *text)
{
  name.has_name = true;
  name.firstname = text;
}

TEST(WorldRegionsSave, RecordsReadBackAndWriteTheSameBytes)
{
  world_squarest square;
  square.flags.set_flag(WORLD_SQUARE_HAS_RIVER);
  square.flags.set_flag(WORLD_SQUARE_RIVER_START);
  // Gives each slot a value of its own, -30, -23, -16 and so on, so a skipped or swapped slot
  // shows. The first five are negative, which tests the sign too; slot 23 holds 161 - 30 = 131.
  for (int32_t i = 0; i < WORLD_SQUARE_VALUE_COUNT; ++i) square.values[i] = int16_t(i * 7 - 30);
  square.region_index = 4;
  square.landmass_index = -1;
  square.geo_biome_index = 2;
  square.sky = 99;  // weather state, not saved
  world_squarest square_back;
  expect_same_bytes_again(square, square_back, "square");
  EXPECT_TRUE(square_back.flags.is_set(WORLD_SQUARE_RIVER_START));
  EXPECT_EQ(square_back.flags.byte_count, 3);
  EXPECT_EQ(square_back.values[23], 23 * 7 - 30);
  EXPECT_EQ(square_back.region_index, 4);
  EXPECT_EQ(square_back.landmass_index, -1);
  EXPECT_EQ(square_back.geo_biome_index, 2);
  EXPECT_EQ(square_back.sky, 0);

  world_regionst region;
  region.id = 3;
  set_name(region.name, "Bramblereach");
  region.type = 5;
  // The two lists run in step and give the squares (2, 1), (3, 4) and (7, 4); totalnum below has
  // to agree with their length.
  region.square_x = {2, 3, 7};
  region.square_y = {1, 4, 4};
  region.totalnum = 3;
  region.origsavagenum = 1;
  region.biome_count[50] = 3;
  region.tree_biome = {9};
  region.tree_savage = {-1};
  region.dead_veg_chance = 40;
  region.evilgood_pic = 1;
  region.is_evil = 1;
  region.last_temp_evil_year = 12;
  region.surface_level = 130;
  region.forces = {5, 8};
  region.populations.push_back(new population_entryst());
  region.populations.back()->race = 17;
  region.populations.back()->count = 40;
  world_regionst region_back;
  expect_same_bytes_again(region, region_back, "region");
  EXPECT_EQ(region_back.name.firstname, "Bramblereach");
  EXPECT_EQ(region_back.biome_count[50], 3);
  EXPECT_EQ(region_back.dead_veg_chance, 40);
  EXPECT_EQ(region_back.evilgood_pic, 1);
  EXPECT_EQ(region_back.is_evil, 1);
  // is_good was left unset while is_evil was set, so this catches the two being read from each
  // other's place.
  EXPECT_EQ(region_back.is_good, 0);
  ASSERT_EQ(region_back.populations.size(), 1u);
  EXPECT_EQ(region_back.populations[0]->race, 17);
  EXPECT_EQ(region_back.populations[0]->count, 40);
  EXPECT_EQ(region_back.forces, region.forces);
  // The centre and the extremes come from the squares, not the file.
  EXPECT_EQ(region_back.center_x, 4);
  // This fits the mean of the squares, (1 + 4 + 4) / 3 = 3; halfway between the extremes would be
  // 5 / 2 = 2 in whole numbers.
  EXPECT_EQ(region_back.center_y, 3);
  EXPECT_EQ(region_back.min_x, 2);
  EXPECT_EQ(region_back.max_x, 7);
  EXPECT_EQ(region_back.min_y, 1);
  EXPECT_EQ(region_back.max_y, 4);

  landmassst land;
  land.id = 1;
  set_name(land.name, "Oldstone");
  land.area = 44;
  land.min_x = 1;
  land.max_x = 9;
  land.min_y = 2;
  land.max_y = 8;
  landmassst land_back;
  expect_same_bytes_again(land, land_back, "land");
  EXPECT_EQ(land_back.id, 1);
  EXPECT_EQ(land_back.area, 44);
  EXPECT_EQ(land_back.max_y, 8);

  mountain_peakst peak;
  set_name(peak.name, "Emberhorn");
  peak.x = 6;
  peak.y = 11;
  // Flag 0 is the one flag set here, and it alone makes is_volcano() true on the peak read back.
  peak.flags.set_flag(0);
  peak.height = 410;
  mountain_peakst peak_back;
  expect_same_bytes_again(peak, peak_back, "peak");
  EXPECT_TRUE(peak_back.is_volcano());
  EXPECT_EQ(peak_back.x, 6);
  EXPECT_EQ(peak_back.height, 410);

  world_geo_biomest geology;
  geology.kind = 2;
  geology.id = 5;
  auto *layer = new world_geo_layerst();
  geology.layers.push_back(layer);
  layer->material = 12;
  // The four vein lists run in step, one entry per vein: the first vein is material 3, host -1,
  // type 1, factor 50. Reading refuses a layer whose lists differ in length, as the damage test
  // shows.
  layer->vein_material = {3, 4};
  layer->vein_host = {-1, 0};
  layer->vein_type = {1, 4};
  layer->vein_depth_factor = {50, 100};
  layer->top = 0;
  layer->bottom = -5;
  world_geo_biomest geology_back;
  expect_same_bytes_again(geology, geology_back, "geology");
  ASSERT_EQ(geology_back.layers.size(), 1u);
  EXPECT_EQ(geology_back.layers[0]->vein_host, layer->vein_host);
  EXPECT_EQ(geology_back.layers[0]->bottom, -5);

  // A record with no layers is valid: a count of zero reads back, while the negative count in the
  // next test does not.
  world_geo_biomest bare;
  world_geo_biomest bare_back;
  expect_same_bytes_again(bare, bare_back, "bare");
  EXPECT_TRUE(bare_back.layers.empty());
}

TEST(WorldRegionsSave, DamagedRecordsAreRefused)
{
  world_regionst ragged;
  // Two x values against one y. write_file puts this out without complaint, so the check on
  // matching lengths belongs to read_file.
  ragged.square_x = {1, 2};
  ragged.square_y = {1};
  world_regionst ragged_back;
  ASSERT_TRUE(write_to("ragged.dat", [&](compressed_filest &f) { ragged.write_file(f); }));
  EXPECT_FALSE(read_from("ragged.dat", [&](compressed_filest &f) { return ragged_back.read_file(f); }));

  world_geo_layerst layer;
  layer.vein_material = {1};
  world_geo_layerst layer_back;
  ASSERT_TRUE(write_to("layer.dat", [&](compressed_filest &f) { layer.write_file(f); }));
  EXPECT_FALSE(read_from("layer.dat", [&](compressed_filest &f) { return layer_back.read_file(f); }));

  // A negative layer count, and a region cut short.
  ASSERT_TRUE(write_to("negative.dat", [&](compressed_filest &f) {
    // Written by hand, because a vector's size can't be negative and so no record in memory would
    // produce this count.
    f.write_int16(0);
    f.write_int16(0);
    f.write_int16(-2);
  }));
  world_geo_biomest negative_back;
  EXPECT_FALSE(read_from("negative.dat", [&](compressed_filest &f) { return negative_back.read_file(f); }));
  // The four bytes of one int32 are the whole file, so read_file has to notice that the data ends
  // and report it.
  ASSERT_TRUE(write_to("short.dat", [&](compressed_filest &f) { f.write_int32(3); }));
  world_regionst short_back;
  EXPECT_FALSE(read_from("short.dat", [&](compressed_filest &f) { return short_back.read_file(f); }));
}

}  // namespace
