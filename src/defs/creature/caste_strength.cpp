// How dangerous a caste is: its best attack, its size, the material it is
// made of and its abilities, in one number that armies and history compare.

#include <algorithm>

#include "defs/creature/caste_attack.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "world/material_reference.h"
#include "world/world.h"

// Starts at 1, so an attack without counted blood drinking still scores. Each drinking range adds
// its minimum plus maximum, divided by 32 and rounded up: 10 to 30 gives (40 + 31) >> 5 = 2. A
// target_race of -1 skips the blood check, so drinking counts.
int32_t caste_attackst::strength_value(int32_t target_race, int32_t target_caste, int32_t flags) const
{
  int32_t value = 1;
  for (size_t i = specialattack_type.size(); i-- > 0;) {
    if (specialattack_type[i] != SPECIAL_ATTACK_SUCK_BLOOD) continue;
    // Drinking counts only against a target that has blood.
    if (target_race != -1 &&
        !world.raws.creatures.caste_has_flag(target_race, target_caste, CASTE_RAW_FLAG_HAS_BLOOD))
      continue;
    if (flags & 3) continue;
    value += (specialattack_min[i] + specialattack_max[i] + 31) >> 5;
  }
  return value;
}

namespace {

// The size at `age` days on the growth curve, between the stages around it.
int32_t size_at_age(const caste_rawst &caste, int32_t age)
{
  const std::vector<int32_t> &sizes = caste.body_size, &days = caste.body_size_day;
  if (sizes.empty()) return 0;
  // Age -1 asks for the final size. Day and size lists of different lengths cannot be paired, so
  // they give it too.
  if (age == -1 || days.size() != sizes.size()) return sizes.back();
  size_t k = 0;
  while (k + 1 < days.size() && days[k + 1] <= age) ++k;
  // From the last stage on there is nothing to interpolate towards, and equal days would divide by
  // zero below.
  if (k + 1 >= sizes.size() || days[k + 1] == days[k] || sizes[k + 1] == sizes[k]) return sizes[k];
  const int64_t span = int64_t(days[k + 1]) - days[k];
  // Sizes 1000 at day 0 and 5000 at day 400 give (5000 * 100 + 300 * 1000) / 400 = 2000 at day
  // 100. The products are taken in 64 bits because they can exceed 32.
  return int32_t((int64_t(sizes[k + 1]) * (int64_t(age) - days[k]) + (int64_t(days[k + 1]) - age) * sizes[k]) / span);
}

struct strength_bonusst {
  int16_t flag;
  int32_t bonus;
};

const strength_bonusst STRENGTH_BONUSES[] = {
    {CASTE_RAW_FLAG_FLIER, 5},       {CASTE_RAW_FLAG_WEBBER, 10},     {CASTE_RAW_FLAG_NOEXERT, 2},
    {CASTE_RAW_FLAG_NOPAIN, 2},      {CASTE_RAW_FLAG_EXTRAVISION, 1}, {CASTE_RAW_FLAG_NOBREATHE, 1},
    {CASTE_RAW_FLAG_NOSTUN, 1},      {CASTE_RAW_FLAG_NONAUSEA, 1},    {CASTE_RAW_FLAG_NO_DIZZINESS, 1},
    {CASTE_RAW_FLAG_TRANCES, 1},     {CASTE_RAW_FLAG_NOSTUCKINS, 1},  {CASTE_RAW_FLAG_NOFEAR, 1},
    {CASTE_RAW_FLAG_NOTHOUGHT, 1},   {CASTE_RAW_FLAG_NO_THOUGHT_CENTER_FOR_MOVEMENT, 1},
    {CASTE_RAW_FLAG_NO_CONNECTIONS_FOR_MOVEMENT, 2},
};

}  // namespace

int32_t caste_rawst::strength_value(int32_t age, int32_t target_race, int32_t target_caste, int32_t flags) const
{
  int32_t best_attack = 0;
  for (const caste_attackst *attack : body_info.attacks)
    best_attack = std::max(best_attack, attack->strength_value(target_race, target_caste, flags));
  // Attacks do not add up, only the strongest counts. A size of 70000 adds 1400.
  int64_t total = best_attack + size_at_age(*this, age) / 50;
  if (forced_material != -1)
    if (const materialst *material = decode_material(world, int16_t(forced_material), forced_matgloss))
      total += material->fracture[STRAIN_TYPE_IMPACT] / 10000;
  for (const strength_bonusst &row : STRENGTH_BONUSES)
    if (caste_flags.is_set(row.flag)) total += row.bonus;
  if (!caste_flags.is_set(CASTE_RAW_FLAG_HAS_BLOOD)) total += 2;
  // The result stays within 1 to INT32_MAX, so a strength of zero or less is never returned.
  return total <= 0 ? 1 : int32_t(std::min<int64_t>(total, INT32_MAX));
}

// Rates the caste at its final size against no particular target and keeps the result in
// army_strength. The field does not follow later changes to attacks, sizes, flags or material
// until this runs again.
int32_t caste_rawst::compute_army_strength()
{
  army_strength = strength_value(-1, -1, -1, 0);
  return army_strength;
}
