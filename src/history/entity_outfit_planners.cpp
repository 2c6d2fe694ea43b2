// The uniform, armour, cover and clothing planners and the outfit driver.
#include "history/entity_outfit_planners.h"

#include <algorithm>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "history/entity.h"
#include "history/entity_material_choice.h"
#include "history/entity_outfit_candidates.h"
#include "history/entity_outfit_plan.h"
#include "history/entity_records.h"
#include "units/unit.h"
#include "units/worn_item_planning.h"
#include "world/world.h"

namespace {

// Chooses the pieces of a unit's outfit by body part and wear layer, and hands the finished plan
// over to be made. outfit_unit picks the planners for a mode and runs them on one shared plan,
// then issues it. Each planner walks the kinds of piece and the matching body parts, and tests
// candidates against what is already planned and worn. The order of calls therefore matters:
// earlier pieces claim room that later ones must fit into. Random draws come from one generator,
// so adding, dropping or reordering a draw changes the outcomes after it.
constexpr int32_t PLAN_LAYER_UNDER = 0, PLAN_LAYER_OVER = 1, PLAN_LAYER_COVER = 3;
constexpr int16_t UNIFORM_KIND_SQUAD = 3;
constexpr uint32_t ENTITY_FLAG_PARTIAL_ARMOR = 0x400;

// The five kinds of piece: the body parts they go on, the item type they
// make, the uniform slot they fill and their candidate lists.
struct piece_kindst {
  // Index of the kind in the entity's uniform_candidates, separate from uniform_slot, which
  // indexes both the subtype lists and the choices of a uniform. The two numberings must not be
  // swapped.
  int32_t armor_kind;
  int32_t part_flag;
  int16_t item_type;
  int16_t uniform_slot;
};
constexpr piece_kindst TROUSERS{ENTITY_ARMOR_KIND_PANTS, BODY_PART_FLAG_LOWERBODY, ITEM_TYPE_PANTS, 2};
constexpr piece_kindst BODY{ENTITY_ARMOR_KIND_BODY, BODY_PART_FLAG_UPPERBODY, ITEM_TYPE_ARMOR, 0};
constexpr piece_kindst HEAD{ENTITY_ARMOR_KIND_HELM, BODY_PART_FLAG_HEAD, ITEM_TYPE_HELM, 1};
constexpr piece_kindst HANDS{ENTITY_ARMOR_KIND_GLOVES, BODY_PART_FLAG_GRASP, ITEM_TYPE_GLOVES, 3};
constexpr piece_kindst FEET{ENTITY_ARMOR_KIND_SHOES, BODY_PART_FLAG_STANCE, ITEM_TYPE_SHOES, 4};

// Gives 0 to 2147483646, so a test against a threshold reads as a fraction of that range:
// 1073741824 is about a half, 715827883 a third, 429496730 a fifth and 214748365 a tenth.
uint32_t draw() { return random_draw() % 2147483647u; }

bool is_player_adventurer(const unitst *unit) { return unit && gamemode == GAMEMODE_ADVENTURE && unit == world.adventurer; }

// A body passed in wins over the unit's own, which lets armour and clothing be planned with no
// unit at all. With neither, the result is null and parts_of finds no parts.
const caste_body_infost *body_of(const unitst *unit, const caste_body_infost *body)
{
  return body ? body : (unit ? unit->body : nullptr);
}

// The body parts of the kind, from the last to the first.
std::vector<int32_t> parts_of(const caste_body_infost *body, int32_t flag)
{
  std::vector<int32_t> parts;
  if (!body) return parts;
  for (size_t p = body->body_parts.size(); p-- > 0;)
    if (body->body_parts[p] && body->body_parts[p]->flags.is_set(flag)) parts.push_back(int32_t(p));
  return parts;
}

const std::vector<int16_t> &candidates(const historical_entityst &entity, const piece_kindst &kind, int32_t list)
{
  return entity.uniform_candidates[kind.armor_kind][list];
}

// The subtypes of the list on the layer (any layer for -1) that fit on the part.
std::vector<int16_t> fitting(const std::vector<int16_t> &list, int32_t layer, const outfit_planst &plan,
                             const unitst *unit, int32_t part, int16_t item_type)
{
  // A subtype listed twice is kept twice, which doubles its chance in pick.
  std::vector<int16_t> out;
  for (int16_t subtype : list) {
    if (layer != -1 && get_item_wear_layer(item_type, subtype) != layer) continue;
    if (outfit_piece_fits(plan, unit, part, item_type, subtype)) out.push_back(subtype);
  }
  return out;
}

// The list must not be empty, so callers check that first. A single entry is returned without
// using up a random number.
int16_t pick(const std::vector<int16_t> &list)
{
  return list.size() == 1 ? list[0] : list[random_below(uint32_t(list.size()))];
}

}  // namespace

