// The map block's save record: its size in both forms, the round trip of a
// block carrying every kind of square event, the burrow list, the version
// step of frozen liquid, and damaged records that must be refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "keepstead/plotinfo_records.h"
#include "support/local_map.h"
#include "world/pooled_stores.h"

namespace {

// Gives each test a one-block map and a private file. The helpers share that one path, so each
// write replaces the last record, and a test must finish with one file before it writes the next.
struct block_save_test : local_map_test {
  scratch_folder folder;
  // Must stay below folder: members are set up in the order they are declared, and this
  // initialiser calls into folder.
  std::string path = folder.file("block.dat");

  // One block wide and two levels high. Level 1 is there for the burrow test, whose block must not
  // lie at height zero.
  block_save_test() { make_map(1, 1, 2); }

  // Writes the block raw (uncompressed) and returns the file size.
  int64_t write_raw(const map_blockst &block, bool world_form)
  {
    compressed_filest file;
    // Set before opening, so that the file size is the number of bytes in the record and not what
    // compression makes of them.
    file.compressed = false;
    EXPECT_TRUE(file.open(path, false));
    EXPECT_TRUE(block.write(file, world_form));
    // Closing comes before the size is asked for, since bytes still buffered would be missing from
    // it.
    EXPECT_TRUE(file.close());
    return (int64_t)std::filesystem::file_size(path);
  }

  // Writes and reads back with the file's default compression. Failures of opening or writing are
  // reported here, while the result of the read goes to the caller. Only the reader is told the
  // version: the bytes are the same whichever is passed, so an older number exercises the reader's
  // conversion alone.
  bool round_trip(const map_blockst &from, map_blockst &to, bool world_form, int32_t version = 3547)
  {
    compressed_filest out;
    EXPECT_TRUE(out.open(path, false));
    EXPECT_TRUE(from.write(out, world_form));
    EXPECT_TRUE(out.close());
    compressed_filest in;
    EXPECT_TRUE(in.open(path, true));
    return to.read(in, version, world_form);
  }

  // Reads raw bytes forged by the test.
  bool read_forged(const std::vector<uint8_t> &bytes, map_blockst &to)
  {
    write_whole_file(path, bytes);
    compressed_filest in;
    // The forged bytes were stored as they are, so the reader must not try to unpack them.
    in.compressed = false;
    EXPECT_TRUE(in.open(path, true));
    return to.read(in, 3547, false);
  }
};

// Links a new event of kind T at the end of the block's list and returns it with its own type, so
// that a test can fill in the fields afterwards. The block keeps the same pointer, so what is set
// later is part of what gets written.
template <class T>
T *add_event(map_blockst &block)
{
  auto *e = new T();
  block.block_events.push_back(e);
  return e;
}

// The leading part of a short record, all zero, up to where the event count belongs. Each of the
// 256 squares takes 13 bytes: tile type 2, designation 4, occupancy 4, fog 1 and tile word 2. With
// the 4 and 9 bytes after them that makes 3341. The forged cases append from the event count on.
std::vector<uint8_t> empty_short_record()
{
  std::vector<uint8_t> bytes(256 * 13 + 4 + 9, 0);
  return bytes;
}

}  // namespace

TEST_F(block_save_test, AnEmptyBlockWrites3367BytesAnd2048MoreInTheWorldForm)
{
  map_blockst *b = block_at(0, 0, 0);
  EXPECT_EQ(write_raw(*b, false), 3367);
  // The world form adds four 16-bit values for each square: temperature, ambient temperature,
  // further word and liquid current. 256 * 8 = 2048, and 3367 + 2048 = 5415.
  EXPECT_EQ(write_raw(*b, true), 5415);
}

