// The creature handler's share of the material registry rebuild: creature
// materials in the use lists, fish and egg castes in lists 1 to 3, and the
// rule that decides which castes a syndrome reaches.

#include <algorithm>
#include <string>
#include <vector>

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// Adds the id to an ascending list without repeats.
void add_syndrome_id(std::vector<int32_t> &list, int32_t id)
{
  // The search gives the first id not below the new one, which is either the duplicate or the
  // place to insert: 3 goes into {2, 5} as {2, 3, 5}, while 5 changes nothing.
  auto at = std::lower_bound(list.begin(), list.end(), id);
  if (at == list.end() || *at != id) list.insert(at, id);
}

bool any_shared_word(const std::vector<std::string> &a, const std::vector<std::string> &b)
{
  for (const std::string &x : a)
    for (const std::string &y : b)
      if (x == y) return true;
  return false;
}

// Whether a creature entry of the syndrome (creature word with caste word or
// ALL) names this caste.
bool creature_entry_matches(const std::vector<std::string> &creatures, const std::vector<std::string> &castes,
                            const creature_rawst &creature, const caste_rawst &caste)
{
  // The two lists are paired by position, so a creature word without a caste word at the same
  // place matches nothing.
  for (size_t e = 0; e < creatures.size() && e < castes.size(); ++e)
    if (creatures[e] == creature.token && (castes[e] == caste.token || castes[e] == "ALL")) return true;
  return false;
}

}  // namespace

void creature_handlerst::register_material_uses(int32_t first, int32_t end)
{
  material_use_listst *lists = world.raws.material_registry.use_lists;
  // A negative start becomes 0 and an end past the list is cut to its size, so a caller may pass a
  // wider range than exists.
  for (int32_t a = first < 0 ? 0 : first; a < end && size_t(a) < creatures.size(); ++a) {
    creature_rawst *creature = creatures[size_t(a)];
    if (!creature) continue;
    // The slot gives the material type and the creature gives the index: slot 2 of creature 7 is
    // registered as MATERIAL_TYPE_CREATURE_FIRST + 2 with index 7.
    for (size_t i = 0; i < creature->material.size(); ++i)
      if (creature->material[i]) creature->material[i]->register_uses(int16_t(MATERIAL_TYPE_CREATURE_FIRST + i), a);
    for (size_t j = 0; j < creature->caste.size(); ++j) {
      caste_rawst *caste = creature->caste[j];
      if (!caste) continue;
      if (caste->caste_flags.is_set(CASTE_RAW_FLAG_FISHITEM)) {
        // Only the position in the prepared fish list is kept on the caste; the result of the
        // second add is not used.
        caste->stockpile_index_fish = lists[USE_LIST_FISH].add(int16_t(a), int32_t(j));
        lists[USE_LIST_UNPREPARED_FISH].add(int16_t(a), int32_t(j));
      }
      if (caste->caste_flags.is_set(CASTE_RAW_FLAG_LAYS_EGGS))
        caste->stockpile_index_egg = lists[USE_LIST_EGG].add(int16_t(a), int32_t(j));
    }
  }
}

void creature_handlerst::register_syndrome_targets(const syndromest *syndrome)
{
  if (!syndrome) return;
  for (size_t c = creatures.size(); c-- > 0;) {
    creature_rawst *creature = creatures[c];
    if (!creature) continue;
    for (size_t k = creature->caste.size(); k-- > 0;) {
      caste_rawst *caste = creature->caste[k];
      // The null test must come first, and the indices passed on are positions in the creature and
      // caste lists.
      if (!caste || !syndrome_affects_caste(*syndrome, int32_t(c), int32_t(k))) continue;
      // The four flags are tested separately, so a syndrome with two of them enters two lists and
      // one with none enters no list. Running this again for the same syndrome adds no repeats.
      if (syndrome->flags & SYNDROME_FLAG_INJECTED) add_syndrome_id(caste->syndromes_injected, syndrome->id);
      if (syndrome->flags & SYNDROME_FLAG_CONTACT) add_syndrome_id(caste->syndromes_contact, syndrome->id);
      if (syndrome->flags & SYNDROME_FLAG_INHALED) add_syndrome_id(caste->syndromes_inhaled, syndrome->id);
      if (syndrome->flags & SYNDROME_FLAG_INGESTED) add_syndrome_id(caste->syndromes_ingested, syndrome->id);
    }
  }
}

bool creature_handlerst::syndrome_affects_caste(const syndromest &syndrome, int32_t race, int32_t caste_index) const
{
  const creature_rawst *creature = get_creature(race);
  const caste_rawst *caste = get_caste(race, caste_index);
  if (!creature || !caste) return false;
  // A syndrome that names no target class or creature starts out reaching every caste, and the
  // immunities below then narrow that.
  bool affected = syndrome.affected_classes.empty() && syndrome.affected_creatures.empty();
  if (any_shared_word(syndrome.affected_classes, caste->creature_class)) affected = true;
  // Class immunity cancels only what a class or the open default gave. A caste sharing both an
  // affected and an immune class is dropped here, yet an affected creature entry naming it still
  // brings it back.
  if (affected && any_shared_word(syndrome.immune_classes, caste->creature_class)) affected = false;
  if (!affected &&
      !creature_entry_matches(syndrome.affected_creatures, syndrome.affected_castes, *creature, *caste))
    return false;
  // An immune creature entry has the last word, over both classes and affected creature entries.
  return !creature_entry_matches(syndrome.immune_creatures, syndrome.immune_castes, *creature, *caste);
}
