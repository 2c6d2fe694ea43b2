#pragma once
// What keeps the scripts inside the interpreter: no native code and no
// precompiled chunks. After the libraries are opened, package.loadlib, the
// C and all-in-one searchers and package.cpath go; load, loadfile and dofile
// and the Lua-file searcher of require read text chunks only. The io and os
// libraries are never opened (defs/scripting/script_state.cpp).

struct lua_State;

void confine_lua_state(lua_State *state);

// Loads the file as a text chunk (luaL_loadfilex in mode "t"): the status,
// with the chunk or the error object pushed.
int load_lua_text_file(lua_State *state, const char *path);
