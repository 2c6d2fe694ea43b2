#pragma once
// Runs a chunk of script on a test's Lua state and gives its value as text, or
// "error: " and the message; the stack is left empty either way.

#include <lua.hpp>

#include <string>

inline std::string run_lua_chunk(lua_State *state, const std::string &chunk)
{
  if (luaL_dostring(state, chunk.c_str()) != LUA_OK) {
    std::string message = lua_tostring(state, -1);
    lua_settop(state, 0);
    return "error: " + message;
  }
  std::string out = lua_isnoneornil(state, -1) ? "nil" : luaL_tolstring(state, -1, nullptr);
  lua_settop(state, 0);
  return out;
}
