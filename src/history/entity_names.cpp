// Entity names: the language and the word sets of a name kind, and the
// syllable words of utterance-speaking peoples.
#include "history/entity_names.h"

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/name_vocab.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/language.h"
#include "history/name.h"
#include "world/world.h"

namespace {

const char *const first_vowels[] = {"a", "i", "o", "u"};
const char *const last_vowels[] = {"a", "o", "u", "ay", "ee", "i"};
const char *const onsets[] = {"b",  "br",  "bl",  "d",  "dr", "dl",  "st",  "str", "stl", "sh", "shr",
                              "shl", "s",  "sr",  "sl", "t",  "tr",  "tl",  "th",  "thr", "thl", "ch",
                              "chr", "chl", "l",  "lr", "f",  "fr",  "fl",  "g",   "gr",  "gl",  "k",
                              "kr",  "kl",  "p",  "pr", "pl", "j",   "jr",  "jl"};
const char *const middles[] = {"b", "d", "l", "f", "g", "k"};
const char *const codas[] = {"m", "r", "ng", "b", "rb", "mb", "g", "lg", "l", "lb", "lm", "k", "nk", "ld", "d", "rsn"};

// One draw over a table of the size the divisor gives.
uint32_t draw_by(uint32_t divisor) { return random_draw() / divisor; }

// A race that is negative, past the end of the creature list or an empty slot counts as not
// speaking in utterances, so make_name goes on to the language tables.
bool speaks_in_utterances(int16_t race)
{
  const auto &creatures = world.raws.creatures.creatures;
  if (race < 0 || size_t(race) >= creatures.size() || !creatures[size_t(race)]) return false;
  return creatures[size_t(race)]->flags.is_set(CREATURE_RAW_FLAG_HAS_ANY_UTTERANCES);
}

}  // namespace

// make_name uses the result as an unchecked index into the definition's word sets, so those need
// entries 0 to 18. The mapping does not follow the order of the kinds: 33 gives 13, while 34 and
// 35 give 11 and 12.
int32_t entity_name_symbol_category(int16_t kind)
{
  switch (kind) {
  case 2: return 1;
  case 12: case 14: case 15: case 39: return 2;
  case 16: return 3;
  case 17: case 42: return 4;
  case 18: return 5;
  case 21: return 6;
  case 29: return 7;
  case 30: return 8;
  case 31: return 9;
  case 32: return 10;
  case 33: return 13;
  case 34: return 11;
  case 35: return 12;
  case 43: return 14;
  case 47: return 15;
  case 49: return 16;
  case 51: return 17;
  case 54: return 18;
  default: return 0;
  }
}

// One vowel is kept for all syllables but the last, which draws its own; the first and last
// syllables open with an onset, those between with a middle. With three syllables, "br" + "a", "d"
// + "a", "st" + "ee", then the coda "nk" and the ending "is" give "bradasteenkis".
void make_utterance_word(std::string &out)
{
  // 536870912 is 2^29, so a draw below 2^31 makes one to four syllables. The table divisors are
  // likewise 2^31 over the table size, rounded up (357913942 for 6, 52377650 for 41); the mask or
  // remainder after them keeps the index inside the table.
  int32_t syllables = int32_t(draw_by(536870912u)) + 1;
  std::string vowel = first_vowels[draw_by(536870912u) & 3];
  for (bool first = true;; first = false, --syllables) {
    if (syllables == 1) vowel = last_vowels[draw_by(357913942u) % 6];
    if (first || syllables == 1) out += onsets[draw_by(52377650u) % 41];
    else out += middles[draw_by(357913942u) % 6];
    out += vowel;
    if (syllables == 1) break;
  }
  out += codas[draw_by(134217728u) & 15];
  // Tests the last syllable's vowel. After "ee" or "i" the endings "er" and "in" are replaced by
  // "is" and "us", which then cover two cases each.
  const bool open = vowel == "o" || vowel == "ay" || vowel == "u" || vowel == "a";
  switch (draw_by(536870912u) & 3) {
  case 0: out += "is"; break;
  case 1: out += "us"; break;
  case 2: out += open ? "er" : "is"; break;
  default: out += open ? "in" : "us"; break;
  }
}

void historical_entityst::make_name(namest &out, int16_t kind) const
{
  // Such peoples get a bare first name: the kind, the language and the word sets play no part.
  if (speaks_in_utterances(race)) {
    namest_clear(out);
    out.has_name = true;
    out.language = -1;
    make_utterance_word(out.firstname);
    // Capitalises by the ASCII distance of 32 between the cases.
    if (!out.firstname.empty() && out.firstname[0] >= 'a' && out.firstname[0] <= 'z')
      out.firstname[0] = char(out.firstname[0] - 32);
    return;
  }
  const language_tablesst &tables = world.language;
  // Stays -1 when the entity has no definition or its definition names no translation.
  int32_t language = -1;
  if (entity_raw && !entity_raw->translation_token.empty())
    language = tables.find_translation(entity_raw->translation_token);
  const int32_t category = entity_name_symbol_category(kind);
  if (entity_raw) {
    generate_name(tables, out, language, kind, entity_raw->selected_words[category],
                  entity_raw->subselected_words[category]);
    return;
  }
  // Without a definition the entity has no preferred words: the world's own.
  make_name_from_word_set(tables, out, language, kind, 0);
}
