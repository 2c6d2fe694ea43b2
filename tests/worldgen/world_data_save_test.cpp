// The world data section written, read back and written again byte for byte,
// with and without the region details and feature blocks; the world without
// a square grid; sites outside the map; lists this world data does not keep.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "core/compressed_file.h"
#include "core/version.h"
#include "history/abstract_building.h"
#include "history/world_site.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "world/world.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_chunk_grid.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"
#include "worldgen/world_stock.h"

namespace {

// A file that cannot be opened gives an empty string, so two missing files would compare equal.
// The tests therefore assert that both writes succeeded before they compare.
std::string file_bytes(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The callback may write a whole section or single fields by hand. The failure state is read
// before close(), and the file is closed on return, so it can be opened again for reading at once.
bool write_to(const std::string &path, const std::function<void(compressed_filest &)> &write)
{
  compressed_filest out;
  if (!out.open(path, false)) return false;
  write(out);
  const bool ok = !out.failed();
  out.close();
  return ok;
}

// False means that the file did not open or that read_file() refused the section. detail_flag must
// be the one the file was written with, since it decides whether region details and feature blocks
// are in it.
bool read_world(const std::string &path, world_datast &data, bool detail_flag)
{
  compressed_filest in;
  if (!in.open(path, true)) return false;
  return data.read_file(in, CURRENT_SAVE_VERSION, detail_flag);
}

// A 17 x 17 world: two chunks each way, with one record of each kind.
void make_small_world(world_datast &data)
{
  data.allocate(17, 17);
  data.name.has_name = true;
  data.name.firstname = "Amberfold";
  data.world_flags[14] = 1;
  data.square(16, 3).values[WORLD_SQUARE_ELEVATION] = 180;
  data.square(16, 3).landmass_index = 0;
  data.square_variants[5] = 0x1249;
  // Variants belong to the corners of squares, and 17 squares in a row have 18 corners. 17 * 18 +
  // 17 = 323 is the last of the 324 entries, so a grid read one short would lose it.
  data.corner_variants[17 * 18 + 17] = 3;
  data.chunk_seeds[3] = 99;
  data.pole = 2;
  data.moon_phase = 13;
  data.weather_band_countdown[2] = 7;
  data.landmasses.push_back(new landmassst());
  data.landmasses.back()->id = 0;
  data.landmasses.back()->area = 1;
  data.geo_biomes.push_back(new world_geo_biomest());
  data.regions.push_back(new world_regionst());
  data.regions.back()->id = 0;
  // Only the square lists are filled in, not the region's bounds, so the max_x of 16 checked later
  // has to be worked out from them.
  data.regions.back()->square_x = {16};
  data.regions.back()->square_y = {3};
  data.mountain_peaks.push_back(new mountain_peakst());
  data.mountain_peaks.back()->x = 16;
  data.rivers.push_back(new world_riverst());
  data.rivers.back()->path_x = {1, 2};
  data.rivers.back()->path_y = {1, 1};
  data.rivers.back()->flow = {4, 9};
  // Valid columns are 0 to 16: the first site lies just left of the world, the second inside, the
  // third just right of it. Ids follow list positions, 0 to 2.
  for (int16_t x : {int16_t(-1), int16_t(5), int16_t(17)}) {
    data.sites.push_back(new world_sitest());
    data.sites.back()->id = int32_t(data.sites.size()) - 1;
    data.sites.back()->pos_x = x;
  }
  data.sites[1]->buildings.push_back(new_abstract_building(ABSTRACT_BUILDING_DUNGEON).release());
  data.sites[1]->buildings.back()->held_item_ids = {4, 9};
  data.sites[1]->level_base = 97;
  auto *details = new region_detailsst();
  details->pos_x = 16, details->pos_y = 3;
  details->elevation[3][4] = 123;
  details->biome_source[2][2] |= MID_TILE_BLOCKS_MADE;
  details->feature_layers[1][1].push_back(new feature_layer_entryst());
  details->feature_layers[1][1].back()->z_top = 44;
  data.region_details.push_back(details);
  data.loaded_region_x = 4;
  data.stock_records.push_back(new world_stock_recordst());
  data.stock_records.back()->id = 6;
  // Makes one entry of kind 0 with the three quantities {0, 40, 0}: the 40 goes to index 1.
  data.stock_records.back()->add_quantity(2, 0, 1, 40, 3);
  // Grid 0 stays null, so a missing grid and a present one both pass through the section.
  data.chunk_grids[1] = std::make_unique<world_chunk_gridst>();
  data.chunk_grids[1]->width = 1;
  data.chunk_grids[1]->height = 2;
  data.chunk_grids[1]->cells.resize(2);
  data.chunk_grids[1]->cell(0, 1).values = {5, 6};
  data.chunk_grids[1]->cell(0, 1).maps.emplace_back().fill(0);
  data.chunk_grids[1]->cell(0, 1).maps[0][17] = 9;
}

// Each pass writes a world, reads it into an empty one and writes that again. Equal files show
// that reading loses nothing the writer puts out; the checks on single fields catch what equal
// files cannot show, such as a field that neither side handles.
TEST(WorldDataSave, SectionReadsBackAndWritesTheSameBytes)
{
  for (bool detail_flag : {false, true}) {
    SCOPED_TRACE(detail_flag);
    world_datast data;
    make_small_world(data);
    const std::string first = "world-1.dat", second = "world-2.dat";
    ASSERT_TRUE(write_to(first, [&](compressed_filest &f) { data.write_file(f, detail_flag); }));
    world_datast back;
    ASSERT_TRUE(read_world(first, back, detail_flag));
    ASSERT_TRUE(write_to(second, [&](compressed_filest &f) { back.write_file(f, detail_flag); }));
    EXPECT_EQ(file_bytes(first), file_bytes(second));

    EXPECT_EQ(back.name.firstname, "Amberfold");
    EXPECT_EQ(back.world_flags[14], 1);
    EXPECT_EQ(back.width, 17);
    EXPECT_EQ(back.square(16, 3).values[WORLD_SQUARE_ELEVATION], 180);
    EXPECT_EQ(back.square(16, 3).landmass_index, 0);
    EXPECT_EQ(back.chunk_seeds.size(), 4u);
    EXPECT_EQ(back.chunk_seeds[3], 99);
    EXPECT_EQ(back.square_variants[5], 0x1249);
    ASSERT_EQ(back.corner_variants.size(), 18u * 18u);
    EXPECT_EQ(back.corner_variants.back(), 3);
    EXPECT_EQ(back.pole, 2);
    EXPECT_EQ(back.weather_band_countdown[2], 7);
    EXPECT_EQ(back.regions.size(), 1u);
    EXPECT_EQ(back.regions[0]->max_x, 16);
    EXPECT_EQ(back.rivers.size(), 1u);
    EXPECT_FALSE(back.chunk_grids[0]);
    ASSERT_TRUE(back.chunk_grids[1]);
    EXPECT_EQ(back.chunk_grids[1]->cell(0, 1).values, (std::vector<int32_t>{5, 6}));
    ASSERT_EQ(back.chunk_grids[1]->cell(0, 1).maps.size(), 1u);
    EXPECT_EQ(back.chunk_grids[1]->cell(0, 1).maps[0][17], 9) << "row 1, column 1";
    EXPECT_TRUE(back.chunk_grids[1]->cell(0, 0).maps.empty()) << "a cell without maps reads only its two counts";
    ASSERT_EQ(back.stock_records.size(), 1u);
    EXPECT_EQ(back.stock_records[0]->id, 6);
    ASSERT_EQ(back.stock_records[0]->kind0_entries.size(), 1u) << "a read entry is filed by its kind";
    EXPECT_EQ(back.stock_records[0]->kind0_entries[0]->quantities, (std::vector<int32_t>{0, 40, 0}));
    ASSERT_EQ(back.sites.size(), 3u);  // sites off the map are kept too
    EXPECT_EQ(back.sites[0]->pos_x, -1);
    EXPECT_EQ(back.sites[2]->pos_x, 17);
    ASSERT_EQ(back.sites[1]->buildings.size(), 1u);
    EXPECT_EQ(back.sites[1]->buildings[0]->held_item_ids, (std::vector<int32_t>{4, 9}));
    EXPECT_EQ(back.sites[1]->level_base, 97);
    // Only the site inside the world is in its square's list.
    EXPECT_EQ(back.square(5, 0).sites, std::vector<world_sitest *>{back.sites[1]});
    // The sites outside must not be clamped onto the edge: 17 would land in column 16 and -1 in
    // column 0.
    EXPECT_TRUE(back.square(16, 0).sites.empty());
    EXPECT_TRUE(back.square(0, 0).sites.empty());
    if (detail_flag) {
      // The world file leaves the region details and feature blocks out.
      EXPECT_TRUE(back.region_details.empty());
      EXPECT_TRUE(back.chunk_index.empty());
      // 4 was set before writing, so 0 shows that this form of the section does not carry the
      // value.
      EXPECT_EQ(back.loaded_region_x, 0);
    } else {
      ASSERT_EQ(back.region_details.size(), 1u);
      const region_detailsst &details = *back.region_details[0];
      EXPECT_EQ(details.pos_x, 16);
      EXPECT_EQ(details.elevation[3][4], 123);
      EXPECT_TRUE(details.biome_source[2][2] & MID_TILE_BLOCKS_MADE) << "status bits are kept";
      ASSERT_EQ(details.feature_layers[1][1].size(), 1u);
      EXPECT_EQ(details.feature_layers[1][1][0]->z_top, 44);
      EXPECT_EQ(back.loaded_region_x, 4);
      ASSERT_EQ(back.chunk_index.size(), 2u);
      EXPECT_EQ(back.chunk_index[1][1]->chunk_x, 1);
      EXPECT_FALSE(back.chunk_index[1][1]->block);
      // Starts at -1, so the 1 can only come from the lookup: square (2, 1) is the second point of
      // the river's path.
      int16_t path_index = -1;
      EXPECT_EQ(back.find_river_of_square(2, 1, path_index), back.rivers[0]) << "the index is rebuilt";
      EXPECT_EQ(path_index, 1);
    }
  }
}

TEST(WorldDataSave, WorldWithoutSquareGrid)
{
  world_datast data;
  // The size is set without allocate(), so the world has a width and height while its grids stay
  // empty.
  data.width = 4;
  data.height = 3;
  ASSERT_TRUE(write_to("flat.dat", [&](compressed_filest &f) { data.write_file(f, true); }));
  world_datast back;
  // The target starts with 2 x 2 grids, so the read has to empty them, not merely leave them
  // alone.
  back.allocate(2, 2);
  ASSERT_TRUE(read_world("flat.dat", back, true));
  EXPECT_TRUE(back.squares.empty());
  EXPECT_TRUE(back.chunk_seeds.empty());
  EXPECT_TRUE(back.square_variants.empty());
  EXPECT_TRUE(back.corner_variants.empty());
  EXPECT_EQ(back.width, 4);
  ASSERT_TRUE(write_to("flat-2.dat", [&](compressed_filest &f) { back.write_file(f, true); }));
  EXPECT_EQ(file_bytes("flat.dat"), file_bytes("flat-2.dat"));
}

TEST(WorldDataSave, DamagedSectionsAreRefused)
{
  // A marker of any text (here empty) is accepted; a region block event grid,
  // which this world data keeps none of, is refused instead of lost.
  ASSERT_TRUE(write_to("events.dat", [&](compressed_filest &f) {
    // The fields are written one by one in the order read_file() takes them, up to the first thing
    // it must refuse. A field added to the section ahead of that point is needed here too, or the
    // reader stops elsewhere with another message.
    f.write_string("");
    for (int i = 0; i < WORLD_FLAG_BYTE_COUNT; ++i) f.write_byte(0);
    f.write_byte(0);  // no name
    f.write_string("x");
    f.write_int32(1);
    f.write_int32(1);
    f.write_string("");
    f.write_byte(1);
    world_squarest().write_file(f);
    f.write_byte(0);
    f.write_byte(1);  // the first event grid
  }));
  world_datast back;
  compressed_filest in;
  ASSERT_TRUE(in.open("events.dat", true));
  EXPECT_FALSE(back.read_file(in, 0, true));
  // The file ends right after the event grid byte, so false alone could also come from running out
  // of data; the message tells the two apart.
  EXPECT_NE(in.error_text().find("region block event grid not kept"), std::string::npos);

  // A world size too large to allocate.
  ASSERT_TRUE(write_to("huge.dat", [&](compressed_filest &f) {
    f.write_string("");
    for (int i = 0; i < WORLD_FLAG_BYTE_COUNT; ++i) f.write_byte(0);
    f.write_byte(0);
    f.write_string("");
    // 100000 * 100000 is 10,000,000,000, more than 32 bits hold, so the size must be refused
    // before such a product is used or memory is asked for.
    f.write_int32(100000);
    f.write_int32(100000);
    f.write_string("");
    f.write_byte(1);
  }));
  world_datast huge;
  compressed_filest huge_in;
  ASSERT_TRUE(huge_in.open("huge.dat", true));
  EXPECT_FALSE(huge.read_file(huge_in, 0, true));
  EXPECT_NE(huge_in.error_text().find("world size 100000 x 100000"), std::string::npos);
}

}  // namespace

// The structure holds two real items and 123456, an id meant to name no item. All three ids must
// go, and both items must move from all_items to pending_deletion, the unlisted one included.
TEST(WorldDataSave, AnExportedWorldKeepsNoItemsInItsStructures)
{
  world_datast data;
  data.sites.push_back(new world_sitest());
  data.sites[0]->buildings.push_back(new_abstract_building(ABSTRACT_BUILDING_DUNGEON).release());
  itemst *listed = new_item_of_type(ITEM_TYPE_ROCK, false);
  itemst *unlisted = new_item_of_type(ITEM_TYPE_ROCK, false);
  unlisted->flags |= ITEM_FLAG_UNLISTED;
  data.sites[0]->buildings[0]->held_item_ids = {listed->id, unlisted->id, 123456};
  data.drop_site_items_for_export();
  EXPECT_TRUE(data.sites[0]->buildings[0]->held_item_ids.empty());
  EXPECT_EQ(find_item_by_id(world.items.all_items, listed->id), nullptr);
  EXPECT_EQ(find_item_by_id(world.items.all_items, unlisted->id), nullptr);
  EXPECT_EQ(world.items.pending_deletion.count(listed), 1u);
  EXPECT_EQ(world.items.pending_deletion.count(unlisted), 1u);
  // The items were only queued, which is why their ids can still be read above; they are freed
  // here. The set is cleared because world is global and would keep dangling pointers for later
  // tests.
  for (itemst *item : world.items.pending_deletion) delete item;
  world.items.pending_deletion.clear();
}