TEST_F(block_save_test, ABlockWithEveryEventKindRoundTrips)
{
  map_blockst *b = block_at(0, 0, 0);
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) {
      // As y stays below 40, each square gets its own number, such as 125 at (3, 5), so swapped or
      // shifted coordinates show up.
      b->tiletype[x][y] = (uint16_t)(x * 40 + y);
      // The top bit is set to catch a value that is cut or changed in sign on its way through 32
      // bits.
      b->designation[x][y] = 0x80000000u | (uint32_t)(x * 16 + y);
      b->occupancy[x][y] = (uint32_t)(y << 8 | x);
      b->fog_of_war[x][y] = (uint8_t)(x ^ y);
      // Above 32767, so reading it back as a signed 16-bit number would fail the comparison.
      b->tile_word[x][y] = (uint16_t)(60000 + x + y);
      b->temperature[x][y] = (uint16_t)(10000 + x);
      b->ambient_temperature[x][y] = (uint16_t)(10100 + y);
      b->further_word[x][y] = (uint16_t)(x * y);
      b->liquid_current[x][y] = (uint16_t)(x + 2 * y);
    }
  b->flags = 0x302;
  // Runs down from 8 to 0, so no two entries are alike and the first is not zero.
  for (int i = 0; i < 9; ++i) b->biome_offsets[i] = (int8_t)(8 - i);
  b->local_feature = 4;
  b->global_feature = 9;
  b->global_feature_layer = 77;
  b->saved_value_2 = -12;
  b->edge_value = 5;

  // The events are added in the order of their kind numbers, 0 to 7. The check on get_type after
  // reading relies on this, as do the fixed indices used for each event.
  auto *mineral = add_event<block_square_event_mineralst>(*b);
  mineral->inorganic = 17;
  // The first and last bits of the 16-bit row, so that losing either edge is noticed.
  mineral->rows[3] = 0x8001;
  mineral->vein_flags = 0xABCD0123;
  auto *frozen = add_event<block_square_event_frozen_liquidst>(*b);
  frozen->stored_tiletype[1][2] = 332;
  frozen->liquid_kind[1][2] = 1;
  auto *road = add_event<block_square_event_world_constructionst>(*b);
  road->construction_id = 55;
  road->rows[15] = 0xFFFF;
  auto *mud = add_event<block_square_event_material_spatterst>(*b);
  mud->mat_type = 12;
  mud->mat_index = -1;
  mud->mat_state = 0;
  mud->amount[4][5] = 200;
  mud->low_temperature = 9999;
  mud->high_temperature = 10180;
  auto *grass = add_event<block_square_event_grassst>(*b);
  grass->plant = 3;
  grass->amount[0][15] = 100;
  auto *spoor = add_event<block_square_event_spoorst>(*b);
  spoor->year = 250;
  spoor->year_tick = 1200;
  spoor->flag_word[2][2] = 0x181;
  spoor->kind[2][2] = 3;
  spoor->maker[0][2][2] = 7;
  // The makers are signed, and a negative one has to survive. Slot 1 is left unset between the two
  // that are filled.
  spoor->maker[2][2][2] = -4;
  spoor->age[2][2] = 999;
  spoor->flag_word[6][6] = 0x80;  // no tracks: only the flag word is kept
  auto *blood = add_event<block_square_event_item_spatterst>(*b);
  blood->item_type = 56;
  blood->item_subtype = 2;
  blood->mat_type = 420;
  blood->mat_index = 1;
  blood->further_key = 0;
  blood->amount[9][9] = 5000;
  blood->tile_flags[9][9] = 7;
  // Only the high temperature is set. The low one keeps the value a new event starts with, which
  // is checked below as 60001.
  blood->high_temperature = 12000;
  auto *priority = add_event<block_square_event_designation_priorityst>(*b);
  priority->priority[10][11] = 4000;

  // Left empty, so the calls below build the block's own masks with no burrow object to update.
  std::vector<burrowst *> burrows;
  b->add_tile_to_burrow(burrows, 1, 3, 3);  // A
  b->add_tile_to_burrow(burrows, 2, 4, 4);  // B, now first in the list

  for (bool world_form : {false, true}) {
    SCOPED_TRACE(world_form ? "world form" : "short form");
    map_blockst *to = map_block_new();
    // A marker that the source block never holds, since its temperatures start at 10000. It tells
    // a field the reader skipped from one it filled.
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < 16; ++y) to->temperature[x][y] = 1;
    ASSERT_TRUE(round_trip(*b, *to, world_form));
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < 16; ++y) {
        ASSERT_EQ(to->tiletype[x][y], b->tiletype[x][y]);
        ASSERT_EQ(to->designation[x][y], b->designation[x][y]);
        ASSERT_EQ(to->occupancy[x][y], b->occupancy[x][y]);
        ASSERT_EQ(to->fog_of_war[x][y], b->fog_of_war[x][y]);
        ASSERT_EQ(to->tile_word[x][y], b->tile_word[x][y]);
        // The short form leaves the reader's temperatures as they were.
        ASSERT_EQ(to->temperature[x][y], world_form ? b->temperature[x][y] : 1);
        if (world_form) {
          ASSERT_EQ(to->ambient_temperature[x][y], b->ambient_temperature[x][y]);
          ASSERT_EQ(to->further_word[x][y], b->further_word[x][y]);
          ASSERT_EQ(to->liquid_current[x][y], b->liquid_current[x][y]);
        }
      }
    EXPECT_EQ(to->flags, 0x302u);
    EXPECT_EQ(to->biome_offsets[0], 8);
    EXPECT_EQ(to->local_feature, 4);
    EXPECT_EQ(to->global_feature, 9);
    EXPECT_EQ(to->global_feature_layer, 77);
    EXPECT_EQ(to->saved_value_2, -12);
    EXPECT_EQ(to->edge_value, 5);
    ASSERT_EQ(to->block_events.size(), 8u);
    // The list index doubles as the expected kind, so this checks both the order of the events and
    // that the reader made the right type for each.
    for (int16_t k = 0; k < 8; ++k) EXPECT_EQ(to->block_events[k]->get_type(), k);
    auto *m = block_event_as<block_square_event_mineralst>(to->block_events[0]);
    EXPECT_EQ(m->inorganic, 17);
    EXPECT_EQ(m->rows[3], 0x8001);
    EXPECT_EQ(m->vein_flags, 0xABCD0123u);
    auto *f = block_event_as<block_square_event_frozen_liquidst>(to->block_events[1]);
    EXPECT_EQ(f->stored_tiletype[1][2], 332);
    // A square the test never set. It comes back as 32, the value a new event holds, and not as
    // zero.
    EXPECT_EQ(f->stored_tiletype[0][0], 32);
    EXPECT_EQ(f->liquid_kind[1][2], 1);
    auto *w = block_event_as<block_square_event_world_constructionst>(to->block_events[2]);
    EXPECT_EQ(w->construction_id, 55);
    EXPECT_EQ(w->rows[15], 0xFFFF);
    auto *s = block_event_as<block_square_event_material_spatterst>(to->block_events[3]);
    EXPECT_EQ(s->mat_type, 12);
    EXPECT_EQ(s->amount[4][5], 200);
    EXPECT_EQ(s->low_temperature, 9999);
    EXPECT_EQ(s->high_temperature, 10180);
    auto *g = block_event_as<block_square_event_grassst>(to->block_events[4]);
    EXPECT_EQ(g->plant, 3);
    EXPECT_EQ(g->amount[0][15], 100);
    auto *sp = block_event_as<block_square_event_spoorst>(to->block_events[5]);
    EXPECT_EQ(sp->year, 250);
    EXPECT_EQ(sp->year_tick, 1200);
    EXPECT_EQ(sp->flag_word[2][2], 0x181);
    EXPECT_EQ(sp->kind[2][2], 3);
    EXPECT_EQ(sp->maker[0][2][2], 7);
    EXPECT_EQ(sp->maker[2][2][2], -4);
    EXPECT_EQ(sp->age[2][2], 999);
    EXPECT_EQ(sp->flag_word[6][6], 0x80);
    auto *i = block_event_as<block_square_event_item_spatterst>(to->block_events[6]);
    EXPECT_EQ(i->item_type, 56);
    EXPECT_EQ(i->mat_type, 420);
    EXPECT_EQ(i->amount[9][9], 5000);
    EXPECT_EQ(i->tile_flags[9][9], 7);
    EXPECT_EQ(i->high_temperature, 12000);
    EXPECT_EQ(i->low_temperature, 60001);
    auto *p = block_event_as<block_square_event_designation_priorityst>(to->block_events[7]);
    EXPECT_EQ(p->priority[10][11], 4000);
    // Burrow records come back in the order they were written.
    ASSERT_EQ(to->block_burrows.size(), 2u);
    EXPECT_EQ(to->block_burrows[0]->id, 2);
    EXPECT_EQ(to->block_burrows[1]->id, 1);
    // A mask row is picked by y and its bit by x, so the tile (4, 4) is bit 4 of row 4.
    EXPECT_EQ(to->block_burrows[0]->rows[4], 1 << 4);
    // The contents are released while the block still holds its slot. Once the slot is back in the
    // pool it may be handed out again, so the block must not be touched after the next line.
    to->release_contents();
    map_block_pool_release_slot((uint64_t)to->pool_slot);
  }
}

