/*
 * Parses numbers and tag fields, changes letter case in code page 437 text, shortens names and
 * spells numbers out. Text is handled byte by byte, and the accented letters go through the tables
 * below. The capitalising functions share one walk over word starts that skips bracketed markup,
 * and both number spellers work on a 64-bit magnitude. Most functions edit the caller's string in
 * place or fill an output string.
 */
#include "core/text_helpers.h"

#include <cstdlib>
#include <limits>

int32_t string_to_int(const std::string &text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Saturates where the C conversion would overflow.
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // The limit is one above the maximum so that "-2147483648" still parses exactly. Anything
    // larger is pinned to 2^32, which stays out of range after more digits and can never overflow
    // 64 bits.
    if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1) value = int64_t(1) << 32;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(value);
}

uint64_t string_to_uint64(const std::string &text) {
  // Base 0 lets the prefix choose: "0x10" gives 16, "010" gives 8 and "10" gives 10.
  return std::strtoull(text.c_str(), nullptr, 0);
}

void int_to_string(int32_t value, std::string &out) { out = std::to_string(value); }

void append_int(int32_t value, std::string &text) { text += std::to_string(value); }

// On entry pos stands on the character before the field, or at -1 for the start of the text; on
// return it stands on the one that ended it. In "[A:12:B]" with ':' and pos 2, the call reads "12"
// and leaves pos at 5, the next reads "B" and leaves 7, and a third stops at the ']'. An empty
// field also gives false, but pos has moved on.
bool read_token_field(std::string &out, std::string_view text, int32_t &pos, char delimiter) {
  out.clear();
  // A position before the text or at the top of the range is no position.
  if (text.empty() || pos < -1 || pos == std::numeric_limits<int32_t>::max()) return false;
  // A ']' that ends a tag ends its fields: stepping over it would read the text
  // behind the tag (often the next tag) as a missing argument.
  if (pos > 0 && size_t(pos) < text.size() && text[size_t(pos)] == ']') return false;
  ++pos;
  if (size_t(pos) > text.size()) return false;
  // A trailing '\r' is left out of the field, and pos then jumps past it to the end of the text.
  const size_t end = text.back() == '\r' ? text.size() - 1 : text.size();
  size_t i = size_t(pos);
  for (; i < end && text[i] != delimiter && text[i] != ']'; ++i) out += text[i];
  pos = int32_t(i >= end ? text.size() : i);
  return !out.empty();
}

void replace_first_token(const std::string &name, std::string &target, char closing,
                         const std::string &replacement, char opening) {
  std::string pattern;
  // A zero opening or closing character is left out of the pattern, so the bare name can be
  // matched.
  if (opening != 0) pattern += opening;
  pattern += name;
  if (closing != 0) pattern += closing;
  const size_t at = target.find(pattern);
  if (at != std::string::npos) target.replace(at, pattern.size(), replacement);
}

// --- case ---------------------------------------------------------------

namespace {

// The eight accented letters that exist in both cases in code page 437.
constexpr unsigned char accent_lower[8] = {0x87, 0x81, 0x82, 0x84, 0x86, 0x91, 0x94, 0xA4};
// Paired by index with accent_lower; an entry moved in one table must move in the other.
constexpr unsigned char accent_upper[8] = {0x80, 0x9A, 0x90, 0x8E, 0x8F, 0x92, 0x99, 0xA5};

unsigned char upper_of(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  for (int i = 0; i < 8; ++i)
    if (c == accent_lower[i]) return accent_upper[i];
  return c;
}

// An accented letter without a capital in the tables, such as 0x83, does not count as lower case.
bool is_lower_letter(unsigned char c) { return upper_of(c) != c; }

// Plain lower-case letter of every accented letter from 0x80 to 0xA5; 0 for
// the bytes that are not letters.
char plain_letter(unsigned char c) {
  static const char table[0xA6 - 0x80] = {
      'c', 'u', 'e', 'a', 'a', 'a', 'a', 'c',  // 80-87
      'e', 'e', 'e', 'i', 'i', 'i', 'a', 'a',  // 88-8F
      'e', 'a', 'a', 'o', 'o', 'o', 'u', 'u',  // 90-97
      'y', 'o', 'u', 0,   0,   0,   0,   0,    // 98-9F
      'a', 'i', 'o', 'u', 'n', 'n',            // A0-A5
  };
  if (c < 0x80 || c > 0xA5) return 0;
  return table[c - 0x80];
}

// Calls visit(index) for every word start outside bracketed markup, in
// order, until it returns false.
template <typename Visit>
void for_each_word_start(const std::string &text, Visit visit) {
  int depth = 0;
  // The first character outside markup is a word start whatever stands before it, so "[X]word"
  // starts at the 'w'.
  bool seen_outside = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '[') {
      ++depth;
      continue;
    }
    if (c == ']') {
      if (depth > 0) --depth;
      continue;
    }
    if (depth > 0) continue;
    bool start = !seen_outside;
    seen_outside = true;
    if (!start && i >= 1) {
      const char prev = text[i - 1];
      // An apostrophe opens a word only after a space or comma: the 'o' in "the 'old" is a start,
      // the 't' in "don't" is not.
      if (prev == ' ' || prev == '"') start = true;
      else if (prev == '\'' && i >= 2 && (text[i - 2] == ' ' || text[i - 2] == ','))
        start = true;
    }
    if (start && !visit(i)) return;
  }
}

}  // namespace

