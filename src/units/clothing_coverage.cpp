// Which body parts a worn piece covers, and with what coverage; the
// insulation of the unit's parts counts what is worn over them.
#include "units/clothing_coverage.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/itemdef_flags.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/worn_item_planning.h"

namespace {

// A negative index or one past the part list fails here, which is how the climbs below come to an
// end at a root part. The sign is tested before the cast, since a negative index cast to size_t
// would turn into a huge one.
bool valid_part(const caste_body_infost &body, int32_t p) { return p >= 0 && (size_t)p < body.body_parts.size(); }

// Indexes the part list unchecked, so `p` has to have passed valid_part or come from a loop over
// the parts.
bool has_flag(const caste_body_infost &body, int32_t p, int32_t flag)
{
  return body.body_parts[p]->flags.is_set(flag);
}

// Steps from `from` up its parents to `to`; 0 when they count as one part
// (equal, or `to` the lower body hanging from `from`), -1 when `to` is not
// above it.
int32_t steps_up(const caste_body_infost &body, int32_t from, int32_t to)
{
  int32_t steps = 0;
  for (int32_t q = from; valid_part(body, q); q = body.body_parts[q]->parent, ++steps) {
    if (q == to) return steps;
    // Parents that form a ring would keep the climb going for ever. After more steps than the body
    // has parts it gives up with -1, the same answer as for an unrelated part.
    if (steps > (int32_t)body.body_parts.size()) break;  // a broken tree
  }
  return -1;
}

// The lower body merges with its parent in one direction: `worn_on` must be the parent. Parts
// further down are still counted step by step, so where a leg hangs from the lower body and that
// from the upper body, the leg is two steps from a piece worn on the upper body.
bool same_part(const caste_body_infost &body, int32_t worn_on, int32_t part)
{
  return worn_on == part ||
         (body.body_parts[part]->parent == worn_on && has_flag(body, part, BODY_PART_FLAG_LOWERBODY));
}

int32_t distance_up(const caste_body_infost &body, int32_t worn_on, int32_t part)
{
  return same_part(body, worn_on, part) ? 0 : steps_up(body, worn_on, part);
}

// Climbs from the covered part back to the worn one, because the tree is walked by parent links.
// Any branch below the worn part can therefore be in reach, arms as well as legs.
int32_t distance_down(const caste_body_infost &body, int32_t worn_on, int32_t part)
{
  return same_part(body, worn_on, part) ? 0 : steps_up(body, part, worn_on);
}

bool trunk_part(const caste_body_infost &body, int32_t p)
{
  return !has_flag(body, p, BODY_PART_FLAG_HEAD) && !has_flag(body, p, BODY_PART_FLAG_GRASP) &&
         !has_flag(body, p, BODY_PART_FLAG_STANCE);
}

// Up the limb from the part's parent (step 1), over LIMB parts only.
bool reached_up_limb(const caste_body_infost &body, int32_t worn_on, int32_t part, int32_t upstep)
{
  // The worn part itself is not tested, so callers compare it separately. With an upstep of 2, a
  // glove on a hand reaches the lower and the upper arm; a part without the LIMB flag ends the
  // climb even when steps are left, and an upstep of 0 reaches nothing.
  int32_t q = body.body_parts[worn_on]->parent;
  for (int32_t step = 1; step <= upstep && valid_part(body, q) && has_flag(body, q, BODY_PART_FLAG_LIMB); ++step) {
    if (q == part) return true;
    q = body.body_parts[q]->parent;
  }
  return false;
}

// The -1 that steps_up gives for an unrelated part has to fail here, or it would pass as nearer
// than 0.
bool in_steps(int32_t distance, int32_t steps) { return distance >= 0 && distance <= steps; }

// Reads the definition by item type and subtype. If none is found the cast yields null and the
// coverage stays 0, so the piece covers nothing in worn_piece_coverage.
wear_reachst reach_of(const itemst &item)
{
  wear_reachst r;
  r.item_type = item.get_type();
  const int16_t subtype = item.get_subtype();
  switch (r.item_type) {
  case ITEM_TYPE_ARMOR:
    if (const auto *d = dynamic_cast<const itemdef_armorst *>(find_armor_def(subtype))) {
      r.ubstep = d->ubstep;
      r.lbstep = d->lbstep;
      r.coverage = d->props.coverage;
    }
    break;
  case ITEM_TYPE_PANTS:
    if (const auto *d = dynamic_cast<const itemdef_pantsst *>(find_pants_def(subtype))) {
      r.lbstep = d->lbstep;
      r.coverage = d->props.coverage;
    }
    break;
  case ITEM_TYPE_SHOES:
  case ITEM_TYPE_GLOVES: {
    const itemdefst *def = r.item_type == ITEM_TYPE_SHOES ? find_shoes_def(subtype) : find_gloves_def(subtype);
    if (const auto *d = dynamic_cast<const itemdef_handwearst *>(def)) {
      r.upstep = d->upstep;
      r.coverage = d->props.coverage;
    }
    break;
  }
  case ITEM_TYPE_HELM:
    if (const auto *d = dynamic_cast<const itemdef_helmst *>(find_helm_def(subtype))) r.coverage = d->props.coverage;
    break;
  default: break;
  }
  return r;
}

}  // namespace

