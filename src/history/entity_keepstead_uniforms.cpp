// The standard uniforms of an entity and the four default squad uniforms of
// a new keepstead's group.
#include "history/entity_keepstead_uniforms.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/random.h"
#include "core/text_helpers.h"
#include "defs/item/itemdef_armor.h"
#include "defs/itemdef_flags.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/entity_outfit_candidates.h"
#include "world/material_properties.h"
#include "world/world.h"

namespace {

constexpr int16_t MATERIAL_KIND_LEATHER = 1;
constexpr int16_t MATERIAL_KIND_METAL = 16;
constexpr int16_t UNIFORM_KIND_SQUAD = 3;
constexpr int32_t UNIFORM_FLAG_DEFAULT = 2;
constexpr int32_t CHOICE_INDIVIDUAL_MELEE = 2;

// Entry i of a slot's three lists describes one piece: its item type, its subtype and its choice
// record. All three therefore grow together; a push to only one would pair later pieces with the
// wrong record. Subtype -1 names no particular subtype.
void add_piece(uniform_templatest &uniform, int32_t slot, int16_t item_type, int16_t subtype, int16_t material_kind,
               int32_t choice_flags)
{
  uniform.first_lists[slot].push_back(item_type);
  uniform.second_lists[slot].push_back(subtype);
  auto piece = std::make_unique<outfit_item_specst>();
  piece->material_kind = material_kind;
  piece->choice_flags = choice_flags;
  uniform.choices[slot].push_back(std::move(piece));
}

// Puts the uniform before the first one whose id is not smaller, which keeps the list ascending by
// id as the binary search here requires.
void insert_by_id(historical_entityst &entity, std::unique_ptr<uniform_templatest> uniform)
{
  const int32_t id = uniform->id;
  const auto at = std::lower_bound(entity.uniforms.begin(), entity.uniforms.end(), id,
                                   [](const std::unique_ptr<uniform_templatest> &u, int32_t v) { return u->id < v; });
  entity.uniforms.insert(at, std::move(uniform));
}

// Takes the next free number and advances the counter. The counter is not reset when uniforms are
// cleared, so a rebuilt set gets fresh ids instead of reusing old ones.
std::unique_ptr<uniform_templatest> new_uniform(historical_entityst &entity, int16_t kind)
{
  auto uniform = std::make_unique<uniform_templatest>();
  uniform->id = entity.next_uniform_id++;
  uniform->value = kind;
  return uniform;
}

// Gives 0 to 2147483646. The comparisons with 1073741824 in this file split that range into two
// nearly equal halves, so each acts as a coin toss.
uint32_t uniform_draw() { return random_draw() % 2147483647u; }

// The list must not be empty; callers check that first. A single entry is returned without a
// random draw, so the length of a list also affects how far the random sequence advances.
int16_t pick_from(const std::vector<int16_t> &list)
{
  return list.size() == 1 ? list[0] : list[random_below(uint32_t(list.size()))];
}

// False as well when the item type and subtype have no armour definition or the definition has no
// properties.
bool has_armor_flag(int16_t item_type, int16_t subtype, int32_t flag)
{
  armor_definition_infost def;
  return get_armor_definition_info(item_type, subtype, def) && def.props && def.props->flags.is_set(flag);
}

// The best tier the lists offer, the higher one half the time: -1 for none;
// a metal piece without armour metal or a leather one without leather is
// dropped.
int16_t choose_tier_piece(const historical_entityst &entity, int32_t armor_kind, int16_t item_type)
{
  const auto &lists = entity.uniform_candidates[armor_kind];
  const auto &t1 = lists[ENTITY_CANDIDATES_TIER1], &t2 = lists[ENTITY_CANDIDATES_TIER2],
             &t3 = lists[ENTITY_CANDIDATES_TIER3];
  int16_t subtype = -1;
  // With all three tiers filled, tier 3 comes out about half the time and tiers 2 and 1 about a
  // quarter each. With tiers 3 and 1 only, each gets about half. The emptiness tests after each
  // draw make sure that something is picked whenever a tier has entries. The draw stands before
  // those tests, so it is spent even when the tier is the sole choice.
  if (!t3.empty() && (uniform_draw() >= 1073741824u || (t2.empty() && t1.empty()))) subtype = pick_from(t3);
  else if (!t2.empty() && (uniform_draw() >= 1073741824u || t1.empty())) subtype = pick_from(t2);
  else if (!t1.empty()) subtype = pick_from(t1);
  if (subtype == -1) return -1;
  const bool metal = has_armor_flag(item_type, subtype, ARMOR_PROPERTY_FLAG_MAT_METAL);
  const bool leather = has_armor_flag(item_type, subtype, ARMOR_PROPERTY_FLAG_MAT_LEATHER);
  // Lists 5 and 7 are the entity's armour and leather materials. A piece flagged for both metal
  // and leather is judged by the metal list alone.
  if (metal && entity.resources.equipment_materials[5].mat_type.empty()) return -1;
  if (leather && !metal && entity.resources.equipment_materials[7].mat_type.empty()) return -1;
  return subtype;
}

// Records metal when the piece can be metal and the entity has armour material, else leather on
// the same terms, else -1, which leaves the material to the maker. Metal is tested first, so it
// wins for a piece that allows both.
void add_civilisation_piece(historical_entityst &entity, uniform_templatest &uniform, int32_t slot, int16_t item_type,
                            int16_t subtype)
{
  int16_t kind = -1;
  if (has_armor_flag(item_type, subtype, ARMOR_PROPERTY_FLAG_MAT_METAL) &&
      !entity.resources.equipment_materials[5].mat_type.empty())
    kind = MATERIAL_KIND_METAL;
  else if (has_armor_flag(item_type, subtype, ARMOR_PROPERTY_FLAG_MAT_LEATHER) &&
           !entity.resources.equipment_materials[7].mat_type.empty())
    kind = MATERIAL_KIND_LEATHER;
  uniform.first_lists[slot].push_back(item_type);
  uniform.second_lists[slot].push_back(subtype);
  auto piece = std::make_unique<outfit_item_specst>();
  piece->material_kind = kind;
  uniform.choices[slot].push_back(std::move(piece));
}

// A cover garment of the kind, dyed when soft.
void add_cover_piece(historical_entityst &entity, uniform_templatest &uniform, int32_t slot, int16_t item_type,
                     int32_t armor_kind)
{
  // The colour is picked before the garment is known, and also for one that turns out not to be
  // soft. Moving this below the garment pick would change which random numbers each of them gets.
  const int16_t color = pick_dye_color(entity);
  const int16_t subtype = pick_from(entity.uniform_candidates[armor_kind][ENTITY_CANDIDATES_COVER]);
  uniform.first_lists[slot].push_back(item_type);
  uniform.second_lists[slot].push_back(subtype);
  auto piece = std::make_unique<outfit_item_specst>();
  if (has_armor_flag(item_type, subtype, ARMOR_PROPERTY_FLAG_MAT_SOFT)) piece->color = color;
  uniform.choices[slot].push_back(std::move(piece));
}

// Builds one squad uniform in which body, legs, head, hands, feet and shield share a material kind
// with no subtype fixed. The weapon's material stays open (-1); only its subtype and choice flags
// vary between callers.
void add_uniform(historical_entityst &group, const std::string &name, int16_t weapon_subtype, int32_t weapon_choice,
                 int16_t armor_kind)
{
  auto uniform = std::make_unique<uniform_templatest>();
  uniform->id = group.next_uniform_id++;
  uniform->value = UNIFORM_KIND_SQUAD;
  uniform->final_value = UNIFORM_FLAG_DEFAULT;
  uniform->name = name;
  add_piece(*uniform, UNIFORM_SLOT_WEAPON, ITEM_TYPE_WEAPON, weapon_subtype, -1, weapon_choice);
  add_piece(*uniform, UNIFORM_SLOT_BODY, ITEM_TYPE_ARMOR, -1, armor_kind, 0);
  add_piece(*uniform, UNIFORM_SLOT_PANTS, ITEM_TYPE_PANTS, -1, armor_kind, 0);
  add_piece(*uniform, UNIFORM_SLOT_HELM, ITEM_TYPE_HELM, -1, armor_kind, 0);
  add_piece(*uniform, UNIFORM_SLOT_GLOVES, ITEM_TYPE_GLOVES, -1, armor_kind, 0);
  add_piece(*uniform, UNIFORM_SLOT_SHOES, ITEM_TYPE_SHOES, -1, armor_kind, 0);
  add_piece(*uniform, UNIFORM_SLOT_SHIELD, ITEM_TYPE_SHIELD, -1, armor_kind, 0);
  insert_by_id(group, std::move(uniform));
}

}  // namespace

