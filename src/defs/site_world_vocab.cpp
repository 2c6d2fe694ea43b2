/*
 * Defines the token tables that translate between names and numbers for positions, whereabouts,
 * sites, constructions and map rejections.
 */
#include "defs/site_world_vocab.h"

// Checks the count and the last entry, so adding or removing a list entry stops the build.
// Swapping two inner entries passes unnoticed, though it changes their numbers.
static_assert(POSITION_FLAG_COUNT == 32 && POSITION_FLAG_HAS_MET_MARKET_REQ == 31);
static_assert(WHEREABOUTS_STATE_COUNT == 6);
static_assert(MAP_REJECTION_COUNT == 53 && MAP_REJECTION_BAD_FARMER == 52);

// The text and the enumerator come from the same list entry, so they cannot drift apart.
const token_table32 position_flag_table = {
#define POSITION_FLAG(token) {#token, POSITION_FLAG_##token},
#include "defs/position_flags.def"
#undef POSITION_FLAG
};

const token_table16 whereabouts_state_table = {
    {"WANDERING", WHEREABOUTS_WANDERING},
    {"SETTLED", WHEREABOUTS_SETTLED},
    {"REFUGEE", WHEREABOUTS_REFUGEE},
    {"IN_ARMY", WHEREABOUTS_IN_ARMY},
    {"IN_ARMY_CAMPING_AT_CZ_ALTERATION", WHEREABOUTS_IN_ARMY_CAMPING_AT_CZ_ALTERATION},
    {"VISITING", WHEREABOUTS_VISITING},
};

// Numbers are written out because this table has gaps: CITY is 5 and KEEPSTEAD 8.
const token_table32 site_type_table = {
    {"PLAYER_KEEPSTEAD", 0}, {"DARK_KEEPSTEAD", 1}, {"CAVE", 2},      {"CAVE_DETAILED", 3},
    {"TREE_CITY", 4},        {"CITY", 5},           {"KEEPSTEAD", 8}, {"MONUMENT", 10},
};

const token_table16 world_construction_table = {
    {"ROAD", 0},
    {"TUNNEL", 1},
    {"BRIDGE", 2},
    {"WALL", 3},
};

const token_table16 map_rejection_table = {
#define MAP_REJECTION(token) {#token, MAP_REJECTION_##token},
#include "defs/map_rejections.def"
#undef MAP_REJECTION
};