int16_t worn_piece_coverage(const caste_body_infost &body, const wear_reachst &reach, int32_t worn_on, int32_t part)
{
  // 0 stands both for a part out of reach and for a definition whose coverage is 0; callers can't
  // tell these apart.
  if (!valid_part(body, worn_on) || !valid_part(body, part)) return 0;
  bool covers = false;
  switch (reach.item_type) {
  case ITEM_TYPE_ARMOR:
    // The part to be covered must be a trunk part even when it is the one the piece is worn on, so
    // armour gives a head, hand or foot no coverage whatever its steps.
    covers = trunk_part(body, part) && (worn_on == part || in_steps(distance_up(body, worn_on, part), reach.ubstep) ||
                                        in_steps(distance_down(body, worn_on, part), reach.lbstep));
    break;
  case ITEM_TYPE_PANTS:
    covers = trunk_part(body, part) && (worn_on == part || in_steps(distance_down(body, worn_on, part), reach.lbstep));
    break;
  case ITEM_TYPE_SHOES:
  case ITEM_TYPE_GLOVES: covers = worn_on == part || reached_up_limb(body, worn_on, part, reach.upstep); break;
  case ITEM_TYPE_HELM: covers = worn_on == part; break;
  default: break;
  }
  return covers ? reach.coverage : 0;
}

int16_t unitst::get_item_coverage(const unit_inventory_itemst &entry, int32_t part) const
{
  if (!body || !entry.item) return 0;
  if (entry.mode != INVENTORY_WORN && entry.mode != INVENTORY_WRAPPED) return 0;
  return worn_piece_coverage(*body, reach_of(*entry.item), entry.body_part_id, part);
}

namespace {

// These bits say that a derived cache matches the inventory. build_coverage_index and
// mark_wounds_with_stuck_items return at once while theirs is set, so a change to the inventory
// has to clear it before the cache is built again.
constexpr uint32_t COVERAGE_CURRENT = 1u << 24;     // of flags2
constexpr uint32_t INSULATION_CURRENT = 1u << 21;   // of flags2: the clothing's warmth
constexpr uint32_t STUCK_MARKS_CURRENT = 1u << 2;   // of flags3
constexpr uint32_t WOUND_HOLDS_ITEM = 1u << 2;
constexpr int32_t LAYER_UNDER = 0, LAYER_OVER = 1, LAYER_COVER = 3;
constexpr uint32_t SLOT_PART_MISSING = 1u << 5, SLOT_CLOTHED = 1u << 8;

bool is_small(const caste_body_infost &body, int32_t p) { return has_flag(body, p, BODY_PART_FLAG_SMALL); }

// A shield reaches from its hand up the limb by its UPSTEP.
int16_t shield_upstep(const itemst &item)
{
  if (const auto *d = dynamic_cast<const itemdef_shieldst *>(find_shield_def(item.get_subtype()))) return d->upstep;
  return 0;
}

// The size factor of a part: its share of the body, 1 to 10.
int32_t part_size_factor(const caste_body_infost &body, int32_t part)
{
  // Guards the division below. The share is a whole percentage before clamping: 50 of 10000 gives
  // 0 and is raised to 1, 2000 of 10000 gives 20 and is cut to 10.
  if (body.total_relsize <= 0) return 1;
  return std::clamp(body.body_parts[part]->relsize * 100 / body.total_relsize, 1, 10);
}

}  // namespace

