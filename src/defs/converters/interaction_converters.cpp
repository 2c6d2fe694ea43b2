/*
 * Translates interaction tokens to numbers, each kind through its own table and all through one
 * shared lookup that also reports unknown words. The location, usage and breath tables are private
 * to this code, while goals come from the shared personality vocabulary.
 */
#include "defs/converters/interaction_converters.h"

#include "defs/converters/token_converter.h"
#include "defs/personality_vocab.h"

namespace {

// The NO_ hints are values of their own and not negations of a flag: IN_WATER is 0 and NO_WATER is
// 2.
const token_table32 location_hint_tokens = {
    {"IN_WATER", 0}, {"IN_MAGMA", 1}, {"NO_WATER", 2}, {"NO_MAGMA", 3}, {"NO_THICK_FOG", 4}, {"OUTSIDE", 5},
};

// The numbers don't rank strength: the major curse is 0, the medium 9 and the minor 10, with
// unrelated uses between them.
const token_table32 usage_hint_tokens = {
    {"MAJOR_CURSE", 0},    {"GREETING", 1},        {"CLEAN_SELF", 2},
    {"CLEAN_FRIEND", 3},   {"ATTACK", 4},          {"FLEEING", 5},
    {"NEGATIVE_SOCIAL_RESPONSE", 6},               {"TORMENT", 7},
    {"DEFEND", 8},         {"MEDIUM_CURSE", 9},    {"MINOR_CURSE", 10},
    {"MEDIUM_BLESSING", 11}, {"MINOR_BLESSING", 12},
};

const token_table16 breath_attack_tokens = {
    {"TRAILING_DUST_FLOW", 0},
    {"TRAILING_VAPOR_FLOW", 1},
    {"TRAILING_GAS_FLOW", 2},
    {"SOLID_GLOB", 3},
    {"LIQUID_GLOB", 4},
    {"UNDIRECTED_GAS", 5},
    {"UNDIRECTED_VAPOR", 6},
    {"UNDIRECTED_DUST", 7},
    {"WEB_SPRAY", 8},
    {"DRAGONFIRE", 9},
    {"FIREJET", 10},
    {"FIREBALL", 11},
    {"WEATHER_CREEPING_GAS", 12},
    {"WEATHER_CREEPING_VAPOR", 13},
    {"WEATHER_CREEPING_DUST", 14},
    {"WEATHER_FALLING_MATERIAL", 15},
    {"SPATTER_POWDER", 16},
    {"SPATTER_LIQUID", 17},
    {"UNDIRECTED_ITEM_CLOUD", 18},
    {"TRAILING_ITEM_FLOW", 19},
    {"SHARP_ROCK", 20},
};

}  // namespace

int32_t location_hint_from_token(std::string_view token)
{
  return convert_token(location_hint_tokens, token, "Location Hint");
}

int32_t usage_hint_from_token(std::string_view token) { return convert_token(usage_hint_tokens, token, "Usage Hint"); }

int16_t breath_attack_from_token(std::string_view token)
{
  // Narrowing loses nothing, since the table ends at 20 and the failure value -1 also fits 16
  // bits.
  return int16_t(convert_token(breath_attack_tokens, token, "Breath Attack"));
}

int32_t goal_from_token(std::string_view token) { return convert_token(goal_table, token, "Goal"); }
