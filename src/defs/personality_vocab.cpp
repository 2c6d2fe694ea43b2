#include "defs/personality_vocab.h"

// KNOWLEDGE is listed sixteenth but was numbered last, after PEACE.
const token_table32 value_type_table = {
    {"LAW", 0},           {"LOYALTY", 1},        {"FAMILY", 2},        {"FRIENDSHIP", 3},
    {"POWER", 4},         {"TRUTH", 5},          {"CUNNING", 6},       {"ELOQUENCE", 7},
    {"FAIRNESS", 8},      {"DECORUM", 9},        {"TRADITION", 10},    {"ARTWORK", 11},
    {"COOPERATION", 12},  {"INDEPENDENCE", 13},  {"STOICISM", 14},     {"KNOWLEDGE", 32},
    {"INTROSPECTION", 15}, {"SELF_CONTROL", 16}, {"TRANQUILITY", 17},  {"HARMONY", 18},
    {"MERRIMENT", 19},    {"CRAFTSMANSHIP", 20}, {"MARTIAL_PROWESS", 21}, {"SKILL", 22},
    {"HARD_WORK", 23},    {"SACRIFICE", 24},     {"COMPETITION", 25},  {"PERSEVERANCE", 26},
    {"LEISURE_TIME", 27}, {"COMMERCE", 28},      {"ROMANCE", 29},      {"NATURE", 30},
    {"PEACE", 31},
};

static_assert(MANNERISM_TYPE_COUNT == 65 && MANNERISM_STRETCHES == 63);
static_assert(MANNERISM_SITUATION_COUNT == 15 && NEED_TYPE_COUNT == 30);

const token_table16 mannerism_type_tokens = {
#define MANNERISM(token) {#token, MANNERISM_##token},
#include "defs/mannerism_types.def"
#undef MANNERISM
};

const token_table16 mannerism_situation_tokens = {
#define MANNERISM_SITUATION(token) {#token, MANNERISM_SITUATION_##token},
#include "defs/mannerism_situations.def"
#undef MANNERISM_SITUATION
};

const token_table32 need_type_tokens = {
#define NEED(token) {#token, NEED_##token},
#include "defs/need_types.def"
#undef NEED
};

const token_table16 habit_table = {
    {"GRIND_BONE_MEAL", 0}, {"COOK_BLOOD", 1},        {"GRIND_VERMIN", 2},         {"COOK_VERMIN", 3},
    {"COOK_PEOPLE", 4},     {"COLLECT_TROPHIES", 5},  {"EAT_BONE_PORRIDGE", 6},    {"USE_ANY_MELEE_WEAPON", 7},
    {"COLLECT_WEALTH", 8},  {"GIANT_NEST", 9},
};
