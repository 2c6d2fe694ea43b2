/*
 * Reads the stored tags of toys and prepared foods and shows their fields to scripts as Lua
 * tables; both parse_token methods answer false for a tag they do not know, so that the caller can
 * offer it elsewhere.
 */
#include "defs/item/itemdef_toy_food.h"

#include <lua.hpp>

#include "defs/item/itemdef_parse.h"
#include "defs/scripting/lua_tables.h"

bool itemdef_toyst::parse_token(itemdef_parse_statest &, const std::string &token, tag_cursorst &tag)
{
  if (token == "NAME") parse_itemdef_name(tag, name, name_plural);
  else if (token == "HARD_MAT") toy_flags.set_flag(ITEMDEF_TOY_FLAG_HARD_MAT);
  else return false;
  return true;
}

void itemdef_toyst::push_lua_fields(lua_State *state) const
{
  lua_createtable(state, 0, 10);
  push_base_lua_fields(state);
  set_lua_field(state, "name", name);
  set_lua_field(state, "name_plural", name_plural);
  set_lua_bool_field(state, "hard_mat", toy_flags.is_set(ITEMDEF_TOY_FLAG_HARD_MAT));
}

bool itemdef_foodst::parse_token(itemdef_parse_statest &, const std::string &token, tag_cursorst &tag)
{
  int32_t n;
  if (token == "NAME") tag.arg(name);
  else if (token == "LEVEL") {
    // Without a readable number the level stays as it was, 2 by default, and the tag still counts
    // as taken.
    if (tag.int_arg(n)) level = int16_t(n);
  } else return false;
  return true;
}

void itemdef_foodst::push_lua_fields(lua_State *state) const
{
  lua_createtable(state, 0, 8);
  push_base_lua_fields(state);
  set_lua_field(state, "name", name);
  set_lua_field(state, "level", level);
}
