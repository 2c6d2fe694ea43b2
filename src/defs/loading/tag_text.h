#pragma once
// The tag primitives every definition reader walks its lines with: a tag is a
// '[', its token, fields each introduced by ':', and a closing ']' (or the end
// of the line). A position is a signed index into the line; after the token is
// read it rests on the character that ended the token, and each primitive
// first steps over that character, so successive calls walk the fields. One
// field at a time is read_token_field (core/text_helpers.h).
//
// tag_cursorst wraps them for the readers: it finds each tag of a line and
// hands out its token and then its arguments one at a time.

#include <cstdint>
#include <string>
#include <vector>

#include "core/text_helpers.h"

struct flagarrayst;

// Every remaining field of the tag joined with ':', up to the first empty one
// or the ']'; `pos` is left on the ']' (or where the reading stopped).
bool read_token_args(std::string &out, const std::string &line, int32_t &pos);

// Rebuilds the tag that opens at `pos` (on its '['): '[', its fields joined with
// ':' up to the first empty one, then ']', whether or not the tag was closed.
// True when the tag has a token.
bool make_token_text(std::string &out, const std::string &line, int32_t &pos);

// Reads the tags of one line (or of one stored tag text) from left to right.
class tag_cursorst {
public:
  explicit tag_cursorst(const std::string &line) : line_(line) {}

  // Moves to the next tag with a non-empty token, starting from the current
  // position; false at the end of the line. The scan resumes behind the last
  // field read, as the one-pass readers and second passes do.
  bool next_tag();
  // Moves back to just after the current tag's '[', so that a '[' inside one
  // of its fields opens a tag of its own (the first passes store tags so).
  void rewind_to_tag_start() { pos_ = tag_start_ + 1; }

  const std::string &token() const { return token_; }
  // The next argument of the current tag; false (and `out` empty) when it is
  // missing or empty.
  bool arg(std::string &out) { return read_token_field(out, line_, pos_, ':'); }
  // Every remaining argument joined with ':' (see read_token_args); false when
  // there is none.
  bool args(std::string &out) { return read_token_args(out, line_, pos_); }
  // The next argument as a decimal number (leading blanks and a sign allowed,
  // reading stops at the first other character, no digits read as 0).
  bool int_arg(int32_t &out);
  // Whether the tag ends here (its closing ']' or the end of the text is
  // under the cursor).
  bool at_tag_end() const { return size_t(pos_) >= line_.size() || line_[size_t(pos_)] == ']'; }
  // The next `count` arguments as numbers; false when one is missing (those
  // read before it are kept).
  bool int_args(int32_t *out, int count);
  // The whole current tag rebuilt as text (see make_token_text); the cursor
  // then rests behind the last field read.
  bool tag_text(std::string &out);

private:
  const std::string &line_;
  int32_t pos_ = 0;
  int32_t tag_start_ = 0;
  std::string token_;
};

// Hands a cursor on each tag of a file's lines to `handle`, from line 1 on
// (line 0 is the file's name), as the one-pass readers read their files.
template <class F>
void for_each_file_tag(const std::vector<std::string> &lines, F &&handle)
{
  for (size_t l = 1; l < lines.size(); ++l) {
    tag_cursorst tag(lines[l]);
    while (tag.next_tag()) handle(tag);
  }
}

// The plural a definition writes as a shorthand: "NP" repeats the singular,
// "STP" adds an s to it; any other word is the plural itself.
std::string plural_from_shorthand(const std::string &singular, const std::string &plural);

// A tile or character argument: 'c' gives the character c, a lone quote gives
// nothing (false), anything else is read as a number.
bool parse_character_argument(const std::string &arg, int32_t &out);

// The tokens that only definitions made by the generator scripts take:
// GENERATED sets `generated_flag` in `flags`; SOURCE_HFID and SOURCE_ENID
// name the figure and the entity it was made for. False for any other token.
bool parse_generated_definition_token(const std::string &token, tag_cursorst &tag, flagarrayst &flags,
                                      int32_t generated_flag, int32_t &source_hfid, int32_t &source_enid);
