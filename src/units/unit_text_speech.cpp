/*
 * Turns speech into odd-sounding text with random draws: a lisp that lengthens its "s" sounds, and
 * a baby's babble that serves as a unit's remark. The remark overwrites the caller's string, so a
 * unit that is no baby leaves it empty.
 */
#include "units/unit_text_speech.h"

#include <vector>

#include "core/random.h"
#include "defs/creature_raw.h"
#include "defs/personality_vocab.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

constexpr int32_t CASTE_FLAG_UTTERANCES = 59;
constexpr int32_t CASTE_FLAG_LISP = 119;

}  // namespace

void apply_lisp(std::string &text)
{
  // Counts are fixed per position before anything is inserted, so the added letters are not lisped
  // again.
  std::vector<uint32_t> extra(text.size(), 0);
  for (const char letter : {'S', 's'})
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == letter) extra[i] = 1 + random_below(3);
  std::string lisped;
  lisped.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    lisped += text[i];
    lisped.append(extra[i], 's');
  }
  text = std::move(lisped);
}

std::string make_baby_babble(int32_t race, int32_t caste)
{
  const creature_handlerst &creatures = world.raws.creatures;
  int32_t syllables = 2;
  // The second draw happens only when the first fails: one syllable in 1/5 of cases, three in 4/5
  // * 1/4 = 1/5, two in the remaining 3/5.
  if (random_below(5) == 0) syllables = 1;
  else if (random_below(4) == 0) syllables = 3;
  static const char *const CONSONANTS[4] = {"g", "b", "d", "m"};
  static const char *const UTTERANCES[4] = {"is", "us", "er", "in"};
  std::string word;
  for (int32_t k = syllables; k >= 1; --k) {
    word += CONSONANTS[random_below(4)];
    // Only the last syllable (k == 1) can vary, and utterances win over the lisp when a caste has
    // both.
    if (k == 1 && creatures.caste_has_flag(race, caste, CASTE_FLAG_UTTERANCES)) word += UTTERANCES[random_below(4)];
    else if (k == 1 && creatures.caste_has_flag(race, caste, CASTE_FLAG_LISP)) word += "as";
    else word += "a";
  }
  word += random_below(3) < 2 ? "..." : "!";
  return word;
}

void get_spoken_remark(const unitst &unit, std::string &out)
{
  out.clear();
  if (unit.mood == MOOD_BABY || unit.profession == PROFESSION_BABY) out = make_baby_babble(unit.race, unit.caste);
}
