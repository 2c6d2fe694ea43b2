/*
 * Rolls the variable parts of a creature's body from its caste: the grasping part, genes,
 * modifiers, colours and grooming. roll_appearance passes part_modifiers to the creature
 * definitions to be filled, and the grooming roll then overwrites length slots in that same list,
 * so appearance has to be rolled first. Grooming matches a civilisation's style preferences
 * against the caste's tissue style units. It draws the length before the style, because the length
 * rules some styles out.
 */
#include "units/creature_body.h"

#include <algorithm>
#include <string>

#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/appearance_converters.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "world/map_access.h"
#include "world/world.h"

namespace {

template <typename T>
void free_body_list(std::vector<T> &list)
{
  // Swapping with an empty temporary releases the storage at once; clear() would keep the
  // capacity.
  std::vector<T>().swap(list);
}

// A uniform draw in lo .. hi (lo when the range is empty).
int32_t draw_between(int32_t lo, int32_t hi)
{
  if (hi <= lo) return lo;
  return lo + int32_t(random_below(uint32_t(hi - lo + 1)));
}

// The length range of the appearance modifier at a part modifier slot;
// false when the slot has none.
bool slot_length_range(const caste_rawst &caste, int32_t slot, int32_t &a, int32_t &b)
{
  if (slot < 0 || size_t(slot) >= caste.bp_mod_slot_modifier.size()) return false;
  const int32_t m = caste.bp_mod_slot_modifier[size_t(slot)];
  if (m < 0 || size_t(m) >= caste.bp_appearance_modifiers.size()) return false;
  const caste_part_appearance_modifierst *modifier = caste.bp_appearance_modifiers[size_t(m)];
  if (!modifier) return false;
  a = *std::min_element(std::begin(modifier->ranges), std::end(modifier->ranges));
  b = *std::max_element(std::begin(modifier->ranges), std::end(modifier->ranges));
  return true;
}

// Answers -1 for an unknown unit, which slot_length_range rejects, so the two chain without a
// check between them.
int32_t unit_length_slot(const caste_rawst &caste, int32_t unit)
{
  if (unit < 0 || size_t(unit) >= caste.styleable_length_slots.size()) return -1;
  return caste.styleable_length_slots[size_t(unit)];
}

}  // namespace

void creature_bodyst::destroy()
{
  free_body_list(colors);
  free_body_list(genes.app_mod_selection);
  free_body_list(genes.color_selection);
  free_body_list(tissue_styles.kinds);
  free_body_list(tissue_styles.civs);
  free_body_list(tissue_styles.preference_ids);
  free_body_list(tissue_styles.slot_ids);
  free_body_list(tissue_styles.lengths);
  free_body_list(part_modifiers);
  free_body_list(body_modifiers);
}

int32_t creature_bodyst::reserve_for_recuperation(int32_t recuperation)
{
  // Falls as the value rises: 0 gives 1,000,000, 1000 gives 500,000, and the cap makes 2000 or
  // more give 0 instead of a negative reserve.
  return (2000 - std::min(recuperation, 2000)) * 500;
}

void creature_bodyst::choose_weapon_grasp_part(const caste_rawst &caste)
{
  weapon_grasp_part = -1;
  std::vector<int16_t> grasping;
  const auto &parts = caste.body_info.body_parts;
  for (size_t p = parts.size(); p-- > 0;)
    if (parts[p] && parts[p]->flags.is_set(BODY_PART_FLAG_GRASP)) grasping.push_back(int16_t(p));
  // Without a grasping part the -1 set above stands, and random_below is not asked to choose among
  // zero.
  if (!grasping.empty()) weapon_grasp_part = grasping[random_below(uint32_t(grasping.size()))];
}

void creature_bodyst::roll_appearance(int32_t race, int32_t caste, int32_t age_days,
                                      const forced_appearancest *source)
{
  genes.app_mod_selection.clear();
  genes.color_selection.clear();
  world.raws.creatures.select_appearance(race, caste, body_modifiers, part_modifiers, colors, &genes, age_days,
                                         source);
}

int32_t roll_tissue_style_length(int32_t lo, int32_t hi)
{
  const bool lo_set = lo != TISSUE_STYLE_LENGTH_NONE, hi_set = hi != TISSUE_STYLE_LENGTH_NONE;
  if (!lo_set && !hi_set) return draw_between(0, 300);
  if (!lo_set) return hi >= 1 ? draw_between(0, hi) : 0;
  if (!hi_set) {
    // A minimum at or past the longest kept length is kept as it is; above
    // that no range is left to draw from.
    if (lo >= 10000) return lo;
    // 6000 draws from 6000 to 10000, while a minimum of 100 falls through to the next line and
    // draws from 100 to 300.
    if (lo >= 5000) return draw_between(lo, 10000);
    return lo <= 0 ? 0 : draw_between(lo, 3 * lo);
  }
  return hi > lo ? draw_between(lo, hi) : lo;
}

