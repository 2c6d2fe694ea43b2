/*
 * Turns a caste's raw body parts and tissue layers into the figures derived from them: indexes,
 * flags, thickness shares, temperature limits, body sizes and butchering materials. The public
 * passes all work on the same caste record and hand results on through it. finalize_caste_layers
 * has to come before the temperature, size and butchering passes, since it resolves tissue tokens
 * to indexes and fills in the insulation, thickness totals and total relative size that they read.
 * Numbering the parts needs none of those results. Bad tokens and empty parts are logged and given
 * a fallback instead of stopping the work.
 */
#include "defs/creature/caste_body_finalize.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/errorlog.h"
#include "defs/converters/body_part_converters.h"
#include "defs/caste_body.h"
#include "defs/creature/caste_records.h"
#include "defs/creature/tissue.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/tissue_material_vocab.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

constexpr uint16_t NONE_TEMP = TEMPERATURE_NONE;
constexpr int32_t APPEARANCE_LENGTH = 2;  // the LENGTH appearance modifier type
// Caps strength in layer_thickness, so a strength layer grows to at most 5000 / 1000 = 5 times its
// base.
constexpr int32_t MAX_STRENGTH = 5000;
constexpr int32_t MAX_ENERGY = 999999;
// The stored energy butchering assumes: 50000 / 2500 = 20 steps, which leaves an energy layer a
// fifth of its base thickness.
constexpr int32_t BUTCHER_ENERGY = 50000;

