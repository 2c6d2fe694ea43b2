#include "keepstead/announcement_settings.h"

#include <string>

#include "defs/d_init.h"
#include "core/paths.h"
#include "core/setting_checks.h"
#include "core/text_helpers.h"
#include "defs/announcement_tokens.h"

namespace {

// Flag words of a tag, long and short spellings.
uint32_t announcement_flag_bit(const std::string &word)
{
  if (word == "DO_MEGA" || word == "BOX") return ANNOUNCEMENT_FLAG_BOX;
  if (word == "PAUSE" || word == "P") return ANNOUNCEMENT_FLAG_PAUSE;
  if (word == "RECENTER" || word == "R") return ANNOUNCEMENT_FLAG_RECENTER;
  if (word == "A_DISPLAY" || word == "A_D") return ANNOUNCEMENT_FLAG_A_DISPLAY;
  if (word == "D_DISPLAY" || word == "D_D") return ANNOUNCEMENT_FLAG_D_DISPLAY;
  if (word == "UNIT_COMBAT_REPORT" || word == "UCR") return ANNOUNCEMENT_FLAG_UNIT_COMBAT_REPORT;
  if (word == "UNIT_COMBAT_REPORT_ALL_ACTIVE" || word == "UCR_A")
    return ANNOUNCEMENT_FLAG_UNIT_COMBAT_REPORT_ALL_ACTIVE;
  if (word == "ALERT") return ANNOUNCEMENT_FLAG_ALERT;
  return 0;
}

// True when the line named at least one announcement type.
bool apply_line(const std::string &line)
{
  bool known = false;
  const int32_t length = int32_t(line.size());
  int32_t pos = 0;
  std::string token;
  while (pos < length) {
    if (line[size_t(pos)] != '[') {
      ++pos;
      continue;
    }
    // The type, then each flag: every field leaves `pos` on the character that
    // ended it, from where the scan for the next tag goes on.
    read_token_field(token, line, pos, ':');
    const int16_t type = announcement_type_from_token(token);
    if (type < 0 || type >= D_INIT_ANNOUNCEMENT_TYPES) continue;
    known = true;
    uint32_t &flags = d_init.announcement_flags[type];
    flags = 0;
    // The tag ends at its closing bracket, so that a second tag on the same
    // line is read as a tag rather than as a flag word.
    while (pos < length && line[size_t(pos)] == ':') {
      read_token_field(token, line, pos, ':');
      const uint32_t bit = announcement_flag_bit(token);
      if (bit == 0) break;
      flags |= bit;
    }
  }
  return known;
}

}  // namespace

void read_announcement_stream(std::istream &in)
{
  std::string line;
  while (std::getline(in, line)) apply_line(line);
}

void read_announcement_settings()
{
  const relative_pathst files[2] = {relative_pathst("data/init/announcements.txt", true),
                                    relative_pathst("prefs/announcements.txt", false)};
  for (const relative_pathst &file : files) read_settings_file(file, apply_line);
}
