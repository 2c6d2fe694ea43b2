#pragma once
// The world's languages as the definitions load them: words, symbols and
// translations, each named by its identifier. Only the identity of each record
// is held so far; the language reader fills the rest.

#include <cstdint>
#include <string>
#include <vector>

struct language_wordst {
  std::string token;
};

struct language_symbolst {
  std::string token;
};

struct language_translationst {
  std::string token;
};

struct language_listsst {
  std::vector<language_wordst *> words;  // owned, reading order
  std::vector<language_symbolst *> symbols;
  std::vector<language_translationst *> translations;

  language_listsst() = default;
  ~language_listsst();
  language_listsst(const language_listsst &) = delete;
  language_listsst &operator=(const language_listsst &) = delete;
  void clear();
};

// The index of the first word of the world's languages with that identifier,
// or -1.
int32_t find_language_word_index(const std::string &token);
