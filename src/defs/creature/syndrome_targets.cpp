// Which castes a syndrome can affect, by the classes and creatures it names.
#include <algorithm>

#include "defs/creature_raw.h"
#include "defs/material.h"

namespace {

bool shares_class(const std::vector<std::string> &classes, const caste_rawst &caste)
{
  for (const std::string &name : classes)
    if (std::find(caste.creature_class.begin(), caste.creature_class.end(), name) != caste.creature_class.end())
      return true;
  return false;
}

// A creature entry names the creature by token and the caste by token or ALL.
bool names_caste(const std::vector<std::string> &creatures, const std::vector<std::string> &castes,
                 const creature_rawst &creature, const caste_rawst &caste)
{
  for (size_t i = 0; i < creatures.size() && i < castes.size(); ++i)
    if (creatures[i] == creature.token && (castes[i] == caste.token || castes[i] == "ALL")) return true;
  return false;
}

}  // namespace

bool creature_handlerst::syndrome_affects_caste(const syndromest *syndrome, int32_t race, int32_t caste) const
{
  const creature_rawst *creature = get_creature(race);
  const caste_rawst *c = get_caste(race, caste);
  if (!syndrome || !creature || !c) return false;
  bool affected = syndrome->affected_classes.empty() && syndrome->affected_creatures.empty();
  if (shares_class(syndrome->affected_classes, *c)) affected = true;
  if (affected && shares_class(syndrome->immune_classes, *c)) affected = false;
  if (!affected && !names_caste(syndrome->affected_creatures, syndrome->affected_castes, *creature, *c)) return false;
  return !names_caste(syndrome->immune_creatures, syndrome->immune_castes, *creature, *c);
}
