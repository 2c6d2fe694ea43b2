// Creature words for texts: what a birth is called, a creature's name put in
// place of a NUMBERED_NAME tag, and the well-known creature that stands for a
// body size.

#include <string>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"

namespace {

// Stays null until a source is set. While it is null, pick_creature_for_size uses -1 and gives no
// race the home bonus, even in keepstead mode.
int16_t (*keepstead_race_source)() = nullptr;

// Indexed by count - 2, so the 14 words serve the counts 2 to 15. A change in the number of words
// must go with the bounds tested in get_birth_text.
const char *const MULTIPLE_BIRTH_WORDS[] = {
    "twins",        "triplets",      "quadruplets",  "quintuplets",       "sextuplets",
    "septuplets",   "octuplets",     "nonuplets",    "decaplets",         "undecaplets",
    "duodecaplets", "tredecaplets",  "quattuordecaplets", "quindecaplets",
};

// "a " and the name, or nothing for no name.
std::string one_named(const std::string &name) { return name.empty() ? std::string() : "a " + name; }

}  // namespace

void set_keepstead_race_source(int16_t (*source)()) { keepstead_race_source = source; }

// Tries the caste's own words, then the creature's, then words that need no name. An empty result
// at one stage means that the next one is tried, so a caste with an empty baby name still gets the
// creature's. With generic set the first two stages are skipped.
void creature_handlerst::get_birth_text(std::string &out_text, int32_t race, int32_t caste, int32_t count,
                                        bool generic) const
{
  out_text.clear();
  if (!generic) {
    if (caste != -1) {
      const caste_rawst *c = get_caste(race, caste);
      // A null caste makes both flags false, which is what keeps the reads of c below from being
      // reached without a record.
      const bool baby = c && c->caste_flags.is_set(CASTE_RAW_FLAG_HAS_BABYSTATE);
      const bool child = c && c->caste_flags.is_set(CASTE_RAW_FLAG_HAS_CHILDSTATE);
      // The baby word wins over the child word when the caste has both states. With neither, the
      // empty string passes through one_named unchanged, so no lone "a " stops the fall to the
      // creature's names.
      if (count == 1) out_text = one_named(baby ? c->baby : child ? c->child : std::string());
      else if (baby) out_text = c->baby_plural;
      else if (child) out_text = c->child_plural;
      if (!out_text.empty()) return;
    }
    if (const creature_rawst *creature = get_creature(race)) {
      if (count == 1)
        out_text = one_named(creature->baby_name.empty() ? creature->child_name : creature->baby_name);
      else
        out_text = creature->baby_name_plural.empty() ? creature->child_name_plural : creature->baby_name_plural;
      if (!out_text.empty()) return;
    }
  }
  if (count == 1) {
    const uint8_t sex = get_caste_sex(race, caste);
    out_text = sex == 0 ? "a girl" : sex == 1 ? "a boy" : "a child";
  } else if (count >= 2 && count <= 15) {
    // A count of 3 reads index 1, "triplets"; a count of 15 reads index 13, the last word.
    out_text = MULTIPLE_BIRTH_WORDS[count - 2];
  } else {
    out_text = "many babies";
  }
}

void creature_handlerst::replace_numbered_name(int32_t race, std::string &text, size_t position,
                                               const numbered_name_subjectst *subject) const
{
  // The position must be that of the tag's word itself, since the word is cut from there up to the
  // next ':' or ']', or to the end of the text.
  if (position >= text.size()) return;
  const size_t end = text.find_first_of(":]", position);
  const std::string word = text.substr(position, end == std::string::npos ? std::string::npos : end - position);
  if (word.empty()) return;
  std::string replacement;
  if (const creature_rawst *creature = get_creature(race)) {
    if (word != "NUMBERED_NAME") return;
    // Without a subject there are no prefixes and the second name form is used. With flags 3 and a
    // count of 1 the result is "zombie ghostly " and the first form.
    const uint32_t flags = subject ? subject->flags : 0;
    if (flags & 1) replacement += "zombie ";
    if (flags & 2) replacement += "ghostly ";
    replacement += subject && subject->count == 1 ? creature->name[0] : creature->name[1];
  } else {
    // An unknown race turns whatever word stood there into "creature", without the NUMBERED_NAME
    // test above.
    replacement = "creature";
  }
  // The closing bracket is part of what is searched for and replaced. A word that ended at a colon
  // or at the end of the text gives no match of its own, and with no match the text stays as it
  // was.
  const std::string tag = word + "]";
  const size_t at = text.find(tag);
  if (at != std::string::npos) text.replace(at, tag.size(), replacement);
}

// Scores each creature within the inclusive size range and answers the index of the highest, or -1
// when none qualifies. The bonuses come in steps: home race, then entity races, then megabeasts,
// then the small traits, with the frequency added to them.
int16_t creature_handlerst::pick_creature_for_size(int32_t min_size, int32_t max_size) const
{
  const int16_t home_race = gamemode == GAMEMODE_KEEPSTEAD && keepstead_race_source ? keepstead_race_source() : -1;
  int16_t best = -1;
  int32_t best_score = 0;
  for (size_t i = 0; i < creatures.size(); ++i) {
    const creature_rawst &creature = *creatures[i];
    if (creature.general_size < min_size || creature.general_size > max_size) continue;
    auto has = [&](int32_t flag) { return creature.flags.is_set(flag); };
    if (has(CREATURE_RAW_FLAG_EQUIPMENT) || has(CREATURE_RAW_FLAG_GENERATED)) continue;
    int32_t score = creature.frequency;
    // The home race gets this bonus in place of the entity race one, and only if it passed the
    // size and flag tests above. A surface entity race with a frequency of 50 starts at 50050, a
    // home race with the same frequency at 100050.
    if (home_race != -1 && size_t(home_race) == i) score += 100000;
    else if (has(CREATURE_RAW_FLAG_OCCURS_AS_ENTITY_RACE))
      score += has(CREATURE_RAW_FLAG_BIOME_SUBTERRANEAN_CHASM)   ? 30000
               : has(CREATURE_RAW_FLAG_BIOME_SUBTERRANEAN_WATER) ? 30000
               : has(CREATURE_RAW_FLAG_BIOME_SUBTERRANEAN_LAVA)  ? 20000
                                                                 : 50000;
    if (has(CREATURE_RAW_FLAG_HAS_ANY_MEGABEAST)) score += 1000;
    if (has(CREATURE_RAW_FLAG_HAS_ANY_COMMON_DOMESTIC)) score += 100;
    if (has(CREATURE_RAW_FLAG_HAS_ANY_INTELLIGENT_SPEAKS)) score += 50;
    if (has(CREATURE_RAW_FLAG_HAS_ANY_INTELLIGENT_LEARNS)) score += 50;
    if (has(CREATURE_RAW_FLAG_HAS_ANY_UTTERANCES)) score += 50;
    if (!has(CREATURE_RAW_FLAG_HAS_ANY_CANNOT_BREATHE_AIR)) score += 50;
    if (has(CREATURE_RAW_FLAG_HAS_ANY_CANNOT_BREATHE_WATER)) score += 50;
    if (!has(CREATURE_RAW_FLAG_SAVAGE)) score += 50;
    if (!has(CREATURE_RAW_FLAG_EVIL)) score += 50;
    if (!has(CREATURE_RAW_FLAG_GOOD)) score += 50;
    // The first candidate is taken whatever its score. After it only a strictly higher score wins,
    // so a tie goes to the lower index.
    if (best == -1 || score > best_score) {
      best = int16_t(i);
      best_score = score;
    }
  }
  return best;
}
