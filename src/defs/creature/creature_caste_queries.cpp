// The creature handler's answers about a caste's blood, workable tissues and
// main attacks, the contest of two creatures, the wild creatures that suit a
// place, caste filters and a few plain values.

#include <algorithm>
#include <string>
#include <vector>

#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/creature/caste_attack.h"
#include "defs/creature/creature_temperature.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "world/material_reference.h"
#include "world/world.h"

// Both bounds are inclusive, and a bound of TEMPERATURE_NONE is open. With a safe range of 9900 to
// 10100, a temperature of 10100 passes and 10101 fails.
bool creature_stands_temperature(const creature_rawst &creature, uint16_t t)
{
  // A place without a temperature suits every creature. This test comes first, as the marker value
  // would otherwise be compared with the bounds like a real temperature.
  if (t == TEMPERATURE_NONE) return true;
  if (creature.safe_low_temp != TEMPERATURE_NONE && t < creature.safe_low_temp) return false;
  if (creature.safe_high_temp != TEMPERATURE_NONE && t > creature.safe_high_temp) return false;
  return true;
}

namespace {

bool has_word(const std::vector<std::string> &list, const std::string &word)
{
  return std::find(list.begin(), list.end(), word) != list.end();
}

// Joins three tests: overlapping depths, the flags asked for, and both ends of the temperature
// range. Testing the two ends is enough for real temperatures, because the creature's safe range
// has no gaps: what stands both ends stands everything between them.
bool wild_place_fits(const creature_rawst &creature, int32_t flag_a, int32_t flag_b, uint16_t low, uint16_t high,
                     int32_t min_depth, int32_t max_depth)
{
  // The depth ranges only have to touch. A creature living at 1 to 3 fits a search of 3 to 5, but
  // not one of 4 to 5.
  if (creature.max_depth < min_depth || creature.min_depth > max_depth) return false;
  // flag_a is compulsory: -1 or any other number outside the flag range rejects the creature. The
  // range is checked before is_set, so a bad number is never used to read the flags.
  if (flag_a < 0 || flag_a >= CREATURE_RAW_FLAG_COUNT || !creature.flags.is_set(flag_a)) return false;
  // flag_b may be -1 for no second condition; any other number out of range rejects the creature,
  // as with flag_a.
  if (flag_b != -1 && (flag_b < 0 || flag_b >= CREATURE_RAW_FLAG_COUNT || !creature.flags.is_set(flag_b)))
    return false;
  return creature_stands_temperature(creature, low) && creature_stands_temperature(creature, high);
}

// Whether a wild creature lives in the place and its alignment is the one
// wanted: a savage, evil or good creature only when that is wanted, any
// other only when none of them is. A creature that occurs as a people's race
// fits only a search for such races.
bool wild_creature_fits(const creature_rawst &creature, int32_t flag_a, int32_t flag_b, bool want_savage,
                        bool want_evil, bool want_good, uint16_t low_temperature, uint16_t high_temperature,
                        int32_t min_depth, int32_t max_depth)
{
  // Only flag_b is looked at here. A search that passes this flag as flag_a and -1 as flag_b finds
  // nothing, since each creature that has the flag is turned away at this point.
  if (creature.flags.is_set(CREATURE_RAW_FLAG_OCCURS_AS_ENTITY_RACE) &&
      flag_b != CREATURE_RAW_FLAG_OCCURS_AS_ENTITY_RACE)
    return false;
  if (!wild_place_fits(creature, flag_a, flag_b, low_temperature, high_temperature, min_depth, max_depth))
    return false;
  // The first alignment the creature has decides, in the order savage, evil, good. A creature both
  // savage and evil is judged by want_savage alone.
  if (creature.flags.is_set(CREATURE_RAW_FLAG_SAVAGE)) return want_savage;
  if (creature.flags.is_set(CREATURE_RAW_FLAG_EVIL)) return want_evil;
  if (creature.flags.is_set(CREATURE_RAW_FLAG_GOOD)) return want_good;
  return !want_savage && !want_evil && !want_good;
}

// Reads the creature's HAS_ANY_ flags, which derive_creature_flags gathers from the castes, so one
// such caste makes the whole creature monstrous.
bool is_monstrous(const creature_rawst &creature)
{
  for (int32_t flag : {CREATURE_RAW_FLAG_HAS_ANY_MEGABEAST, CREATURE_RAW_FLAG_HAS_ANY_SEMIMEGABEAST,
                       CREATURE_RAW_FLAG_HAS_ANY_FEATURE_BEAST, CREATURE_RAW_FLAG_HAS_ANY_TITAN,
                       CREATURE_RAW_FLAG_HAS_ANY_UNIQUE_DEMON})
    if (creature.flags.is_set(flag)) return true;
  return false;
}

// A contestant's score: its material's impact fracture / 10000 and its size
// / 300, at least 1.
int32_t contest_score(int32_t race, int32_t caste)
{
  const caste_rawst *c = world.raws.creatures.get_caste(race, caste);
  // An unknown caste still gets a score: its size counts as 0 and material type 0, index 0 is
  // looked up in place of its own.
  const int16_t mat_type = c ? int16_t(c->forced_material) : 0;
  const int32_t mat_index = c ? c->forced_matgloss : 0;
  const materialst *material = decode_material(world, mat_type, mat_index);
  // Each division drops its remainder separately. A fracture value of 1080000 and a size of 60000
  // give 108 + 200 = 308, while a size of 299 adds nothing.
  const int32_t score = (material ? material->fracture[STRAIN_TYPE_IMPACT] / 10000 : 0) + (c ? c->general_size : 0) / 300;
  // roll_creature_force_contest divides by one of these scores, so the floor of 1 also keeps it
  // from dividing by zero.
  return std::max(score, 1);
}

}  // namespace

