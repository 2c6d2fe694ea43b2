/*
 * Converts skills and labors by passing the matching token table to shared helpers; the word
 * given, "Skill" or "Labor", goes into the report.
 */
#include "defs/converters/skill_converters.h"

#include "defs/converters/token_converter.h"
#include "defs/labors.h"
#include "defs/skills.h"

int32_t skill_from_token(std::string_view token, bool report)
{
  return convert_token(skill_table, token, "Skill", report);
}

std::string &get_skill_token(int16_t skill, std::string &out)
{
  return token_or_none(skill_table, skill, out);
}

int32_t labor_from_token(std::string_view token) { return convert_token(labor_tokens, token, "Labor"); }
