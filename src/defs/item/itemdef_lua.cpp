/*
 * Builds the script table of item definitions by wrapping the handler's lists in views that share
 * one set of callbacks. An element's table is made by the definition's own virtual
 * push_lua_fields, so mixed and single-kind lists work alike.
 */
#include "defs/item/itemdef_lua.h"

#include <lua.hpp>

#include <string>
#include <vector>

#include "defs/itemdef.h"
#include "defs/scripting/definition_list_view.h"
#include "defs/scripting/lua_tables.h"
#include "defs/tool_instrument_vocab.h"

namespace {

using definition_listst = std::vector<itemdefst *>;

// The token lookup is a linear search from the front, so the first of several definitions with the
// same token is found.
const record_list_kindst DEFINITION_LIST_VIEW = {
    [](const void *list) { return static_cast<const definition_listst *>(list)->size(); },
    [](lua_State *state, const void *list, size_t index) {
      (*static_cast<const definition_listst *>(list))[index]->push_lua_fields(state);
    },
    [](const void *list, std::string_view token) -> int64_t {
      const definition_listst &defs = *static_cast<const definition_listst *>(list);
      for (size_t i = 0; i < defs.size(); ++i)
        if (defs[i]->token == token) return int64_t(i);
      return -1;
    },
};

// Expects the receiving table on the stack top and leaves it there. The view is given the address
// of the handler's own list.
void set_proxy(lua_State *state, const char *key, const definition_listst &list)
{
  push_record_list_view(state, &list, DEFINITION_LIST_VIEW);
  lua_setfield(state, -2, key);
}

}  // namespace

void push_lua_itemdef_tables(const itemdef_handlerst &handler, lua_State *state)
{
  lua_createtable(state, 0, 16);
  set_proxy(state, "global", handler.all);
  set_proxy(state, "weapon", handler.weapons);
  set_proxy(state, "trapcomp", handler.trapcomps);
  set_proxy(state, "toy", handler.toys);
  set_proxy(state, "tool", handler.tools);
  // While this inner table is on top, set_proxy fills it instead of the outer one; the
  // lua_setfield after the loop restores the outer table.
  lua_createtable(state, 0, ITEMDEF_TOOL_USE_LISTS);
  tool_use_table.for_each([&](const std::string &token, int16_t use) {
    // The range check keeps a use value outside the array from indexing tools_by_use; such a token
    // gets no key.
    if (use >= 0 && use < ITEMDEF_TOOL_USE_LISTS) set_proxy(state, token.c_str(), handler.tools_by_use[use]);
  });
  lua_setfield(state, -2, "tool_by_use");
  set_proxy(state, "instrument", handler.instruments);
  set_proxy(state, "armor", handler.armor);
  set_proxy(state, "ammo", handler.ammo);
  set_proxy(state, "siegeammo", handler.siegeammo);
  set_proxy(state, "gloves", handler.gloves);
  set_proxy(state, "shoes", handler.shoes);
  set_proxy(state, "shield", handler.shields);
  set_proxy(state, "helm", handler.helms);
  set_proxy(state, "pants", handler.pants);
  set_proxy(state, "food", handler.food);
}
