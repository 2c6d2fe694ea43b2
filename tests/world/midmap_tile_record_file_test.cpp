// The saved form of the embark-tile records: every field back as written,
// items and buildings found again by id, the fixed order of the fields on
// disk, and damaged or cut records refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/support/errorlog_lines.h"
#include "core/support/record_bytes.h"
#include "core/support/record_round_trip.h"
#include "core/version.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "world/midmap_tile_record.h"
#include "world/world.h"
#include "worldgen/creation_zone_alteration.h"
#include "worldgen/world_data.h"

namespace {

// Checks the saved form of an embark-tile record from both sides: what is written must read back
// equal, and the bytes themselves must stand in a fixed order. The fixture owns one live item and
// one live building, since a record saves only their ids and the reader finds the objects in the
// world again. fill() builds the full record that the round-trip and damage tests share, and
// read_back() is their common way in. The order test spells out a small record number by number,
// and the damage test relies on that layout to find the bytes it spoils. The last test covers the
// world's whole list of records.
struct midmap_tile_record_file : testing::Test {
  itemst *item = nullptr;
  buildingst *building = nullptr;

  // Both objects come from the world's own handlers, so that a lookup by id during reading can
  // find them.
  midmap_tile_record_file()
  {
    item = item_handlerst_create_item(ITEM_TYPE_STATUE, -1, 0, 0, -1, false);
    building = building_handlerst_create_building(BUILDING_TYPE_CHAIR);
  }
  // The loop over all_items ends only because deleting an item also takes it out of that list. It
  // goes by the list and not by the item pointer, so it also works after a test that has already
  // deleted the item.
  ~midmap_tile_record_file() override
  {
    world.building_handler.clear();
    while (!world.items.all_items.empty()) delete world.items.all_items.back();
  }

  // A record with every field filled, each alteration kind among them.
  void fill(midmap_tile_recordst &r) const
  {
    // The damage test looks for this key in the logged message, so the two must change together.
    r.key = 4097;
    r.gone_item_numbers = {2, 9};
    r.stored_items.push_back({item, 100, 101, 102, 55, -1, 1});
    r.stored_items.push_back({nullptr, 1, 2, 3, -1, 66, 0});  // its item was destroyed
    r.building_ids = {4};
    r.stored_buildings.push_back({building, 110, 111, 112, 0});
    r.engraving_x = {1}, r.engraving_y = {2}, r.engraving_z = {3};
    r.engraving_art_chunk_id = {40}, r.engraving_art_index = {5};
    r.campfires.push_back({120, 121, 122, 14400});
    auto *death = new_location_death_alteration();
    death->id = 0;
    // Eight different values, so that two swapped fields would show; the last one, 8, is the
    // kind_code checked after reading.
    death->remains.groups.push_back(new remains_groupst{3, 7, 1, 2, 250, 251, 4, 8});
    death->remains.figure_ids = {11, 12};
    death->entity_id = 31;
    auto *camp = new_camp_alteration();
    camp->id = 3;
    // Four different values make a mixed-up order visible. The file holds 1, 45, 2, 46; a reader
    // that took them as x1, y1, x2, y2 would return y1 as 45 and x2 as 2.
    camp->x1 = 1, camp->y1 = 2, camp->x2 = 45, camp->y2 = 46;
    camp->member_count = 17, camp->flags = 1;
    camp->item_type = 9, camp->item_subtype = 2, camp->mat_type = 37, camp->mat_index = 400;
    auto *building_ruin = new_srb_ruined_alteration();
    building_ruin->id = 1, building_ruin->site_id = 6, building_ruin->building_id = 8;
    auto *plot_ruin = new_srp_ruined_alteration();
    plot_ruin->id = 2, plot_ruin->site_id = 6, plot_ruin->plot_id = 13;
    // The death must stay first, because the damage test expects kind 0 at the first alteration's
    // place. The ids run 0, 3, 1, 2, so the next free id is one past the highest, 3 + 1 = 4, and
    // not one past the last entry, 2 + 1 = 3.
    r.alterations = {death, camp, building_ruin, plot_ruin};
    r.next_alteration_id = 4;
    r.year = 251, r.season_count = 3000;
    r.gathered_growth_x = {5}, r.gathered_growth_y = {6}, r.gathered_growth_z = {130};
    r.gathered_growth_index = {1}, r.gathered_growth_amount = {200}, r.gathered_growth_year = {251};
    r.spare_short_lists[1] = {-4};
    r.spare_int_list = {77};
  }

