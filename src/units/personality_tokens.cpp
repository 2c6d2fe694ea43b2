/*
 * Looks a facet word up in facet_table and returns its number.
 */
#include "units/personality_tokens.h"

#include "defs/converters/token_converter.h"
#include "defs/personality_vocab.h"

int32_t personality_facet_from_token(std::string_view token)
{
  return convert_token(facet_table, token, "Personality Facet");
}
