#pragma once
// Text helpers over code page 437 byte strings: number conversion, case
// changes that know the accented letters and skip bracketed markup,
// abbreviation to a width, English number words and ordinals, and the
// bracketed tags of the settings files.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

int32_t string_to_int(const std::string &text);
// Base from the text: "0x" hexadecimal, a leading "0" octal, else decimal.
uint64_t string_to_uint64(const std::string &text);
void int_to_string(int32_t value, std::string &out);
void append_int(int32_t value, std::string &text);

// The one reader of the fields of a bracketed line ("[KEY:value:...]"), used by
// every settings, script and definition reader. `pos` stands on the character
// that ended the previous field or the tag name (a ':', a ']', or the end of the
// text); the reader steps over it, copies up to the delimiter, a "]" or the end
// of the text, and leaves `pos` on the character that stopped it (or at the
// text's length). True when anything was copied. An empty text reads nothing
// and leaves `pos` alone; a `pos` already past the end reads nothing and is
// moved one further; a `pos` on the ']' that closes a tag reads nothing and
// stays there, so a tag short of arguments never takes the text behind it. The carriage return that ends a line of a CR LF file is
// stepped over as part of the line's end, so such files read as LF files do.
// A field therefore was there, empty or not, unless the call came back false
// with `pos` at or past the text's length.
bool read_token_field(std::string &out, std::string_view text, int32_t &pos, char delimiter);
// Replaces the first `opening`+name+`closing` (either character may be 0).
void replace_first_token(const std::string &name, std::string &target, char closing,
                         const std::string &replacement, char opening);

// The bracketed tag whose '[' stands at `open` in a settings line: its name
// and then each value, every item running to the next ':' or ']' or the
// line's end (an empty item is an absent one). Returns the position just
// after the separator at which reading stopped, where the search for the
// next tag resumes.
size_t read_bracket_tag(const std::string &line, size_t open, std::vector<std::string> &items);
void string_to_lower(std::string &text);  // accents removed
void string_to_lower_keep_accents(std::string &text);
void string_to_upper_keep_accents(std::string &text);
void capitalize_string_words(std::string &text);
void capitalize_string_first_word(std::string &text);

// Drops a leading article, then vowels from the end, then cuts; true when the
// cut was needed, so that a caller can mark the text as cut.
bool abbreviate_string(std::string &text, int32_t max_length);
void abbreviate_if_longer(std::string &text, int32_t max_length);

void number_to_words(int32_t value, std::string &out);
void number_to_ordinal(int32_t value, std::string &out, bool numeric);

// The position of the first string equal to `text`, -1 when there is none.
int32_t find_string_in_list(const std::vector<std::string> &list, const std::string &text);
