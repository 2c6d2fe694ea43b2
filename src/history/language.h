#pragma once
// language_tablesst: the world's language definitions, referred to everywhere
// by their position in these lists. So far the symbols (named groups of words
// such as EVIL or NAME_CAVE), each with its token; the words and translations
// join with the language reader.

#include <cstdint>
#include <string>
#include <vector>

struct language_symbolst {
  std::string token;  // the argument of its SYMBOL tag
};

struct language_tablesst {
  std::vector<language_symbolst *> symbols;  // owned, load order; the id is the position

  language_tablesst() = default;
  ~language_tablesst();
  language_tablesst(const language_tablesst &) = delete;
  language_tablesst &operator=(const language_tablesst &) = delete;

  // Deletes every symbol.
  void clear();
  // The id of the first symbol whose token is `token` exactly, or -1.
  int32_t find_symbol(const std::string &token) const;
};
