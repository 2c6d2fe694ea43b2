/*
 * Shortens a word in place by sorting its bytes into vowels and all others, and cutting where the
 * first class comes back.
 */
#include "history/word_trim.h"

#include <cstdint>

namespace {

bool is_vowel(unsigned char c)
{
  switch (c) {
  case 'A': case 'E': case 'I': case 'O': case 'U':
  case 'a': case 'e': case 'i': case 'o': case 'u':
    return true;
  default:
    break;
  }
  // The accented vowels of code page 437.
  return (c >= 0x81 && c <= 0x86) || (c >= 0x88 && c <= 0x97) || c == 0x99 || c == 0x9A || (c >= 0xA0 && c <= 0xA3);
}

}  // namespace

void trim_to_first_syllable(std::string &word)
{
  if (word.size() < 3) return;
  const bool first_vowel = is_vowel((unsigned char)word[0]);
  bool other_seen = false;
  for (size_t i = 1; i < word.size(); ++i) {
    const bool same = is_vowel((unsigned char)word[i]) == first_vowel;
    if (!same) {
      other_seen = true;
    } else if (other_seen) {
      // In "strand" the class changes at "a" and returns at "n", index 4, which leaves "stra".
      word.resize(i);
      return;
    }
  }
}