void creature_bodyst::roll_tissue_styles(const caste_rawst &caste, int32_t civ)
{
  roll_tissue_styles_for(tissue_styles, part_modifiers, caste, civ);
}

void roll_tissue_styles_for(tissue_stylesst &tissue_styles, std::vector<int32_t> &part_modifiers,
                            const caste_rawst &caste, int32_t civ)
{
  const size_t units = caste.styleable_parts.size();
  // The five lists are parallel and reset together before the early returns, so an unknown
  // civilisation leaves them at full size and unstyled, with part_modifiers untouched.
  tissue_styles.kinds.assign(units, -1);
  tissue_styles.civs.assign(units, -1);
  tissue_styles.preference_ids.assign(units, -1);
  tissue_styles.slot_ids.assign(units, -1);
  tissue_styles.lengths.assign(units, TISSUE_STYLE_LENGTH_NONE);
  if (civ == -1) return;
  const historical_entityst *entity = get_entity_by_id(world.entities, civ);
  if (!entity || !entity->entity_raw) return;
  const auto &preferences = entity->entity_raw->tissue_styles;
  const auto &slots = caste.tissue_style_units;
  // Both loops run from last to first and later writes replace earlier ones, so where two
  // preferences style the same unit, the one with the lower index wins.
  for (size_t pi = preferences.size(); pi-- > 0;) {
    const entity_tissue_style_rawst *preference = preferences[pi];
    if (!preference) continue;
    for (size_t si = slots.size(); si-- > 0;) {
      const caste_tissue_style_unitst *slot = slots[si];
      if (!slot || slot->id != preference->token) continue;
      const int32_t lo = preference->maintain_length_min;
      int32_t length = roll_tissue_style_length(lo, preference->maintain_length_max);
      int32_t least = lo == TISSUE_STYLE_LENGTH_NONE ? 0 : lo;
      // The paired units share one length, cut to the smallest of their maximums, while least
      // rises to the largest minimum. A draw of 250 over ranges 0 to 200 and 20 to 150 gives
      // length 150 and least 20.
      for (int32_t unit : slot->pair_slots) {
        int32_t a = 0, b = 0;
        if (!slot_length_range(caste, unit_length_slot(caste, unit), a, b)) continue;
        length = std::min(length, b);
        least = std::max(least, a);
      }
      std::vector<int32_t> weights;
      for (int16_t kind : slot->styles) {
        int32_t weight = int32_t(std::count(preference->preferred_shapings.begin(),
                                            preference->preferred_shapings.end(), kind));
        // A length of 50 still allows combing but drops the styles from braided to pony tails,
        // which are tested as one run of enum values. Shaving needs a least of 0.
        if (weight > 0 && ((kind == TISSUE_SHAPING_NEATLY_COMBED && length < 10) ||
                           (kind >= TISSUE_SHAPING_BRAIDED && kind <= TISSUE_SHAPING_PONY_TAILS && length < 100) ||
                           (kind == TISSUE_SHAPING_CLEAN_SHAVEN && least > 0)))
          weight = 0;
        // Zero weights are kept so that an index into weights is also an index into slot->styles.
        weights.push_back(weight);
      }
      // With no style left, the units keep what they had, be it unstyled or set by an earlier
      // pass.
      if (std::none_of(weights.begin(), weights.end(), [](int32_t w) { return w > 0; })) continue;
      const int16_t kind = slot->styles[size_t(weighted_random_index(weights))];
      const int32_t written = kind == TISSUE_SHAPING_CLEAN_SHAVEN ? 0 : length;
      for (int32_t unit : slot->pair_slots) {
        if (unit < 0 || size_t(unit) >= units) continue;
        tissue_styles.kinds[size_t(unit)] = kind;
        tissue_styles.civs[size_t(unit)] = civ;
        tissue_styles.preference_ids[size_t(unit)] = int32_t(pi);
        tissue_styles.slot_ids[size_t(unit)] = int32_t(si);
        tissue_styles.lengths[size_t(unit)] = written;
        const int32_t length_slot = unit_length_slot(caste, unit);
        int32_t a = 0, b = 0;
        // The modifier is clamped to the unit's own range, while the style list keeps the length
        // as written: 5 in a range of 20 to 150 stores 20 here and 5 there.
        if (slot_length_range(caste, length_slot, a, b) && size_t(length_slot) < part_modifiers.size())
          part_modifiers[size_t(length_slot)] = std::min(b, std::max(written, a));
      }
    }
  }
}

// Defined where creature_bodyst is complete; a delete through the forward declaration alone would
// not run its destructor properly.
void creature_body_deleter::operator()(creature_bodyst *body) const { delete body; }
