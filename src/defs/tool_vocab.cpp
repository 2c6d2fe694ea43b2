/*
 * Builds the two-way tool use table from literal token and value pairs.
 */
#include "defs/tool_vocab.h"

// Each row states its value, so row order does not set it. TOOL_USE_COUNT is a separate literal: a
// 27th use, value 26, needs both a row and a count of 27.
const token_table16 tool_use_table = {
    {"LIQUID_COOKING", 0},         {"LIQUID_SCOOP", 1},          {"GRIND_POWDER_RECEPTACLE", 2},
    {"GRIND_POWDER_GRINDER", 3},   {"MEAT_CARVING", 4},          {"MEAT_BONING", 5},
    {"MEAT_SLICING", 6},           {"MEAT_CLEAVING", 7},         {"HOLD_MEAT_FOR_CARVING", 8},
    {"MEAL_CONTAINER", 9},         {"LIQUID_CONTAINER", 10},     {"FOOD_STORAGE", 11},
    {"HIVE", 12},                  {"NEST_BOX", 13},             {"SMALL_OBJECT_STORAGE", 14},
    {"TRACK_CART", 15},            {"HEAVY_OBJECT_HAULING", 16}, {"STAND_AND_WORK_ABOVE", 17},
    {"ROLL_UP_SHEET", 18},         {"PROTECT_FOLDED_SHEETS", 19}, {"CONTAIN_WRITING", 20},
    {"BOOKCASE", 21},              {"DISPLAY_OBJECT", 22},       {"PLACE_OFFERING", 23},
    {"DIVINATION", 24},            {"GAMES_OF_CHANCE", 25},
};