void unitst::build_coverage_index()
{
  if (flags2 & COVERAGE_CURRENT) return;
  if (!coverage) coverage = std::make_unique<unit_coverage_indexst>();
  coverage->start.clear();
  coverage->item_ids.clear();
  coverage->amounts.clear();
  if (body) {
    for (size_t p = 0; p < body->body_parts.size(); ++p) {
      // Pushed before small parts are skipped, so that `start` keeps one entry for each part. Part
      // p owns the entries from start[p] up to start[p + 1], or to the end for the last part. With
      // 2, 0 and 1 covering pieces, `start` is 0, 2, 2.
      coverage->start.push_back(int16_t(coverage->item_ids.size()));
      if (is_small(*body, int32_t(p))) continue;
      for (const unit_inventory_itemst *entry : inventory) {
        if (!entry || !entry->item) continue;
        const int16_t c = get_item_coverage(*entry, int32_t(p));
        if (c <= 0) continue;
        coverage->item_ids.push_back(entry->item->id);
        coverage->amounts.push_back(c);
      }
    }
  }
  flags2 |= COVERAGE_CURRENT;
}

// Wider than get_item_coverage: shields and crowns count too, and a small part can be covered
// through its parent. A helm has no such fallback and covers just the part it is worn on.
bool unitst::does_item_cover_part(const unit_inventory_itemst &entry, int32_t part) const
{
  if (!body || !entry.item || !valid_part(*body, part)) return false;
  const int32_t g = entry.body_part_id;
  if (!valid_part(*body, g)) return false;
  const int16_t type = entry.item->get_type();
  const int32_t parent = body->body_parts[part]->parent;
  const bool small_with_parent = is_small(*body, part) && valid_part(*body, parent);
  // A shield counts while held as a weapon, not while worn, so it is settled before the test for
  // worn modes.
  if (type == ITEM_TYPE_SHIELD) {
    if (entry.mode != INVENTORY_WEAPON) return false;
    return g == part || reached_up_limb(*body, g, part, shield_upstep(*entry.item));
  }
  if (entry.mode != INVENTORY_WORN && entry.mode != INVENTORY_WRAPPED) return false;
  if (type == ITEM_TYPE_CROWN) return g == part;
  const wear_reachst reach = reach_of(*entry.item);
  if (worn_piece_coverage(*body, reach, g, part) > 0) return true;
  switch (type) {
  case ITEM_TYPE_ARMOR: case ITEM_TYPE_PANTS:
    return small_with_parent && worn_piece_coverage(*body, reach, g, parent) > 0;
  case ITEM_TYPE_SHOES: case ITEM_TYPE_GLOVES:
    // The parent may be the worn part itself, which reached_up_limb does not test; this is how a
    // glove on a hand covers small fingers.
    return small_with_parent && (parent == g || reached_up_limb(*body, g, parent, reach.upstep));
  default: return false;
  }
}

void unitst::mark_wounds_with_stuck_items()
{
  if (flags3 & STUCK_MARKS_CURRENT) return;
  // The old marks are cleared from all wounds first, so a wound whose item has gone doesn't keep
  // its mark.
  for (unit_woundst *w : wounds)
    if (w) w->flags &= ~WOUND_HOLDS_ITEM;
  for (const unit_inventory_itemst *entry : inventory)
    if (entry && entry->mode == INVENTORY_STUCK_IN)
      if (unit_woundst *w = find_wound(entry->wound_id)) w->flags |= WOUND_HOLDS_ITEM;
  flags3 |= STUCK_MARKS_CURRENT;
}

void unitst::aggravate_wound(const unit_inventory_itemst &entry)
{
  // Comes before the wound is looked up, so the exhaustion is added even when the entry has no
  // wound.
  if (tires_from_exertion()) exhaustion += 10;
  unit_woundst *wound = find_wound(entry.wound_id);
  if (!wound || !body) return;
  const bool pain = feels_pain(), blood = has_blood();
  if (!pain && !blood) return;
  for (unit_wound_partst *wp : wound->parts) {
    if (!wp || wp->layer < 0 || !valid_part(*body, wp->body_part)) continue;
    const caste_body_partst &part = *body->body_parts[size_t(wp->body_part)];
    if (size_t(wp->layer) >= part.layers.size()) continue;
    const caste_tissue_layerst &layer = *part.layers[size_t(wp->layer)];
    // Takes the larger value instead of adding, so repeated calls don't pile up pain. The products
    // come before the division to keep small values: factor 10 with 5 receptors gives 5000 / 1000
    // = 5, while factor 1 gives 500 / 1000 = 0.
    if (pain)
      wp->pain = std::max(wp->pain, part_size_factor(*body, wp->body_part) * layer.pain_receptors * 100 / 1000);
    if (blood) wp->bleeding = std::max(wp->bleeding, layer.vascular);
  }
}

