/*
 * Keeps the small containers that records are built from in step as entries come and go. Log
 * blocks, tally entries, pairs and inserted strings are allocated here with new, while the lists
 * hold plain pointers. The log's destructor hands its blocks to clear_owned_pointer_list, and pair
 * removal deletes what it takes out. The remaining functions are a grid reset, a random draw and a
 * range test.
 */
#include "core/record_utils.h"

#include <cstddef>

#include "core/id_vector.h"

position_logst::~position_logst() { clear_owned_pointer_list(blocks); }

log_blockst *log_block_new() { return new log_blockst(); }

void position_log_add(position_logst &log, int32_t x, int32_t y, int32_t year, int32_t tick)
{
    if (x == log.last_x && y == log.last_y)
        return;
    // The index starts at -1, so the first entry steps it to 0 and makes a block. Entry 65 finds
    // the count at 64 and steps on to block 1.
    if (log.current_block < 0 || log.blocks[size_t(log.current_block)]->first_half_count >= 64) {
        ++log.current_block;
        if (log.current_block >= int32_t(log.blocks.size()))
            log.blocks.push_back(log_block_new());
    }
    log_blockst &b = *log.blocks[size_t(log.current_block)];
    const int32_t i = b.first_half_count++;
    b.first[i] = x;
    b.second[i] = y;
    b.year[i] = year;
    b.tick[i] = tick;
    log.last_x = x;
    log.last_y = y;
}

void counter_map_add(counter_mapst &map, int32_t key, int32_t amount)
{
    bool present = false;
    // The returned index places the count too, so keys and counts stay parallel.
    const int32_t at = add_unique_to_binary_vector_always_index(key, map.keys, present);
    if (present)
        map.counts[size_t(at)] += amount;
    else
        map.counts.insert(map.counts.begin() + at, amount);
}

void tally_add(std::vector<tally_entryst *> &list, int32_t time, int32_t amount, int32_t id_a,
               int32_t id_b, int32_t id_c, int32_t value_d)
{
    for (tally_entryst *e : list) {
        // The time test is done in 64 bits so that a very low time cannot wrap. With last_time
        // 100, an addition at 120 joins the entry and one at 121 does not. Each addition moves
        // last_time, so the window slides along.
        if (e->id_a == id_a && e->id_b == id_b && e->id_c == id_c && e->value_d == value_d &&
            int64_t(e->last_time) >= int64_t(time) - 20) {
            e->last_time = time;
            e->total += amount;
            e->second_total += amount;
            return;
        }
    }
    list.push_back(new tally_entryst{amount, id_a, id_b, id_c, time, time, amount, value_d});
}

void pair_list_add(std::vector<int_pairst *> &list, int32_t a, int32_t b)
{
    list.push_back(new int_pairst{a, b});
}

void pair_list_remove(std::vector<int_pairst *> &list, int32_t a, int32_t b)
{
    // Going backwards, an erase shifts only elements that were already checked.
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i]->a == a && list[i]->b == b) {
            delete list[i];
            list.erase(list.begin() + std::ptrdiff_t(i));
        }
    }
}

void string_vector_insert_copy(std::vector<std::string *> &vector, int32_t index,
                               const std::string &text)
{
    if (index < 0 || index >= int32_t(vector.size()))
        vector.push_back(new std::string(text));
    else
        vector.insert(vector.begin() + index, new std::string(text));
}

void grid_reset_row_and_column(int32_t (&grid)[RELATION_GRID_SIDE][RELATION_GRID_SIDE], int32_t n)
{
    if (n < 0 || n >= RELATION_GRID_SIDE)
        return;
    for (int32_t k = 0; k < RELATION_GRID_SIDE; ++k)
        grid[n][k] = grid[k][n] = -1;
}

uint32_t splitmix_below(uint64_t &state, uint32_t n)
{
    // The state moves on even when n is 0, so the call uses up one step whatever n is.
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return n == 0 ? 0 : uint32_t(z >> 32) % n;
}

bool tile_type_in_group(int32_t t)
{
    // Both ends of a range are inclusive: 262 is in the group, 263 and 264 are not.
    static const int32_t ranges[][2] = {{172, 174}, {215, 215}, {259, 259}, {261, 262},
                                        {265, 321}, {324, 331}, {357, 360}, {413, 431},
                                        {433, 436}, {446, 464}, {492, 510}};
    for (const auto &r : ranges)
        if (t >= r[0] && t <= r[1])
            return true;
    return false;
}
