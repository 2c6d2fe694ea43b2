#include "defs/personality_vocab.h"

static_assert(FACET_COUNT == 50 && FACET_PERSEVERANCE == 12);
static_assert(GOAL_COUNT == 15 && HABIT_COUNT == 10 && MOOD_TYPE_COUNT == 10);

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

const token_table32 facet_table = {
#define FACET(token) {#token, FACET_##token},
#include "defs/facets.def"
#undef FACET
};

const token_table32 goal_table = {
    {"STAY_ALIVE", GOAL_STAY_ALIVE},
    {"MAINTAIN_ENTITY_STATUS", GOAL_MAINTAIN_ENTITY_STATUS},
    {"START_A_FAMILY", GOAL_START_A_FAMILY},
    {"RULE_THE_WORLD", GOAL_RULE_THE_WORLD},
    {"CREATE_A_GREAT_WORK_OF_ART", GOAL_CREATE_A_GREAT_WORK_OF_ART},
    {"CRAFT_A_MASTERWORK", GOAL_CRAFT_A_MASTERWORK},
    {"BRING_PEACE_TO_THE_WORLD", GOAL_BRING_PEACE_TO_THE_WORLD},
    {"BECOME_A_LEGENDARY_WARRIOR", GOAL_BECOME_A_LEGENDARY_WARRIOR},
    {"MASTER_A_SKILL", GOAL_MASTER_A_SKILL},
    {"FALL_IN_LOVE", GOAL_FALL_IN_LOVE},
    {"SEE_THE_GREAT_NATURAL_SITES", GOAL_SEE_THE_GREAT_NATURAL_SITES},
    {"IMMORTALITY", GOAL_IMMORTALITY},
    {"MAKE_A_GREAT_DISCOVERY", GOAL_MAKE_A_GREAT_DISCOVERY},
    {"ATTAIN_RANK_IN_SOCIETY", GOAL_ATTAIN_RANK_IN_SOCIETY},
    {"BATHE_WORLD_IN_CHAOS", GOAL_BATHE_WORLD_IN_CHAOS},
};

const token_table16 habit_table = {
    {"GRIND_BONE_MEAL", HABIT_GRIND_BONE_MEAL},
    {"COOK_BLOOD", HABIT_COOK_BLOOD},
    {"GRIND_VERMIN", HABIT_GRIND_VERMIN},
    {"COOK_VERMIN", HABIT_COOK_VERMIN},
    {"COOK_PEOPLE", HABIT_COOK_PEOPLE},
    {"COLLECT_TROPHIES", HABIT_COLLECT_TROPHIES},
    {"EAT_BONE_PORRIDGE", HABIT_EAT_BONE_PORRIDGE},
    {"USE_ANY_MELEE_WEAPON", HABIT_USE_ANY_MELEE_WEAPON},
    {"COLLECT_WEALTH", HABIT_COLLECT_WEALTH},
    {"GIANT_NEST", HABIT_GIANT_NEST},
};

const token_table16 mood_type_table = {
    {"FEY", MOOD_FEY},         {"SECRETIVE", MOOD_SECRETIVE}, {"POSSESSED", MOOD_POSSESSED},
    {"MACABRE", MOOD_MACABRE}, {"FELL", MOOD_FELL},           {"MELANCHOLY", MOOD_MELANCHOLY},
    {"INSANE", MOOD_INSANE},   {"BERSERK", MOOD_BERSERK},     {"BABY", MOOD_BABY},
    {"CATATONIC", MOOD_CATATONIC},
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
