#pragma once
// Small pieces that records of many areas are built from: dated position logs
// in blocks, counter maps, tallies, pair lists, bounded table lookups, a
// SplitMix64 draw and a few list edits.

#include <cstdint>
#include <string>
#include <vector>

// ---- Logs in blocks of 64 entries ----

struct log_blockst {
    // First half: four parallel arrays and their count (the position log).
    int32_t first[64] = {}, second[64] = {}, year[64] = {}, tick[64] = {};
    int32_t first_half_count = 0;
    // Second half: three parallel arrays and their count (history's event lists).
    int32_t values[3][64] = {};
    int32_t second_half_count = 0;
};

struct position_logst {
    std::vector<log_blockst *> blocks;  // owned
    int32_t current_block = -1;         // -1 before the first entry
    int32_t last_x = -30000, last_y = -30000;

    position_logst() = default;
    ~position_logst();
    position_logst(const position_logst &) = delete;
    position_logst &operator=(const position_logst &) = delete;
};

log_blockst *log_block_new();
// Appends (x, y) with the date unless it repeats the last pair; a full block
// moves the log on to the next, made when missing.
void position_log_add(position_logst &log, int32_t x, int32_t y, int32_t year, int32_t tick);

// ---- Counter maps: ascending keys with a count each ----

struct counter_mapst {
    std::vector<int32_t> keys;
    std::vector<int32_t> counts;
};
// A new key enters at its sorted place with the amount; a present key's count grows.
void counter_map_add(counter_mapst &map, int32_t key, int32_t amount);

// ---- Tallies ----

struct tally_entryst {
    int32_t total = 0;
    int32_t id_a = -1, id_b = -1, id_c = -1;
    int32_t first_time = 0, last_time = 0;
    int32_t second_total = 0;
    int32_t value_d = -1;
};
// Adds to the entry of the same ids and value last added to within 20 time
// units, or starts a new entry.
void tally_add(std::vector<tally_entryst *> &list, int32_t time, int32_t amount, int32_t id_a,
               int32_t id_b, int32_t id_c, int32_t value_d);

// ---- Owned pairs ----

struct int_pairst {
    int32_t a = 0, b = 0;
};
void pair_list_add(std::vector<int_pairst *> &list, int32_t a, int32_t b);
// Deletes every pair equal to (a, b), scanning from the back.
void pair_list_remove(std::vector<int_pairst *> &list, int32_t a, int32_t b);

// ---- Lookups and edits ----

// The element, or null for a negative or too large index.
template <class T>
T *get_table_entry(const std::vector<T *> &table, int32_t index)
{
    return index < 0 || index >= int32_t(table.size()) ? nullptr : table[size_t(index)];
}

// Whether bit `flag` of a definition's flag array is set: false for a
// missing entry, true for flag -1, false for another negative flag.
template <class T>
bool raw_table_entry_has_flag(const std::vector<T *> &table, int32_t index, int32_t flag)
{
    const T *entry = get_table_entry(table, index);
    if (!entry)
        return false;
    if (flag == -1)
        return true;
    return flag >= 0 && entry->flags.is_set(flag);
}

// The same test on material tables: a 16-bit index and flags 0 to 47 only.
template <class T>
bool material_table_has_flag(const std::vector<T *> &table, int16_t index, int32_t flag)
{
    return flag >= 0 && flag <= 47 && raw_table_entry_has_flag(table, index, flag);
}

// The value (second member) of the record with that id, or 2 when missing.
template <class T>
int32_t first_record_value_or_two(const std::vector<T *> &vector, int32_t id)
{
    for (const T *r : vector)
        if (r->id == id)
            return r->value;
    return 2;
}

// The first counter as a percentage of the second, after the record brings
// both up to date (`refresh`): 100 when the second is 0 or less.
template <class R>
int32_t percentage_of_counters(R &record)
{
    record.refresh();
    if (record.second_counter <= 0)
        return 100;
    return int32_t(int64_t(100) * record.first_counter / record.second_counter);
}

// Inserts a copy at index, or appends it when index is at or beyond the end.
void string_vector_insert_copy(std::vector<std::string *> &vector, int32_t index,
                               const std::string &text);

// In a 500 x 500 grid of values, row n and column n become -1; nothing for n
// outside the grid.
inline constexpr int32_t RELATION_GRID_SIDE = 500;
void grid_reset_row_and_column(int32_t (&grid)[RELATION_GRID_SIDE][RELATION_GRID_SIDE], int32_t n);

// One SplitMix64 step on the caller's state; the upper 32 bits modulo n.
uint32_t splitmix_below(uint64_t &state, uint32_t n);

// The tile types of the group that some digging and building checks share.
bool tile_type_in_group(int32_t tile_type);