// A block read over again holds the file's events and burrow masks, not those
// as well as its own.
TEST_F(block_save_test, ReadingIntoABlockTwiceLeavesOnlyTheFilesEventsAndBurrows)
{
  map_blockst *b = block_at(0, 0, 0);
  add_event<block_square_event_mineralst>(*b)->inorganic = 17;
  add_event<block_square_event_grassst>(*b)->plant = 3;
  std::vector<burrowst *> burrows;
  b->add_tile_to_burrow(burrows, 4, 2, 2);
  map_blockst *to = map_block_new();
  ASSERT_TRUE(round_trip(*b, *to, false));
  // The target already holds the first read's contents. A reader that only appended would leave
  // four events here instead of two.
  ASSERT_TRUE(round_trip(*b, *to, false));
  ASSERT_EQ(to->block_events.size(), 2u);
  EXPECT_EQ(block_event_as<block_square_event_mineralst>(to->block_events[0])->inorganic, 17);
  EXPECT_EQ(block_event_as<block_square_event_grassst>(to->block_events[1])->plant, 3);
  ASSERT_EQ(to->block_burrows.size(), 1u);
  EXPECT_EQ(to->block_burrows[0]->id, 4);
  to->release_contents();
  map_block_pool_release_slot((uint64_t)to->pool_slot);
}

