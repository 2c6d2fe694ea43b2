// Which body parts a worn piece covers, and with what coverage; the
// insulation of the unit's parts counts what is worn over them.
#include "units/clothing_coverage.h"

#include <algorithm>
#include <cstdint>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_records.h"

namespace {

bool valid_part(const caste_body_infost &body, int32_t p) { return p >= 0 && (size_t)p < body.body_parts.size(); }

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
    if (steps > (int32_t)body.body_parts.size()) break;  // a broken tree
  }
  return -1;
}

bool same_part(const caste_body_infost &body, int32_t worn_on, int32_t part)
{
  return worn_on == part ||
         (body.body_parts[part]->parent == worn_on && has_flag(body, part, BODY_PART_FLAG_LOWERBODY));
}

int32_t distance_up(const caste_body_infost &body, int32_t worn_on, int32_t part)
{
  return same_part(body, worn_on, part) ? 0 : steps_up(body, worn_on, part);
}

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
  int32_t q = body.body_parts[worn_on]->parent;
  for (int32_t step = 1; step <= upstep && valid_part(body, q) && has_flag(body, q, BODY_PART_FLAG_LIMB); ++step) {
    if (q == part) return true;
    q = body.body_parts[q]->parent;
  }
  return false;
}

bool in_steps(int32_t distance, int32_t steps) { return distance >= 0 && distance <= steps; }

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
  if (!valid_part(body, worn_on) || !valid_part(body, part)) return 0;
  bool covers = false;
  switch (reach.item_type) {
  case ITEM_TYPE_ARMOR:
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
