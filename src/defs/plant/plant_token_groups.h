#pragma once
// The token groups of the plant second pass that have files of their own:
// the tree shape and tree-part characters, and the growths. Each answers
// whether it knows the token; a known token with missing arguments changes
// nothing. The cursor rests behind the token on entry.

#include <cstdint>
#include <string>

class tag_cursorst;
struct plant_growthst;
struct plant_parse_contextst;
struct plant_rawst;

bool parse_plant_tree_token(const std::string &token, tag_cursorst &tag, plant_rawst &plant);

// GROWTH and SELECT_GROWTH, which change the context's current growth.
bool parse_plant_growth_choice(const std::string &token, tag_cursorst &tag, plant_parse_contextst &context);
// The tokens that fill the current growth.
bool parse_plant_growth_token(const std::string &token, tag_cursorst &tag, plant_growthst &growth);

// The next argument as a plant character: 'c gives c, anything but a lone
// quote is read as a number kept in 8 bits. False when the argument is
// missing; `value` is -1 for a lone quote, which leaves the field as it was.
bool read_plant_character(tag_cursorst &tag, int32_t &value);
// Stores a character read by read_plant_character unless it was a lone quote.
inline void store_plant_character(uint8_t &field, int32_t value)
{
  if (value >= 0) field = uint8_t(value);
}
