#pragma once
// The script functions through which the generator scripts add generated
// definitions: register_plants, register_reactions, register_items and
// register_languages, each given one table of text lines (the definitions'
// tags), returning nothing.
// Any other argument registers nothing, without an error.

struct lua_State;

int lua_register_plants(lua_State *state);
int lua_register_reactions(lua_State *state);
int lua_register_items(lua_State *state);
int lua_register_languages(lua_State *state);