void string_to_lower(std::string &text) {
  for (char &ch : text) {
    const unsigned char c = ch;
    // Accents are lost here: 0x80 and 0x87 both become 'c'. The keep_accents variant maps between
    // the paired tables instead.
    if (c >= 'A' && c <= 'Z') ch = char(c - 'A' + 'a');
    else if (const char p = plain_letter(c)) ch = p;
  }
}

void string_to_lower_keep_accents(std::string &text) {
  for (char &ch : text) {
    const unsigned char c = ch;
    if (c >= 'A' && c <= 'Z') {
      ch = char(c - 'A' + 'a');
      continue;
    }
    for (int i = 0; i < 8; ++i)
      if (c == accent_upper[i]) ch = char(accent_lower[i]);
  }
}

void string_to_upper_keep_accents(std::string &text) {
  for (char &ch : text) ch = char(upper_of(static_cast<unsigned char>(ch)));
}

void capitalize_string_words(std::string &text) {
  // The walk reads the text while it is being changed, which works because letters are replaced in
  // place and spaces, quotes and brackets stay as they are.
  for_each_word_start(text, [&](size_t i) {
    text[i] = char(upper_of(static_cast<unsigned char>(text[i])));
    return true;
  });
}

void capitalize_string_first_word(std::string &text) {
  for_each_word_start(text, [&](size_t i) {
    const unsigned char c = text[i];
    if (is_lower_letter(c)) {
      text[i] = char(upper_of(c));
      return false;
    }
    // Leading spaces and double quotes are passed over to reach the first word. Any other
    // character, such as a capital or a digit, ends the search with the text unchanged.
    return c == ' ' || c == '"';
  });
}

// --- abbreviation -------------------------------------------------------

namespace {

// The word must be given in capitals, since only the text is raised for the comparison. The space
// required after it keeps "A" from matching "Another".
bool starts_with_word(const std::string &text, const char *word) {
  size_t i = 0;
  for (; word[i] != 0; ++i) {
    if (i >= text.size()) return false;
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (c != word[i]) return false;
  }
  return i < text.size() && text[i] == ' ';
}

bool is_vowel(char c) {
  switch (c) {
    case 'a': case 'e': case 'i': case 'o': case 'u':
    case 'A': case 'E': case 'I': case 'O': case 'U':
      return true;
    default:
      return false;
  }
}

}  // namespace

// Shortens in stages and stops once the text fits: leading articles, then vowels from the back,
// then a plain cut. "the large stone" with a limit of 9 becomes "large stone", then "large stn".
// True means that the final cut was needed; false can still mean a changed text.
bool abbreviate_string(std::string &text, int32_t max_length) {
  const size_t limit = max_length < 0 ? 0 : size_t(max_length);
  if (text.size() <= limit) return false;

  if (text.size() > 1) {
    if (starts_with_word(text, "A")) text.erase(0, 2);
    if (text.size() > limit && text.size() > 2 && starts_with_word(text, "AN")) text.erase(0, 3);
    if (text.size() > limit && text.size() > 3 && starts_with_word(text, "THE")) text.erase(0, 4);
  }

  // The index runs down to 1, so the first character stays, as does a vowel that follows a space.
  // Erasing from the back leaves the positions still to be visited unmoved.
  for (size_t i = text.size(); i-- > 1 && text.size() > limit;) {
    if (is_vowel(text[i]) && text[i - 1] != ' ') text.erase(i, 1);
  }

  if (text.size() <= limit) return false;
  text.resize(limit);
  return true;
}

