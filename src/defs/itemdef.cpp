#include "defs/itemdef.h"

#include "defs/item_types.h"
#include "defs/loading/definition_lookups.h"
#include "world/world.h"

itemdef_type itemdef_type_of_item_type(int16_t item_type)
{
  switch (item_type) {
  case ITEM_TYPE_WEAPON: return ITEMDEF_TYPE_WEAPON;
  case ITEM_TYPE_TOY: return ITEMDEF_TYPE_TOY;
  case ITEM_TYPE_TOOL: return ITEMDEF_TYPE_TOOL;
  case ITEM_TYPE_INSTRUMENT: return ITEMDEF_TYPE_INSTRUMENT;
  case ITEM_TYPE_TRAPCOMP: return ITEMDEF_TYPE_TRAPCOMP;
  case ITEM_TYPE_ARMOR: return ITEMDEF_TYPE_ARMOR;
  case ITEM_TYPE_AMMO: return ITEMDEF_TYPE_AMMO;
  case ITEM_TYPE_SIEGEAMMO: return ITEMDEF_TYPE_SIEGEAMMO;
  case ITEM_TYPE_GLOVES: return ITEMDEF_TYPE_GLOVES;
  case ITEM_TYPE_SHOES: return ITEMDEF_TYPE_SHOES;
  case ITEM_TYPE_SHIELD: return ITEMDEF_TYPE_SHIELD;
  case ITEM_TYPE_HELM: return ITEMDEF_TYPE_HELM;
  case ITEM_TYPE_PANTS: return ITEMDEF_TYPE_PANTS;
  case ITEM_TYPE_FOOD: return ITEMDEF_TYPE_FOOD;
  default: return ITEMDEF_TYPE_NONE;
  }
}

itemdef_handlerst::~itemdef_handlerst() { clear(); }

itemdefst *itemdef_handlerst::create(itemdef_type kind)
{
  std::vector<itemdefst *> *list = kind_list(kind);
  if (!list) return nullptr;
  itemdefst *def = nullptr;
  switch (kind) {
  case ITEMDEF_TYPE_WEAPON: def = new itemdef_weaponst(); break;
  case ITEMDEF_TYPE_TOY: def = new itemdef_toyst(); break;
  case ITEMDEF_TYPE_TOOL: def = new itemdef_toolst(); break;
  case ITEMDEF_TYPE_INSTRUMENT: def = new itemdef_instrumentst(); break;
  case ITEMDEF_TYPE_TRAPCOMP: def = new itemdef_trapcompst(); break;
  case ITEMDEF_TYPE_ARMOR: def = new itemdef_armorst(); break;
  case ITEMDEF_TYPE_AMMO: def = new itemdef_ammost(); break;
  case ITEMDEF_TYPE_SIEGEAMMO: def = new itemdef_siegeammost(); break;
  case ITEMDEF_TYPE_GLOVES: def = new itemdef_glovesst(); break;
  case ITEMDEF_TYPE_SHOES: def = new itemdef_shoesst(); break;
  case ITEMDEF_TYPE_SHIELD: def = new itemdef_shieldst(); break;
  case ITEMDEF_TYPE_HELM: def = new itemdef_helmst(); break;
  case ITEMDEF_TYPE_PANTS: def = new itemdef_pantsst(); break;
  case ITEMDEF_TYPE_FOOD: def = new itemdef_foodst(); break;
  default: return nullptr;
  }
  all.push_back(def);
  list->push_back(def);
  def->id = int16_t(list->size() - 1);
  return def;
}

void itemdef_handlerst::clear()
{
  for (itemdef_type kind = ITEMDEF_TYPE_WEAPON; kind < ITEMDEF_TYPE_COUNT; kind = itemdef_type(kind + 1))
    kind_list(kind)->clear();
  while (!all.empty()) {
    delete all.back();
    all.pop_back();
  }
}

std::vector<itemdefst *> *itemdef_handlerst::kind_list(itemdef_type kind)
{
  return const_cast<std::vector<itemdefst *> *>(static_cast<const itemdef_handlerst *>(this)->kind_list(kind));
}

