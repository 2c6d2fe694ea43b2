/*
 * Creates, numbers, finds and deletes the item subtype definitions. The handler's create puts a
 * new definition in the owning list and in its kind's list, where its position becomes its id;
 * destroy undoes both and renumbers what follows, and clear destroys everything. The kind_list
 * switch is the one place that ties a kind to its list, and the other methods go through it. The
 * free lookup functions read the handler inside the global world, by token over all kinds or by
 * subtype within one kind.
 */
#include "defs/itemdef.h"

#include <lua.hpp>

#include <algorithm>

#include "core/errorlog.h"
#include "defs/converters/item_type_converters.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_instrument.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_toy_food.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/loading/definition_lookups.h"
#include "defs/scripting/lua_tables.h"
#include "defs/world_raws.h"
#include "world/world.h"

const char *itemdef_kind_word(itemdef_type kind)
{
  // The words stand in the order of the itemdef_type values, since the kind is the index: 4 gives
  // TRAPCOMP. A new kind needs its word at the same place.
  static const char *const WORDS[ITEMDEF_TYPE_COUNT] = {
      "WEAPON", "TOY",      "TOOL",   "INSTRUMENT", "TRAPCOMP", "ARMOR", "AMMO",
      "SIEGEAMMO", "GLOVES", "SHOES", "SHIELD",     "HELM",     "PANTS", "FOOD",
  };
  return kind >= 0 && kind < ITEMDEF_TYPE_COUNT ? WORDS[kind] : nullptr;
}

// Expects the table to fill on top of the Lua stack and leaves it there.
void itemdefst::push_base_lua_fields(lua_State *state) const
{
  set_lua_field(state, "token", token);
  set_lua_field(state, "id", id);
  set_lua_field(state, "source_hfid", source_hfid);
  set_lua_field(state, "source_enid", source_enid);
  push_lua_string_array(state, current_definition);
  // The array now lies on top and the table one below it, hence -2; setting the field pops the
  // array again.
  lua_setfield(state, -2, "current_definition");
  set_lua_bool_field(state, "generated", generated());
}

void itemdefst::push_lua_fields(lua_State *state) const
{
  // Room for the six base fields is reserved up front. One new table stays on the stack for the
  // caller.
  lua_createtable(state, 0, 6);
  push_base_lua_fields(state);
}

// The two numberings do not run in step, so each pair is spelled out: item type 24 (weapon) is
// kind 0 and 86 (tool) is kind 2.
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

// The caller gets a borrowed pointer; the handler keeps ownership through `all`. An unknown kind
// returns before either list is touched.
itemdefst *itemdef_handlerst::create(itemdef_type kind)
{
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
  add_to_kind_list(def);
  return def;
}

// Does not look whether the definition is already listed, so calling it on one fresh from create
// would list it twice. It does not add to `all` either, which is what owns the definition.
int16_t itemdef_handlerst::add_to_kind_list(itemdefst *def)
{
  std::vector<itemdefst *> *list = kind_list(def->get_type());
  // The bare base type has no list; its id stays as it was.
  if (!list) return -1;
  list->push_back(def);
  def->id = int16_t(list->size() - 1);
  return def->id;
}

namespace {

// Erases the last entry that is `def`; answers its position, or -1.
ptrdiff_t erase_last(std::vector<itemdefst *> &list, const itemdefst *def)
{
  // Searching from the back finds the entry at once when clear destroys the last definition first.
  // The index is tested before it is lowered, so the unsigned counter ends cleanly at 0.
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i] != def) continue;
    list.erase(list.begin() + std::ptrdiff_t(i));
    return ptrdiff_t(i);
  }
  return -1;
}

}  // namespace

// Every pointer to the definition held by the handler's lists has to go before the delete at the
// end. Null is accepted and does nothing.
void itemdef_handlerst::destroy(itemdefst *def)
{
  if (!def) return;
  // The use lists hold tools only, which also makes the static_cast valid.
  if (def->get_type() == ITEMDEF_TYPE_TOOL) remove_tool_from_use_lists(*this, *static_cast<itemdef_toolst *>(def));
  if (std::vector<itemdefst *> *list = kind_list(def->get_type())) {
    // The definitions behind it keep `id` equal to their position, so that no
    // subtype number points past the end of the list.
    const ptrdiff_t at = erase_last(*list, def);
    // The erased place now holds the next definition, so renumbering starts right there: after
    // removing id 2 of five, the former 3 and 4 become 2 and 3. Nothing is renumbered when the
    // definition was not in the list.
    if (at >= 0)
      for (size_t i = size_t(at); i < list->size(); ++i) (*list)[i]->id = int16_t(i);
  }
  erase_last(all, def);
  delete def;
}

