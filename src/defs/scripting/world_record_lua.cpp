/*
 * Turns one world record into a fresh Lua table on the stack top, ready for the caller to store or
 * return. Each function creates its table first, then pushes nested values above it and moves them
 * in with lua_setfield at index -2, so a call leaves the stack exactly one higher. The same
 * functions serve as the element callbacks of the list views in worldgen_state_lua.cpp.
 */
#include "defs/scripting/world_record_lua.h"

#include <lua.hpp>

#include <cstdint>

#include "defs/geology_vocab.h"
#include "defs/scripting/entity_raw_lua.h"
#include "defs/scripting/lua_tables.h"
#include "history/entity.h"
#include "history/figure_script_view.h"
#include "history/world_site.h"
#include "worldgen/world_geography.h"

void push_lua_historical_entity(const historical_entityst &entity, lua_State *state)
{
  // The sizes given to lua_createtable are only preallocation hints, so skipping `def` is harmless
  // and a script reads the absent field as nil.
  lua_createtable(state, 0, 2);
  if (entity.entity_raw) {
    push_lua_entity_raw(*entity.entity_raw, state);
    lua_setfield(state, -2, "def");
  }
  push_name_script_view(state, entity.name);
  lua_setfield(state, -2, "name");
}

void push_lua_world_site(const world_sitest &site, lua_State *state)
{
  lua_createtable(state, 0, 1);
  push_name_script_view(state, site.name);
  lua_setfield(state, -2, "name");
}

void push_lua_world_region(const world_regionst &region, lua_State *state)
{
  lua_createtable(state, 0, 16);
  push_name_script_view(state, region.name);
  lua_setfield(state, -2, "name");
  set_lua_field(state, "local_id", int64_t(region.id));
  set_lua_field(state, "type", lua_token_or_none(region_type_tokens, region.type));
  set_lua_field(state, "totalnum", int64_t(region.totalnum));
  set_lua_field(state, "savageboundnum", int64_t(region.savageboundnum));
  set_lua_field(state, "totalboundnum", int64_t(region.totalboundnum));
  set_lua_field(state, "origsavagenum", int64_t(region.origsavagenum));
  set_lua_field(state, "orig_savage_total_only_high", int64_t(region.orig_savage_total_only_high));
  // Compared with 0 so that scripts get real booleans: Lua counts the number 0 as true, so a raw
  // mark would make each region look evil.
  set_lua_bool_field(state, "is_evil", region.is_evil != 0);
  set_lua_bool_field(state, "is_good", region.is_good != 0);
  set_lua_field(state, "center_x", int64_t(region.center_x));
  set_lua_field(state, "center_y", int64_t(region.center_y));
  set_lua_field(state, "min_x", int64_t(region.min_x));
  set_lua_field(state, "max_x", int64_t(region.max_x));
  set_lua_field(state, "min_y", int64_t(region.min_y));
  set_lua_field(state, "max_y", int64_t(region.max_y));
}
