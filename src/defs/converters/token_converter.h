#pragma once
// The common shape of the token converters: an exact lookup of a tag argument
// in a fixed vocabulary, -1 for a token it does not hold, and one error-log line
// "Unrecognized <kind> Token: <token>" for it, after which the reader goes on.
// The line goes through errorlog_write_string, so the pending header of the
// file being read heads the first line of that file, and DISPLAY_ALL_ERRORLOGS
// shows each line in a warning window as well.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "defs/token_table.h"

// `context`, then ':' when it is not empty, then "Unrecognized ", the kind
// words, " Token: " and the token as read.
std::string unrecognized_token_line(std::string_view context, std::string_view kind, std::string_view token);

// Writes the line above to the error log.
void report_unrecognized_token(std::string_view kind, std::string_view token);
void report_unrecognized_token(std::string_view context, std::string_view kind, std::string_view token);

// The token's value in `table`, or -1; a miss is reported unless `report` is
// false (for readers that try several kinds of word in turn).
template <class T>
int32_t convert_token(const token_tablest<T> &table, std::string_view token, std::string_view kind,
                      bool report = true)
{
  if (auto value = table.get_value(token)) return int32_t(*value);
  if (report) report_unrecognized_token(kind, token);
  return -1;
}

// Replaces `out` with the value's token, or "NONE" when it has none; for the
// value-to-token functions that always write a word.
template <class T>
std::string &token_or_none(const token_tablest<T> &table, int64_t value, std::string &out)
{
  const std::string *token = nullptr;
  if (value >= int64_t(std::numeric_limits<T>::min()) && value <= int64_t(std::numeric_limits<T>::max()))
    token = table.find_token(T(value));
  out = token ? *token : "NONE";
  return out;
}
