// Small shared record pieces: logs, counters, tallies, pairs, lookups, draws.
#include <gtest/gtest.h>

#include <memory>

#include "core/flagarray.h"
#include "core/id_vector.h"
#include "core/record_utils.h"

namespace {

TEST(RecordUtils, PositionLogSkipsRepeatsAndFillsBlocksOf64)
{
    position_logst log;
    position_log_add(log, 1, 2, 100, 5);
    position_log_add(log, 1, 2, 100, 6);  // the same pair: one entry
    ASSERT_EQ(log.blocks.size(), 1u);
    EXPECT_EQ(log.blocks[0]->first_half_count, 1);
    EXPECT_EQ(log.blocks[0]->tick[0], 5);
    for (int32_t i = 0; i < 64; ++i)
        position_log_add(log, 10 + i, 0, 101, i);
    ASSERT_EQ(log.blocks.size(), 2u);  // the 65th entry opens a second block
    EXPECT_EQ(log.blocks[1]->first_half_count, 1);
    // One entry was already stored, so i = 0 to 62 fill the first block and i = 63 opens the next
    // with 10 + 63 = 73.
    EXPECT_EQ(log.blocks[1]->first[0], 73);
    EXPECT_EQ(log.current_block, 1);
}

TEST(RecordUtils, CounterMapTallyAndPairs)
{
    counter_mapst map;
    // Keys come out sorted whatever the order of adding, and the repeated 5 sums to 50 + 50 = 100.
    for (int32_t k : {5, 1, 9, 5})
        counter_map_add(map, k, k * 10);
    EXPECT_EQ(map.keys, (std::vector<int32_t>{1, 5, 9}));
    EXPECT_EQ(map.counts, (std::vector<int32_t>{10, 100, 90}));

    std::vector<tally_entryst *> tally;
    tally_add(tally, 100, 3, 1, 2, 3, 4);
    tally_add(tally, 120, 2, 1, 2, 3, 4);  // within 20: the same entry
    tally_add(tally, 141, 1, 1, 2, 3, 4);  // 21 after the last: a new one
    // Same time as the entry before, but one of the identifying values is 9 instead of 3, so it
    // gets its own entry.
    tally_add(tally, 141, 1, 1, 2, 9, 4);
    ASSERT_EQ(tally.size(), 3u);
    EXPECT_EQ(tally[0]->total, 5);
    EXPECT_EQ(tally[0]->first_time, 100);
    EXPECT_EQ(tally[0]->last_time, 120);
    clear_owned_pointer_list(tally);

    std::vector<int_pairst *> pairs;
    for (int32_t b : {1, 2, 1})
        pair_list_add(pairs, 7, b);
    // Only (7, 2) may be left, so no second copy of (7, 1) can survive the removal.
    pair_list_remove(pairs, 7, 1);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0]->b, 2);
    clear_owned_pointer_list(pairs);
}

struct flagged {
    flagarrayst flags;
};

TEST(RecordUtils, BoundedLookupsAndEdits)
{
    flagged a, b;
    a.flags.resize(8);
    a.flags.set_flag(3);
    std::vector<flagged *> table{&a, &b};
    EXPECT_TRUE(raw_table_entry_has_flag(table, 0, 3));
    // b's flags were never resized, so -1 has to succeed without looking at any stored bytes.
    EXPECT_TRUE(raw_table_entry_has_flag(table, 1, -1));  // -1: any existing entry
    EXPECT_FALSE(raw_table_entry_has_flag(table, 2, -1));
    EXPECT_FALSE(raw_table_entry_has_flag(table, 0, -2));
    EXPECT_FALSE(raw_table_entry_has_flag(table, 0, 300));  // beyond the stored bytes
    EXPECT_FALSE(material_table_has_flag(table, int16_t(0), 48));
    EXPECT_EQ(get_table_entry(table, -1), nullptr);

    std::vector<std::string *> strings;
    string_vector_insert_copy(strings, 0, "b");
    string_vector_insert_copy(strings, 0, "a");
    // Position 9 is past the end of a two-element list, so the string is appended.
    string_vector_insert_copy(strings, 9, "c");
    ASSERT_EQ(strings.size(), 3u);
    EXPECT_EQ(*strings[0] + *strings[1] + *strings[2], "abc");
    clear_string_vector(strings);

    // 500 by 500 four-byte cells take about a megabyte; static storage keeps that off the stack.
    static int32_t grid[RELATION_GRID_SIDE][RELATION_GRID_SIDE];
    grid[3][7] = grid[7][3] = grid[499][499] = 5;
    grid_reset_row_and_column(grid, 3);
    EXPECT_EQ(grid[3][7], -1);
    EXPECT_EQ(grid[7][3], -1);
    grid_reset_row_and_column(grid, 500);  // outside: nothing
    EXPECT_EQ(grid[499][499], 5);

    // The two lists probe the edges: 172 and 215 belong while 171 and 216 don't, and 510 belongs
    // while 511 doesn't.
    for (int32_t t : {172, 174, 215, 321, 510})
        EXPECT_TRUE(tile_type_in_group(t)) << t;
    for (int32_t t : {171, 216, 260, 432, 511, -1})
        EXPECT_FALSE(tile_type_in_group(t)) << t;
}

TEST(RecordUtils, SplitMixDraws)
{
    uint64_t state = 0;
    const uint32_t v = splitmix_below(state, 100);
    // One draw adds the SplitMix64 increment to the state once, so starting from 0 leaves exactly
    // that constant.
    EXPECT_EQ(state, 0x9E3779B97F4A7C15ull);
    EXPECT_LT(v, 100u);
    uint64_t again = 0;
    EXPECT_EQ(splitmix_below(again, 100), v);  // reproducible from the state
}

// A record whose counters are only current after a refresh.
struct counted_recordst {
    // The counters start at 0 and the test sets only the pending values, so a percentage worked
    // out before refresh() would see 0 and 0 and miss most of the expected results.
    int32_t first_counter = 0, second_counter = 0;
    int32_t pending_first = 0, pending_second = 0;
    int32_t refreshes = 0;
    void refresh()
    {
        first_counter = pending_first;
        second_counter = pending_second;
        ++refreshes;
    }
};

TEST(RecordUtils, PercentageOfCountersRefreshesFirst)
{
    struct casest {
        int32_t first, second, percent;
    };
    // 1 of 3 gives 100 / 3 = 33, rounded down. A second counter of zero or less gives 100, which
    // also avoids dividing by zero. In the last case 30000000 * 100 is 3000000000, too large for
    // int32_t, so the product needs a wider type to reach 75.
    for (const casest &c : {casest{1, 3, 33}, {3, 3, 100}, {0, 7, 0}, {5, 0, 100}, {5, -2, 100},
                            {30000000, 40000000, 75}}) {
        counted_recordst record;
        record.pending_first = c.first;
        record.pending_second = c.second;
        EXPECT_EQ(percentage_of_counters(record), c.percent) << c.first << "/" << c.second;
        // Exactly one refresh per call: none would leave stale counters, and a second would be
        // repeated work.
        EXPECT_EQ(record.refreshes, 1);
    }
}

} // namespace
