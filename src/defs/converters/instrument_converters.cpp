/*
 * Turns instrument tokens into numbers through one shared lookup, and timbre numbers back into
 * text that is added to whatever the caller's string already holds.
 */
#include "defs/converters/instrument_converters.h"

#include "defs/converters/token_converter.h"
#include "defs/tool_instrument_vocab.h"

int32_t sound_production_from_token(std::string_view token)
{
  return convert_token(sound_production_table, token, "Sound Production");
}

int32_t pitch_choice_from_token(std::string_view token) { return convert_token(pitch_choice_table, token, "Pitch Choice"); }

int32_t tuning_from_token(std::string_view token) { return convert_token(tuning_method_table, token, "Tuning"); }

int32_t timbre_from_token(std::string_view token) { return convert_token(timbre_table, token, "Timbre"); }

void get_timbre_token(int32_t timbre, std::string &out)
{
  if (const std::string *token = timbre_table.find_token(timbre)) out += *token;
}

void get_timbre_word(int32_t timbre, std::string &out)
{
  const std::string *token = timbre_table.find_token(timbre);
  if (!token) return;
  // Only the letters A to Z are shifted, so underscores and other characters pass through
  // unchanged, whatever the locale.
  for (char c : *token) out += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
