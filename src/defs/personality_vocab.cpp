/*
 * Defines the lookup tables between personality tokens and their numbers. Facets, mannerisms,
 * their situations and needs are generated from .def lists that the header also includes to build
 * the enums, so one edit there changes both sides. Goals, habits and moods are written out by hand
 * here and in the header, and must be kept in step. Values and emotions have no enum and carry
 * literal numbers, so the order of their rows does not affect the numbering.
 */
#include "defs/personality_vocab.h"

// Facet numbers follow the order of facets.def. Adding or removing an entry breaks the count, and
// moving one across PERSEVERANCE shifts it from 12, so either change stops the build.
static_assert(FACET_COUNT == 50 && FACET_PERSEVERANCE == 12);
// These count enumerators, not table rows: a goal added to the enum fails here, but a row left out
// of goal_table still compiles and that token would simply have no entry.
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

// For each entry the macro makes the text and the enumerator from the same word, so PERSEVERANCE
// becomes the pair "PERSEVERANCE" and 12. The .def file needs FACET defined before it is included,
// and the #undef ends that meaning afterwards.
const token_table32 facet_table = {
#define FACET(token) {#token, FACET_##token},
#include "defs/facets.def"
#undef FACET
};

// The numbers come from the enumerators, not from the row order: STAY_ALIVE is 0 and
// BATHE_WORLD_IN_CHAOS is 14. Inserting a goal in the middle of the enum would renumber those
// after it.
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

// A 16-bit table, matching the int16_t base of habit_type; the numbers run from 0 for
// GRIND_BONE_MEAL to 9 for GIANT_NEST.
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

// Read across the rows, the entries follow the enum: FEY is 0, MELANCHOLY 5, BABY 8 and CATATONIC
// 9.
const token_table16 mood_type_table = {
    {"FEY", MOOD_FEY},         {"SECRETIVE", MOOD_SECRETIVE}, {"POSSESSED", MOOD_POSSESSED},
    {"MACABRE", MOOD_MACABRE}, {"FELL", MOOD_FELL},           {"MELANCHOLY", MOOD_MELANCHOLY},
    {"INSANE", MOOD_INSANE},   {"BERSERK", MOOD_BERSERK},     {"BABY", MOOD_BABY},
    {"CATATONIC", MOOD_CATATONIC},
};

// With 65 types numbered from 0, STRETCHES at 63 leaves just one entry, 64, after it, so an
// insertion before it is noticed even if another entry is removed at the end.
static_assert(MANNERISM_TYPE_COUNT == 65 && MANNERISM_STRETCHES == 63);
// Only the totals are checked here; swapping two situations or two needs would compile and change
// their numbers.
static_assert(MANNERISM_SITUATION_COUNT == 15 && NEED_TYPE_COUNT == 30);

const token_table16 mannerism_type_tokens = {
#define MANNERISM(token) {#token, MANNERISM_##token},
#include "defs/mannerism_types.def"
#undef MANNERISM
};

// The longer prefix keeps these enumerators apart from those of mannerism_type, which share the
// same scope because neither enum is scoped.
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