// A sum kept within 32 bits: a body of many huge parts stays a huge body.
int32_t saturated(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// Gives null for -1 or an index past the end, and the list itself may hold null entries, so
// callers test the result before using it.
const tissuest *tissue_at(const creature_rawst &creature, int32_t index)
{
  return index >= 0 && size_t(index) < creature.tissue.size() ? creature.tissue[size_t(index)] : nullptr;
}

// The first of several tissues with the same token wins, and null entries are passed over.
int32_t first_tissue_named(const creature_rawst &creature, const std::string &token)
{
  for (size_t i = 0; i < creature.tissue.size(); ++i)
    if (creature.tissue[i] && creature.tissue[i]->token == token) return int32_t(i);
  return -1;
}

// A part without names gives an empty string, so error lines can be built for it too.
std::string part_name(const caste_body_partst &part)
{
  return part.name_singular.empty() ? std::string() : part.name_singular[0];
}

// The position of the pair (part, layer) in parallel lists, or -1.
int32_t pair_position(const std::vector<int16_t> &parts, const std::vector<int16_t> &layers, size_t part, size_t layer)
{
  // Stops at the end of the shorter list. Comparing in 16 bits loses nothing as long as a caste
  // keeps to MAX_CASTE_BODY_PARTS and MAX_PART_LAYERS.
  for (size_t i = 0; i < parts.size() && i < layers.size(); ++i)
    if (parts[i] == int16_t(part) && layers[i] == int16_t(layer)) return int32_t(i);
  return -1;
}

// Follows slot to modifier to type, giving -1 if either index is out of range.
int16_t modifier_type_of_slot(const caste_rawst &caste, int32_t slot)
{
  if (slot < 0 || size_t(slot) >= caste.bp_mod_slot_modifier.size()) return -1;
  const int32_t modifier = caste.bp_mod_slot_modifier[size_t(slot)];
  if (modifier < 0 || size_t(modifier) >= caste.bp_appearance_modifiers.size()) return -1;
  return caste.bp_appearance_modifiers[size_t(modifier)]->type;
}

// Whether some layer of the part's parent is muscular, and whether some is
// an anchor of connective tissue.
void parent_layer_kinds(const creature_rawst &creature, const caste_body_partlist &parts, int16_t parent,
                        bool &muscular, bool &anchor)
{
  muscular = anchor = false;
  if (parent < 0 || size_t(parent) >= parts.size()) return;
  // Reads tissue indexes that finalize_layer sets, so the parent must have been processed before
  // its child. This holds when the parent has the lower index, as the parts are walked in index
  // order. A layer still without a tissue counts for neither kind.
  for (const caste_tissue_layerst *layer : parts[size_t(parent)]->layers) {
    const tissuest *tissue = tissue_at(creature, layer->tissue);
    if (!tissue) continue;
    muscular = muscular || tissue->flags.is_set(TISSUE_FLAG_MUSCULAR);
    anchor = anchor || tissue->flags.is_set(TISSUE_FLAG_CONNECTIVE_TISSUE_ANCHOR);
  }
}

// State carried across all parts of one caste. The counters are not reset between parts, so global
// layer indexes and style slots are unique within the caste; tissue_counts is indexed like the
// creature's tissues.
struct layer_passst {
  const creature_rawst &creature;
  caste_rawst &caste;
  std::vector<int32_t> tissue_counts;
  int32_t style_counter = 0;
  int32_t global_counter = 0;
};

// One layer of part p at position i: its tissue, values and slots.
void finalize_layer(layer_passst &pass, size_t p, size_t i, bool &solid, bool &tendons, bool &ligaments)
{
  caste_rawst &caste = pass.caste;
  caste_body_infost &body = caste.body_info;
  caste_body_partst &part = *body.body_parts[p];
  caste_tissue_layerst &layer = *part.layers[i];
  // The global index is the layer's place in the walk over parts and layers. The two lists written
  // by index were sized beforehand from the total layer count, while the slot list grows by one
  // here and so stays in step with them.
  layer.global_index = pass.global_counter++;
  body.layer_part[size_t(layer.global_index)] = int16_t(p);
  body.layer_in_part[size_t(layer.global_index)] = int16_t(i);
  body.layer_nonsolid_slot.push_back(-1);

  const int32_t t = first_tissue_named(pass.creature, layer.tissue_id);
  if (t < 0) {
    // A creature without tissues has no first tissue to fall back on: the
    // layer keeps none rather than naming a tissue that is not there.
    const bool fallback = !pass.creature.tissue.empty();
    layer.tissue = fallback ? 0 : -1;
    errorlog_write_string(pass.creature.token + ":" + caste.token + ":" + part_name(part) + ", layer " +
                          std::to_string(i + 1) + ": Tissue " + layer.tissue_id +
                          (fallback ? " was not found, using first tissue instead"
                                    : " was not found and the creature has no tissue to use instead"));
  } else {
    const tissuest &tissue = *pass.creature.tissue[size_t(t)];
    layer.tissue = t;
    // A value already set on the layer wins over the tissue's. The thickness is still a raw weight
    // here; sum_thickness turns it into thousandths once the whole part is resolved.
    if (layer.relative_thickness == -1) layer.relative_thickness = tissue.relative_thickness;
    if (layer.healing_rate == -1) layer.healing_rate = tissue.healing_rate;
    if (layer.vascular == -1) layer.vascular = tissue.vascular;
    if (layer.pain_receptors == -1) layer.pain_receptors = tissue.pain_receptors;
    // Flags are only added, so one set on the layer itself stays. The connecting flag must be in
    // place before the anchor test below and before link_layers reads it.
    if (tissue.flags.is_set(TISSUE_FLAG_CONNECTS)) layer.flags.set_flag(CASTE_TISSUE_LAYER_FLAG_CONNECTS);
    if (tissue.flags.is_set(TISSUE_FLAG_MAJOR_ARTERIES)) layer.flags.set_flag(CASTE_TISSUE_LAYER_FLAG_MAJOR_ARTERIES);
    if (tissue.mat_state != MATERIAL_STATE_SOLID) {
      // Links both ways: nonsolid_layers leads from slot to global index, and layer_nonsolid_slot
      // from global index to slot. If global layer 5 is the first one that is not solid, it gets
      // slot 0, nonsolid_layers[0] is 5 and layer_nonsolid_slot[5] is 0.
      layer.nonsolid_slot = int32_t(body.nonsolid_layers.size());
      body.nonsolid_layers.push_back(layer.global_index);
      body.layer_nonsolid_slot.back() = layer.nonsolid_slot;
    } else {
      solid = true;
    }
    // Only tissues with a material are counted, because the counts later choose the caste's
    // materials.
    if (tissue.mat_type != -1) ++pass.tissue_counts[size_t(t)];

    if (tissue.flags.is_set(TISSUE_FLAG_CONNECTIVE_TISSUE_ANCHOR) &&
        layer.flags.is_set(CASTE_TISSUE_LAYER_FLAG_CONNECTS)) {
      bool muscular, anchor;
      // For a root part both answers are false, so it can get ligaments only through its own joint
      // flag, and never tendons.
      parent_layer_kinds(pass.creature, body.body_parts, part.parent, muscular, anchor);
      if (caste.caste_flags.is_set(CASTE_RAW_FLAG_TENDONS) && muscular) tendons = true;
      if (caste.caste_flags.is_set(CASTE_RAW_FLAG_LIGAMENTS) && (anchor || part.flags.is_set(BODY_PART_FLAG_JOINT)))
        ligaments = true;
    }

    if (tissue.flags.is_set(TISSUE_FLAG_STYLEABLE)) {
      // Each styleable layer takes the next style slot and adds one entry to each of the three
      // parallel styleable lists.
      layer.style_slot = pass.style_counter++;
      int32_t length_slot = -1;
      // There is no break, so the last length modifier among the layer's slots is the one kept.
      for (int32_t slot : layer.modifier_slots)
        if (modifier_type_of_slot(caste, slot) == APPEARANCE_LENGTH) length_slot = slot;
      caste.styleable_parts.push_back(int16_t(p));
      caste.styleable_layers.push_back(int16_t(i));
      caste.styleable_length_slots.push_back(length_slot);
      for (caste_tissue_style_unitst *unit : caste.tissue_style_units) {
        // A unit's pair_slots must already have room for the pair; a pair beyond its end is left
        // alone.
        const int32_t at = pair_position(unit->body_parts, unit->layers, p, i);
        if (at >= 0 && size_t(at) < unit->pair_slots.size()) unit->pair_slots[size_t(at)] = layer.style_slot;
      }
    }
  }

  // Runs for a layer whose tissue was not found as well, since it needs only the modifier slots.
  // Unlike the length slot above, the first slot of the wanted type is taken.
  for (caste_shearable_tissue_layerst *shearable : caste.shearable_tissue_layers) {
    const int32_t at = pair_position(shearable->body_parts, shearable->layers, p, i);
    if (at < 0 || size_t(at) >= shearable->pair_slots.size()) continue;
    for (int32_t slot : layer.modifier_slots) {
      if (modifier_type_of_slot(caste, slot) != shearable->modifier_type) continue;
      shearable->pair_slots[size_t(at)] = slot;
      break;
    }
  }
}

// Each layer's nearest earlier connecting layer, and the layer of its
// tissue's subordinate tissue.
void link_layers(const creature_rawst &creature, caste_body_partst &part)
{
  int32_t last_connector = -1;
  for (size_t i = 0; i < part.layers.size(); ++i) {
    caste_tissue_layerst &layer = *part.layers[i];
    // Stored before this layer is considered as a connector, so a layer never names itself. If
    // layers 0 and 2 of four are plain connectors, the four get -1, 0, 0 and 2.
    layer.connecting_layer = last_connector;
    if (layer.flags.is_set(CASTE_TISSUE_LAYER_FLAG_CONNECTS) && layer.relation == -1 && layer.subordinate_layer == -1)
      last_connector = int32_t(i);
    const tissuest *tissue = tissue_at(creature, layer.tissue);
    if (!tissue || tissue->subordinate_tissue_index == -1) continue;
    // The subordinate layer may lie on either side of this one, and the first match wins. Its
    // global index is copied, so all layers of the part must have been numbered before this runs.
    for (size_t j = 0; j < part.layers.size(); ++j) {
      if (j == i || part.layers[j]->tissue != tissue->subordinate_tissue_index) continue;
      layer.subordinate_layer = int32_t(j);
      layer.subordinate_global_index = part.layers[j]->global_index;
      break;
    }
  }
}

// Thickness fractions of the part's layers (thousandths) and its thickness
// and insulation sums by kind of layer.
void sum_thickness(const creature_rawst &creature, caste_rawst &caste, caste_body_partst &part)
{
  part.thickness_total = part.thickness_base = part.thickness_energy = part.thickness_strength = 0;
  part.insulation_energy = part.insulation_strength = part.insulation_base = 0;
  int64_t sum = 0;
  for (const caste_tissue_layerst *layer : part.layers) sum += layer->relative_thickness;
  if (sum > 0) {
    int64_t scaled_sum = 0;
    for (caste_tissue_layerst *layer : part.layers) {
      // Zero stays zero; the floor of 1 below is for layers whose share would otherwise round down
      // to nothing.
      if (layer->relative_thickness == 0) continue;
      // Weights 10, 20 and 30 sum to 60 and become 166, 333 and 500. Since each share is rounded
      // by itself, the total is the sum of the scaled values, here 999 and not 1000.
      layer->relative_thickness = int32_t(std::max<int64_t>(int64_t(layer->relative_thickness) * 1000 / sum, 1));
      scaled_sum += layer->relative_thickness;
    }
    sum = scaled_sum;
  }
  part.thickness_total = saturated(sum);
  for (const caste_tissue_layerst *layer : part.layers) {
    const tissuest *tissue = tissue_at(creature, layer->tissue);
    // Wide: layers that no normalisation bounded (their sum was not above 0)
    // may hold any 32-bit thickness.
    const int64_t d = layer->relative_thickness;
    const int64_t n = tissue ? tissue->insulation : 0;
    const bool on_strength = tissue && tissue->flags.is_set(TISSUE_FLAG_THICKENS_ON_STRENGTH);
    const bool on_energy = tissue && tissue->flags.is_set(TISSUE_FLAG_THICKENS_ON_ENERGY_STORAGE);
    auto add = [](int32_t &sum, int64_t value) { sum = saturated(sum + value); };
    auto insulate = [](int16_t &sum, int64_t value) { sum = int16_t(sum + value); };
    if (on_strength && on_energy) {
      // The odd unit goes to strength, so no thickness is lost: 333 splits into 167 and 166.
      // layer_thickness halves its base the same way, and the two should stay in step.
      const int64_t u = (d + 1) / 2, w = d / 2;
      add(part.thickness_strength, u);
      add(part.thickness_energy, w);
      insulate(part.insulation_strength, u * n / 1000);
      insulate(part.insulation_energy, w * n / 1000);
    } else if (on_strength) {
      add(part.thickness_strength, d);
      insulate(part.insulation_strength, n * d / 1000);
    } else if (on_energy) {
      add(part.thickness_energy, d);
      insulate(part.insulation_energy, n * d / 1000);
    } else {
      add(part.thickness_base, d);
      insulate(part.insulation_base, n * d / 1000);
    }
  }
  // Reached by a part with no layers or with only zero thickness. Calling it 1000 of base
  // thickness keeps the total usable as a divisor.
  if (part.thickness_total == 0) {
    part.thickness_total = part.thickness_base = 1000;
    std::string line = creature.token + ":" + caste.token + ":" + part_name(part) + ": No tissue thickness";
    errorlog_write_string(line);
  }
}

int32_t insulation_cover(const caste_body_partst &part)
{
  return part.insulation_energy + part.insulation_strength + part.insulation_base;
}

// One material found in a part together with its state, which decides which of the material's
// temperature points limit it.
struct temperature_entryst {
  int16_t mat_type;
  int32_t mat_index;
  int16_t state;
};

// NONE_TEMP means no limit, so the other value wins whatever its size; the result is NONE_TEMP
// only when both are unset.
uint16_t smaller_set(uint16_t a, uint16_t b)
{
  if (a == NONE_TEMP) return b;
  if (b == NONE_TEMP) return a;
  return std::min(a, b);
}

// Raises `low` to `point` - 1 for a point that is set and not 0 and above it.
void raise_low_to(uint16_t &low, uint16_t point)
{
  if (point != NONE_TEMP && point != 0 && (low == NONE_TEMP || point > low)) low = uint16_t(point - 1);
}

// thickness x share / total, held at the ends of 64 bits: a thickness that no
// normalisation bounded, times the share of an inner part, could pass them.
int64_t scaled_volume(int64_t thickness, int64_t share, int32_t total)
{
  // Tests by division, so the check itself cannot overflow. The total must not be 0; the caller
  // passes at least 1.
  if (thickness != 0 && std::llabs(share) > INT64_MAX / std::llabs(thickness))
    return (thickness > 0) == (share > 0) ? INT64_MAX : INT64_MIN;
  return thickness * share / total;
}

}  // namespace

