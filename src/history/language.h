#pragma once
// language_tablesst: the world's language definitions, referred to everywhere
// by their position in these lists: the words, the symbols (named groups of
// words such as EVIL or NAME_CAVE) and the translations, each with its token so
// far; the rest of each record joins with the language reader.

#include <cstdint>
#include <string>
#include <vector>

struct language_wordst {
  std::string token;  // the argument of its WORD tag
};

struct language_symbolst {
  std::string token;  // the argument of its SYMBOL tag
};

struct language_translationst {
  std::string token;  // the argument of its TRANSLATION tag
};

// The words a name of one kind may be made from, as an entity's symbols
// choose them: six lists of word ids, one per slot of a name, with the word
// form each is used in. Filled when entity definitions are finalised.
struct symbol_word_setst {
  std::vector<int32_t> words[6];
  std::vector<int32_t> word_forms[6];
};

struct language_tablesst {
  // Owned, load order; an id is the position in its list.
  std::vector<language_wordst *> words;
  std::vector<language_symbolst *> symbols;
  std::vector<language_translationst *> translations;

  language_tablesst() = default;
  ~language_tablesst();
  language_tablesst(const language_tablesst &) = delete;
  language_tablesst &operator=(const language_tablesst &) = delete;

  // Deletes every word, symbol and translation.
  void clear();
  // The id of the first symbol whose token is `token` exactly, or -1.
  int32_t find_symbol(const std::string &token) const;
  // The id of the first word whose token is `token` exactly, or -1.
  int32_t find_word(const std::string &token) const;
};
