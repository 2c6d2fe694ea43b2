#pragma once
// The script functions through which the generator scripts add generated
// definitions, each given one table of text lines (the definitions' tags) and
// returning nothing: register_inorganics, register_languages,
// register_creatures, register_interactions, register_items,
// register_reactions, register_entities and register_plants. Each wraps the
// lines as a small file of its kind ("creature_generated", "[OBJECT:CREATURE]"
// and so on), reads it with the kind's reader and runs the second pass, in the
// mode for generated definitions, on each definition the reading appended;
// finalising them is the generation run's work once `generate` returns.
// Any other argument registers nothing, without an error.

#include <string>
#include <vector>

struct lua_State;

int lua_register_inorganics(lua_State *state);
int lua_register_languages(lua_State *state);
int lua_register_creatures(lua_State *state);
int lua_register_interactions(lua_State *state);
int lua_register_items(lua_State *state);
int lua_register_reactions(lua_State *state);
int lua_register_entities(lua_State *state);
int lua_register_plants(lua_State *state);

// The kinds that have no register operation beside their reader; the lines
// are the script's, without the file name and object header.
void register_inorganics(const std::vector<std::string> &lines);
void register_creatures(const std::vector<std::string> &lines);
void register_interactions(const std::vector<std::string> &lines);
void register_entities(const std::vector<std::string> &lines);

// Makes the table `raws` with the eight functions, in the order above, and
// stores it as the global of that name; the stack is as before.
void push_lua_raws_table(lua_State *state);