void abbreviate_if_longer(std::string &text, int32_t max_length) {
  // A negative length leaves the text alone here, while abbreviate_string would take it as 0 and
  // empty it.
  if (max_length >= 0 && text.size() > size_t(max_length)) abbreviate_string(text, max_length);
}

// --- number words -------------------------------------------------------

namespace {

const char *const small_words[20] = {
    "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
    "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen",
    "nineteen"};
const char *const tens_words[10] = {"", "", "twenty", "thirty", "forty",
                                    "fifty", "sixty", "seventy", "eighty", "ninety"};

// Needs n of 0 or more, as n indexes the word tables directly. Larger numbers split at the biggest
// scale that fits: 1234 gives "one" and " thousand", then recurses on 234 for "two hundred
// thirty-four".
void append_words(int64_t n, std::string &out) {
  if (n < 20) {
    out += small_words[n];
    return;
  }
  if (n < 100) {
    out += tens_words[n / 10];
    if (n % 10 != 0) {
      out += '-';
      out += small_words[n % 10];
    }
    return;
  }
  struct scale { int64_t size; const char *word; };
  // Largest first, because the first scale not above n is taken.
  static const scale scales[] = {{1000000000, " billion"}, {1000000, " million"},
                                 {1000, " thousand"}, {100, " hundred"}};
  for (const scale &s : scales) {
    if (n < s.size) continue;
    append_words(n / s.size, out);
    out += s.word;
    if (n % s.size != 0) {
      out += ' ';
      append_words(n % s.size, out);
    }
    return;
  }
}

const char *const ordinal_words[20] = {
    "Zeroth", "First", "Second", "Third", "Fourth", "Fifth", "Sixth",
    "Seventh", "Eighth", "Ninth", "Tenth", "Eleventh", "Twelfth", "Thirteenth",
    "Fourteenth", "Fifteenth", "Sixteenth", "Seventeenth", "Eighteenth", "Nineteenth"};

void append_numeric_ordinal(int64_t magnitude, std::string &out) {
  out += std::to_string(magnitude);
  const int64_t last_two = magnitude % 100;
  // 11 to 13 take "th" despite their last digit: 111 gives "111th", but 121 gives "121st".
  if (last_two >= 11 && last_two <= 13) {
    out += "th";
    return;
  }
  switch (magnitude % 10) {
    case 1: out += "st"; break;
    case 2: out += "nd"; break;
    case 3: out += "rd"; break;
    default: out += "th"; break;
  }
}

}  // namespace

void number_to_words(int32_t value, std::string &out) {
  out.clear();
  // 64-bit magnitude: the lowest 32-bit value has no 32-bit negation.
  int64_t n = value;
  if (n < 0) {
    out += "negative ";
    n = -n;
  }
  append_words(n, out);
}

void number_to_ordinal(int32_t value, std::string &out, bool numeric) {
  out.clear();
  int64_t n = value;
  const bool negative = n < 0;
  if (negative) n = -n;
  if (numeric) {
    if (negative) out += '-';
    append_numeric_ordinal(n, out);
    return;
  }
  if (negative) out += "Negative ";
  // Words reach up to 19; beyond that the digits are used even when words were asked for, so -21
  // gives "Negative 21st".
  if (n < 20) out += ordinal_words[n];
  else append_numeric_ordinal(n, out);
}

// Expects `open` to be the index of the '[' within the line, and returns the position just behind
// the ']'. "[A:12]" read from 0 gives "A" and "12" and returns 6. There is always at least one
// item, an empty one for "[]".
size_t read_bracket_tag(const std::string &line, size_t open, std::vector<std::string> &items) {
  items.clear();
  size_t pos = open + 1;
  for (;;) {
    const size_t end = line.find_first_of(":]", pos);
    items.push_back(line.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
    // Without a closing bracket the rest of the line is the last item, and the line's length is
    // returned, which ends a caller's scan.
    if (end == std::string::npos) return line.size();
    pos = end + 1;
    if (line[end] == ']') return pos;
  }
}

int32_t find_string_in_list(const std::vector<std::string> &list, const std::string &text)
{
    // Compares exactly, case included; of duplicates the first index is returned.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == text) return (int32_t)i;
    return -1;
}
