#pragma once
// Whether a creature's castes find the foods they are limited to among the
// populations of one place: the world's regions and its features both drop
// the creatures whose specific foods are missing.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "defs/creature_raw.h"

// Population kinds 0, 1, 3 and 4 are creatures; 5 to 7 are plants.
inline bool is_creature_population_kind(int16_t kind) { return kind == 0 || kind == 1 || kind == 3 || kind == 4; }

// True when every caste that eats only some plants or creatures finds one of
// them in `list` (entries reached through `->kind` and `->race`).
template <class List>
bool castes_find_their_foods(const creature_rawst &raw, const List &list)
{
  for (const caste_rawst *caste : raw.caste) {
    if (!caste || (caste->specific_food_plant_ids.empty() && caste->specific_food_creature_ids.empty())) continue;
    bool found = false;
    for (const auto &other : list) {
      const std::vector<int32_t> *foods = other->kind >= 5 && other->kind <= 7 ? &caste->specific_food_plant_ids
                                          : is_creature_population_kind(other->kind)
                                              ? &caste->specific_food_creature_ids
                                              : nullptr;
      if (foods && std::find(foods->begin(), foods->end(), int32_t(other->race)) != foods->end()) {
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}
