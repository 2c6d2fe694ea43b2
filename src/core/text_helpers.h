#pragma once
// Text helpers over code page 437 byte strings: number conversion, case
// changes that know the accented letters and skip bracketed markup,
// abbreviation to a width, and English number words and ordinals.

#include <cstdint>
#include <string>

int32_t string_to_int(const std::string &text);
// Base from the text: "0x" hexadecimal, a leading "0" octal, else decimal.
uint64_t string_to_uint64(const std::string &text);
void int_to_string(int32_t value, std::string &out);
void append_int(int32_t value, std::string &text);

// Copies from `start` itself (stepping over nothing first) up to the
// delimiter, a "]" or the end; true when anything was copied.
bool copy_token_field(std::string &out, const std::string &text, int32_t start, char delimiter);
// Replaces the first `opening`+name+`closing` (either character may be 0).
void replace_first_token(const std::string &name, std::string &target, char closing,
                         const std::string &replacement, char opening);

void string_to_lower(std::string &text);  // accents removed
void string_to_lower_keep_accents(std::string &text);
void string_to_upper_keep_accents(std::string &text);
void capitalize_string_words(std::string &text);
void capitalize_string_first_word(std::string &text);

// Drops a leading article, then vowels from the end, then cuts.
void abbreviate_string(std::string &text, int32_t max_length);
void abbreviate_if_longer(std::string &text, int32_t max_length);

void number_to_words(int32_t value, std::string &out);
void number_to_ordinal(int32_t value, std::string &out, bool numeric);
