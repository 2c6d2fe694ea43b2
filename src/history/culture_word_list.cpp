/*
 * Deals out a language's words in a random order and trims words to a short spoken form. The list
 * has to be set up before words are taken; taking one moves a cursor along the shuffled ids and
 * leaves the spellings as they are.
 */
#include "history/culture_word_list.h"

#include <algorithm>

#include "core/random.h"
#include "history/language.h"

void shuffle_int_array(std::vector<int32_t> &values)
{
  const uint32_t n = uint32_t(values.size());
  for (uint32_t i = 0; i < n; ++i) std::swap(values[i], values[random_below(n)]);
}

void init_culture_word_list(culture_word_listst &list, const language_tablesst &tables,
                            const std::string &translation_token)
{
  int32_t at = tables.find_translation(translation_token);
  if (at < 0 || !tables.translations[size_t(at)]) return;
  // Only the pointer is kept, so the language tables must outlive the list.
  list.translation = tables.translations[size_t(at)];
  list.count = std::min<int32_t>(int32_t(list.translation->spellings.size()), CULTURE_WORD_LIST_MAX);
  list.order.resize(size_t(list.count));
  for (int32_t i = 0; i < list.count; ++i) list.order[size_t(i)] = i;
  list.cursor = 0;
  shuffle_int_array(list.order);
}

std::string take_culture_word(culture_word_listst &list)
{
  if (list.count <= 0 || !list.translation) return std::string();
  int32_t word = list.order[size_t(list.cursor)];
  if (++list.cursor >= list.count) list.cursor = 0;
  return list.translation->spellings[size_t(word)];
}

namespace {

bool is_vowel(unsigned char c)
{
  switch (c) {
  case 'a': case 'e': case 'i': case 'o': case 'u':
  case 'A': case 'E': case 'I': case 'O': case 'U':
    return true;
  default:
    // The accented vowels of the display character set.
    return (c >= 0x81 && c <= 0x86) || (c >= 0x88 && c <= 0x97) || c == 0x99 || c == 0x9A ||
           (c >= 0xA0 && c <= 0xA3);
  }
}

}  // namespace

void shorten_to_syllable(std::string &word)
{
  if (word.size() < 3) return;
  const bool first = is_vowel((unsigned char)word[0]);
  size_t i = 0;
  while (i < word.size() && is_vowel((unsigned char)word[i]) == first) ++i;
  while (i < word.size() && is_vowel((unsigned char)word[i]) != first) ++i;
  // Cuts only when a third run follows: strand has the runs str, a and nd and becomes stra, while
  // tree, with tr and ee, stays whole.
  if (i < word.size()) word.resize(i);
}
