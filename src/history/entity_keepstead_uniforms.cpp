// The four default squad uniforms of a new keepstead's group.
#include "history/entity_keepstead_uniforms.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/text_helpers.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "world/world.h"

namespace {

constexpr int16_t MATERIAL_KIND_LEATHER = 1;
constexpr int16_t MATERIAL_KIND_METAL = 16;
constexpr int16_t UNIFORM_KIND_SQUAD = 3;
constexpr int32_t UNIFORM_FLAG_DEFAULT = 2;
constexpr int32_t CHOICE_INDIVIDUAL_MELEE = 2;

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
  const int32_t id = uniform->id;
  const auto at = std::lower_bound(group.uniforms.begin(), group.uniforms.end(), id,
                                   [](const std::unique_ptr<uniform_templatest> &u, int32_t v) { return u->id < v; });
  group.uniforms.insert(at, std::move(uniform));
}

}  // namespace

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
    if (subtype < 0 || size_t(subtype) >= weapons.size() || !weapons[size_t(subtype)]) continue;
    const auto *weapon = static_cast<const itemdef_weaponst *>(weapons[size_t(subtype)]);
    if (weapon->range_skill == -1) continue;
    if (++ranged_found == 1) {
      ranged_subtype = subtype;
      ranged_name = weapon->name_plural;
    }
  }
  if (ranged_found == 1) {
    capitalize_string_first_word(ranged_name);
  } else {
    ranged_subtype = -1;
    ranged_name = "Archers";
  }
  add_uniform(group, "Melee, leather armor", -1, CHOICE_INDIVIDUAL_MELEE, MATERIAL_KIND_LEATHER);
  add_uniform(group, "Melee, metal armor", -1, CHOICE_INDIVIDUAL_MELEE, MATERIAL_KIND_METAL);
  add_uniform(group, ranged_name + ", leather armor", ranged_subtype, 0, MATERIAL_KIND_LEATHER);
  add_uniform(group, ranged_name + ", metal armor", ranged_subtype, 0, MATERIAL_KIND_METAL);
}
