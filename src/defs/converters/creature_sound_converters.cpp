/*
 * Converts the two words of a sound tag, each through its own small table, after setting NONE
 * apart.
 */
#include "defs/converters/creature_sound_converters.h"

#include "defs/converters/token_converter.h"

namespace {

const token_table32 creature_sound_tokens = {{"ALERT", 0}, {"PEACEFUL_INTERMITTENT", 1}};
const token_table32 creature_sound_method_tokens = {{"VOCALIZATION", 0}};

}  // namespace

int32_t creature_sound_from_token(std::string_view token)
{
  // NONE has no row in the table, so without this test it would be reported as an unknown word.
  if (token == "NONE") return -1;
  return convert_token(creature_sound_tokens, token, "Creature Sound");
}

int32_t creature_sound_method_from_token(std::string_view token)
{
  if (token == "NONE") return -1;
  return convert_token(creature_sound_method_tokens, token, "Creature Sound Method");
}
