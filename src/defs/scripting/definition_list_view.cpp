#include "defs/scripting/definition_list_view.h"

#include <lua.hpp>

#include <new>

namespace {

using view_holder = std::unique_ptr<definition_list_viewst>;

const definition_list_viewst &view_of(lua_State *state)
{
  return **static_cast<view_holder *>(lua_touserdata(state, lua_upvalueindex(1)));
}

int view_length(lua_State *state)
{
  lua_pushinteger(state, lua_Integer(view_of(state).size()));
  return 1;
}

int view_index(lua_State *state)
{
  const definition_list_viewst &view = view_of(state);
  if (lua_type(state, 2) == LUA_TNUMBER) {
    int is_integer = 0;
    const lua_Integer n = lua_tointegerx(state, 2, &is_integer);
    if (is_integer && n >= 1 && size_t(n) <= view.size()) {
      view.push_entry(state, size_t(n - 1));
      return 1;
    }
  } else if (lua_type(state, 2) == LUA_TSTRING) {
    const int64_t at = view.find(lua_tostring(state, 2));
    if (at >= 0) {
      view.push_entry(state, size_t(at));
      return 1;
    }
  }
  lua_pushnil(state);
  return 1;
}

int view_refuse_writes(lua_State *state) { return luaL_error(state, "the definition list is read-only"); }

int holder_gc(lua_State *state)
{
  static_cast<view_holder *>(lua_touserdata(state, 1))->~view_holder();
  return 0;
}

}  // namespace

void push_definition_list_view(lua_State *state, std::unique_ptr<definition_list_viewst> view)
{
  lua_newtable(state);  // the view
  lua_newtable(state);  // its metatable

  auto *holder = static_cast<view_holder *>(lua_newuserdatauv(state, sizeof(view_holder), 0));
  new (holder) view_holder(std::move(view));
  lua_newtable(state);
  lua_pushcfunction(state, holder_gc);
  lua_setfield(state, -2, "__gc");
  lua_setmetatable(state, -2);

  // Each metamethod keeps the holder as its upvalue.
  const struct {
    const char *name;
    lua_CFunction fn;
  } methods[] = {{"__len", view_length}, {"__index", view_index}, {"__newindex", view_refuse_writes}};
  for (const auto &method : methods) {
    lua_pushvalue(state, -1);
    lua_pushcclosure(state, method.fn, 1);
    lua_setfield(state, -3, method.name);
  }
  lua_pop(state, 1);  // the holder
  lua_setmetatable(state, -2);
}
