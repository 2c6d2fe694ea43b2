#pragma once
// How curses and special states change a caste's nature. A curse adds and
// removes tags through two words, one bit a tag; the tags share their words
// with caste flags, so each caste flag a curse can touch has a tag bit. An
// animated corpse and a ghost force some flags on and deny others whatever
// the caste or the curse says. Units and historical figures answer their
// caste-flag questions through this one table.
#include <cstdint>

inline constexpr int32_t CURSE_FLAG_TABLE_SIZE = 184;

// What a special state does to a flag.
enum curse_state_rule : int8_t {
    CURSE_STATE_LEAVES = -1,  // the caste and the curse decide
    CURSE_STATE_DENIES = 0,
    CURSE_STATE_FORCES = 1,
};

struct curse_flag_tablest {
    int8_t tag_bit[CURSE_FLAG_TABLE_SIZE];
    int8_t animated[CURSE_FLAG_TABLE_SIZE];
    int8_t ghost[CURSE_FLAG_TABLE_SIZE];
};

namespace curse_tags_detail {
struct flag_bitst {
    int16_t flag;
    int8_t bit;
};
inline constexpr flag_bitst FLAG_BITS[] = {
    {3, 19},   {11, 1},   {13, 16},  {14, 17},  {15, 18},  {39, 9},   {40, 10},  {42, 29},
    {43, 30},  {57, 24},  {58, 25},  {59, 26},  {63, 3},   {64, 4},   {65, 0},   {66, 5},
    {67, 7},   {68, 8},   {69, 6},   {70, 11},  {71, 12},  {79, 14},  {80, 15},  {89, 23},
    {107, 22}, {158, 2},  {159, 20}, {160, 21}, {161, 27}, {162, 28}, {177, 13},
};

constexpr curse_flag_tablest make_table()
{
    curse_flag_tablest t{};
    for (int i = 0; i < CURSE_FLAG_TABLE_SIZE; ++i) t.tag_bit[i] = t.animated[i] = t.ghost[i] = -1;
    for (const flag_bitst &c : FLAG_BITS) t.tag_bit[c.flag] = c.bit;
    // A body that needs no food, sleep or breath once dead; an animated
    // corpse also feels nothing and thinks nothing, and neither it nor a
    // ghost bleeds.
    constexpr int16_t forced_both[] = {13, 14, 15, 39, 40, 42, 63, 64, 65, 66, 67, 68, 79, 80, 89, 158, 159, 160};
    for (int16_t f : forced_both) t.animated[f] = t.ghost[f] = CURSE_STATE_FORCES;
    t.animated[71] = t.animated[107] = CURSE_STATE_FORCES;
    for (int16_t f : {57, 58, 59, 69}) t.animated[f] = CURSE_STATE_DENIES;
    t.ghost[69] = CURSE_STATE_DENIES;
    return t;
}
} // namespace curse_tags_detail

inline constexpr curse_flag_tablest CURSE_FLAG_TABLE = curse_tags_detail::make_table();

// The curse-word bit of the caste flag, or -1 when no curse touches it.
constexpr int curse_tag_bit(int32_t caste_flag)
{
    return caste_flag >= 0 && caste_flag < CURSE_FLAG_TABLE_SIZE ? CURSE_FLAG_TABLE.tag_bit[caste_flag] : -1;
}
