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