// Grows a base thickness by strength, by stored energy or by half of each. A base of 1000 with
// strength 2000 gives 2000, with energy 50000 it gives 20 * 1000 / 100 = 200, and with both it
// gives 1000 + 100 = 1100. Energy counts in whole steps of 2500, so less than that adds nothing to
// a positive base.
int32_t layer_thickness(int32_t base, int32_t strength, int32_t energy, bool on_strength, bool on_energy)
{
  if (!on_strength && !on_energy) return base;
  strength = std::min(strength, MAX_STRENGTH);
  energy = std::min(energy, MAX_ENERGY);
  auto by_strength = [&](int64_t part) { return part * strength / 1000; };
  auto by_energy = [&](int64_t part) { return int64_t(energy / 2500) * part / 100; };
  // A share that is 0 or less is added as it is, scaled by nothing.
  auto share = [](int64_t part, int64_t scaled) { return part > 0 ? scaled : 2 * part; };
  if (on_strength && !on_energy) return saturated(share(base, by_strength(base)));
  if (on_energy && !on_strength) return saturated(share(base, by_energy(base)));
  // Strength takes what is left after halving, so a base of 7 splits into 3 for energy and 4 for
  // strength.
  const int64_t energy_half = base / 2, strength_half = int64_t(base) - energy_half;
  return saturated(share(strength_half, by_strength(strength_half)) + share(energy_half, by_energy(energy_half)));
}

