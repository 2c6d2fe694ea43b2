#pragma once
// Small languages built in code for the name and word-set tests: words with
// their forms and position flags, symbols naming them, and one translation.

#include <initializer_list>
#include <string>
#include <utility>

#include "defs/name_vocab.h"
#include "history/language.h"

struct word_entry {
  std::string token;
  std::string noun, noun_plural, adjective, prefix;
  uint32_t flags = 0;
  int8_t adj_dist = 0;
};

inline int32_t add_word(language_tablesst &tables, const word_entry &entry)
{
  language_wordst *word = tables.new_language_word();
  word->token = entry.token;
  word->forms[WORD_FORM_NOUN_SING] = entry.noun;
  word->forms[WORD_FORM_NOUN_PLUR] = entry.noun_plural;
  word->forms[WORD_FORM_ADJ] = entry.adjective;
  word->forms[WORD_FORM_PREFIX] = entry.prefix;
  word->flags = entry.flags;
  word->adj_dist = entry.adj_dist;
  return int32_t(tables.words.size()) - 1;
}

inline int32_t add_symbol(language_tablesst &tables, const std::string &token, std::initializer_list<int32_t> words)
{
  language_symbolst *symbol = tables.new_language_symbol();
  symbol->token = token;
  symbol->words.assign(words);
  return int32_t(tables.symbols.size()) - 1;
}

// A translation spelling every word as its token in lower case, both as
// finalised and as its T_WORD tags would give it, so that a later
// finalisation keeps the spellings.
inline int32_t add_lowercase_translation(language_tablesst &tables, const std::string &token, uint32_t flags = 0)
{
  language_translationst *translation = tables.new_language_translation();
  translation->token = token;
  translation->flags = flags;
  for (const language_wordst *word : tables.words) {
    std::string spelling = word->token;
    for (char &c : spelling) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    translation->spellings.push_back(spelling);
    translation->word_tokens.push_back(word->token);
    translation->pending_spellings.push_back(spelling);
  }
  return int32_t(tables.translations.size()) - 1;
}

// Every position a noun, an adjective and a prefix can take in a name.
inline constexpr uint32_t ALL_NOUN_PLACES =
    LANGUAGE_WORD_FRONT_COMPOUND_NOUN_SING | LANGUAGE_WORD_REAR_COMPOUND_NOUN_SING | LANGUAGE_WORD_THE_NOUN_SING |
    LANGUAGE_WORD_THE_NOUN_PLUR | LANGUAGE_WORD_THE_COMPOUND_NOUN_SING | LANGUAGE_WORD_OF_NOUN_SING |
    LANGUAGE_WORD_OF_NOUN_PLUR;

// Twelve words that fill every row several times, a translation, and the
// naming contexts built from them.
inline void fill_rich_language(language_tablesst &tables)
{
  const char *nouns[][3] = {{"IRON", "iron", "irons"},   {"HAND", "hand", "hands"},   {"SPEAR", "spear", "spears"},
                            {"DAWN", "dawn", "dawns"},   {"STONE", "stone", "stones"}, {"RIVER", "river", "rivers"},
                            {"SHIELD", "shield", "shields"}, {"STAR", "star", "stars"}};
  for (auto &n : nouns) add_word(tables, {n[0], n[1], n[2], "", "", ALL_NOUN_PLACES});
  const char *adjectives[][2] = {{"BRIGHT", "bright"}, {"DARK", "dark"}, {"OLD", "old"}, {"SWIFT", "swift"}};
  int8_t dist = 1;
  for (auto &a : adjectives)
    add_word(tables, {a[0], "", "", a[1], "", LANGUAGE_WORD_FRONT_COMPOUND_ADJ | LANGUAGE_WORD_THE_COMPOUND_ADJ, dist++});
  add_lowercase_translation(tables, "DWARF");
  finalize_language_tables(tables, 0, int32_t(tables.words.size()), 0, int32_t(tables.symbols.size()), 0,
                           int32_t(tables.translations.size()));
}
