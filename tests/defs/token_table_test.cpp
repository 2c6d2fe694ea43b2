/*
 * Checks the two-way lookup between tokens and numbers, first on the creature and caste flag
 * vocabularies and then on tables built in the tests. Lookups by token or by number answer an
 * optional, so a miss is an empty result and not a special number. The small tables pin down
 * duplicates, gaps and near-miss spellings; a table of 3000 rows and an empty one cover the
 * extremes of size.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "defs/creature_flags.h"
#include "defs/token_table.h"

namespace {

TEST(token_table, creature_and_caste_flag_vocabularies) {
  struct lookup_case {
    const token_table16 *table;
    const char *token;
    int value;  // -1: no row
  };
  // GOOD and HAS_BLOOD each appear twice, found in one table and absent from the other: the
  // creature and caste vocabularies are separate, and a token of one must not leak into the other.
  const lookup_case cases[] = {
      {&caste_flag_table, "HAS_BLOOD", 69},
      {&caste_flag_table, "SPREAD_EVIL_SPHERES_IF_RULER", 178},
      {&caste_flag_table, "CAN_BREATHE_WATER", 0},
      {&caste_flag_table, "NOEXERT", 63},
      {&caste_flag_table, "GOOD", -1},
      {&creature_flag_table, "GOOD", 63},
      {&creature_flag_table, "HAS_BLOOD", -1},
      {&creature_flag_table, "HAS_ANY_HAS_BLOOD", 107},
      {&creature_flag_table, "BIOME_MOUNTAIN", 12},
      {&creature_flag_table, "BIOME_RIVER_TROPICAL_SALTWATER", 62},
      {&creature_flag_table, "UNUSED_15_08", 119},
      {&creature_flag_table, "UNUSED_17_08", 135},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.token);
    auto v = c.table->get_value(c.token);
    if (c.value < 0) {
      EXPECT_FALSE(v.has_value());
    } else {
      // Stops the test before the dereference below, which needs a value to be there.
      ASSERT_TRUE(v.has_value());
      EXPECT_EQ(*v, c.value);
    }
  }
  // The creature flags end at 135 and the caste flags at 178, so these are the first numbers past
  // each end.
  EXPECT_FALSE(creature_flag_table.get_token(136).has_value());
  EXPECT_FALSE(caste_flag_table.get_token(179).has_value());
  EXPECT_EQ(caste_flag_table.get_token(CASTE_RAW_FLAG_HAS_BLOOD), "HAS_BLOOD");
  EXPECT_EQ(creature_flag_table.get_token(CREATURE_RAW_FLAG_GOOD), "GOOD");
}

TEST(token_table, flag_vocabularies_are_dense_and_round_trip) {
  for (const token_table16 *table : {&creature_flag_table, &caste_flag_table}) {
    const int rows = table == &creature_flag_table ? 136 : 179;
    EXPECT_EQ(table->size(), size_t(rows));
    int visited = 0;
    table->for_each([&](const std::string &token, int16_t value) {
      ++visited;
      EXPECT_EQ(table->get_token(value), token);
      EXPECT_EQ(table->get_value(token), value);
    });
    EXPECT_EQ(visited, rows);
    // The walk above shows only that the listed rows round-trip. Finding every number from 0 to
    // rows - 1, with exactly that many rows, shows that there are no gaps.
    for (int v = 0; v < rows; ++v) EXPECT_TRUE(table->find_token(int16_t(v))) << v;
  }
}

TEST(token_table, first_listed_entry_wins_in_each_direction) {
  const token_table16 t = {
      {"VOLCANOS", 121}, {"VOLCANOES", 121},  // a value under two tokens
      {"TWICE", 1},      {"TWICE", 2},        // a token with two values
      {"SAME", 3},       {"SAME", 3},         // an identical pair
  };
  EXPECT_EQ(t.get_value("VOLCANOS"), 121);
  EXPECT_EQ(t.get_value("VOLCANOES"), 121);
  EXPECT_EQ(t.get_token(121), "VOLCANOS");
  EXPECT_EQ(t.get_value("TWICE"), 1);
  EXPECT_EQ(t.get_token(1), "TWICE");
  // The second TWICE entry loses by token, since 1 was listed first, but it is the first entry for
  // the number 2 and so still answers in that direction.
  EXPECT_EQ(t.get_token(2), "TWICE");
  EXPECT_EQ(t.get_value("SAME"), 3);

  // A later row for the same token would overwrite the earlier one in this map, so TWICE staying
  // at 1 shows that the walk does not end on the losing pair. Six entries leave four rows, one per
  // distinct token.
  std::map<std::string, int> seen;
  t.for_each([&](const std::string &token, int16_t value) { seen[token] = value; });
  EXPECT_EQ(seen, (std::map<std::string, int>{{"VOLCANOS", 121}, {"VOLCANOES", 121}, {"TWICE", 1}, {"SAME", 3}}));
  EXPECT_EQ(t.size(), 4u);
}

TEST(token_table, lookups_are_exact) {
  const token_table32 sites = {{"PLAYER_KEEPSTEAD", 0}, {"DARK_KEEPSTEAD", 1}, {"CAVE", 2},
                               {"CAVE_DETAILED", 3},    {"TREE_CITY", 4},      {"CITY", 5},
                               {"KEEPSTEAD", 8},        {"MONUMENT", 10}};
  for (const char *miss : {"cave", "Cave", " CAVE", "CAVE ", "CAV", "CAVE_", ""})
    EXPECT_FALSE(sites.get_value(miss).has_value()) << '"' << miss << '"';
  // 6, 7 and 9 are gaps between listed values; -1 and 11 lie just outside them.
  for (int32_t skipped : {6, 7, 9, -1, 11}) EXPECT_FALSE(sites.get_token(skipped).has_value()) << skipped;
  EXPECT_EQ(sites.get_value("CAVE_DETAILED"), 3);
  EXPECT_EQ(sites.get_token(10), "MONUMENT");

  const token_table8 one = {{"ONLY", 4}};
  EXPECT_EQ(one.get_value("ONLY"), 4);
  EXPECT_EQ(one.get_token(4), "ONLY");
  // The only row has the number 4, so a number is not the row's position.
  EXPECT_FALSE(one.get_token(0).has_value());
}

// Thousands of rows, prefixes of one another and sharing long stems, so that
// probes run past occupied slots; values leave gaps and do not start at 0.
TEST(token_table, large_tables_find_every_row_both_ways) {
  std::vector<std::string> tokens;
  // The number of X's cycles from 0 to 6: row 7 is PROCEDURAL_LAYER_7 and row 8 is
  // PROCEDURAL_LAYER_X8.
  for (int i = 0; i < 3000; ++i) tokens.push_back("PROCEDURAL_LAYER_" + std::string(size_t(i % 7), 'X') + std::to_string(i));
  std::vector<token_table_entryst<int32_t>> entries;
  // The entries point into the strings, so the token list must be complete first; growing it later
  // could move them. Values run from 100 to 9097 in steps of 3.
  for (int i = 0; i < 3000; ++i) entries.push_back({tokens[size_t(i)].c_str(), 100 + 3 * i});
  const token_table32 big(entries.data(), entries.data() + entries.size());

  EXPECT_EQ(big.size(), 3000u);
  for (int i = 0; i < 3000; ++i) {
    ASSERT_EQ(big.get_value(tokens[size_t(i)]), 100 + 3 * i) << tokens[size_t(i)];
    ASSERT_EQ(big.get_token(100 + 3 * i), tokens[size_t(i)]);
    // One above a listed value always falls in a gap.
    ASSERT_FALSE(big.find_token(101 + 3 * i));
  }
  // Row 2 carries two X's, so the spelling with one is a miss, as is the bare stem.
  for (const char *miss : {"PROCEDURAL_LAYER_", "PROCEDURAL_LAYER_3000", "PROCEDURAL_LAYER_X2", ""})
    EXPECT_FALSE(big.get_value(miss)) << miss;
  EXPECT_FALSE(big.get_token(99));
  EXPECT_FALSE(big.get_token(100 + 3 * 3000));

  const token_table16 empty(nullptr, nullptr);
  EXPECT_EQ(empty.size(), 0u);
  EXPECT_FALSE(empty.get_value("ANY"));
  EXPECT_FALSE(empty.get_token(0));
}

}  // namespace