void itemdef_handlerst::clear()
{
  while (!all.empty()) destroy(all.back());
  // Also drops entries that were in a kind's list but not in `all`; those are not deleted here.
  // The cast is needed because an enumeration has no increment.
  for (itemdef_type kind = ITEMDEF_TYPE_WEAPON; kind < ITEMDEF_TYPE_COUNT; kind = itemdef_type(kind + 1))
    kind_list(kind)->clear();
  for (std::vector<itemdefst *> &list : tools_by_use) list.clear();
  for (std::vector<item_sprite_cache_entryst *> &cache : sprite_cache) {
    // The cache holds owning raw pointers, so the entries are deleted before the vector is
    // emptied.
    for (item_sprite_cache_entryst *entry : cache) delete entry;
    cache.clear();
  }
  std::fill(std::begin(sprite_table_a), std::end(sprite_table_a), 0);
  std::fill(std::begin(sprite_table_b), std::end(sprite_table_b), 0);
}

std::vector<itemdefst *> *itemdef_handlerst::kind_list(itemdef_type kind)
{
  // Reuses the const version so that the switch exists once. Casting the const away is valid
  // because this overload runs on a handler that is not const.
  return const_cast<std::vector<itemdefst *> *>(static_cast<const itemdef_handlerst *>(this)->kind_list(kind));
}

// A new kind needs a case here, or create would make definitions that are in `all` but have no
// list and keep id -1.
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
  // An item type without subtypes maps to ITEMDEF_TYPE_NONE and so gives null, which callers have
  // to check.
  return kind_list(itemdef_type_of_item_type(item_type));
}

namespace {

itemdefst *find_in_kind(itemdef_type kind, int16_t subtype)
{
  // The list is used without a null check, so the kind must be one of the fourteen, as it is in
  // the find functions below.
  const std::vector<itemdefst *> *list = world.raws.itemdefs.kind_list(kind);
  // Compares the stored id and not the position, so a subtype of -1 or one past the end matches no
  // listed definition.
  for (size_t i = list->size(); i-- > 0;)
    if ((*list)[i] && (*list)[i]->id == subtype) return (*list)[i];
  return nullptr;
}

}  // namespace

itemdefst *find_itemdef_by_token(const std::string &token)
{
  // The search runs over all kinds together, so a later tool hides an earlier weapon with the same
  // token.
  return find_last_definition_by_token(world.raws.itemdefs.all, token);
}

// The number means something only together with the kind: the first weapon and the first tool both
// give 0.
int16_t itemdef_subtype_from_token(const std::string &token)
{
  const itemdefst *def = find_itemdef_by_token(token);
  return def ? def->id : int16_t(-1);
}

int16_t itemdef_subtype_of_item_type(int16_t item_type, const std::string &token, const std::string &context)
{
  if (token.empty() || token == "NONE") return -1;
  // An item type that is itself unknown has had its own error line; its
  // subtype is not judged against it.
  if (item_type < 0) return -1;
  const itemdefst *def = find_itemdef_by_token(token);
  if (!def) return -1;
  // An item type without subtypes maps to ITEMDEF_TYPE_NONE, which no created definition has, so a
  // known token is reported for it too.
  if (def->get_type() != itemdef_type_of_item_type(item_type)) {
    std::string type_word;
    get_item_type_token(item_type, type_word);
    // The context and its colon appear only when a context is given; otherwise the line starts
    // with "Item subtype".
    errorlog_write_string((context.empty() ? "" : context + ":") + "Item subtype " + token +
                          " is not a subtype of " + type_word);
    return -1;
  }
  return def->id;
}

// These wrappers fix the kind, since a subtype number alone does not tell it. They return the base
// type, so a caller that needs the kind's own fields has to cast.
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
