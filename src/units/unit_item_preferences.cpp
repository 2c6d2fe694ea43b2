// How much a unit likes an item through its soul's preferences: the item's
// value once for each noticed like it meets (its material, its kind, the
// materials of its improvements, the creature it is made of), or for food
// the likes of its ingredients.

#include <cstdint>

#include "defs/item_types.h"
#include "objects/item.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "units/unit.h"
#include "units/unit_soul.h"

namespace {

constexpr int16_t PREFERENCE_FOOD = 2, PREFERENCE_ITEM = 4;

// Item type, subtype and material type compare by their low 16 bits, the
// material index whole; -1 on either side matches anything.
bool id_matches(int32_t liked, int32_t asked, bool low16)
{
  if (liked == -1 || asked == -1) return true;
  return low16 ? int16_t(liked) == int16_t(asked) : liked == asked;
}

bool preference_matches(const unit_preference &p, int16_t kind, int16_t type, int16_t subtype, int16_t mat_type,
                        int32_t mat_index)
{
  if (p.type != kind) return false;
  if (!id_matches(p.ids[0], type, true) || !id_matches(p.ids[1], subtype, true) ||
      !id_matches(p.ids[2], mat_type, true) || !id_matches(p.ids[3], mat_index, false))
    return false;
  return !(kind == PREFERENCE_ITEM && p.ids[0] == -1 && !item_type_has_plain_material(type));
}

// The first noticed like of the kind for the race, without noticing more.
bool noticed_creature_like(const unitst &unit, int16_t race)
{
  if (!unit.current_soul) return false;
  for (const unit_preference *p : unit.current_soul->preferences)
    if (p && p->type == UNIT_PREFERENCE_CREATURE && (p->flags & UNIT_PREFERENCE_NOTICED) &&
        id_matches(p->ids[0], race, true))
      return true;
  return false;
}

}  // namespace

bool unitst::has_preference_for(int16_t kind, int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index,
                                bool notice)
{
  if (!current_soul) return false;
  for (unit_preference *p : current_soul->preferences) {
    if (!p || !preference_matches(*p, kind, type, subtype, mat_type, mat_index)) continue;
    if (notice) p->flags |= UNIT_PREFERENCE_NOTICED;
    if (p->flags & UNIT_PREFERENCE_NOTICED) return true;
  }
  return false;
}

int32_t unitst::appraise_item_by_preferences(itemst &item, int16_t mode, bool notice)
{
  const int32_t v = item.get_value(nullptr);
  int32_t sum = 0;
  const int16_t type = item.get_type();
  if (type == ITEM_TYPE_FOOD) {
    if (mode == 2)
      if (auto *food = dynamic_cast<item_foodst *>(&item))
        for (const item_food_ingredientst *i : food->ingredients)
          if (i && has_preference_for(PREFERENCE_FOOD, i->item_type, i->item_subtype, i->mat_type, i->mat_index, notice))
            sum += v;
  } else if (mode == 2) {
    if (has_preference_for(PREFERENCE_FOOD, type, item.get_subtype(), item.get_mat_type(), item.get_mat_index(), notice))
      sum += v;
  } else {
    if (has_preference_for(UNIT_PREFERENCE_MATERIAL, -1, -1, item.get_mat_type(), item.get_mat_index(), notice))
      sum += v;
    if (has_preference_for(PREFERENCE_ITEM, type, item.get_subtype(), item.get_mat_type(), item.get_mat_index(), notice))
      sum += v;
    if (auto *made = dynamic_cast<item_constructedst *>(&item))
      for (const itemimprovementst *imp : made->improvements)
        if (imp && has_preference_for(UNIT_PREFERENCE_MATERIAL, -1, -1, imp->mat_type, imp->mat_index, notice))
          sum += v;
  }
  const int16_t made_of = item.get_race();
  if (made_of != -1 && made_of != race && noticed_creature_like(*this, made_of)) sum += v;
  return sum;
}
