// The world's holders of square candidates, unit chunks, stock lists, stored
// spoor, world values, map features and pending populations: what each reset
// mode clears, and a second world generated in the same run that inherits
// nothing from the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "core/paths.h"
#include "core/random.h"
#include "world/block_square_events.h"
#include "world/next_ids.h"
#include "world/world.h"
#include "worldgen/support/small_world.h"
#include "world/world_records.h"
#include "worldgen/world_data.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_gen_state.h"
#include "worldgen/world_gen_steps.h"
#include "worldgen/world_geography.h"

namespace {

// Fills every new holder as a game in progress would.
void fill_holders(worldst &w)
{
  // One entry goes into most lists, with an index or value that differs from the default, so a
  // holder that a reset misses shows up in the sizes or in the text. The world takes over what is
  // allocated here, and the resets free it.
  w.square_candidates.add(3, 4);
  auto *chunk = new unit_chunkst();
  chunk->id = 7;
  w.unit_chunks.push_back(chunk);
  // A null entry is enough to give the list a size, and a clearing has to cope with it.
  w.stock_tracking.lists[2].push_back(nullptr);
  w.stock_tracking.counts[2] = 5;
  w.stored_spoor.events.push_back(new block_square_event_spoorst());
  w.stored_spoor.block_x.push_back(1);
  w.stored_spoor.block_y.push_back(2);
  w.stored_spoor.block_z.push_back(3);
  w.world_values.first_values.push_back(1);
  w.world_values.second_values.push_back(2);
  w.world_values.named_values.push_back(new world_named_valuest{"kept"});
  // The entry is the address of the world itself, so a reset may only drop such pointers and must
  // not free what they point to.
  w.world_values.pointers.push_back(&w);
  w.world_values.lists[3].push_back(9);
  // Flag 100 lies in byte 12 of the 16 the flags start with (100 / 8 = 12, remainder 4), so no
  // growth is needed.
  w.world_values.world_flags.set_flag(100);
  w.world_values.text = "old world";
  w.world_values.value_c = 12;
  w.map_features.features.push_back(nullptr);
  w.map_features.square_x.push_back(1);
  w.map_features.square_y.push_back(1);
  w.map_features.feature_index.push_back(-1);
  w.map_features.layer.push_back(0);
  w.pending_populations.feature.push_back(nullptr);
  w.pending_populations.z1.push_back(-30000);
  w.pending_populations.keep.push_back(true);
}

// The new holders as text: empty holders of a fresh world give the same text.
std::string holders_text(const worldst &w)
{
  // Most holders give only their size, and some numbers run together without a gap. The text
  // serves to be compared whole with another one and is not meant to be read back.
  std::ostringstream out;
  out << w.square_candidates.count << ' ' << w.unit_chunks.size() << ' ' << w.stored_spoor.events.size() << ' '
      << w.stored_spoor.block_x.size() << ' ' << w.stored_spoor.block_z.size() << '\n';
  for (const auto &list : w.stock_tracking.lists) out << list.size() << ',';
  for (int32_t count : w.stock_tracking.counts) out << count << ',';
  const world_valuesst &v = w.world_values;
  out << '\n' << v.first_values.size() << v.second_values.size() << v.named_values.size() << v.pointers.size();
  for (const auto &list : v.lists) out << list.size();
  out << ' ' << v.world_flags.byte_count << ' ';
  // Each bit of the flag array is written, so a single flag left over from an earlier world
  // changes the text.
  for (int32_t b = 0; b < v.world_flags.byte_count * 8; ++b) out << (v.world_flags.is_set(b) ? '1' : '0');
  out << ' ' << v.text << ' ' << v.value_c << '\n';
  out << w.map_features.features.size() << w.map_features.square_x.size() << w.map_features.layer.size() << ' '
      << w.pending_populations.feature.size() << w.pending_populations.z1.size() << w.pending_populations.keep.size();
  return out.str();
}

TEST(SquareCandidates, AdditionPastTheCapacityIsDropped)
{
  auto list = std::make_unique<square_candidatesst>();
  // The coordinates encode the index, so the last square can be checked afterwards: index 205, for
  // example, becomes x 5, y 2.
  for (int32_t i = 0; i < SQUARE_CANDIDATE_CAPACITY; ++i) ASSERT_TRUE(list->add(int16_t(i % 100), int16_t(i / 100)));
  // The refused square must not overwrite the last one or raise the count, which the next three
  // checks confirm.
  EXPECT_FALSE(list->add(5, 5));
  EXPECT_EQ(list->count, SQUARE_CANDIDATE_CAPACITY);
  EXPECT_EQ(list->squares[SQUARE_CANDIDATE_CAPACITY - 1].x, (SQUARE_CANDIDATE_CAPACITY - 1) % 100);
  EXPECT_EQ(list->squares[SQUARE_CANDIDATE_CAPACITY - 1].y, (SQUARE_CANDIDATE_CAPACITY - 1) / 100);
}

TEST(UnitChunks, DeletingTakesTheChunkOutOfTheWorldList)
{
  auto *first = new unit_chunkst();
  auto *second = new unit_chunkst();
  world.unit_chunks = {first, second};
  // The list passed in only names the chunk, and the index refers to this list. The chunk found
  // there is then removed from the world's list, wherever it stands in it.
  std::vector<unit_chunkst *> others = {second, nullptr};
  world.delete_unit_chunk(others, 1);  // null: nothing
  world.delete_unit_chunk(others, 5);  // outside the list: nothing
  EXPECT_EQ(world.unit_chunks.size(), 2u);
  world.delete_unit_chunk(others, 0);
  ASSERT_EQ(world.unit_chunks.size(), 1u);
  EXPECT_EQ(world.unit_chunks[0], first);
  // The list passed may also be the world's own, the very one that shrinks during the call.
  world.delete_unit_chunk(world.unit_chunks, 0);
  EXPECT_TRUE(world.unit_chunks.empty());
}

TEST(WorldHolders, FreshWorldFlagsHaveSixteenClearBytes)
{
  EXPECT_EQ(world.world_values.world_flags.byte_count, 16);
  for (int32_t b = 0; b < 128; ++b) EXPECT_FALSE(world.world_values.world_flags.is_set(b));
}

TEST(WorldHolders, LeavingTheMapKeepsWorldLevelHoldersAndAFullResetClearsThemAll)
{
  // Taken before anything is filled in, this is the text the full reset has to get back to.
  const std::string empty = holders_text(world);
  fill_holders(world);
  world.reset(1);
  EXPECT_EQ(world.pending_populations.keep.size(), 1u) << "mode 1 keeps the map's own lists";
  world.reset(2);
  // The local map's lists went; the world-level ones stay for the next map.
  EXPECT_TRUE(world.pending_populations.feature.empty());
  EXPECT_TRUE(world.pending_populations.keep.empty());
  EXPECT_TRUE(world.stock_tracking.lists[2].empty());
  EXPECT_EQ(world.stock_tracking.counts[2], 0);
  EXPECT_TRUE(world.world_values.first_values.empty());
  EXPECT_TRUE(world.world_values.named_values.empty());
  EXPECT_TRUE(world.world_values.pointers.empty());
  EXPECT_EQ(world.unit_chunks.size(), 1u);
  EXPECT_EQ(world.stored_spoor.events.size(), 1u);
  EXPECT_EQ(world.map_features.square_x.size(), 1u);
  // The world values are split: their lists went with the local map, while the flags stay until
  // the full reset.
  EXPECT_TRUE(world.world_values.world_flags.is_set(100));
  EXPECT_EQ(world.square_candidates.count, 1);
  world.reset(0);
  EXPECT_EQ(holders_text(world), empty);
}

// Puts the generator's globals back after the test.
class SecondWorld : public ::testing::Test {
protected:
  void SetUp() override
  {
    set_path_roots(std::filesystem::current_path(), std::filesystem::current_path());
    // The depth of the generator stack is noted so that TearDown can pop just what the test left
    // on it: from a depth of 0 with two generators left over, it pops twice.
    stack_depth = mt_cur_buffer;
  }
  // This also runs after a failed assertion, so a half-generated world is cleared too. The
  // generator step is set back by hand after the reset, and the path roots return to empty paths.
  void TearDown() override
  {
    while (mt_cur_buffer > stack_depth) pop_random_generator();
    world.reset(0);
    world.worldgen.step = 0;
    set_path_roots({}, {});
  }
  int16_t stack_depth = 0;
};

// The result is a text of the whole world, so two worlds can be compared with one string check. A
// generation that stops early gives a fixed phrase instead, which the test refuses before it
// compares anything.
std::string generate_small_world()
{
  generate_small_world_to_end(17);
  if (world.worldgen.step != WORLD_GEN_STEP_DONE || !world.world_data) return "not finished";
  const world_datast &data = *world.world_data;
  std::ostringstream out;
  for (int32_t x = 0; x < data.width; ++x)
    for (int32_t y = 0; y < data.height; ++y) {
      // Each square gives its values and its region on one line, so any differing square changes
      // the text.
      for (int16_t v : data.square(x, y).values) out << v << ',';
      out << data.square(x, y).region_index << '\n';
    }
  out << data.regions.size() << ' ' << data.rivers.size() << ' ' << data.underground_regions.size() << ' '
      << world.entities.size() << ' ' << world.units_all.size() << '\n'
      << holders_text(world);
  return out.str();
}

TEST_F(SecondWorld, InheritsNothingFromTheFirst)
{
  const std::string first = generate_small_world();
  ASSERT_NE(first, "not finished");
  // A 17 by 17 world gives 289 lines of squares, and the totals and holders after them push the
  // count above that. An empty or cut text would fail here.
  EXPECT_GT(std::count(first.begin(), first.end(), '\n'), 17 * 17);
  // What a game on the first world left behind.
  fill_holders(world);
  // Only this full reset stands between the two generations, so whatever it leaves behind can show
  // as a difference in the second text.
  world.reset(0);
  EXPECT_EQ(generate_small_world(), first) << "the second world differs from a fresh one";
}

}  // namespace
