/*
 * Builds the error line for a token that no table holds and sends it to the error log, with or
 * without a leading context.
 */
#include "defs/converters/token_converter.h"

#include "core/errorlog.h"

std::string unrecognized_token_line(std::string_view context, std::string_view kind, std::string_view token)
{
  std::string line;
  // The 22 covers the colon (1), "Unrecognized " (13) and " Token: " (8).
  line.reserve(context.size() + kind.size() + token.size() + 22);
  if (!context.empty()) {
    line += context;
    line += ':';
  }
  line += "Unrecognized ";
  line += kind;
  line += " Token: ";
  line += token;
  return line;
}

void report_unrecognized_token(std::string_view kind, std::string_view token)
{
  // An empty context drops the leading colon as well.
  errorlog_write_string(unrecognized_token_line({}, kind, token));
}

void report_unrecognized_token(std::string_view context, std::string_view kind, std::string_view token)
{
  errorlog_write_string(unrecognized_token_line(context, kind, token));
}