  // Reads the bytes as a record of the current save version; false means that the record was
  // refused.
  static bool read_back(const std::vector<uint8_t> &bytes, midmap_tile_recordst &back, bool *all = nullptr)
  {
    return read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION); },
                             all);
  }
};

TEST_F(midmap_tile_record_file, EveryFieldReadsBackAndFindsItsItemAndBuilding)
{
  midmap_tile_recordst record;
  fill(record);
  expect_versioned_round_trip(record, CURRENT_SAVE_VERSION, "tile record");

  midmap_tile_recordst back;
  ASSERT_TRUE(read_back(record_bytes_of(record), back));
  EXPECT_EQ(back.key, 4097);
  ASSERT_EQ(back.stored_items.size(), 2u);
  // The same pointer comes back, not a copy: the file holds the item's id, and the item is still
  // in the world.
  EXPECT_EQ(back.stored_items[0].item, item);
  EXPECT_EQ(back.stored_items[0].container_id, 55);
  EXPECT_EQ(back.stored_items[0].flags, 1);
  // An entry without an item keeps its place in the list and its other values.
  EXPECT_EQ(back.stored_items[1].item, nullptr);
  EXPECT_EQ(back.stored_items[1].building_id, 66);
  ASSERT_EQ(back.stored_buildings.size(), 1u);
  EXPECT_EQ(back.stored_buildings[0].building, building);
  EXPECT_EQ(back.stored_buildings[0].z, 112);
  ASSERT_EQ(back.campfires.size(), 1u);
  EXPECT_EQ(back.campfires[0].burn_time, 14400);
  EXPECT_EQ(back.year, 251);
  EXPECT_EQ(back.season_count, 3000);
  EXPECT_EQ(back.gathered_growth_z, std::vector<int16_t>{130});
  ASSERT_EQ(back.alterations.size(), 4u);
  auto *death = back.alterations[0]->get_remains_list();
  ASSERT_NE(death, nullptr);
  ASSERT_EQ(death->groups.size(), 1u);
  EXPECT_EQ(death->groups[0]->kind_code, 8);
  EXPECT_EQ(death->figure_ids, (std::vector<int32_t>{11, 12}));
  auto *camp = dynamic_cast<creation_zone_pwg_alteration_campst *>(back.alterations[1]);
  ASSERT_NE(camp, nullptr);
  // The file holds x1, x2, y1, y2; the fields come back in their places.
  EXPECT_EQ(camp->x1, 1);
  EXPECT_EQ(camp->y1, 2);
  EXPECT_EQ(camp->x2, 45);
  EXPECT_EQ(camp->y2, 46);
  EXPECT_EQ(camp->member_count, 17);
  EXPECT_EQ(camp->mat_index, 400);
  // New alterations are numbered past every stored one.
  EXPECT_EQ(back.next_alteration_id, 4);

  // An item the world no longer holds leaves its entry without one.
  const std::vector<uint8_t> bytes = record_bytes_of(record);
  // The bytes had to be taken before this: the record still points to the item, and writing an
  // entry needs the item's id.
  delete item;
  // Keeps the fixture from holding a pointer to the deleted item.
  item = nullptr;
  midmap_tile_recordst orphan;
  ASSERT_TRUE(read_back(bytes, orphan));
  EXPECT_EQ(orphan.stored_items[0].item, nullptr);
  EXPECT_EQ(orphan.stored_items[0].x, 100);
}

TEST_F(midmap_tile_record_file, FieldsStandOnDiskInTheirFixedOrder)
{
  midmap_tile_recordst record;
  record.key = 7;
  record.gone_item_numbers = {3};
  record.stored_items.push_back({nullptr, 10, 11, 12, -1, 5, 1});
  record.building_ids = {4};
  record.stored_buildings.push_back({building, 20, 21, 22, 0});
  record.campfires.push_back({30, 31, 32, 144});
  record.year = 9, record.season_count = 8;

  std::vector<uint8_t> expected;
  // Appends each number as four bytes, the width of every field this record writes. The 16-bit
  // lists are empty here and show only their counts.
  const auto ints = [&](std::initializer_list<int32_t> values) {
    for (int32_t v : values) put_int32(expected, v);
  };
  ints({7, 1, 3});                          // key, taken item serials
  // An entry without an item is written with id -1, followed by position, container, building and
  // flags.
  ints({1, -1, 10, 11, 12, -1, 5, 1});      // one item entry: id and six values
  ints({1, 4});                             // taken building serials
  // The handler hands out the building's id, so it is read from the object and not written here as
  // a number.
  ints({1, building->id, 20, 21, 22, 0});   // one building entry: id and four values
  // An empty list is stored as its count alone, one zero each.
  ints({0, 0, 0, 0, 0});                    // four engraving lists and the art indexes
  ints({1, 30, 31, 32, 144});               // campfires
  ints({0});                                // no alterations
  ints({9, 8});                             // the storing date
  // Ten counts, six of them for the gathered-growth lists. The next alteration id has no place
  // among the fields; the reader has to work it out from the stored alterations.
  ints({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});     // growth and spare lists
  EXPECT_EQ(record_bytes_of(record), expected);

  // A fresh record: key -1, year -1, every list empty.
  const std::vector<uint8_t> fresh = record_bytes_of(midmap_tile_recordst());
  // 24 numbers of four bytes: key, two date values and 21 list counts.
  EXPECT_EQ(fresh.size(), 96u);
}