// The first contestant wins only if two draws go its way: the first, scaled down, must be below
// its score as a whole percentage of the other's, and the second must reach the fixed threshold.
// Scores of 50 and 200 give 25, so the scaled draw may be 24 at most. A score of 1 against 101
// gives 0 and can't win. The second draw is taken only after the first succeeds, so the number of
// draws used varies.
bool roll_creature_force_contest(int32_t race_a, int32_t caste_a, int32_t race_b, int32_t caste_b)
{
  // With the cap, the product a * 100 is at most 1000000000. Two scores above the cap count as
  // equal.
  const int64_t a = std::min(contest_score(race_a, caste_a), 10000000);
  const int64_t b = std::min(contest_score(race_b, caste_b), 10000000);
  if (int64_t(random_draw() / 2147484) >= a * 100 / b) return false;
  return random_draw() >= 1073741824u;
}

// For an unknown caste only out_type is written, as -1; out_index and out_state keep what the
// caller had in them, so the type has to be tested first.
void creature_handlerst::get_blood_material(int32_t race, int32_t caste, int16_t &out_type, int32_t &out_index,
                                            int16_t &out_state) const
{
  const caste_rawst *c = get_caste(race, caste);
  if (!c) {
    out_type = -1;
    return;
  }
  out_type = c->blood_mat_type;
  out_index = c->blood_mat_index;
  out_state = c->blood_state;
}

// Appends to the two lists without clearing them, so a caller can gather several castes. The lists
// grow together, entry for entry, from the last tissue to the first, and a material shared by two
// tissues is entered twice.
void creature_handlerst::get_craftable_tissue_materials(int32_t race, int32_t caste, std::vector<int16_t> &out_types,
                                                        std::vector<int32_t> &out_indexes) const
{
  const caste_rawst *c = get_caste(race, caste);
  if (!c) return;
  const std::vector<int16_t> &types = c->body_info.tissue_mat_type;
  const std::vector<int32_t> &indexes = c->body_info.tissue_mat_index;
  // The shorter list sets the count, so a type without an index is never read.
  for (size_t i = std::min(types.size(), indexes.size()); i-- > 0;) {
    const materialst *material = decode_material(world, types[i], indexes[i]);
    if (!material) continue;
    bool workable = false;
    // One of the five item flags is enough to make the material workable.
    for (int32_t flag : {MATERIAL_FLAG_ITEMS_LEATHER, MATERIAL_FLAG_ITEMS_SOFT, MATERIAL_FLAG_ITEMS_HARD,
                         MATERIAL_FLAG_ITEMS_BARRED, MATERIAL_FLAG_ITEMS_SCALED})
      workable = workable || material->flags.is_set(flag);
    if (!workable) continue;
    out_types.push_back(types[i]);
    out_indexes.push_back(indexes[i]);
  }
}

// Merges into the caller's list, which must be empty or already sorted in ascending order, because
// the place of each skill is found by binary search. A skill already present isn't added again, so
// calls for several castes give one list without repeats.
void creature_handlerst::get_main_attack_skills(int32_t race, int32_t caste, std::vector<int16_t> &skills) const
{
  const caste_rawst *c = get_caste(race, caste);
  if (!c) return;
  const std::vector<caste_attackst *> &attacks = c->body_info.attacks;
  for (size_t i = attacks.size(); i-- > 0;) {
    if (!attacks[i] || !(attacks[i]->flags & CASTE_ATTACK_FLAG_MAIN)) continue;
    const int16_t skill = attacks[i]->skill;
    auto at = std::lower_bound(skills.begin(), skills.end(), skill);
    if (at == skills.end() || *at != skill) skills.insert(at, skill);
  }
}