// Gives each childless part with a number above 1 its own group mask, and passes marks from
// children up to their parents. Groups are appended to the caste's list, which is not cleared
// here.
void number_caste_body_parts(caste_rawst &caste)
{
  caste_body_infost &body = caste.body_info;
  caste_body_partlist &parts = body.body_parts;
  for (size_t p = 0; p < parts.size(); ++p) {
    caste_body_partst &part = *parts[p];
    if (part.number > 1) {
      bool has_child = false;
      // Looks through the whole list for a part naming this one as parent. One child is enough to
      // reduce the number to 1, and the part then gets no group.
      for (size_t c = parts.size(); c-- > 0 && !has_child;) has_child = parts[c]->parent == int16_t(p);
      if (has_child) {
        part.number = 1;
        errorlog_write_string(caste.token + " : " + part.token +
                              " : Numbered body parts cannot have children -- number set to 1 (make individual parts "
                              "if possible)");
      } else {
        part.numbered_group = int32_t(body.numbered_group_masks.size());
        // Bit positions wrap at 32, so any number past 32 sets every bit.
        uint32_t mask = 0;
        // One bit for each copy: a number of 3 gives 7. The limit of 32 also keeps the shift
        // within the width of the mask.
        for (int32_t bit = 0; bit < std::min(part.number, 32); ++bit) mask |= 1u << bit;
        body.numbered_group_masks.push_back(int32_t(mask));
      }
    }
    caste_body_partst *parent = part.parent >= 0 && size_t(part.parent) < parts.size() ? parts[size_t(part.parent)]
                                                                                        : nullptr;
    if (parent && part.flags.is_set(BODY_PART_FLAG_CONNECTOR))
      parent->flags.set_flag(BODY_PART_FLAG_HAS_CONNECTOR_CHILD);
    if (parent && part.flags.is_set(BODY_PART_FLAG_PREVENTS_PARENT_COLLAPSE))
      parent->flags.set_flag(BODY_PART_FLAG_HAS_PREVENTS_COLLAPSE_CHILD);
    // A single such part marks the whole caste.
    if (part.flags.is_set(BODY_PART_FLAG_GELDABLE)) caste.caste_flags.set_flag(CASTE_RAW_FLAG_GELDABLE);
  }
}

