// The records an entity keeps beside its positions on the save stream.
#include <gtest/gtest.h>

#include "core/support/record_round_trip.h"
#include "history/entity.h"
#include "history/entity_records.h"
#include "history/world_site.h"

// Checks that the records an entity keeps survive the save stream, and pins the byte layout they
// rely on. The first test fills a few fields of each record and sends it through a write and a
// read. Later ones count the bytes of empty records, cut a stream down to the shape of an earlier
// version, or feed a hand-built one that must be refused. The hideout lookup is tested on its own,
// in memory.
TEST(EntityRecords, EachRecordReadsBackAsWritten)
{
  entity_entity_linkst link{1, 44, 100};
  expect_record_round_trip(link, "entity link");

  entity_site_linkst site_link;
  site_link.site_id = 7;
  site_link.pairs = {{3, 4}};
  site_link.value_i = 9;
  expect_record_round_trip(site_link, "site link");

  uniform_templatest uniform;
  uniform.name = "Guard";
  uniform.first_lists[6] = {2};
  auto choice = std::make_unique<outfit_item_specst>();
  choice->choice_flags = 5;
  choice->material_kind = 8;
  // The list takes over the item by move, so its fields have to be set before this line; choice is
  // null afterwards.
  uniform.choices[3].push_back(std::move(choice));
  expect_record_round_trip(uniform, "uniform");

  entity_food_recipest recipe;
  recipe.lists[3] = {1, 2};
  expect_record_round_trip(recipe, "food recipe");

  entity_short_lists_recordst short_lists;
  short_lists.small2 = 4;
  expect_record_round_trip(short_lists, "short lists");

  entity_diplomacy_statest contact;
  contact.collections = {8};
  expect_record_round_trip(contact, "contact");

  entity_named_recordst named;
  named.name = "Hall";
  expect_record_round_trip(named, "named record");

  entity_honorst honour;  // gives no precedence and needs no skill
  honour.exempt_former_epid = {3};
  expect_record_round_trip(honour, "honour");

  entity_named_block_setst set;
  auto block = std::make_unique<entity_named_blockst>();
  auto entry = std::make_unique<entity_named_block_entryst>();
  entry->rows.emplace_back();
  block->entries.push_back(std::move(entry));
  set.blocks.push_back(std::move(block));
  set.id_count = 2;
  // With an id count of 2, index 1 is the last id in use, so the 6 lies inside the counted part.
  set.ids[1] = 6;
  expect_record_round_trip(set, "named block set");

  entity_id_table_setst tables;
  tables.tables.push_back(std::make_unique<entity_id_tablest>());
  tables.tables[0]->lists[5] = {1};
  expect_record_round_trip(tables, "id table set");
}

// The first structure a group keeps at a site as its hideout.
TEST(EntityRecords, TheFlaggedBuildingIsTheFirstHideout)
{
  entity_site_linkst link;
  EXPECT_EQ(link.find_flagged_building(), nullptr);
  // The second half of a pair is a set of bits. Building 2 is only a temple and is passed over,
  // while 5 is both kinds and still matches, so the lookup has to test the hideout bit instead of
  // comparing the whole value.
  link.pairs = {{2, ENTITY_SITE_LINK_BUILDING_TEMPLE}, {5, ENTITY_SITE_LINK_BUILDING_HIDEOUT | ENTITY_SITE_LINK_BUILDING_TEMPLE},
                {9, ENTITY_SITE_LINK_BUILDING_HIDEOUT}};
  ASSERT_NE(link.find_flagged_building(), nullptr);
  EXPECT_EQ(link.find_flagged_building()->first, 5);
  link.pairs.erase(link.pairs.begin() + 1);
  EXPECT_EQ(link.find_flagged_building()->first, 9);
}

TEST(EntityRecords, SizesOfEmptyRecords)
{
  EXPECT_EQ(record_bytes_of(entity_site_linkst()).size(), 64u);  // fifteen values and an empty pair count
  // Per item group three zero counts, between the id and value and the name
  // and final value.
  const std::vector<uint8_t> uniform = record_bytes_of(uniform_templatest());
  ASSERT_EQ(uniform.size(), 4u + 2 + 7 * 12 + 2 + 4);
  // Offset 6 skips the 4-byte id and the 2-byte value; the 84 bytes after it are 7 groups * 3
  // counts * 4 bytes.
  EXPECT_EQ(std::vector<uint8_t>(uniform.begin() + 6, uniform.begin() + 6 + 84), std::vector<uint8_t>(84, 0));
  // No ids: the blocks' count, the value and the id count only.
  EXPECT_EQ(record_bytes_of(entity_named_block_setst()).size(), 12u);

  entity_honorst honour;
  entity_honorst back;
  ASSERT_TRUE(read_record_bytes(record_bytes_of(honour), [&](compressed_filest &f) { return back.read_file(f); }));
  EXPECT_EQ(back.gives_precedence, 30001);
  EXPECT_EQ(back.required_skill, -1);
}

TEST(EntityRecords, AssignmentsBefore2057LackTheirLastValue)
{
  entity_position_assignmentst seat;
  seat.id = 4;
  // Thirty-two flag bits take 32 / 8 = 4 bytes, the byte_count expected for both versions below.
  seat.flags.resize(32);
  seat.value8 = 12;
  const std::vector<uint8_t> bytes = record_bytes_of(seat);
  struct casest {
    int32_t version;
    size_t drop;
    int32_t value8;
  };
  for (const casest c : {casest{2056, 4, -1}, casest{2057, 0, 12}}) {
    // value8 is written last, so dropping four bytes from the end gives the stream that a version
    // 2056 reader expects.
    const std::vector<uint8_t> stream(bytes.begin(), bytes.end() - std::ptrdiff_t(c.drop));
    entity_position_assignmentst back;
    // Neither case expects 99, so a reader that left the field untouched for the older version
    // would fail instead of giving -1.
    back.value8 = 99;
    bool all = false;
    ASSERT_TRUE(read_record_bytes(stream, [&](compressed_filest &f) { return back.read_file(f, c.version); }, &all));
    EXPECT_TRUE(all) << c.version;
    EXPECT_EQ(back.value8, c.value8) << c.version;
    EXPECT_EQ(back.flags.byte_count, 4) << c.version;
  }
}

TEST(EntityRecords, ANamedBlockSetHoldsAtMostTenIds)
{
  for (int32_t count : {11, -1}) {
    std::vector<uint8_t> bytes;
    put_int32(bytes, 0);
    put_int32(bytes, 0);
    put_int32(bytes, count);
    entity_named_block_setst back;
    std::string error;
    EXPECT_FALSE(read_record_bytes(bytes, [&](compressed_filest &f) {
      const bool ok = back.read_file(f);
      error = f.error_text();
      return ok;
    })) << count;
    // The stream ends right after the count, so reading ids from it would fail too; the message
    // shows that the count itself was refused.
    EXPECT_NE(error.find("named block set id count"), std::string::npos) << error;
  }
}
