// The uniform candidate lists of an entity.
#include "history/entity_outfit_candidates.h"

#include <string>
#include <vector>

#include <algorithm>

#include "core/errorlog.h"
#include "defs/entity_raw.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef_flags.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "world/world.h"

namespace {

// A level 0 piece on any other layer, such as 2, enters none of the three layer lists.
constexpr int32_t CANDIDATE_LAYER_UNDER = 0, CANDIDATE_LAYER_OVER = 1, CANDIDATE_LAYER_COVER = 3;

// The list returned is the one a subtype of that item type indexes, so pairing a subtype with
// another type's list would read an unrelated definition.
const std::vector<itemdefst *> *definitions_of(int16_t item_type)
{
  const itemdef_handlerst &defs = world.raws.itemdefs;
  switch (item_type) {
  case ITEM_TYPE_ARMOR: return &defs.armor;
  case ITEM_TYPE_PANTS: return &defs.pants;
  case ITEM_TYPE_HELM: return &defs.helms;
  case ITEM_TYPE_SHOES: return &defs.shoes;
  case ITEM_TYPE_GLOVES: return &defs.gloves;
  default: return nullptr;
  }
}

}  // namespace

// An unknown kind gives ITEM_TYPE_NONE, for which get_armor_definition_info returns false.
int16_t armor_kind_item_type(int32_t armor_kind)
{
  switch (armor_kind) {
  case ENTITY_ARMOR_KIND_BODY: return ITEM_TYPE_ARMOR;
  case ENTITY_ARMOR_KIND_PANTS: return ITEM_TYPE_PANTS;
  case ENTITY_ARMOR_KIND_HELM: return ITEM_TYPE_HELM;
  case ENTITY_ARMOR_KIND_SHOES: return ITEM_TYPE_SHOES;
  case ENTITY_ARMOR_KIND_GLOVES: return ITEM_TYPE_GLOVES;
  default: return ITEM_TYPE_NONE;
  }
}

bool get_armor_definition_info(int16_t item_type, int16_t subtype, armor_definition_infost &out)
{
  // Reset before any test, so after a false return the caller holds level 0, no metal levels and
  // null properties. make_worn relies on this, as it does not look at the result.
  out = {};
  const std::vector<itemdefst *> *list = definitions_of(item_type);
  if (!list || subtype < 0 || size_t(subtype) >= list->size() || !(*list)[size_t(subtype)]) return false;
  itemdefst *def = (*list)[size_t(subtype)];
  const flagarrayst *flags = nullptr;
  // The flags and properties are separate members of each definition class, hence one cast per
  // class. The properties pointer refers into the definition and is not owned by the result.
  if (auto *armor = dynamic_cast<itemdef_armorst *>(def)) {
    flags = &armor->flags;
    out.props = &armor->props;
  } else if (auto *pants = dynamic_cast<itemdef_pantsst *>(def)) {
    flags = &pants->flags;
    out.props = &pants->props;
  } else if (auto *hands = dynamic_cast<itemdef_handwearst *>(def)) {
    flags = &hands->flags;
    out.props = &hands->props;
  } else if (auto *helm = dynamic_cast<itemdef_helmst *>(def)) {
    flags = &helm->flags;
    out.props = &helm->props;
  } else {
    return false;
  }
  // One of the casts above has matched by now, so the flags are set and the definition is a
  // wearable one.
  out.armor_level = static_cast<itemdef_wearablest *>(def)->armorlevel;
  out.metal_armor_levels = flags->is_set(ITEMDEF_ARMOR_FLAG_METAL_ARMOR_LEVELS);
  return true;
}