// Resolves every layer, part by part in index order, then picks the caste's materials. Within a
// part the order matters: first the layers, then the links between them, then the thickness sums,
// as each step reads what the one before has written.
void finalize_caste_layers(const creature_rawst &creature, caste_rawst &caste)
{
  caste_body_infost &body = caste.body_info;
  caste_body_partlist &parts = body.body_parts;
  size_t layer_count = 0;
  // The count is needed first, because finalize_layer writes to these lists by global index.
  for (const caste_body_partst *part : parts) layer_count += part->layers.size();
  body.layer_part.assign(layer_count, -1);
  body.layer_in_part.assign(layer_count, -1);
  body.layer_nonsolid_slot.clear();
  body.nonsolid_layers.clear();
  body.total_relsize = 0;
  std::fill(std::begin(body.thickness_totals), std::end(body.thickness_totals), 0);
  layer_passst pass{creature, caste, std::vector<int32_t>(creature.tissue.size(), 0)};

  for (size_t p = 0; p < parts.size(); ++p) {
    caste_body_partst &part = *parts[p];
    // Internal and embedded parts do not add to the total, though their own size is still measured
    // against it. With a body of 5000, a head of 300 and an internal heart of 200, the total is
    // 5300.
    if (!part.flags.is_set(BODY_PART_FLAG_INTERNAL) && !part.flags.is_set(BODY_PART_FLAG_EMBEDDED))
      body.total_relsize = saturated(int64_t(body.total_relsize) + part.relsize);
    bool solid = false, tendons = false, ligaments = false;
    for (size_t i = 0; i < part.layers.size(); ++i) finalize_layer(pass, p, i, solid, tendons, ligaments);
    // A part with no layers gets this flag too.
    if (!solid) part.flags.set_flag(BODY_PART_FLAG_NO_SOLID_LAYER);
    if (part.flags.is_set(BODY_PART_FLAG_HEAD) && part.parent >= 0 && size_t(part.parent) < parts.size())
      parts[size_t(part.parent)]->flags.set_flag(BODY_PART_FLAG_HAS_HEAD_CHILD);
    link_layers(creature, part);
    if (tendons) part.flags.set_flag(BODY_PART_FLAG_TENDONS_ANCHORED);
    if (ligaments) part.flags.set_flag(BODY_PART_FLAG_LIGAMENTS_ANCHORED);
    sum_thickness(creature, caste, part);
    // The order total, base, energy, strength is the index order of thickness_totals.
    const int32_t part_totals[4] = {part.thickness_total, part.thickness_base, part.thickness_energy,
                                    part.thickness_strength};
    for (int k = 0; k < 4; ++k) body.thickness_totals[k] = saturated(int64_t(body.thickness_totals[k]) + part_totals[k]);
  }
  // The total is used as a divisor later, and a body with only internal parts would leave it at 0.
  body.total_relsize = std::max(body.total_relsize, 1);

  int32_t most_used = -1;
  for (size_t t = 0; t < creature.tissue.size(); ++t) {
    // A count above 0 also means the tissue entry is not null, as only tissues found by token are
    // counted.
    if (pass.tissue_counts[t] <= 0) continue;
    const tissuest &tissue = *creature.tissue[t];
    add_material_pair(tissue.mat_type, tissue.mat_index, body.tissue_mat_type, body.tissue_mat_index);
    // On a tie the earlier tissue stays: counts of 4, 6 and 6 choose the second.
    if (most_used < 0 || pass.tissue_counts[t] > pass.tissue_counts[size_t(most_used)]) most_used = int32_t(t);
  }
  // With no counted tissue the forced material keeps the value it had.
  if (most_used >= 0) {
    caste.forced_material = creature.tissue[size_t(most_used)]->mat_type;
    caste.forced_matgloss = creature.tissue[size_t(most_used)]->mat_index;
  }
}

