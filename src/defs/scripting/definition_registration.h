#pragma once
// The script functions through which the generator scripts add generated
// definitions: register_plants and register_reactions, each given one array
// of text lines (the definitions' tags), returning nothing.

struct lua_State;

int lua_register_plants(lua_State *state);
int lua_register_reactions(lua_State *state);