int16_t pick_dye_color(const historical_entityst &entity)
{
  std::vector<int16_t> colors;
  const entity_material_listst &dyes = entity.dye_materials;
  // Stops at the shorter of the two parallel lists, so an unpaired entry is ignored.
  for (size_t i = 0; i < std::min(dyes.mat_type.size(), dyes.mat_index.size()); ++i) {
    const int16_t c = get_material_color_descriptor(world, dyes.mat_type[i], dyes.mat_index[i]);
    // Each colour is kept once, however many dyes give it: dyes of colours 4, 4 and 9 make 4 and 9
    // equally likely.
    if (std::find(colors.begin(), colors.end(), c) == colors.end()) colors.push_back(c);
  }
  if (colors.empty()) return -1;
  return pick_from(colors);
}

void make_standard_uniforms(historical_entityst &entity)
{
  // Cleared before the type is looked at, so the early returns below leave the entity with no
  // uniforms, not with its old ones.
  entity.uniforms.clear();
  const auto &body_cover = entity.uniform_candidates[ENTITY_ARMOR_KIND_BODY][ENTITY_CANDIDATES_COVER];
  const auto &helm_cover = entity.uniform_candidates[ENTITY_ARMOR_KIND_HELM][ENTITY_CANDIDATES_COVER];
  switch (entity.type) {
  case 0: {
    const int16_t body = choose_tier_piece(entity, ENTITY_ARMOR_KIND_BODY, ITEM_TYPE_ARMOR);
    const int16_t helm = choose_tier_piece(entity, ENTITY_ARMOR_KIND_HELM, ITEM_TYPE_HELM);
    if (body == -1 && helm == -1) return;
    // The people's symbol is not drawn on uniforms yet; the draw that
    // places it stays so that the pieces come out the same.
    (void)uniform_draw();
    auto uniform = new_uniform(entity, UNIFORM_KIND_SQUAD);
    if (body != -1) add_civilisation_piece(entity, *uniform, UNIFORM_SLOT_BODY, ITEM_TYPE_ARMOR, body);
    if (helm != -1) add_civilisation_piece(entity, *uniform, UNIFORM_SLOT_HELM, ITEM_TYPE_HELM, helm);
    insert_by_id(entity, std::move(uniform));
    return;
  }
  case 1: case ENTITY_TYPE_RELIGION: {
    const bool religion = entity.type == ENTITY_TYPE_RELIGION;
    // A religion wears every cover garment it has and spends no draw here. For a site government
    // each garment is a separate coin toss, unless the other kind is missing, in which case the
    // one it has is certain. With both kinds available, both tosses fail about a quarter of the
    // time and no uniform is made.
    bool with_body = !body_cover.empty() && (religion || uniform_draw() >= 1073741824u || helm_cover.empty());
    bool with_helm = !helm_cover.empty() && (religion || uniform_draw() >= 1073741824u || body_cover.empty());
    if (!with_body && !with_helm) return;
    // A religion gets two uniforms, of kinds 1 and 2, and a site government one of kind 0.
    // Garments and colours are picked anew in each pass, so a religion's two uniforms can differ.
    for (int16_t kind : religion ? std::vector<int16_t>{1, 2} : std::vector<int16_t>{0}) {
      auto uniform = new_uniform(entity, kind);
      if (with_body) add_cover_piece(entity, *uniform, UNIFORM_SLOT_BODY, ITEM_TYPE_ARMOR, ENTITY_ARMOR_KIND_BODY);
      if (with_helm) add_cover_piece(entity, *uniform, UNIFORM_SLOT_HELM, ITEM_TYPE_HELM, ENTITY_ARMOR_KIND_HELM);
      insert_by_id(entity, std::move(uniform));
    }
    return;
  }
  default: return;
  }
}

