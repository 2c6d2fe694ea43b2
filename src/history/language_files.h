#pragma once
// Reading languages from text: the language definition files, the language
// text that generator scripts hand over and the generated language text kept
// with a saved world. A first pass creates, selects, cuts and logs the words,
// symbols and translations and keeps every other tag as text; finalisation
// interprets the kept tags once every source is read, so that a later file can
// still add to or cut an earlier object.

#include <cstdint>
#include <string>
#include <vector>

struct language_tablesst;
struct language_wordst;
struct language_symbolst;
struct language_translationst;

// One source's lines; line 0 is the source's name and is not read.
void language_first_pass(language_tablesst &tables, const std::vector<std::string> &lines);

// Interprets the kept tags of each object given (any may be null), in the
// order word, symbol, translation. GENERATED is recognised only when
// `generated_allowed` (script and saved generated text).
void finalize_language_entry(language_tablesst &tables, language_wordst *word, language_symbolst *symbol,
                             language_translationst *translation, bool generated_allowed);
// finalize_language_entry for every word, then every symbol, then every
// translation from the given positions on.
void finalize_language_entries(language_tablesst &tables, bool generated_allowed, size_t word_first = 0,
                               size_t symbol_first = 0, size_t translation_first = 0);

// The language text a generator script hands over (the tags alone, with no
// source name or object line): read as one more source and each word, symbol
// and translation it adds finalised, generated tags allowed. The script's
// driver finishes the translations' tables once the script is done.
void register_languages(language_tablesst &tables, const std::vector<std::string> &lines);

// Appends one line list per generated object (words, then symbols, then
// translations), which language_first_pass reads back.
void write_generated_language_text(const language_tablesst &tables, std::vector<std::vector<std::string>> &out);
// Reads back such line lists and finalises what they add, generated tags allowed.
void read_generated_language_text(language_tablesst &tables, const std::vector<std::vector<std::string>> &texts);

// The word tag that sets flag bit `bit` (0 for the lowest) of a word, or null
// for a bit no tag sets.
const char *language_word_flag_tag(int32_t bit);