const std::vector<itemdefst *> *itemdef_handlerst::kind_list(itemdef_type kind) const
{
  switch (kind) {
  case ITEMDEF_TYPE_WEAPON: return &weapons;
  case ITEMDEF_TYPE_TOY: return &toys;
  case ITEMDEF_TYPE_TOOL: return &tools;
  case ITEMDEF_TYPE_INSTRUMENT: return &instruments;
  case ITEMDEF_TYPE_TRAPCOMP: return &trapcomps;
  case ITEMDEF_TYPE_ARMOR: return &armor;
  case ITEMDEF_TYPE_AMMO: return &ammo;
  case ITEMDEF_TYPE_SIEGEAMMO: return &siegeammo;
  case ITEMDEF_TYPE_GLOVES: return &gloves;
  case ITEMDEF_TYPE_SHOES: return &shoes;
  case ITEMDEF_TYPE_SHIELD: return &shields;
  case ITEMDEF_TYPE_HELM: return &helms;
  case ITEMDEF_TYPE_PANTS: return &pants;
  case ITEMDEF_TYPE_FOOD: return &food;
  default: return nullptr;
  }
}

const std::vector<itemdefst *> *itemdef_handlerst::list_for_item_type(int16_t item_type) const
{
  return kind_list(itemdef_type_of_item_type(item_type));
}

namespace {

itemdefst *find_in_kind(itemdef_type kind, int16_t subtype)
{
  const std::vector<itemdefst *> *list = world.raws.itemdefs.kind_list(kind);
  for (size_t i = list->size(); i-- > 0;)
    if ((*list)[i] && (*list)[i]->id == subtype) return (*list)[i];
  return nullptr;
}

}  // namespace

itemdefst *find_itemdef_by_token(const std::string &token)
{
  return find_last_definition_by_token(world.raws.itemdefs.all, token);
}

int16_t itemdef_subtype_from_token(const std::string &token)
{
  const itemdefst *def = find_itemdef_by_token(token);
  return def ? def->id : int16_t(-1);
}

itemdefst *find_weapon_def(int16_t subtype) { return find_in_kind(ITEMDEF_TYPE_WEAPON, subtype); }
itemdefst *find_trapcomp_def(int16_t subtype) { return find_in_kind(ITEMDEF_TYPE_TRAPCOMP, subtype); }
itemdefst *find_toy_def(int16_t subtype) { return find_in_kind(ITEMDEF_TYPE_TOY, subtype); }
itemdefst *find_tool_def(int16_t subtype) { return find_in_kind(ITEMDEF_TYPE_TOOL, subtype); }
itemdefst *find_instrument_def(int16_t subtype) { return find_in_kind(ITEMDEF_TYPE_INSTRUMENT, subtype); }
itemdefst *find_armor_def(int16_t subtype) { return find_in_kind(ITEMDEF_TYPE_ARMOR, subtype); }
itemdefst *find_ammo_def(int16_t subtype) { return find_in_kind(ITEMDEF_TYPE_AMMO, subtype); }
itemdefst *find_siegeammo_def(int16_t subtype) { return find_in_kind(ITEMDEF_TYPE_SIEGEAMMO, subtype); }
itemdefst *find_gloves_def(int16_t subtype) { return find_in_kind(ITEMDEF_TYPE_GLOVES, subtype); }
itemdefst *find_shoes_def(int16_t subtype) { return find_in_kind(ITEMDEF_TYPE_SHOES, subtype); }
itemdefst *find_shield_def(int16_t subtype) { return find_in_kind(ITEMDEF_TYPE_SHIELD, subtype); }
itemdefst *find_helm_def(int16_t subtype) { return find_in_kind(ITEMDEF_TYPE_HELM, subtype); }
itemdefst *find_pants_def(int16_t subtype) { return find_in_kind(ITEMDEF_TYPE_PANTS, subtype); }
itemdefst *find_food_def(int16_t subtype) { return find_in_kind(ITEMDEF_TYPE_FOOD, subtype); }
