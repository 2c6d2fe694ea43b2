/*
 * Reads single arguments of definitions, either clamping a decimal number or looking a word up in
 * a fixed table, with a set result for NONE or an unknown word.
 */
#include "defs/converters/material_value_converters.h"

#include <algorithm>

#include "core/errorlog.h"
#include "core/text_helpers.h"
#include "defs/converters/token_converter.h"
#include "defs/material.h"
#include "defs/tissue_material_vocab.h"

namespace {

constexpr int32_t MATERIAL_STRENGTH_MAX = 100000000;

const token_table32 side_indicator_tokens = {
    {"YOU", 0}, {"BRAWL", 1}, {"NON_LETHAL", 2}, {"LETHAL", 3}, {"ALLY", 4},
};

const token_table16 pattern_tokens = {
    {"MONOTONE", 0}, {"STRIPES", 1}, {"IRIS_EYE", 2}, {"SPOTS", 3}, {"PUPIL_EYE", 4}, {"MOTTLED", 5},
};

}  // namespace

int32_t read_stress_value(const std::string &arg)
{
  if (arg == "NONE") return MATERIAL_VALUE_NONE;
  // The lower limit is 1, so 0 or less becomes 1. The NONE value is negative and thus cannot be
  // mistaken for a number read here.
  return std::clamp(string_to_int(arg), 1, MATERIAL_STRENGTH_MAX);
}

int32_t read_strain_value(const std::string &arg)
{
  if (arg == "NONE") return MATERIAL_VALUE_NONE;
  // Zero is allowed here: -5 becomes 0, and 250000000 becomes 100000000.
  return std::clamp(string_to_int(arg), 0, MATERIAL_STRENGTH_MAX);
}

int32_t meat_category_from_token(const std::string &token)
{
  if (auto value = meat_category_table.get_value(token)) return *value;
  errorlog_write_string("Unrecognized Meat Category: " + token);
  return -1;
}

std::string pattern_token(int16_t pattern)
{
  // The table that reads patterns also names them, so both directions agree.
  const std::string *token = pattern_tokens.find_token(pattern);
  return token ? *token : "NONE";
}

int16_t pattern_from_token(const std::string &token)
{
  return int16_t(convert_token(pattern_tokens, token, "Pattern"));
}

int32_t side_indicator_from_token(const std::string &token, bool report)
{
  return convert_token(side_indicator_tokens, token, "Side Indicator", report);
}