// Replaces the list with the fitting creatures' indexes, highest first, because the walk runs
// backwards.
void creature_handlerst::list_wild_creatures(std::vector<int16_t> &out, int32_t flag_a, int32_t flag_b,
                                             bool want_savage, bool want_evil, bool want_good,
                                             uint16_t low_temperature, uint16_t high_temperature,
                                             int32_t min_depth, int32_t max_depth) const
{
  out.clear();
  for (size_t i = creatures.size(); i-- > 0;) {
    const creature_rawst *creature = creatures[i];
    if (!creature || creature->flags.is_set(CREATURE_RAW_FLAG_DOES_NOT_EXIST) || is_monstrous(*creature)) continue;
    if (wild_creature_fits(*creature, flag_a, flag_b, want_savage, want_evil, want_good, low_temperature,
                           high_temperature, min_depth, max_depth))
      out.push_back(int16_t(i));
  }
}

// Gathers all candidates first and then draws one position among them, so a creature's frequency
// plays no part in the choice. The answer is -1 when nothing fits.
int16_t creature_handlerst::pick_random_wild_creature(int32_t flag_a, int32_t flag_b, bool want_evil, bool want_good,
                                                      uint16_t low_temperature, uint16_t high_temperature,
                                                      int32_t min_depth, int32_t max_depth) const
{
  std::vector<int16_t> candidates;
  for (size_t i = 0; i < creatures.size(); ++i) {
    const creature_rawst *creature = creatures[i];
    if (!creature || is_monstrous(*creature) || creature->flags.is_set(CREATURE_RAW_FLAG_SAVAGE)) continue;
    // Savage creatures were left out above, so no savage one is wanted.
    if (wild_creature_fits(*creature, flag_a, flag_b, false, want_evil, want_good, low_temperature, high_temperature,
                           min_depth, max_depth))
      candidates.push_back(int16_t(i));
  }
  // Returning here keeps random_below from being asked for a number below 0 candidates.
  if (candidates.empty()) return -1;
  return candidates[random_below(uint32_t(candidates.size()))];
}

// Each part of the selector that is left empty sets no condition, so an empty selector matches any
// caste that exists.
bool creature_handlerst::matches_creature_selector(const creature_selectorst &selector, int32_t race, int32_t caste) const
{
  const creature_rawst *creature = get_creature(race);
  const caste_rawst *c = get_caste(race, caste);
  if (!creature || !c) return false;
  if (!selector.creature.empty()) {
    if (creature->token != selector.creature) return false;
    // The caste list is read only when the selector also names a creature; without one, the castes
    // it lists have no effect.
    if (!selector.castes.empty() && !has_word(selector.castes, c->token)) return false;
  }
  for (const std::string &word : selector.required_classes)
    if (!has_word(c->creature_class, word)) return false;
  for (const std::string &word : selector.forbidden_classes)
    if (has_word(c->creature_class, word)) return false;
  return true;
}

// Asks whether each caste that has flag_a also has flag_b. Castes without flag_a are passed over,
// not counted as failures, so the answer is true when no caste is left to test or the race is
// unknown.
bool creature_handlerst::all_active_castes_have_flag(int32_t race, int32_t map_row, bool only_active, int32_t flag_a,
                                                     int32_t flag_b) const
{
  const creature_rawst *creature = get_creature(race);
  if (!creature) return true;
  auto has = [](const caste_rawst &c, int32_t flag) {
    return flag >= 0 && flag < CASTE_RAW_FLAG_COUNT && c.caste_flags.is_set(flag);
  };
  for (size_t k = creature->caste.size(); k-- > 0;) {
    const caste_rawst *c = creature->caste[k];
    if (!c) continue;
    if (only_active && caste_is_inactive_now(*c, map_row)) continue;
    if (flag_a != -1 && !has(*c, flag_a)) continue;
    // With flag_b at -1 the question becomes whether no caste passes the filters: the first one
    // that does makes the answer false.
    if (flag_b == -1 || !has(*c, flag_b)) return false;
  }
  return true;
}

int32_t creature_handlerst::get_frequency(int32_t race) const
{
  const creature_rawst *creature = get_creature(race);
  return creature ? creature->frequency : 0;
}

int32_t creature_handlerst::get_petvalue(int32_t race, int32_t caste) const
{
  const caste_rawst *c = get_caste(race, caste);
  return c ? c->petvalue : 0;
}