// Later rules override earlier ones: the home minimum, then for type 0 the mean of the minimum and
// the home temperature, then 15 for the raw flag, and last a given temperature, which replaces
// them all.
int16_t outfit_warmth_target(const historical_entityst &entity, int32_t temperature)
{
  int16_t target = entity.home_temperature_min;
  if (entity.type == 0) target = int16_t((int32_t(entity.home_temperature_min) + entity.home_temperature) / 2);
  if (entity.entity_raw && entity.entity_raw->flags.is_set(ENTITY_RAW_FLAG_SUBTERRANEAN_CLOTHING)) target = 15;
  if (temperature != TEMPERATURE_NONE) {
    const int32_t t = int32_t(uint16_t(temperature));
    // A temperature of 10000 gives 0, 9990 gives -40 / 3 = -13 and 10075 gives 100. The cap keeps
    // the result within 16 bits, since the highest input, 65535, would otherwise give 74046.
    target = int16_t(std::min(30000, (4 * t - 40000) / 3));
  }
  return target;
}

void outfit_unit(historical_entityst &entity, unitst &unit, int32_t mode, bool register_items, int32_t,
                 int32_t temperature, bool with_armour, int32_t armour_level)
{
  outfit_planst plan;
  // An unknown mode leaves the plan empty, and issuing an empty plan makes nothing.
  switch (mode) {
  case 0: case 1:
    plan_uniform(entity, unit, plan, UNIFORM_KIND_SQUAD, armour_level);
    // Mode 1 limits only this step to level 2; the uniform planned before it still uses the full
    // level. At level 3, mode 0 plans armour at 3 and mode 1 at 2.
    if (with_armour) plan_armour(entity, &unit, nullptr, plan, int8_t(mode == 1 ? std::min(armour_level, 2) : armour_level));
    plan_clothing(entity, &unit, nullptr, plan, temperature);
    break;
  case 2:
    // The covers are planned first, so the clothing that follows has to fit within the room they
    // leave.
    plan_cover_clothing(entity, unit, plan);
    plan_clothing(entity, &unit, nullptr, plan, temperature);
    break;
  case 3: plan_cover_clothing(entity, unit, plan); break;
  case 4: plan_clothing(entity, &unit, nullptr, plan, temperature); break;
  case 5: plan_uniform(entity, unit, plan, 0, armour_level); break;
  case 6: plan_uniform(entity, unit, plan, 2, armour_level); break;
  case 7: plan_uniform(entity, unit, plan, 1, armour_level); break;
  default: break;
  }
  issue_outfit(entity, unit, plan, register_items);
}

