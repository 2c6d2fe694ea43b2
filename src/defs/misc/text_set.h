#pragma once
// Text sets: named lists of alternative lines, of which the game takes one at
// random wherever it needs a line of that kind. A TEXT_SET file names one set
// and every following non-empty line of the file is one alternative, stored
// verbatim; a later file naming the same set adds its lines after the
// earlier ones. The speech of conversations asks for a set by one of 63
// fixed speech text ids.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t SPEECH_TEXT_COUNT = 63;

struct text_set_rawst {
  std::string token;
  int32_t index = -1;  // its position in the list when it was made
  std::vector<std::string> lines;
};

struct text_set_listst {
  std::vector<text_set_rawst *> text_sets;  // owned, creation order
  // For each speech text id, the position of the set it names once looked
  // up; -1 until then.
  int32_t speech_text_positions[SPEECH_TEXT_COUNT];

  text_set_listst();
  ~text_set_listst();
  text_set_listst(const text_set_listst &) = delete;
  text_set_listst &operator=(const text_set_listst &) = delete;

  // Deletes every set and forgets every looked-up position.
  void clear();
};

// The identifier of the set a speech text id names (BOOK_INSTRUCTION ...
// PAST_MERCENARY_PROFESSION), or null outside 0 to 62.
const char *speech_text_identifier(int32_t id);

// Reads one TEXT_SET file (line 0 is its name).
void read_text_set_file(text_set_listst &list, const std::vector<std::string> &lines);
// Replaces `out` with a random line of the set that the speech text id
// names; `out` stays as it was for an id outside 0 to 62, a set that does not
// exist (looked for again next time) or a set without lines.
void get_speech_text(text_set_listst &list, int32_t id, std::string &out);
// The same for the set at a list position.
void get_text_set_line(const text_set_listst &list, int32_t position, std::string &out);
