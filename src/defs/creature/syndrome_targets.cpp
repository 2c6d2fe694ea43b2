// Which castes a syndrome can affect, by the classes and creatures it names,
// and the syndrome index that numbers every syndrome and syndrome effect.
#include <algorithm>

#include "core/id_vector.h"
#include "defs/creature_raw.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "units/creature_interaction_effect.h"
#include "world/world.h"

namespace {

// One common name is enough. An empty list on either side gives false.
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
  // The two lists are read in pairs, entry i of one with entry i of the other, and an entry
  // without a partner is ignored.
  for (size_t i = 0; i < creatures.size() && i < castes.size(); ++i)
    if (creatures[i] == creature.token && (castes[i] == caste.token || castes[i] == "ALL")) return true;
  return false;
}

}  // namespace

// Classes are weighed first, then creature entries, so a named creature can be affected even
// though an immune class took it out. An immune creature entry is the last word and overrides
// both. An unknown race or caste is not affected.
bool creature_handlerst::syndrome_affects_caste(const syndromest *syndrome, int32_t race, int32_t caste) const
{
  const creature_rawst *creature = get_creature(race);
  const caste_rawst *c = get_caste(race, caste);
  if (!syndrome || !creature || !c) return false;
  // A syndrome that names no affected class and no affected creature starts out affecting
  // everyone, and the immune lists then take castes out.
  bool affected = syndrome->affected_classes.empty() && syndrome->affected_creatures.empty();
  if (shares_class(syndrome->affected_classes, *c)) affected = true;
  if (affected && shares_class(syndrome->immune_classes, *c)) affected = false;
  // For a caste in both an affected and an immune class, affected is false here, and only a
  // matching creature entry lets it go on.
  if (!affected && !names_caste(syndrome->affected_creatures, syndrome->affected_castes, *creature, *c)) return false;
  return !names_caste(syndrome->immune_creatures, syndrome->immune_castes, *creature, *c);
}

// Adds the syndrome's id to the lists of each caste it can affect, one list for each way of
// exposure flagged, so one syndrome may stand in several. The id must already be set. Only castes
// present at the time of the call are reached.
void creature_handlerst::register_syndrome_targets(const syndromest *syndrome)
{
  if (!syndrome) return;
  for (size_t r = creatures.size(); r-- > 0;) {
    if (!creatures[r]) continue;
    for (size_t c = creatures[r]->caste.size(); c-- > 0;) {
      caste_rawst *caste = creatures[r]->caste[c];
      if (!caste || !syndrome_affects_caste(syndrome, int32_t(r), int32_t(c))) continue;
      const uint32_t flags = syndrome->flags;
      if (flags & SYNDROME_FLAG_INJECTED) add_unique_to_binary_vector(syndrome->id, caste->syndromes_injected);
      if (flags & SYNDROME_FLAG_CONTACT) add_unique_to_binary_vector(syndrome->id, caste->syndromes_contact);
      if (flags & SYNDROME_FLAG_INHALED) add_unique_to_binary_vector(syndrome->id, caste->syndromes_inhaled);
      if (flags & SYNDROME_FLAG_INGESTED) add_unique_to_binary_vector(syndrome->id, caste->syndromes_ingested);
    }
  }
}

// The index keeps parallel arrays: position i of the material, interaction and pointer arrays
// describes syndrome i, and likewise for effects. A push added or dropped in one array alone would
// shift the others. The index stores the pointers it is given, not copies.
void register_syndromes(const std::vector<syndromest *> &list, int16_t mat_type, int32_t mat_index,
                        int32_t interaction)
{
  syndrome_indexst &index = world.raws.material_registry.syndrome_index;
  for (syndromest *syndrome : list) {
    if (!syndrome) continue;
    // The size before the push is the new syndrome's position, so the first gets id 0. Null
    // entries use up no number. This comes before register_syndrome_targets, which copies the id
    // into the castes.
    syndrome->id = int32_t(index.syndromes.size());
    index.syndrome_mat_type.push_back(mat_type);
    index.syndrome_mat_index.push_back(mat_index);
    index.syndrome_interaction.push_back(interaction);
    index.syndromes.push_back(syndrome);
    world.raws.creatures.register_syndrome_targets(syndrome);
    for (creature_interaction_effectst *effect : syndrome->effects) {
      if (!effect) continue;
      effect->syndrome_id = syndrome->id;
      // Effects are numbered across all syndromes, not within their own: with 10 effects already
      // in the index, a syndrome with two gives them 10 and 11.
      effect->index_id = int32_t(index.effects.size());
      index.effect_mat_type.push_back(mat_type);
      index.effect_mat_index.push_back(mat_index);
      index.effect_interaction.push_back(interaction);
      index.effects.push_back(effect);
    }
  }
}
