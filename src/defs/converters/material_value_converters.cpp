#include "defs/converters/material_value_converters.h"

#include <algorithm>

#include "core/errorlog.h"
#include "core/text_helpers.h"
#include "defs/converters/token_converter.h"
#include "defs/material.h"

namespace {

constexpr int32_t MATERIAL_STRENGTH_MAX = 100000000;

const token_table32 meat_category_tokens = {
    {"STANDARD", 0}, {"EYE", 1},      {"LUNG", 2},     {"HEART", 3},   {"INTESTINES", 4}, {"LIVER", 5},
    {"STOMACH", 6},  {"PANCREAS", 7}, {"SPLEEN", 8},   {"KIDNEY", 9},  {"BRAIN", 10},     {"GIZZARD", 11},
};

const token_table16 pattern_tokens = {
    {"MONOTONE", 0}, {"STRIPES", 1}, {"IRIS_EYE", 2}, {"SPOTS", 3}, {"PUPIL_EYE", 4}, {"MOTTLED", 5},
};

}  // namespace

int32_t read_stress_value(const std::string &arg)
{
  if (arg == "NONE") return MATERIAL_VALUE_NONE;
  return std::clamp(string_to_int(arg), 1, MATERIAL_STRENGTH_MAX);
}

int32_t read_strain_value(const std::string &arg)
{
  if (arg == "NONE") return MATERIAL_VALUE_NONE;
  return std::clamp(string_to_int(arg), 0, MATERIAL_STRENGTH_MAX);
}

int32_t meat_category_from_token(const std::string &token)
{
  if (auto value = meat_category_tokens.get_value(token)) return *value;
  errorlog_write_string("Unrecognized Meat Category: " + token);
  return -1;
}

int16_t pattern_from_token(const std::string &token)
{
  return int16_t(convert_token(pattern_tokens, token, "Pattern"));
}
