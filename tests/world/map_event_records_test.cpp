// The saved forms of the local map's small records.
#include <gtest/gtest.h>

#include <vector>

#include "core/support/record_bytes.h"
#include "core/support/record_round_trip.h"
#include "world/map_event_lists.h"
#include "world/world.h"

namespace {


// Checks the byte form of the map's small records, both by whole round trips and by editing the
// bytes. A record is turned into bytes, compared with an expected layout or altered to resemble an
// older or damaged file, and read into a fresh object. Fields placed after the altered spot are
// checked too, since a wrong read length would shift them.
TEST(MapEventRecords, EveryKindReadsBackAsWritten)
{
  glowing_barrierst barrier;
  barrier.flags = 1;
  barrier.ids = {4, 5};
  barrier.pos = {1, 2, 3};
  expect_record_round_trip(barrier, "barrier");

  underworld_breachst breach;
  breach.x = {1};
  breach.y = {2};
  breach.z = {3};
  breach.trigger = {1, 2, 4};
  expect_record_round_trip(breach, "breach");

  treasure_pocketst treasure;
  treasure.value_a = 9;
  treasure.value_b[2] = -1;
  treasure.x = treasure.y = treasure.z = {5, 6};
  expect_record_round_trip(treasure, "treasure");

  horror_pocketst horror;
  horror.values[3] = 12;
  horror.values[6] = -1;
  expect_versioned_round_trip(horror, 3547, "horror pocket");

  tomb_triggerst tomb;
  tomb.list_b = {7};
  tomb.boxes.push_back(new zone_boxst{1, 2, 3, 4, 5, 6});
  expect_record_round_trip(tomb, "tomb");
  // The test made these boxes and frees them. The list is then cleared because the tomb is written
  // once more below.
  for (zone_boxst *box : tomb.boxes) delete box;
  tomb.boxes.clear();
  // No boxes: a count of 0 and the position.
  const std::vector<uint8_t> empty = record_bytes_of(tomb);
  EXPECT_EQ(empty.size(), size_t(1 + 4 + 4 + 8 + 4 + 4 + 4 + 6));

  hidden_webst web;
  web.x = {3};
  web.y = {4};
  web.spinner_ids = {8};
  expect_record_round_trip(web, "web");
}

TEST(MapEventRecords, AnEngravingKeepsItsMasterpieceEvent)
{
  engravingst engraving;
  engraving.quality = 5;
  engraving.masterpiece_event = 77;
  engraving.flags = 64;
  const std::vector<uint8_t> bytes = record_bytes_of(engraving);
  // The event comes after the quality and before the two further values.
  std::vector<uint8_t> tail;
  // The last 14 bytes: a two-byte quality, the event, and two values left at -1.
  put_int16(tail, 5);
  put_int32(tail, 77);
  put_int32(tail, -1);
  put_int32(tail, -1);
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - std::ptrdiff_t(tail.size()), bytes.end()), tail);
  engravingst back;
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f); }));
  EXPECT_EQ(back.masterpiece_event, 77);
  EXPECT_EQ(back.flags, 64);
}

TEST(MapEventRecords, AHorrorPocketBefore2063HasNoEntityKey)
{
  horror_pocketst horror;
  for (int32_t i = 0; i < 7; ++i) horror.values[i] = 10 + i;
  std::vector<uint8_t> bytes = record_bytes_of(horror);
  // Values take four bytes each, so the fourth covers bytes 12 to 15.
  bytes.erase(bytes.begin() + 12, bytes.begin() + 16);  // an older file has no fourth value
  horror_pocketst back;
  bool all = false;
  // Version 2062 makes the reader skip the fourth value and leave -1 there; reading it anyway
  // would put 14 in its place.
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f, 2062); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(back.values[3], -1);
  EXPECT_EQ(back.values[4], 14) << "the flow kind follows at once";
}

TEST(MapEventRecords, AVerminItemThatIsGoneReadsAsNone)
{
  verminst vermin;
  vermin.race = 3;
  vermin.origin = 6;
  std::vector<uint8_t> bytes = record_bytes_of(vermin);
  ASSERT_EQ(bytes[2 * 5 + 1 + 2 + 4 + 4], 0) << "no item: one zero byte";
  // The same record naming item 4321, which the world does not have.
  const size_t at = 2 * 5 + 1 + 2 + 4 + 4;
  // The byte at offset 21 says whether an item id follows, so setting it to 1 requires four id
  // bytes right after it.
  bytes[at] = 1;
  std::vector<uint8_t> id;
  put_int32(id, 4321);
  bytes.insert(bytes.begin() + std::ptrdiff_t(at + 1), id.begin(), id.end());
  verminst back;
  bool all = false;
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(back.item, nullptr);
  // The id has to be consumed even though no item is found, or `origin` would be read from the
  // wrong bytes.
  EXPECT_EQ(back.origin, 6);
  EXPECT_EQ(back.race, 3);
}

TEST(MapEventRecords, ANewHiddenWebWritesItsEmptyBounds)
{
  hidden_webst web;
  const std::vector<uint8_t> bytes = record_bytes_of(web);
  std::vector<uint8_t> bounds;
  // The low bounds start above the high ones, which marks a range that holds nothing.
  for (int16_t v : {768, 768, -1, -1}) put_int16(bounds, v);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8 + 6, bytes.begin() + 8 + 6 + 8), bounds);
}

}  // namespace
