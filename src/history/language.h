#pragma once
// language_tablesst: the world's language definitions, referred to everywhere
// by their position in these lists: the words with their English forms, the
// symbols (named groups of words such as EVIL or NAME_CAVE), the translations
// (one spelling per word), and the 68 naming contexts built from the symbols.
// Also the name word set (the candidate words of each part of a name) with
// its filling and picking, and name generation (generate_name).

#include <cstdint>
#include <string>
#include <vector>

struct namest;

// Where a word may stand in a name (language_wordst::flags); the tag that sets
// each bit is its name without the prefix.
enum language_word_flag : uint32_t {
  LANGUAGE_WORD_FRONT_COMPOUND_NOUN_SING = 1u << 0,
  LANGUAGE_WORD_FRONT_COMPOUND_NOUN_PLUR = 1u << 1,
  LANGUAGE_WORD_FRONT_COMPOUND_ADJ = 1u << 2,
  LANGUAGE_WORD_FRONT_COMPOUND_PREFIX = 1u << 3,
  LANGUAGE_WORD_REAR_COMPOUND_NOUN_SING = 1u << 4,
  LANGUAGE_WORD_REAR_COMPOUND_NOUN_PLUR = 1u << 5,
  LANGUAGE_WORD_REAR_COMPOUND_ADJ = 1u << 6,
  LANGUAGE_WORD_THE_NOUN_SING = 1u << 7,
  LANGUAGE_WORD_THE_NOUN_PLUR = 1u << 8,
  LANGUAGE_WORD_THE_COMPOUND_NOUN_SING = 1u << 9,
  LANGUAGE_WORD_THE_COMPOUND_NOUN_PLUR = 1u << 10,
  LANGUAGE_WORD_THE_COMPOUND_ADJ = 1u << 11,
  LANGUAGE_WORD_THE_COMPOUND_PREFIX = 1u << 12,
  LANGUAGE_WORD_OF_NOUN_SING = 1u << 13,
  LANGUAGE_WORD_OF_NOUN_PLUR = 1u << 14,
  LANGUAGE_WORD_STANDARD_VERB = 1u << 15,
  LANGUAGE_WORD_GENERATED = 1u << 16,
};
// The generated bit of symbols and translations.
inline constexpr uint32_t LANGUAGE_OBJECT_GENERATED = 1;

inline constexpr int32_t WORD_FORM_COUNT = 9;

struct language_wordst {
  std::string token;  // the argument of its WORD tag
  std::string forms[WORD_FORM_COUNT];  // by word_form; empty: the word has no such form
  int8_t adj_dist = 0;  // orders the two adjectives of a name, larger first
  uint32_t flags = 0;   // language_word_flag
  std::vector<std::string> tag_lines;  // as the first pass kept them, interpreted at finalisation
};

struct language_tablesst;

struct language_symbolst {
  std::string token;  // the argument of its SYMBOL tag
  std::vector<std::string> word_tokens;  // S_WORD arguments until finalisation
  std::vector<int32_t> words;  // resolved, in tag order; a word named twice is listed twice
  uint32_t flags = 0;  // LANGUAGE_OBJECT_GENERATED
  std::vector<std::string> tag_lines;

  // Resolves word_tokens into words (one error line per unknown token, under
  // a context line naming the symbol) and empties word_tokens.
  void finalize(const language_tablesst &tables);
};

struct language_translationst {
  std::string token;  // the argument of its TRANSLATION tag
  std::vector<std::string> word_tokens;        // T_WORD words until finalisation
  std::vector<std::string> pending_spellings;  // their spellings, same order
  // By word id, as many as there were words at finalisation; words added
  // later have no entry.
  std::vector<std::string> spellings;
  uint32_t flags = 0;  // LANGUAGE_OBJECT_GENERATED
  std::vector<std::string> tag_lines;

  void finalize(const language_tablesst &tables);
  // The spelling of a word, or null when the word has none in this language.
  const std::string *spelling(int32_t word) const;
};