TEST_F(block_save_test, FrozenLiquidOfOldSavesTurnsZeroIntoNothing)
{
  map_blockst *b = block_at(0, 0, 0);
  auto *frozen = add_event<block_square_event_frozen_liquidst>(*b);
  frozen->stored_tiletype[0][0] = 0;
  // Neither value for a missing tile, so it must pass unchanged through both versions.
  frozen->stored_tiletype[0][1] = 336;
  // The two versions lie on either side of the step. The file holds the same zero both times:
  // version 3013 reads it as 32, while 3014 takes it as it stands.
  for (auto [version, expected] : {std::pair{3013, 32}, {3014, 0}}) {
    map_blockst *to = map_block_new();
    ASSERT_TRUE(round_trip(*b, *to, false, version));
    auto *f = block_event_as<block_square_event_frozen_liquidst>(to->block_events[0]);
    EXPECT_EQ(f->stored_tiletype[0][0], expected) << "version " << version;
    EXPECT_EQ(f->stored_tiletype[0][1], 336);
    to->release_contents();
    map_block_pool_release_slot((uint64_t)to->pool_slot);
  }
}

TEST_F(block_save_test, DamagedRecordsAreRefused)
{
  struct forged {
    const char *what;
    std::function<void(std::vector<uint8_t> &)> tail;
  };
  // Appends the low byte first, as the record stores it. For -3, which is 0xFFFD, the bytes are
  // 0xFD and then 0xFF.
  auto i16 = [](std::vector<uint8_t> &b, int16_t v) {
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)((uint16_t)v >> 8));
  };
  // Each tail starts at the event count. Kind 8 is the first number past the known kinds 0 to 7.
  // The last case names the valid kind 7 but gives only four bytes of its body.
  const forged cases[] = {
      {"unknown event kind", [&](std::vector<uint8_t> &b) { i16(b, 1), i16(b, 8); }},
      {"negative event kind", [&](std::vector<uint8_t> &b) { i16(b, 1), i16(b, -1); }},
      {"negative event count", [&](std::vector<uint8_t> &b) { i16(b, -3); }},
      {"negative burrow count",
       [&](std::vector<uint8_t> &b) {
         // No events, so the reader gets past them and the four 32-bit values that follow, and the
         // burrow count is the first thing wrong.
         i16(b, 0);
         for (int k = 0; k < 4; ++k) append_int32_le(b, 0);
         append_int32_le(b, -1);
       }},
      {"burrow count past the end",
       [&](std::vector<uint8_t> &b) {
         i16(b, 0);
         for (int k = 0; k < 4; ++k) append_int32_le(b, 0);
         // Fits in a signed 32-bit number, so a check for negative counts does not catch it. The
         // read has to fail because no masks follow.
         append_int32_le(b, 2000000000);
       }},
      {"event body cut short", [&](std::vector<uint8_t> &b) { i16(b, 1), i16(b, 7), append_int32_le(b, 5); }},
  };
  for (const forged &f : cases) {
    SCOPED_TRACE(f.what);
    std::vector<uint8_t> bytes = empty_short_record();
    f.tail(bytes);
    map_blockst *to = map_block_new();
    EXPECT_FALSE(read_forged(bytes, *to));
    // Needed after a refused read too, as the reader may have stopped with part of the record
    // already in the block.
    to->release_contents();
    map_block_pool_release_slot((uint64_t)to->pool_slot);
  }
}

