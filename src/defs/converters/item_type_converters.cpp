/*
 * Translates item types to and from tokens through one shared table, with extra words tried only
 * when the table has no match.
 */
#include "defs/converters/item_type_converters.h"

#include "defs/converters/token_converter.h"
#include "defs/item_types.h"

int32_t item_type_from_token(std::string_view token, std::string_view context)
{
  if (auto value = item_type_tokens.get_value(token)) return *value;
  if (token == "STONE") return ITEM_TYPE_BOULDER;
  // Must come before the report, so that a deliberate NONE isn't announced as an error.
  if (token == "NONE") return -1;
  report_unrecognized_token(context, "Item", token);
  return -1;
}

std::string &get_item_type_token(int16_t item_type, std::string &out)
{
  return token_or_none(item_type_tokens, item_type, out);
}