// The candidate words of each part of a name, each with the form it is used
// in there. Rows, in order: front compound, rear compound, the-noun (also
// first names), the adjectives, the-compound, of-noun.
enum name_word_set_row : int32_t {
  NAME_WORD_ROW_FRONT_COMPOUND,
  NAME_WORD_ROW_REAR_COMPOUND,
  NAME_WORD_ROW_THE_NOUN,
  NAME_WORD_ROW_THE_ADJECTIVE,
  NAME_WORD_ROW_THE_COMPOUND,
  NAME_WORD_ROW_OF_NOUN,
  NAME_WORD_ROW_COUNT
};
struct name_word_setst {
  std::vector<int32_t> words[NAME_WORD_ROW_COUNT];
  std::vector<int32_t> word_forms[NAME_WORD_ROW_COUNT];  // parallel to words

  bool operator==(const name_word_setst &) const = default;
};

inline constexpr int32_t NAMING_CONTEXT_COUNT = 68;
// The naming contexts callers name here: figures, art images.
inline constexpr int32_t NAMING_CONTEXT_FIGURE = 0;
inline constexpr int32_t NAMING_CONTEXT_ART_IMAGE = 35;

struct language_tablesst {
  // Owned, load order; an id is the position in its list.
  std::vector<language_wordst *> words;
  std::vector<language_symbolst *> symbols;
  std::vector<language_translationst *> translations;
  // One pair per naming context, rebuilt by finalize_language_tables.
  name_word_setst first_word_sets[NAMING_CONTEXT_COUNT];
  name_word_setst second_word_sets[NAMING_CONTEXT_COUNT];

  language_tablesst() = default;
  ~language_tablesst();
  language_tablesst(const language_tablesst &) = delete;
  language_tablesst &operator=(const language_tablesst &) = delete;

  // Deletes every word, symbol and translation and empties the word sets.
  void clear();
  // The id of the first symbol whose token is `token` exactly, or -1.
  int32_t find_symbol(const std::string &token) const;
  // The id of the first word whose token is `token` exactly, or -1.
  int32_t find_word(const std::string &token) const;
  int32_t find_translation(const std::string &token) const;

  // Empty records appended to their list; the caller sets the token.
  language_wordst *new_language_word();
  language_symbolst *new_language_symbol();
  language_translationst *new_language_translation();

  // Appends that form (0 to 8) of the word to `out`; nothing for a word or
  // form out of range.
  void append_word_form(int32_t word, std::string &out, int32_t form) const;
  // The text of a word in a form, or an empty string.
  const std::string &word_form_text(int32_t word, int32_t form) const;
};

// Replaces the set's content by the entries that the listed words allow
// (ids out of range are skipped), in the fixed order that seeded names rely on.
void fill_name_word_set(const language_tablesst &tables, name_word_setst &set, const std::vector<int32_t> &words);
// A uniform pick from a row. An empty row gives a random word of the whole
// list with a random form and writes "Impoverished Word Selector".
void pick_name_word(const language_tablesst &tables, const name_word_setst &set, int32_t row, int32_t &word,
                    int16_t &form);
// Fills both sets from the words of the symbols of the two lists (an empty
// result stands for every word), less the words of the cull symbols.
void collect_symbol_words(const language_tablesst &tables, name_word_setst &first, name_word_setst &second,
                          const std::vector<int32_t> &first_symbols, const std::vector<int32_t> &second_symbols,
                          const std::vector<int32_t> &cull_symbols);
// Removes from `list` every value that `other` holds, keeping the order.
void remove_listed_values(std::vector<int32_t> &list, const std::vector<int32_t> &other);

// Finalises the symbols of [symbol_first, symbol_end) and the translations of
// [translation_first, translation_end) (a first of -1 skips the kind); when
// every first is 0 it also rebuilds the 68 naming contexts.
void finalize_language_tables(language_tablesst &tables, int32_t word_first, int32_t word_end, int32_t symbol_first,
                              int32_t symbol_end, int32_t translation_first, int32_t translation_end);
// Rebuilds the word set pair of every naming context from the symbols.
void build_naming_contexts(language_tablesst &tables);

// Fills `name` with a new name of the type (name_type) from the two sets; a
// language of -1 picks one among the first 20 translations not generated.
void generate_name(const language_tablesst &tables, namest &name, int32_t language, int16_t type,
                   const name_word_setst &first, const name_word_setst &second);
// generate_name with the pair of a naming context; a context outside 0..67
// leaves the name untouched.
void make_name_from_word_set(const language_tablesst &tables, namest &name, int32_t language, int16_t type,
                             int32_t context);