void plan_uniform(historical_entityst &entity, unitst &unit, outfit_planst &plan, int16_t uniform_kind,
                  int32_t max_level)
{
  if (is_player_adventurer(&unit)) return;
  const uniform_templatest *uniform = nullptr;
  for (const auto &u : entity.uniforms)
    if (u && u->value == uniform_kind) uniform = u.get();
  if (!uniform) return;
  for (const piece_kindst &kind : {BODY, HEAD, TROUSERS, HANDS, FEET}) {
    const std::vector<int16_t> &subtypes = uniform->second_lists[kind.uniform_slot];
    for (int32_t part : parts_of(unit.body, kind.part_flag))
      for (size_t j = 0; j < subtypes.size(); ++j) {
        const int16_t subtype = subtypes[j];
        if (subtype == -1) continue;
        armor_definition_infost def;
        if (!get_armor_definition_info(kind.item_type, subtype, def)) continue;
        int32_t level = def.armor_level;
        const auto &specs = uniform->choices[kind.uniform_slot];
        // Armour material raises the level of a piece that has metal armour levels by one. A piece
        // of level 1 then counts as 2 and is left out when max_level is 1.
        if (j < specs.size() && specs[j] && specs[j]->material_kind == ENTITY_MATERIAL_ARMOR && def.metal_armor_levels)
          ++level;
        if (level > max_level) continue;
        if (!outfit_piece_fits(plan, &unit, part, kind.item_type, subtype)) continue;
        plan.add_entry(kind.item_type, subtype, get_item_wear_layer(kind.item_type, subtype), part, 0, uniform,
                       kind.uniform_slot, int16_t(j));
      }
  }
}

void plan_armour(historical_entityst &entity, unitst *unit, const caste_body_infost *body, outfit_planst &plan,
                 int8_t armour_level)
{
  if (armour_level < 1 || is_player_adventurer(unit)) return;
  // Trousers, body, head, hands, feet.
  const piece_kindst kinds[5] = {TROUSERS, BODY, HEAD, HANDS, FEET};
  bool included[5] = {true, true, true, true, true};
  int32_t level[5] = {armour_level, armour_level, armour_level, armour_level, armour_level};
  // The draws run trousers, body, feet, head, hands.
  const int32_t draw_order[5] = {0, 1, 4, 2, 3};
  auto partial = [&](uint32_t odds) {
    // All five inclusion draws come before the level draws, and a kind that was left out still has
    // its level drawn.
    for (int32_t k : draw_order) included[k] = draw() < odds;
    if (armour_level > 1)
      for (int32_t k : draw_order)
        while (level[k] > 1 && draw() >= 1073741824u) --level[k];
  };
  if (unit && unit->undead_info) {
    // An undead unit keeps each kind with a chance of about a third and at its full level. This is
    // tested first, so the entity's own rules are not applied to it as well.
    for (int32_t k : draw_order) included[k] = draw() < 715827883u;
  } else if (entity.type == 1 && (entity.flags & ENTITY_FLAG_PARTIAL_ARMOR)) {
    partial(429496730u);
  } else if (entity.type == 4) {
    partial(214748365u);
  }
  const caste_body_infost *b = body_of(unit, body);
  for (int32_t k = 0; k < 5; ++k) {
    if (!included[k]) continue;
    const piece_kindst &kind = kinds[k];
    const std::vector<int16_t> *list = &candidates(entity, kind, ENTITY_CANDIDATES_TIER1);
    if (level[k] == 2 || level[k] == 3) {
      const std::vector<int16_t> &t2 = candidates(entity, kind, ENTITY_CANDIDATES_TIER2);
      const std::vector<int16_t> &t3 = candidates(entity, kind, ENTITY_CANDIDATES_TIER3);
      // Level 3 falls back to tier 2 when tier 3 is empty, and to tier 1 when both are. Level 2
      // does not look at tier 3.
      if (level[k] == 3 && !t3.empty()) list = &t3;
      else if (!t2.empty()) list = &t2;
    }
    const bool paired = kind.item_type == ITEM_TYPE_GLOVES || kind.item_type == ITEM_TYPE_SHOES;
    int16_t first = -1;
    for (int32_t part : parts_of(b, kind.part_flag)) {
      int16_t subtype = -1;
      // Later hands or feet repeat the first choice without a new draw, so the pieces match. If
      // nothing fitted on the first part, the choice is still open and the next part makes its
      // own.
      if (paired && first != -1) {
        subtype = first;
      } else {
        const std::vector<int16_t> fits = fitting(*list, -1, plan, unit, part, kind.item_type);
        if (fits.empty()) continue;
        subtype = pick(fits);
        first = subtype;
      }
      plan.add_entry(kind.item_type, subtype, get_item_wear_layer(kind.item_type, subtype), part, uint8_t(level[k]),
                     nullptr, -1, -1);
    }
  }
}

