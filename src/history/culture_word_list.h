#pragma once
// culture_word_listst: the single words of a culture's own language that name
// its scale, chords, notes, rhythm patterns, beats and dance moves, taken in
// one shuffled order so that no word repeats until every word has been used.
// Built on the caller's stack for one set of art-form generator calls.

#include <cstdint>
#include <string>
#include <vector>

struct language_tablesst;
struct language_translationst;

struct culture_word_listst {
  const language_translationst *translation = nullptr;  // none: every name stays empty
  std::vector<int32_t> order;  // a permutation of the word ids 0 .. count - 1
  int32_t count = 0;
  int32_t cursor = 0;
};

inline constexpr int32_t CULTURE_WORD_LIST_MAX = 6000;

// Finds the translation with that token (none: the list stays empty) and
// shuffles its first 6000 word ids.
void init_culture_word_list(culture_word_listst &list, const language_tablesst &tables,
                            const std::string &translation_token);
// The next word's spelling, or an empty string when the list is empty; the
// order starts again after its last word.
std::string take_culture_word(culture_word_listst &list);

// Integer shuffle of the art-form generators: each position, first to last,
// is swapped with a uniformly drawn position of the whole array.
void shuffle_int_array(std::vector<int32_t> &values);

// The spoken form of a note or beat name: a word of three or more characters
// is cut after its first run of vowels or consonants and the run of the other
// class that follows, when a third run comes after them.
void shorten_to_syllable(std::string &word);