// Starts from the widest safe range and narrows it by each material of each part, while each part
// also records its own limits. It needs the tissue indexes and insulation sums from
// finalize_caste_layers.
void set_caste_temperatures(const creature_rawst &creature, caste_rawst &caste)
{
  caste.safe_low_temp = 0;
  caste.safe_high_temp = 60000;
  const caste_body_partlist &parts = caste.body_info.body_parts;
  const uint16_t body_temp = caste.homeotherm;
  for (size_t p = parts.size(); p-- > 0;) {
    caste_body_partst &part = *parts[p];
    part.min_temp = part.max_temp = NONE_TEMP;
    std::vector<temperature_entryst> entries;
    bool vascular = false;
    for (const caste_tissue_layerst *layer : part.layers) {
      vascular = vascular || layer->vascular >= 1;
      if (const tissuest *tissue = tissue_at(creature, layer->tissue))
        entries.push_back({tissue->mat_type, tissue->mat_index, tissue->mat_state});
    }
    // Blood counts only in parts with a vascular layer, whereas ligament and tendon materials, if
    // the caste has them, count in every part.
    if (vascular && caste.blood_mat_type != -1)
      entries.push_back({caste.blood_mat_type, caste.blood_mat_index, caste.blood_state});
    if (caste.ligaments_mat_type != -1) entries.push_back({caste.ligaments_mat_type, caste.ligaments_mat_index, 0});
    if (caste.tendons_mat_type != -1) entries.push_back({caste.tendons_mat_type, caste.tendons_mat_index, 0});

    const caste_body_partst *parent =
        part.parent >= 0 && size_t(part.parent) < parts.size() ? parts[size_t(part.parent)] : nullptr;
    // The better insulated of the part and its parent decides, so a thin part benefits from a well
    // covered parent.
    const int32_t cover = std::max(insulation_cover(part), parent ? insulation_cover(*parent) : 0);
    int32_t spec_heat = 0;
    bool has_spec_heat = false;
    for (size_t e = entries.size(); e-- > 0;) {
      const temperature_entryst &entry = entries[e];
      if (entry.mat_type == -1) continue;
      auto point = [&](int32_t property) { return get_material_temperature(world, entry.mat_type, entry.mat_index, property); };
      if (point(MATERIAL_TEMP_SPECIFIC_HEAT) != NONE_TEMP) {
        spec_heat += point(MATERIAL_TEMP_SPECIFIC_HEAT);
        has_spec_heat = true;
      }
      // Specific heat is gathered before this test, so a caste with a fixed temperature still gets
      // it. Its materials set no limits, and the safe range stays as wide as it began.
      if (caste.fixed_temp != NONE_TEMP) continue;
      uint16_t high = smaller_set(point(MATERIAL_TEMP_HEAT_DAMAGE_POINT), point(MATERIAL_TEMP_IGNITION_POINT));
      uint16_t low = point(MATERIAL_TEMP_COLD_DAMAGE_POINT);
      const uint16_t melt = point(MATERIAL_TEMP_MELTING_POINT), boil = point(MATERIAL_TEMP_BOILING_POINT);
      // The state chooses the limits: the solid kinds must neither melt nor boil, a liquid must
      // neither freeze nor boil, and a gas must not condense. A liquid melting at 10000 with no
      // cold damage point gets a low of 9999.
      switch (entry.state) {
      case MATERIAL_STATE_SOLID:
      case MATERIAL_STATE_POWDER:
      case MATERIAL_STATE_PASTE:
      case MATERIAL_STATE_PRESSED: high = smaller_set(high, smaller_set(melt, boil)); break;
      case MATERIAL_STATE_LIQUID:
        raise_low_to(low, melt);
        high = smaller_set(high, boil);
        break;
      case MATERIAL_STATE_GAS:
        raise_low_to(low, melt);
        raise_low_to(low, boil);
        break;
      default: break;
      }
      // The part keeps the tightest limits of its materials, taken before body heat widens them
      // below.
      if (high != NONE_TEMP) part.max_temp = smaller_set(part.max_temp, high);
      if (low != NONE_TEMP) part.min_temp = part.min_temp == NONE_TEMP ? low : std::max(part.min_temp, low);

      bool high_counts = true;
      if (body_temp != NONE_TEMP) {
        if (low < body_temp) {
          // Body heat pushes the low limit down by its distance from body temperature again, plus
          // a quarter of the cover. With a body at 10000, a low of 9000 and a cover of 200, the
          // margin is 1000 + 50 and the low becomes 7950. Where the margin exceeds the low, this
          // material sets no low limit.
          const int32_t gap = body_temp - low, margin = gap + (cover >> 2);
          low = low < margin ? NONE_TEMP : uint16_t(low - margin);
        }
        if (body_temp < high) {
          // The high limit rises by half its distance above body temperature: 11000 with a body at
          // 10000 becomes 11500. Insulation plays no part here, and a result past 60000 no longer
          // limits the caste.
          const int32_t raised = high + uint16_t(high - body_temp) / 2;
          if (raised > 60000) high_counts = false;
          else high = uint16_t(raised);
        }
      }
      // The safe range stops one short of each limit, so a high of 11500 gives 11499. Once the
      // bound has become NONE_TEMP, later materials leave it alone.
      if (high_counts && high != NONE_TEMP && caste.safe_high_temp != NONE_TEMP && caste.safe_high_temp >= high)
        caste.safe_high_temp = high == 0 ? NONE_TEMP : uint16_t(high - 1);
      if (low != NONE_TEMP && caste.safe_low_temp != NONE_TEMP && caste.safe_low_temp <= low)
        caste.safe_low_temp = low >= 60000 ? NONE_TEMP : uint16_t(low + 1);
    }
    part.spec_heat_total = has_spec_heat ? uint16_t(spec_heat) : NONE_TEMP;
  }
}