void plan_cover_clothing(historical_entityst &entity, unitst &unit, outfit_planst &plan)
{
  for (const piece_kindst &kind : {TROUSERS, BODY, HEAD, HANDS, FEET}) {
    const bool paired = kind.item_type == ITEM_TYPE_GLOVES || kind.item_type == ITEM_TYPE_SHOES;
    int16_t first = -1;
    for (int32_t part : parts_of(unit.body, kind.part_flag)) {
      const std::vector<int16_t> fits =
          fitting(candidates(entity, kind, ENTITY_CANDIDATES_COVER), PLAN_LAYER_COVER, plan, &unit, part, kind.item_type);
      if (fits.empty()) continue;
      int16_t subtype = -1;
      // The remembered piece is repeated only where it also fits this part; otherwise another is
      // drawn. The first choice stays the one remembered for any further parts.
      if (paired && first != -1 && std::find(fits.begin(), fits.end(), first) != fits.end()) subtype = first;
      else subtype = pick(fits);
      if (paired && first == -1) first = subtype;
      plan.add_entry(kind.item_type, subtype, PLAN_LAYER_COVER, part, 0, nullptr, -1, -1);
    }
  }
}

// Builds the clothing layer by layer, with the warmth target deciding on hand and foot wear and
// the covers. It runs after any uniform, armour or covers in the same plan, and so fills only the
// room they leave.
void plan_clothing(historical_entityst &entity, unitst *unit, const caste_body_infost *body, outfit_planst &plan,
                   int32_t temperature)
{
  const int16_t t = outfit_warmth_target(entity, temperature);
  const caste_body_infost *b = body_of(unit, body);
  const bool animated = unit && unit->undead_info;
  // One layer of a kind: a random fitting piece of the list on that layer on
  // each part; with `paired`, the first part's choice goes on every later part.
  auto dress = [&](const piece_kindst &kind, int32_t list, int32_t layer, bool paired) {
    int16_t remembered = -1;
    for (int32_t part : parts_of(b, kind.part_flag)) {
      int16_t subtype = -1;
      if (paired && remembered != -1) {
        subtype = remembered;
      } else {
        // Only subtypes whose own wear layer equals the asked one are kept, so the layer recorded
        // in the plan agrees with the one the fit was measured at.
        const std::vector<int16_t> fits = fitting(candidates(entity, kind, list), layer, plan, unit, part, kind.item_type);
        if (fits.empty()) continue;
        subtype = pick(fits);
        if (paired) remembered = subtype;
      }
      // An undead unit wears about a third of the chosen pieces. The draw comes after the choice
      // is remembered, so a missing left shoe can still decide what the right foot gets. Other
      // units use no draw here.
      if (animated && draw() >= 715827883u) continue;
      plan.add_entry(kind.item_type, subtype, layer, part, 0, nullptr, -1, -1);
    }
  };
  dress(TROUSERS, ENTITY_CANDIDATES_OVER, PLAN_LAYER_OVER, false);
  dress(BODY, ENTITY_CANDIDATES_UNDER, PLAN_LAYER_UNDER, false);
  dress(HEAD, ENTITY_CANDIDATES_UNDER, PLAN_LAYER_UNDER, false);
  // The lower the target, the more is worn. At 60 only the under layer for the feet is added, at
  // 20 the hands gain theirs too, and below 0 head and hands also get covers. The under layers are
  // planned before the covers of the same kind, which must then permit them.
  if (t < 0) dress(HEAD, ENTITY_CANDIDATES_COVER, PLAN_LAYER_COVER, false);
  if (t < 50) dress(HANDS, ENTITY_CANDIDATES_UNDER, PLAN_LAYER_UNDER, true);
  if (t < 0) dress(HANDS, ENTITY_CANDIDATES_COVER, PLAN_LAYER_COVER, true);
  if (t < 75) dress(FEET, ENTITY_CANDIDATES_UNDER, PLAN_LAYER_UNDER, true);
  // Planned at any temperature, and after the under layer, so the size of that layer counts in the
  // fit.
  dress(FEET, ENTITY_CANDIDATES_OVER, PLAN_LAYER_OVER, true);
}
