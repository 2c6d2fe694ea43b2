// The items' share of a roll and the attributes that practice raises.

#include "units/combat/attribute_experience.h"

#include <algorithm>

#include "defs/attributes.h"
#include "defs/converters/skill_attributes.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

constexpr int32_t ATTRIBUTE_STRENGTH = 0;

int32_t item_quality_share(const itemst *item)
{
  if (!item) return 0;
  return item->get_quality() + ((item->flags & ITEM_FLAG_ARTIFACT) ? 5 : 0);
}

// The first rate of a caste's attribute rates, -1 for an attribute it never
// improves.
int32_t attribute_cost(const int32_t (&rates)[4])
{
  return rates[0] < 1 ? -1 : rates[0];
}

}  // namespace

const itemdef_weaponst *weapon_def_of(const itemst *item)
{
  const auto *weapon = dynamic_cast<const item_weaponst *>(item);
  return weapon ? static_cast<const itemdef_weaponst *>(weapon->subtype_def) : nullptr;
}

void apply_item_roll_factors(int32_t &roll, const itemst *item, const itemst *launcher)
{
  if (!item && !launcher) return;
  const int32_t s = item_quality_share(item) + item_quality_share(launcher);
  if (s >= 1 && s <= 20) roll = int32_t(int64_t(roll) * (s + 5) / 5);
  const auto *def = weapon_def_of(launcher);
  if (!def || def->aim_difficulty <= 0) return;
  const bool was_non_negative = roll >= 0;
  roll -= def->aim_difficulty;
  if (was_non_negative && roll < 0) roll = 0;
}

void apply_attribute_experience(unit_attribute &attribute, int32_t amount, int32_t cost)
{
  if (cost == -1) return;
  attribute.unused_counter = 0;
  if (attribute.rust_counter > 0) --attribute.rust_counter;
  if (attribute.demotion_counter > 0) --attribute.demotion_counter;
  // Rust is worked off before anything is learned, as for skills: each tenth
  // of half the amount pays a point.
  if (attribute.rust > 0) {
    const int32_t points = (amount / 2 + 1) / 10 + 1;
    int32_t price = amount / 2 + 1;
    if (points > attribute.rust) {
      price = 10 * attribute.rust - 10;
      attribute.rust = 0;
    } else {
      attribute.rust -= points;
    }
    amount -= price;
  }
  if (amount <= 0) return;
  attribute.improve_counter = int32_t(std::min<int64_t>(int64_t(attribute.improve_counter) + amount, INT32_MAX));
  if (cost < 1) return;
  // Every whole cost is spent; the value stops at its maximum.
  const int32_t steps = attribute.improve_counter / cost;
  attribute.improve_counter -= steps * cost;
  if (attribute.value < attribute.max_value)
    attribute.value = int32_t(std::min<int64_t>(int64_t(attribute.value) + steps, attribute.max_value));
}

int32_t unitst::get_physical_attribute(int32_t attribute) const
{
  if (attribute < 0 || attribute >= PHYSICAL_ATTRIBUTE_COUNT) return 0;
  const unit_attribute &a = physical_attrs[attribute];
  return std::max(a.value - a.rust, 0);
}

void unitst::gain_physical_attribute_exp(int32_t attribute, int32_t amount)
{
  if (attribute < 0 || attribute >= PHYSICAL_ATTRIBUTE_COUNT) return;
  const caste_rawst *caste_def = world.raws.creatures.get_caste(race, caste);
  if (!caste_def) return;
  // The caste flag test already weighs what a curse adds or takes away.
  if (has_caste_flag(CASTE_RAW_FLAG_NO_PHYS_ATT_GAIN)) return;
  unit_attribute &a = physical_attrs[attribute];
  const int32_t before = a.value;
  apply_attribute_experience(a, amount, attribute_cost(caste_def->phys_att_rates[attribute]));
  // Strength shapes the body's build, so the cached size and weight must
  // be worked out again.
  if (attribute == ATTRIBUTE_STRENGTH && a.value != before) flags3 &= ~UNIT_FLAGS3_WEIGHT_VALID;
}

void unitst::gain_mental_attribute_exp(int32_t attribute, int32_t amount)
{
  if (!current_soul || attribute < 0 || attribute >= MENTAL_ATTRIBUTE_COUNT) return;
  const caste_rawst *caste_def = world.raws.creatures.get_caste(race, caste);
  if (!caste_def) return;
  apply_attribute_experience(current_soul->mental_attrs[attribute], amount,
                             attribute_cost(caste_def->ment_att_rates[attribute]));
}

void unitst::exercise_skill_attributes(int32_t skill, int32_t amount)
{
  int32_t p[3], m[3];
  get_skill_attributes(skill, p[0], p[1], p[2], m[0], m[1], m[2]);
  for (const int32_t a : p)
    if (a != -1) gain_physical_attribute_exp(a, amount);
  for (const int32_t a : m)
    if (a != -1) gain_mental_attribute_exp(a, amount);
}