// Works out the adult size of the body's main parts and the sizes they reach in quarter steps. The
// tables are cleared first, so a caste without body sizes is left with zeros. The total relative
// size must already be known.
void fill_body_size_table(caste_rawst &caste)
{
  for (auto &row : caste.size_upper_body) std::fill(std::begin(row), std::end(row), 0);
  for (auto &row : caste.size_grasp) std::fill(std::begin(row), std::end(row), 0);
  std::fill(std::begin(caste.size_lower_body), std::end(caste.size_lower_body), 0);
  std::fill(std::begin(caste.size_stance), std::end(caste.size_stance), 0);
  caste.size_head = 0;
  if (caste.body_size.empty()) return;
  const int64_t adult = caste.body_size.back();
  const int32_t total = std::max(caste.body_info.total_relsize, 1);
  const caste_body_partlist &parts = caste.body_info.body_parts;
  // Walking backwards makes the part with the lowest index the last to write, so it decides when
  // several parts share a flag.
  for (size_t p = parts.size(); p-- > 0;) {
    const caste_body_partst &part = *parts[p];
    // The last body size is divided by relative size: 60000 with a part of 500 in a total of 6000
    // gives 5000.
    const int64_t size = adult * part.relsize / total;
    // Each step adds a quarter of the size, so 5000 becomes 6250 at step 1. The upper body adds
    // its two indexes and reaches step 6, which gives 12500.
    auto grown = [&](int32_t k) { return int32_t(size * (4 + k) / 4); };
    if (part.flags.is_set(BODY_PART_FLAG_UPPERBODY))
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) caste.size_upper_body[i][j] = grown(i + j);
    if (part.flags.is_set(BODY_PART_FLAG_LOWERBODY))
      for (int j = 0; j < 4; ++j) caste.size_lower_body[j] = grown(j);
    if (part.flags.is_set(BODY_PART_FLAG_HEAD)) caste.size_head = int32_t(size);
    if (part.flags.is_set(BODY_PART_FLAG_GRASP))
      for (auto &row : caste.size_grasp)
        for (int j = 0; j < 4; ++j) row[j] = grown(j);
    if (part.flags.is_set(BODY_PART_FLAG_STANCE))
      for (int j = 0; j < 4; ++j) caste.size_stance[j] = grown(j);
  }
}

