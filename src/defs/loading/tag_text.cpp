/*
 * Reads bracketed tags such as [NAME:a:b] out of a line of definition text. A cursor moves from
 * tag to tag with next_tag, its argument readers go on from the position reached, and tag_text
 * returns to the tag's start to copy it whole. The free functions at the end interpret single
 * arguments and the tags that mark a definition as generated.
 */
#include "defs/loading/tag_text.h"

#include "core/flagarray.h"
#include "core/text_helpers.h"

namespace {

bool on_tag_end(const std::string &line, int32_t pos)
{
  return pos >= 0 && size_t(pos) < line.size() && line[size_t(pos)] == ']';
}

// Copies from `pos` up to the delimiter, ']' or the end, leaving `pos` on the
// character that stopped it.
void copy_field(std::string &out, const std::string &line, int32_t &pos, char delimiter)
{
  while (size_t(pos) < line.size()) {
    char c = line[size_t(pos)];
    if (c == delimiter || c == ']') break;
    out.push_back(c);
    ++pos;
  }
}

// The field loop of read_token_args and make_token_text: appends each field to
// `out`, separated by ':' once `out` is longer than `prefix_length`.
void append_fields(std::string &out, size_t prefix_length, const std::string &line, int32_t &pos)
{
  std::string field;
  for (;;) {
    if (line.empty()) return;
    // On entry pos is on the character before the field, a '[' or ':', or is -1 for the start of
    // the line.
    ++pos;
    if (size_t(pos) > line.size()) return;
    field.clear();
    copy_field(field, line, pos, ':');
    // An empty field ends the reading: from the '[' of [A::B] only A is taken, and pos stays on
    // the second ':'.
    if (field.empty()) return;
    if (out.size() > prefix_length) out.push_back(':');
    out += field;
    if (on_tag_end(line, pos)) return;
    if (size_t(pos) >= line.size()) return;
  }
}

}  // namespace

bool read_token_args(std::string &out, const std::string &line, int32_t &pos)
{
  out.clear();
  // On the closing ']' no arguments are left; stepping on would read the text after the tag.
  if (on_tag_end(line, pos) || pos < -1) return false;
  append_fields(out, 0, line, pos);
  return !out.empty();
}

bool make_token_text(std::string &out, const std::string &line, int32_t &pos)
{
  out.clear();
  out.push_back('[');
  if (pos >= -1) append_fields(out, 1, line, pos);
  out.push_back(']');
  return out.size() > 2;
}

bool tag_cursorst::next_tag()
{
  while (size_t(pos_) < line_.size()) {
    size_t open = line_.find('[', size_t(pos_));
    if (open == std::string::npos) {
      pos_ = int32_t(line_.size());
      return false;
    }
    tag_start_ = int32_t(open);
    pos_ = tag_start_;
    if (read_token_field(token_, line_, pos_, ':')) return true;
    // Resuming just past the rejected '[' keeps the loop moving forward.
    pos_ = tag_start_ + 1;
  }
  return false;
}

bool tag_cursorst::int_arg(int32_t &out)
{
  std::string text;
  if (!arg(text)) return false;
  out = string_to_int(text);
  return true;
}

bool tag_cursorst::int_args(int32_t *out, int count)
{
  for (int i = 0; i < count; ++i)
    if (!int_arg(out[i])) return false;
  return true;
}

bool tag_cursorst::tag_text(std::string &out)
{
  // Rewinding brings in the name and any arguments already read.
  pos_ = tag_start_;
  return make_token_text(out, line_, pos_);
}

std::string plural_from_shorthand(const std::string &singular, const std::string &plural)
{
  if (plural == "NP") return singular;
  if (plural == "STP") return singular + "s";
  return plural;
}

bool parse_character_argument(const std::string &arg, int32_t &out)
{
  if (arg.empty()) return false;
  if (arg[0] == '\'') {
    if (arg.size() < 2) return false;
    // The cast keeps bytes above 127 positive; 'A' gives 65.
    out = uint8_t(arg[1]);
    return true;
  }
  out = string_to_int(arg);
  return true;
}

bool parse_generated_definition_token(const std::string &token, tag_cursorst &tag, flagarrayst &flags,
                                      int32_t generated_flag, int32_t &source_hfid, int32_t &source_enid)
{
  // The answer tells only whether the token was recognised: SOURCE_HFID without a readable
  // argument leaves source_hfid unchanged and still gives true.
  int32_t number;
  if (token == "GENERATED") flags.set_flag(generated_flag);
  else if (token == "SOURCE_HFID") {
    if (tag.int_arg(number)) source_hfid = number;
  } else if (token == "SOURCE_ENID") {
    if (tag.int_arg(number)) source_enid = number;
  } else {
    return false;
  }
  return true;
}
