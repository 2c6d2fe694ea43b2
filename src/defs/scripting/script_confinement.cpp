#include "defs/scripting/script_confinement.h"

#include <lua.hpp>

namespace {

// The slot of load's arguments where the reader keeps the text it read last.
constexpr int READER_SLOT = 5;

// load's reader for a function chunk source: each call of the function gives
// the next stretch of text, nil or an empty string ends the chunk.
const char *function_reader(lua_State *state, void *, size_t *size)
{
  luaL_checkstack(state, 2, "too many nested functions");
  lua_pushvalue(state, 1);
  lua_call(state, 0, 1);
  if (lua_isnil(state, -1)) {
    lua_pop(state, 1);
    *size = 0;
    return nullptr;
  }
  if (!lua_isstring(state, -1)) luaL_error(state, "reader function must return a string");
  lua_replace(state, READER_SLOT);
  return lua_tolstring(state, READER_SLOT, size);
}

// A loaded chunk with its first upvalue set to `env` when one was given; or
// nil and the message, as load answers a failure.
int loaded_chunk(lua_State *state, int status, int env)
{
  if (status != LUA_OK) {
    lua_pushnil(state);
    lua_insert(state, -2);
    return 2;
  }
  if (env != 0) {
    lua_pushvalue(state, env);
    if (!lua_setupvalue(state, -2, 1)) lua_pop(state, 1);
  }
  return 1;
}

// load(chunk [, chunkname [, mode [, env]]]) with the mode always "t": the
// base library's own, whose mode argument is passed over.
int text_load(lua_State *state)
{
  const int env = lua_isnone(state, 4) ? 0 : 4;
  size_t length = 0;
  const char *text = lua_tolstring(state, 1, &length);
  int status;
  if (text) {
    const char *name = luaL_optstring(state, 2, text);
    status = luaL_loadbufferx(state, text, length, name, "t");
  } else {
    const char *name = luaL_optstring(state, 2, "=(load)");
    luaL_checktype(state, 1, LUA_TFUNCTION);
    lua_settop(state, READER_SLOT);
    status = lua_load(state, function_reader, nullptr, name, "t");
  }
  return loaded_chunk(state, status, env);
}

// loadfile([filename [, mode [, env]]]), text only.
int text_loadfile(lua_State *state)
{
  const char *name = luaL_optstring(state, 1, nullptr);
  const int env = lua_isnone(state, 3) ? 0 : 3;
  return loaded_chunk(state, luaL_loadfilex(state, name, "t"), env);
}

int return_all(lua_State *state, int, lua_KContext base) { return lua_gettop(state) - int(base); }

// dofile([filename]), text only; errors go on to the caller.
int text_dofile(lua_State *state)
{
  const char *name = luaL_optstring(state, 1, nullptr);
  lua_settop(state, 1);
  if (luaL_loadfilex(state, name, "t") != LUA_OK) return lua_error(state);
  lua_callk(state, 0, LUA_MULTRET, 1, return_all);
  return return_all(state, 0, 1);
}

// require's searcher of Lua files: package.searchpath over package.path
// (the package table is the upvalue), then the file as a text chunk.
int text_file_searcher(lua_State *state)
{
  const char *module = luaL_checkstring(state, 1);
  lua_getfield(state, lua_upvalueindex(1), "path");
  const char *path = lua_tostring(state, -1);
  if (!path) luaL_error(state, "'package.path' must be a string");
  lua_getfield(state, lua_upvalueindex(1), "searchpath");
  lua_pushstring(state, module);
  lua_pushstring(state, path);
  lua_call(state, 2, 2);
  if (lua_isnil(state, -2)) return 1;  // the message of the places tried
  lua_pop(state, 1);
  const char *file = lua_tostring(state, -1);
  if (luaL_loadfilex(state, file, "t") != LUA_OK)
    return luaL_error(state, "error loading module '%s' from file '%s':\n\t%s", module, file,
                      lua_tostring(state, -1));
  lua_pushstring(state, file);
  return 2;
}

}  // namespace

void confine_lua_state(lua_State *state)
{
  lua_pushcfunction(state, text_load);
  lua_setglobal(state, "load");
  lua_pushcfunction(state, text_loadfile);
  lua_setglobal(state, "loadfile");
  lua_pushcfunction(state, text_dofile);
  lua_setglobal(state, "dofile");

  lua_getglobal(state, LUA_LOADLIBNAME);
  if (!lua_istable(state, -1)) {
    lua_pop(state, 1);
    return;
  }
  const int package = lua_gettop(state);
  lua_pushnil(state);
  lua_setfield(state, package, "loadlib");
  lua_pushliteral(state, "");
  lua_setfield(state, package, "cpath");
  // The searchers: the preload table's, then Lua files as text. The C and
  // all-in-one searchers are dropped.
  if (lua_getfield(state, package, "searchers") == LUA_TTABLE) {
    const int searchers = lua_gettop(state);
    lua_pushvalue(state, package);
    lua_pushcclosure(state, text_file_searcher, 1);
    lua_rawseti(state, searchers, 2);
    for (lua_Integer i = luaL_len(state, searchers); i > 2; --i) {
      lua_pushnil(state);
      lua_rawseti(state, searchers, i);
    }
  }
  lua_settop(state, package - 1);
}

int load_lua_text_file(lua_State *state, const char *path) { return luaL_loadfilex(state, path, "t"); }