TEST_F(block_save_test, BurrowMasksEnterAndLeaveTheBurrowsBlockLists)
{
  // Burrows list blocks by world position, not by place on the local map. Block 0 with region_x 2
  // is expected at x 6, three blocks to each step of region_x, and level 1 above region_z 100 at z
  // 101.
  world.region_x = 2;
  world.region_z = 100;
  map_blockst *b = block_at(0, 0, 1);
  burrowst burrow;
  burrow.id = 7;
  std::vector<burrowst *> burrows{&burrow};
  b->add_tile_to_burrow(burrows, 7, 1, 2);
  // Adding the same tile again must neither list the block twice in the burrow nor make a second
  // mask.
  b->add_tile_to_burrow(burrows, 7, 1, 2);
  b->add_tile_to_burrow(burrows, 7, 3, 2);
  ASSERT_EQ(burrow.block_x.size(), 1u);
  EXPECT_EQ(burrow.block_x[0], 6);
  EXPECT_EQ(burrow.block_y[0], 0);
  EXPECT_EQ(burrow.block_z[0], 101);
  ASSERT_EQ(b->block_burrows.size(), 1u);
  // Tiles x = 1 and x = 3 in row y = 2 set bits 1 and 3: 0x0002 | 0x0008 = 0x000A.
  EXPECT_EQ(b->block_burrows[0]->rows[2], 0x000A);

  b->remove_tile_from_burrow(burrows, 7, 1, 2);
  // The tile at x = 3 still belongs to the burrow, so the block must stay listed.
  EXPECT_EQ(burrow.block_x.size(), 1u);
  b->remove_tile_from_burrow(burrows, 7, 3, 2);
  // With the last tile gone, the mask and the burrow's entry for this block must go together.
  EXPECT_TRUE(burrow.block_x.empty());
  EXPECT_TRUE(b->block_burrows.empty());
  b->remove_tile_from_burrow(burrows, 7, 3, 2);  // nothing left: nothing happens
}
