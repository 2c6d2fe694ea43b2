/*
 * Converts tool-use, habit and lair words through the shared converter, using two small tables
 * kept here and two defined elsewhere.
 */
#include "defs/converters/tool_lair_converters.h"

#include "defs/converters/token_converter.h"
#include "defs/personality_vocab.h"
#include "defs/tool_instrument_vocab.h"

namespace {

// Private to this source, so other code reaches these numbers through lair_type_from_token.
const token_table16 lair_type_tokens = {
    {"SIMPLE_MOUND", 0}, {"SIMPLE_BURROW", 1}, {"LABYRINTH", 2}, {"SHRINE", 3}, {"WILDERNESS_LOCATION", 4},
};

const token_table16 lair_characteristic_tokens = {{"HAS_DOORS", 0}};

}  // namespace

int16_t tool_use_from_token(std::string_view token)
{
  // Leaving out the report argument keeps its default of true. The -1 of a miss survives the
  // narrowing to 16 bits.
  return int16_t(convert_token(tool_use_table, token, "Tool Use"));
}

int16_t habit_from_token(std::string_view token) { return int16_t(convert_token(habit_table, token, "Habit")); }

int16_t lair_type_from_token(std::string_view token)
{
  return int16_t(convert_token(lair_type_tokens, token, "Lair"));
}

int16_t lair_characteristic_from_token(std::string_view token)
{
  return int16_t(convert_token(lair_characteristic_tokens, token, "Lair Characteristic"));
}
