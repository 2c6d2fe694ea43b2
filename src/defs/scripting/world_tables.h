#pragma once
// The global table `world` that a generation run publishes for the generator
// scripts before their `generate` runs: read-only views of the loaded
// descriptors, language words and symbols, inorganics, item definitions,
// creatures and entity definitions, copies of the spheres with their symbols
// and relations, the year, the blood materials of the intelligent surface
// races, and convert_string_to_mat. Everything but the views is a copy taken
// when the table is pushed; the scripts write nothing back through it.

struct lua_State;

// Builds `world` and stores it as the global of that name; the stack is as
// before.
void push_lua_world_tables(lua_State *state);

// world.convert_string_to_mat(token [, context [, log]]): the table of the
// built-in material the token names (STONE, METAL and INORGANIC the generic
// rock), or nothing; an unknown token is logged only when `log` is true.
int lua_convert_string_to_mat(lua_State *state);