// The emotions that have a token; the numbers between them have none.
const token_table32 emotion_type_tokens = {
    {"ACCEPTANCE", 0},
    {"ADORATION", 1},
    {"AFFECTION", 2},
    {"AGITATION", 3},
    {"AGGRAVATION", 4},
    {"AGONY", 5},
    {"ALARM", 6},
    {"ALIENATION", 7},
    {"AMAZEMENT", 8},
    {"AMBIVALENCE", 9},
    {"AMUSEMENT", 10},
    {"ANGER", 11},
    {"ANGST", 12},
    {"ANGUISH", 13},
    {"ANNOYANCE", 14},
    {"ANXIETY", 16},
    {"APATHY", 17},
    {"AROUSAL", 19},
    {"ASTONISHMENT", 20},
    {"AVERSION", 22},
    {"AWE", 23},
    {"BITTERNESS", 24},
    {"BLISS", 25},
    {"BOREDOM", 26},
    {"CARING", 27},
    {"CONFUSION", 29},
    {"CONTEMPT", 30},
    {"CONTENTMENT", 31},
    {"DEFEAT", 34},
    {"DEJECTION", 35},
    {"DELIGHT", 36},
    {"DESPAIR", 39},
    {"DISAPPOINTMENT", 40},
    {"DISGUST", 41},
    {"DISILLUSIONMENT", 42},
    {"DISLIKE", 43},
    {"DISMAY", 44},
    {"DISPLEASURE", 45},
    {"DISTRESS", 46},
    {"DOUBT", 47},
    {"EAGERNESS", 49},
    {"ELATION", 51},
    {"EMBARRASSMENT", 52},
    {"EMPATHY", 53},
    {"EMPTINESS", 54},
    {"ENJOYMENT", 55},
    {"ENTHUSIASM", 57},
    {"EUPHORIA", 59},
    {"EXASPERATION", 60},
    {"EXCITEMENT", 61},
    {"EXHILARATION", 62},
    {"EXPECTANCY", 63},
    {"FEAR", 64},
    {"FEROCITY", 65},
    {"FONDNESS", 66},
    {"FREEDOM", 67},
    {"FRIGHT", 68},
    {"FRUSTRATION", 69},
    {"GAIETY", 71},
    {"GLEE", 73},
    {"GLOOM", 74},
    {"GLUMNESS", 75},
    {"GRATITUDE", 76},
    {"GRIEF", 78},
    {"GRIM_SATISFACTION", 79},
    {"GROUCHINESS", 80},
    {"GRUMPINESS", 81},
    {"GUILT", 82},
    {"HAPPINESS", 83},
    {"HATRED", 84},
    {"HOPE", 86},
    {"HOPELESSNESS", 87},
    {"HORROR", 88},
    {"HUMILIATION", 90},
    {"INSULT", 95},
    {"INTEREST", 96},
    {"IRRITATION", 97},
    {"ISOLATION", 98},
    {"JOLLINESS", 100},
    {"JOVIALITY", 101},
    {"JOY", 102},
    {"JUBILATION", 103},
    {"LOATHING", 104},
    {"LONELINESS", 105},
    {"LOVE", 107},
    {"LUST", 109},
    {"MISERY", 111},
    {"MORTIFICATION", 112},
    {"NERVOUSNESS", 114},
    {"NOSTALGIA", 115},
    {"OPTIMISM", 116},
    {"OUTRAGE", 117},
    {"PANIC", 118},
    {"PATIENCE", 119},
    {"PASSION", 120},
    {"PESSIMISM", 121},
    {"PLEASURE", 123},
    {"PRIDE", 124},
    {"RAGE", 125},
    {"RAPTURE", 126},
    {"REJECTION", 127},
    {"RELIEF", 128},
    {"REGRET", 129},
    {"REMORSE", 130},
    {"REPENTANCE", 131},
    {"RESENTMENT", 132},
    {"RIGHTEOUS_INDIGNATION", 134},
    {"SADNESS", 135},
    {"SATISFACTION", 136},
    {"SELF_PITY", 138},
    {"SERVILE", 140},
    {"SHAKEN", 141},
    {"SHAME", 142},
    {"SHOCK", 143},
    {"SUSPICION", 148},
    {"SYMPATHY", 149},
    {"TENDERNESS", 150},
    {"TERROR", 152},
    {"THRILL", 153},
    {"TRIUMPH", 155},
    {"UNEASINESS", 156},
    {"UNHAPPINESS", 157},
    {"VENGEFULNESS", 158},
    {"WONDER", 160},
    {"WORRY", 161},
    {"WRATH", 162},
    {"ZEAL", 163},
    {"RESTLESS", 167},
    {"ADMIRATION", 168},
};