void unitst::build_worn_layer_summary(std::vector<equipment_slotst> &out)
{
  out.clear();
  if (!body) return;
  // The slot list is the body's own derived cache.
  for (const equipment_slotst *slot : const_cast<caste_body_infost *>(body)->get_equipment_slots()) {
    if (!slot) continue;
    // Works on a copy, so that the marks and pieces recorded below don't end up in the body's
    // cached slots, which are read again for the next summary.
    equipment_slotst fresh = *slot;
    fresh.reset();
    if (fresh.body_part >= 0 && size_t(fresh.body_part) < body_part_status.size() &&
        (body_part_status[size_t(fresh.body_part)] & BODY_PART_STATUS_MISSING))
      fresh.kind |= SLOT_PART_MISSING;
    out.push_back(fresh);
  }
  for (const unit_inventory_itemst *entry : inventory) {
    if (!entry || !entry->item || (entry->mode != INVENTORY_WORN && entry->mode != INVENTORY_WRAPPED)) continue;
    const int16_t type = entry->item->get_type();
    if (type != ITEM_TYPE_ARMOR && type != ITEM_TYPE_SHOES && type != ITEM_TYPE_HELM && type != ITEM_TYPE_GLOVES &&
        type != ITEM_TYPE_PANTS)
      continue;
    for (equipment_slotst &slot : out) {
      if (slot.body_part != entry->body_part_id) continue;
      // Set before the layer is looked up, so a piece in an armour layer, or one without layering
      // data, still marks the slot as clothed.
      slot.kind |= SLOT_CLOTHED;
      const armor_properties *layering = worn_item_layering(type, entry->item->get_subtype());
      if (!layering) break;
      int32_t place = -1;
      if (layering->layer == LAYER_UNDER) place = 0;
      else if (layering->layer == LAYER_OVER) place = 1;
      else if (layering->layer == LAYER_COVER) place = 2;
      if (place < 0) break;  // armour layers are not recorded
      // A later inventory entry in the same layer overwrites the earlier one, so the slot shows
      // the last of them.
      slot.worn[place] = entry->item;
      slot.first_values[place] = int32_t(entry->item->get_wear());
      slot.second_values[place] = layering->layer_size;
      slot.third_values[place] = layering->layer_permit;
      slot.marks[place] = layering->flags.is_set(ARMOR_PROPERTY_FLAG_SHAPED) ? 1u : 0u;
      break;
    }
  }
}

void unitst::update_worn_layers()
{
  // Each group of pieces worn (or wrapped) on one part is put in layer order
  // in the places the group already holds, so the other entries stay where
  // they are and pieces of one layer keep the order they came in.
  std::vector<size_t> places;
  std::vector<unit_inventory_itemst *> group;
  std::vector<bool> done(inventory.size(), false);
  for (size_t i = 0; i < inventory.size(); ++i) {
    const unit_inventory_itemst *first = inventory[i];
    if (done[i] || !first || !first->item) continue;
    if (first->mode != INVENTORY_WORN && first->mode != INVENTORY_WRAPPED) continue;
    places.clear();
    group.clear();
    for (size_t j = i; j < inventory.size(); ++j) {
      unit_inventory_itemst *e = inventory[j];
      // The mode must match as well as the part, so worn and wrapped pieces on one part are sorted
      // as separate groups.
      if (done[j] || !e || !e->item || e->mode != first->mode || e->body_part_id != first->body_part_id) continue;
      done[j] = true;
      places.push_back(j);
      group.push_back(e);
    }
    std::stable_sort(group.begin(), group.end(), [](const unit_inventory_itemst *a, const unit_inventory_itemst *b) {
      return get_item_wear_layer(a->item->get_type(), a->item->get_subtype()) <
             get_item_wear_layer(b->item->get_type(), b->item->get_subtype());
    });
    // `places` rises, so the sorted group fills its own positions from the front: pieces of layers
    // 2, 0, 1 at positions 0, 3, 5 end up as layers 0, 1, 2 at those same positions.
    for (size_t k = 0; k < places.size(); ++k) inventory[places[k]] = group[k];
  }
  // Has to come before the rebuild, which would return at once if the coverage bit were still set.
  // The insulation bit is left cleared.
  flags2 &= ~(INSULATION_CURRENT | COVERAGE_CURRENT);
  build_coverage_index();
}
