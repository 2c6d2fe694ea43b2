// The per-part caches the body's size and warmth rest on: each part's size
// scaled by the unit's appearance, and its insulation by tissue, muscle and
// fat. Each is rebuilt only after its cache bit was cleared.
#include <algorithm>
#include <cstdint>

#include "defs/attributes.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "units/body_size_rules.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// Works out part sizes, natural and clothing insulation, and healing intervals from the body plan,
// the caste record and the unit's own attributes. The size and insulation updates return at once
// while their bit in flags3 or flags2 is set; healing is keyed instead on the recuperation it was
// last worked out for. Insulation runs in three passes, because small parts borrow from their
// parent's finished clothing value.
constexpr int32_t STRENGTH_CAP = 5000;

int16_t clamp16(int64_t v) { return (int16_t)std::clamp<int64_t>(v, INT16_MIN, INT16_MAX); }

// A healing rate turned interval: slower with little recuperation, and at
// most a hundred times the rate; a rate of 0 or less stands as it is.
int32_t healing_interval(int32_t rate, int32_t recuperation)
{
  if (rate <= 0) return rate;
  if (recuperation <= 0) return (int32_t)std::min<int64_t>((int64_t)rate * 100, INT32_MAX);
  // A recuperation of 1000 leaves the rate as it is: rate 100 gives 50 at 2000 and 200 at 500. At
  // 5 it would be 20000, which the clamp holds to 10000.
  const int64_t interval = (int64_t)rate * 1000 / recuperation;
  return (int32_t)std::clamp<int64_t>(interval, 1, (int64_t)rate * 100);
}

}  // namespace

void unitst::update_body_part_sizes()
{
  if (flags3 & UNIT_FLAGS3_PART_SIZES_CURRENT) return;
  body_part_sizes.clear();
  // Returning without setting the bit means the next call tries again.
  if (!body) return;
  const size_t n = body->body_parts.size();
  body_part_sizes.resize(n);
  std::vector<int64_t> factor(n, 100000);
  if (const caste_rawst *c = world.raws.creatures.get_caste(race, caste)) {
    const size_t slots = std::min(part_modifiers.size(), c->bp_mod_slot_modifier.size());
    for (size_t i = slots; i-- > 0;) {
      const int32_t m = c->bp_mod_slot_modifier[i];
      if (m < 0 || (size_t)m >= c->bp_appearance_modifiers.size()) continue;
      const int16_t type = c->bp_appearance_modifiers[m]->type;
      if (type < APPEARANCE_KIND_HEIGHT || type > APPEARANCE_KIND_LENGTH) continue;
      // Only slots whose layer is -1 change the size of the part as a whole.
      if (i >= c->bp_mod_slot_layer.size() || c->bp_mod_slot_layer[i] != -1) continue;
      const int16_t part = i < c->bp_mod_slot_part.size() ? c->bp_mod_slot_part[i] : -1;
      if (part < 0 || (size_t)part >= n) continue;
      int64_t v = part_modifiers[i];
      if (i < part_modifier_percents.size()) v = v * part_modifier_percents[i] / 100;
      // Modifiers on one part multiply. A value of 150 at 80 percent is 120, taking 100000 to
      // 120000; a second of 50 gives 60000, so a part of size 500 ends at 300.
      factor[part] = v * factor[part] / 100;
    }
  }
  for (size_t p = 0; p < n; ++p) {
    // The upper limit of 1000 percent holds a part to ten times its plan size.
    const int64_t percent = std::clamp<int64_t>(factor[p] / 1000, 0, 1000);
    body_part_sizes[p] = (int32_t)(body->body_parts[p]->relsize * percent / 100);
  }
  flags3 |= UNIT_FLAGS3_PART_SIZES_CURRENT;
}

