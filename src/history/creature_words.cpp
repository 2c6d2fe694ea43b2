/*
 * Turns a race, caste or sex number into the English word a sentence needs. The name and adjective
 * getters share one lookup in the world's creature raws, and the pronoun getters share one
 * three-way choice to which each passes its own forms.
 */
#include "history/creature_words.h"

#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// which: 0 singular, 1 plural, 2 adjective.
void creature_word(int32_t race, std::string &out, int which, int32_t caste)
{
  out.clear();
  const std::vector<creature_rawst *> &creatures = world.raws.creatures.creatures;
  // An unknown race leaves the string just cleared, so the caller sees an empty word and not its
  // old text.
  if (race < 0 || race >= int32_t(creatures.size()) || !creatures[size_t(race)]) return;
  const creature_rawst &creature = *creatures[size_t(race)];
  if (caste >= 0 && caste < int32_t(creature.caste.size()) && creature.caste[size_t(caste)]) {
    const caste_rawst &c = *creature.caste[size_t(caste)];
    out = which == 0 ? c.caste_name : which == 1 ? c.caste_name_plural : c.caste_name_adj;
    // A caste without a word of this form falls through to the creature's own.
    if (!out.empty()) return;
  }
  // Indexes by the form number, so it has to stay 0 to 2.
  out = creature.name[which];
}

void pronoun(int32_t sex, std::string &out, const char *male, const char *female, const char *neuter,
             bool capitalize)
{
  out = sex == 1 ? male : sex == 0 ? female : neuter;
  if (capitalize && !out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = char(out[0] - 'a' + 'A');
}

}  // namespace

void get_creature_name(int32_t race, std::string &out, bool plural, int32_t caste)
{
  creature_word(race, out, plural ? 1 : 0, caste);
}

void get_creature_adjective(int32_t race, std::string &out, int32_t caste) { creature_word(race, out, 2, caste); }

void get_subject_pronoun(int32_t sex, std::string &out, bool capitalize)
{
  pronoun(sex, out, "he", "she", "it", capitalize);
}

void get_object_pronoun(int32_t sex, std::string &out) { pronoun(sex, out, "him", "her", "it", false); }

void get_reflexive_pronoun(int32_t sex, std::string &out) { pronoun(sex, out, "himself", "herself", "itself", false); }

void get_possessive_pronoun(int32_t sex, std::string &out, bool capitalize)
{
  pronoun(sex, out, "his", "her", "its", capitalize);
}
