#include "app/command_line.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "core/errorlog.h"
#include "core/text_helpers.h"
#include "keepstead/game.h"

namespace {

// A region number is a plain non-negative decimal that fits 32 bits: it names
// the folder the world goes to, so nothing else may pass.
bool read_region_number(const std::string &text, int32_t &out)
{
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (!std::isdigit((unsigned char)c)) return false;
  out = (int32_t)std::strtol(text.c_str(), nullptr, 10);
  return true;
}

}  // namespace

bool split_command_line(std::string &option, const std::string &text, size_t &position)
{
  option.clear();
  bool quoted = false;
  while (position < text.size()) {
    char c = text[position++];
    // A dash inside a quoted value (a title or a seed) belongs to the value.
    if (c == '"') quoted = !quoted;
    if (c == '-' && !quoted) {
      if (!option.empty()) return true;
      continue;
    }
    option += c;
  }
  return !option.empty();
}

void parse_command_line(command_linest &record, const std::string &text)
{
  record.original = text;
  size_t position = 0;
  std::string option;
  while (split_command_line(option, text, position)) record.arg_vector.push_back(option);
  for (const std::string &o : record.arg_vector) parse_command_line_option(record, o);
}

namespace {

// A seed is a number in the forms the reader takes (decimal, 0x hex, 0
// octal), all of it, within 32 bits.
bool seed_number_is_whole(const std::string &value)
{
  if (value.empty() || value[0] < '0' || value[0] > '9') return false;
  char *end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(value.c_str(), &end, 0);
  return errno == 0 && *end == '\0' && v <= UINT32_MAX;
}

}  // namespace

void parse_command_line_option(command_linest &record, const std::string &option)
{
  size_t pos = option.find_first_of(" ]");
  if (pos == std::string::npos) pos = option.size();
  if (option.compare(0, pos, "gen") != 0) return;

  int value_number = 0;
  while (pos + 2 <= option.size()) {
    ++pos;  // the separator
    std::string value;
    bool quoted = false;
    while (pos < option.size()) {
      char c = option[pos];
      if (c == '"') {
        quoted = !quoted;
        ++pos;
        continue;
      }
      if (c == ' ' && !quoted) break;
      value += c;
      ++pos;
    }
    if (value.empty()) continue;
    switch (value_number++) {
      case 0:
        if (!read_region_number(value, record.gen_id)) {
          record.gen_id = -1;
          gamelog_write("Command Line: World generation aborted because the region is not a number: " + value);
          errorlog_write_string("Command Line: the gen region must be a number, not " + value);
          return;
        }
        break;
      case 1:
        if (value != "RANDOM") {
          // Anything but digits would quietly become seed 0.
          if (!seed_number_is_whole(value)) {
            record.gen_error = "Command Line: the gen seed must be RANDOM or a number up to 4294967295, not " + value;
            return;
          }
          record.world_seed = (uint32_t)string_to_uint64(value);
          record.use_seed = true;
        }
        break;
      case 2:
        if (value != "NONE") {
          record.world_param = value;
          record.use_param = true;
        }
        break;
      default:
        break;
    }
  }
}