void unitst::update_body_part_insulation()
{
  if (flags2 & UNIT_FLAGS2_INSULATION_CURRENT) return;
  body_part_insulation.clear();
  body_part_clothing_insulation.clear();
  if (!body) return;
  const size_t n = body->body_parts.size();
  body_part_insulation.resize(n);
  body_part_clothing_insulation.assign(n, 0);
  const int64_t strength = std::max(effective_physical_attribute(PHYSICAL_ATTRIBUTE_STRENGTH), 0);
  const bool valid = world.raws.creatures.get_caste(race, caste) != nullptr;
  const int64_t fat_steps = std::min(stored_fat, BODY_STORED_FAT_MAX) / BODY_FAT_STEP;
  for (size_t p = 0; p < n; ++p) {
    const caste_body_partst &part = *body->body_parts[p];
    int64_t strength_term = part.insulation_strength, fat_term = part.insulation_energy;
    if (valid) {
      // Positive terms scale with the unit and the others are doubled. At strength 1500 a term of
      // 4 becomes 6 and -4 becomes -8; the cap limits the factor to 5. Without a caste record the
      // plan's terms are added as they stand.
      strength_term = strength_term > 0 ? strength_term * std::min<int64_t>(strength, STRENGTH_CAP) / 1000
                                        : strength_term * 2;
      fat_term = fat_term > 0 ? fat_term * fat_steps / 100 : fat_term * 2;
    }
    body_part_insulation[p] = clamp16(part.insulation_base + strength_term + fat_term);
  }
  // Worn clothing adds to the parts it covers; a finger takes the warmth of
  // the glove on its hand.
  for (size_t p = 0; p < n; ++p) {
    const caste_body_partst &part = *body->body_parts[p];
    if (part.flags.is_set(BODY_PART_FLAG_INTERNAL) && part.flags.is_set(BODY_PART_FLAG_SMALL)) continue;
    int32_t sum = body_part_clothing_insulation[p];
    for (const unit_inventory_itemst *entry : inventory)
      if (entry) sum += get_item_coverage(*entry, (int32_t)p);
    body_part_clothing_insulation[p] = clamp16(sum);
  }
  // A separate pass, since the parent's clothing value must be complete first. A finger at 5 under
  // a glove worth 30 becomes 35, and if the hand itself has 40 the finger is raised to 40.
  for (size_t p = 0; p < n; ++p) {
    const caste_body_partst &part = *body->body_parts[p];
    if (!part.flags.is_set(BODY_PART_FLAG_SMALL) || part.parent < 0 || (size_t)part.parent >= n) continue;
    body_part_insulation[p] = clamp16((int32_t)body_part_insulation[p] + body_part_clothing_insulation[part.parent]);
    body_part_insulation[p] = std::max(body_part_insulation[p], body_part_insulation[part.parent]);
  }
  flags2 |= UNIT_FLAGS2_INSULATION_CURRENT;
}

void unitst::update_healing_intervals()
{
  const int32_t recuperation = std::max(effective_physical_attribute(PHYSICAL_ATTRIBUTE_RECUPERATION), 0);
  // Only recuperation is compared, so to rebuild the intervals for another reason
  // healing_recuperation has to change first.
  if (recuperation == healing_recuperation) return;
  layer_healing_intervals.clear();
  if (body) {
    const size_t layers = std::min(body->layer_part.size(), body->layer_in_part.size());
    layer_healing_intervals.resize(layers);
    for (size_t g = 0; g < layers; ++g) {
      const int32_t p = body->layer_part[g], l = body->layer_in_part[g];
      int32_t rate = 0;
      // A layer whose part or layer index is out of range keeps rate 0, which healing_interval
      // passes through unchanged.
      if (p >= 0 && (size_t)p < body->body_parts.size() && l >= 0 && (size_t)l < body->body_parts[p]->layers.size())
        rate = body->body_parts[p]->layers[l]->healing_rate;
      layer_healing_intervals[g] = healing_interval(rate, recuperation);
    }
  }
  const caste_rawst *c = world.raws.creatures.get_caste(race, caste);
  tendon_healing_interval = c ? healing_interval(c->tendons_value, recuperation) : 0;
  ligament_healing_interval = c ? healing_interval(c->ligaments_value, recuperation) : 0;
  healing_recuperation = recuperation;
}