TEST_F(midmap_tile_record_file, DamagedOrCutRecordsAreRefused)
{
  midmap_tile_recordst record;
  fill(record);
  const std::vector<uint8_t> good = record_bytes_of(record);
  // The cuts fall before the key, inside it, inside the first item serial (10 = 4 + 4 + 2),
  // between two fields of the first item entry, in the middle, and just before the last byte.
  for (size_t cut : {size_t(0), size_t(3), size_t(10), size_t(40), good.size() / 2, good.size() - 1}) {
    SCOPED_TRACE(cut);
    midmap_tile_recordst back;
    EXPECT_FALSE(read_back(std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(cut)), back));
  }

  // The stored item count, then the alteration kind, damaged.
  struct casest {
    size_t at;
    int32_t value;
    // The alteration kind takes two bytes on disk; writing four would also spoil the field after
    // it.
    bool as_short;
  };
  // Key, serial count and two serials of four bytes come first, so the item count stands at byte
  // 16.
  const size_t item_count_at = 4 + 4 + 8;
  std::vector<casest> cases = {{item_count_at, -1, false}, {item_count_at, 0x7fffffff, false}};
  // The first alteration's kind follows the campfires.
  const size_t kind_at = item_count_at + (4 + 2 * 28) + (4 + 4) + (4 + 20) + 4 * (4 + 4) + (4 + 2) + (4 + 16) + 4;
  // The sum above gives 16 + 60 + 8 + 24 + 32 + 6 + 20 + 4 = 170. It follows the list sizes in
  // fill(), so an entry added there before the alterations moves this place, and the check guards
  // against spoiling the wrong bytes.
  ASSERT_EQ(good[kind_at], 0);
  // One kind above the known range and one below it.
  cases.push_back({kind_at, 4, true});
  cases.push_back({kind_at, -1, true});
  for (const casest &c : cases) {
    SCOPED_TRACE(c.value);
    // A fresh copy for each case, so that only one field is wrong at a time.
    std::vector<uint8_t> bad = good;
    std::vector<uint8_t> value;
    if (c.as_short)
      put_int16(value, int16_t(c.value));
    else
      put_int32(value, c.value);
    std::copy(value.begin(), value.end(), bad.begin() + std::ptrdiff_t(c.at));
    midmap_tile_recordst back;
    // Counted before the read, so that lines logged by earlier cases do not matter; each refusal
    // must add exactly one.
    const size_t logged = errorlog_lines().size();
    EXPECT_FALSE(read_back(bad, back));
    const std::vector<std::string> lines = errorlog_lines();
    ASSERT_EQ(lines.size(), logged + 1);
    EXPECT_NE(lines.back().find("Embark tile record 4097 could not be read"), std::string::npos) << lines.back();
  }
}

TEST_F(midmap_tile_record_file, TheWorldListReadsBackSortedByKey)
{
  world_datast data;
  // The keys go in out of order, and each year repeats its key, so a record can be told by its
  // contents.
  for (int32_t key : {50, 8}) add_midmap_tile_record(data, key)->year = key;
  const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { write_midmap_tile_records(data, f); });

  world_datast back;
  add_midmap_tile_record(back, 999);  // replaced by the read
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) {
    return read_midmap_tile_records(back, f, CURRENT_SAVE_VERSION);
  }));
  ASSERT_EQ(back.midmap_tile_records.size(), 2u);
  EXPECT_EQ(back.midmap_tile_records[0]->key, 8);
  EXPECT_EQ(find_midmap_tile_record(back, 50)->year, 50);
}

}  // namespace