// Leaves a sorted list without duplicates, kept so by inserting at the lower bound. Subtypes
// without a weapon definition are passed over.
void update_weapon_skills(historical_entityst &entity)
{
  entity.weapon_skills.clear();
  const std::vector<itemdefst *> &weapons = world.raws.itemdefs.weapons;
  for (int16_t subtype : entity.weapon_types) {
    if (subtype < 0 || size_t(subtype) >= weapons.size()) continue;
    const auto *def = dynamic_cast<const itemdef_weaponst *>(weapons[size_t(subtype)]);
    if (!def) continue;
    // A weapon with a ranged skill counts for that skill alone; its melee skill is not added.
    const int16_t skill = def->range_skill != -1 ? def->range_skill : def->melee_skill;
    const auto at = std::lower_bound(entity.weapon_skills.begin(), entity.weapon_skills.end(), skill);
    if (at == entity.weapon_skills.end() || *at != skill) entity.weapon_skills.insert(at, skill);
  }
  // An entity with no usable weapon gets wrestling, so the list is not empty after this call.
  if (entity.weapon_skills.empty()) entity.weapon_skills.push_back(SKILL_WRESTLING);
}

void clear_uniform_candidates(historical_entityst &entity)
{
  for (auto &kind : entity.uniform_candidates)
    for (std::vector<int16_t> &list : kind) list.clear();
}

// Clearing first lets this be run again without doubling entries. A subtype listed twice by the
// entity itself does appear twice in the candidates.
void associate_uniform_items(historical_entityst &entity)
{
  clear_uniform_candidates(entity);
  struct kindst {
    int32_t kind;
    const std::vector<int16_t> *subtypes;
    const char *word;
  };
  // The words are there for the error log; the kind selects both the candidate lists and, through
  // armor_kind_item_type, the definitions to read.
  const kindst kinds[] = {
      {ENTITY_ARMOR_KIND_BODY, &entity.armor_types, "armor"},
      {ENTITY_ARMOR_KIND_PANTS, &entity.pants_types, "pants"},
      {ENTITY_ARMOR_KIND_HELM, &entity.helm_types, "helm"},
      {ENTITY_ARMOR_KIND_SHOES, &entity.shoes_types, "shoes"},
      {ENTITY_ARMOR_KIND_GLOVES, &entity.gloves_types, "gloves"},
  };
  for (const kindst &k : kinds) {
    auto &lists = entity.uniform_candidates[k.kind];
    for (int16_t subtype : *k.subtypes) {
      armor_definition_infost info;
      if (!get_armor_definition_info(armor_kind_item_type(k.kind), subtype, info)) {
        const std::string token = entity.entity_raw ? entity.entity_raw->token : std::string();
        errorlog_write_string(token + " associating " + k.word + " out of range: " + std::to_string(subtype));
        continue;
      }
      const int16_t level = info.armor_level;
      const bool m = info.metal_armor_levels;
      // The tests overlap on purpose of the metal flag: level 1 with it joins tiers 1 and 2, level
      // 1 without it just tier 1. Level 0 with it joins tier 1 and may join a layer list as well,
      // while level 3 joins tier 3 either way.
      if (level == 1 || (level == 0 && m)) lists[ENTITY_CANDIDATES_TIER1].push_back(subtype);
      if (level == 2 || (level == 1 && m)) lists[ENTITY_CANDIDATES_TIER2].push_back(subtype);
      if (level == 3 || (level == 2 && m)) lists[ENTITY_CANDIDATES_TIER3].push_back(subtype);
      // Layers are sorted for unarmoured pieces alone, so anything of level 1 or higher is done
      // here.
      if (level != 0) continue;
      // The properties are non-null here because the lookup above succeeded.
      const int32_t layer = info.props->layer;
      if (layer == CANDIDATE_LAYER_UNDER) lists[ENTITY_CANDIDATES_UNDER].push_back(subtype);
      if (layer == CANDIDATE_LAYER_OVER) lists[ENTITY_CANDIDATES_OVER].push_back(subtype);
      if (layer == CANDIDATE_LAYER_COVER) lists[ENTITY_CANDIDATES_COVER].push_back(subtype);
    }
  }
}