void make_default_keepstead_uniforms(historical_entityst &group)
{
  group.uniforms.clear();
  // The ranged uniforms are named after the group's one ranged weapon; with
  // none or several they are archers with any weapon.
  const std::vector<itemdefst *> &weapons = world.raws.itemdefs.weapons;
  int32_t ranged_found = 0;
  int16_t ranged_subtype = -1;
  std::string ranged_name = "Archers";
  for (int16_t subtype : group.weapon_types) {
    // Subtypes outside the weapon definitions, or with an empty place there, are skipped before
    // the cast.
    if (subtype < 0 || size_t(subtype) >= weapons.size() || !weapons[size_t(subtype)]) continue;
    const auto *weapon = static_cast<const itemdef_weaponst *>(weapons[size_t(subtype)]);
    if (weapon->range_skill == -1) continue;
    // Only the first ranged weapon is remembered, but counting goes on to learn whether it is the
    // only one. Entries are counted, so one subtype listed twice counts as two.
    if (++ranged_found == 1) {
      ranged_subtype = subtype;
      ranged_name = weapon->name_plural;
    }
  }
  // A sole ranged weapon with the plural "crossbows" leads to "Crossbows, leather armor".
  if (ranged_found == 1) {
    capitalize_string_first_word(ranged_name);
  } else {
    ranged_subtype = -1;
    ranged_name = "Archers";
  }
  // The order of these calls fixes the ids: with a next id of 7 the uniforms become 7, 8, 9 and
  // 10.
  add_uniform(group, "Melee, leather armor", -1, CHOICE_INDIVIDUAL_MELEE, MATERIAL_KIND_LEATHER);
  add_uniform(group, "Melee, metal armor", -1, CHOICE_INDIVIDUAL_MELEE, MATERIAL_KIND_METAL);
  add_uniform(group, ranged_name + ", leather armor", ranged_subtype, 0, MATERIAL_KIND_LEATHER);
  add_uniform(group, ranged_name + ", metal armor", ranged_subtype, 0, MATERIAL_KIND_METAL);
}