// Lists the materials a butchered adult yields, one row for each material across parallel lists,
// and picks the caste's meat from the largest meat layer. Reads the tissue indexes, thickness
// shares and total size set by finalize_caste_layers.
void find_butcher_materials(const creature_rawst &creature, caste_rawst &caste)
{
  const caste_body_partlist &parts = caste.body_info.body_parts;
  const int64_t adult = caste.body_size.empty() ? 0 : caste.body_size.back();
  const int32_t total = std::max(caste.body_info.total_relsize, 1);
  const int32_t strength = std::max(caste.phys_att_range[0][3], 0);
  int64_t best_meat = -1;
  for (size_t p = parts.size(); p-- > 0;) {
    const caste_body_partst &part = *parts[p];
    for (size_t l = part.layers.size(); l-- > 0;) {
      const caste_tissue_layerst &layer = *part.layers[l];
      const tissuest *tissue = tissue_at(creature, layer.tissue);
      if (!tissue) continue;
      const materialst *material = decode_material(world, tissue->mat_type, tissue->mat_index);
      if (!material) continue;
      const bool meat = material->flags.is_set(MATERIAL_FLAG_MEAT);
      // Must stay ahead of the fish test: a fish caste's meat gives no row here, yet still marks
      // the caste as having something that rots.
      if (material->flags.is_set(MATERIAL_FLAG_ROTS)) caste.caste_flags.set_flag(CASTE_RAW_FLAG_HAS_ROTTABLE);
      if (caste.caste_flags.is_set(CASTE_RAW_FLAG_FISHITEM) && meat) continue;
      const int32_t thickness =
          layer_thickness(layer.relative_thickness, strength, BUTCHER_ENERGY,
                          tissue->flags.is_set(TISSUE_FLAG_THICKENS_ON_STRENGTH),
                          tissue->flags.is_set(TISSUE_FLAG_THICKENS_ON_ENERGY_STORAGE));
      int64_t share = int64_t(part.relsize) * adult / total;
      // A tiny part of a living size rounds down to 0, and is raised to 1 so that its layers can
      // still have volume.
      if (share < 1 && part.relsize > 0 && adult >= 1) share = 1;
      // The layer's part of the body part's size: a thickness of 200 in a total of 1000, with a
      // share of 5000, gives 1000.
      const int64_t volume = scaled_volume(thickness, share, std::max(part.thickness_total, 1));
      // A volume of up to 25 is small, unless the layer connects in a part whose share is above
      // 25, or the part is flagged as a vermin butcher item.
      const bool small = volume <= 25 && !(share > 25 && layer.flags.is_set(CASTE_TISSUE_LAYER_FLAG_CONNECTS)) &&
                         !part.flags.is_set(BODY_PART_FLAG_VERMIN_BUTCHER_ITEM);
      // The start at -1 lets even a meat layer of volume 0 be chosen. On a tie the first one met
      // stays, which is the one in the later part, since the walk runs backwards.
      if (meat && volume > best_meat) {
        caste.meat_mat_type = tissue->mat_type;
        caste.meat_mat_index = tissue->mat_index;
        best_meat = volume;
      }
      int32_t kind = -1;
      // The first matching flag wins, so a material that is both meat and bone counts as meat; one
      // with none of these flags keeps -1.
      if (meat) kind = 1;
      else if (material->flags.is_set(MATERIAL_FLAG_LEATHER)) kind = 29;
      else if (material->flags.is_set(MATERIAL_FLAG_BONE)) kind = 0;
      else if (material->flags.is_set(MATERIAL_FLAG_SHELL)) kind = 28;
      else if (material->flags.is_set(MATERIAL_FLAG_PEARL)) kind = 27;
      else if (material->flags.is_set(MATERIAL_FLAG_HORN)) kind = 26;
      else if (material->flags.is_set(MATERIAL_FLAG_TOOTH)) kind = 25;
      // One for each full 2500 of volume, but at least 1: 7000 gives 2 and 100 gives 1.
      const int32_t amount = int32_t(std::max<int64_t>(volume / 2500, 1));

      const int32_t at =
          find_material_pair(tissue->mat_type, tissue->mat_index, caste.butcher_mat_type, caste.butcher_mat_index);
      // A new material gets a row even when small, and all six lists must grow together to stay
      // parallel.
      if (at < 0) {
        caste.butcher_mat_type.push_back(tissue->mat_type);
        caste.butcher_mat_index.push_back(tissue->mat_index);
        caste.butcher_mat_state.push_back(tissue->mat_state);
        caste.butcher_small.push_back(small);
        caste.butcher_amount.push_back(amount);
        caste.butcher_kind.push_back(kind);
      } else if (!small) {
        caste.butcher_mat_state[size_t(at)] = tissue->mat_state;
        caste.butcher_small[size_t(at)] = false;
        caste.butcher_amount[size_t(at)] += amount;
      }
    }
  }
}
