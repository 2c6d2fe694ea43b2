#pragma once
// What the generator scripts see of inorganics and materials: plain Lua
// tables built on request (materialst::push_lua_table,
// inorganic_rawst::push_lua_table) and the inorganic section of the world
// table, with read-only views of the inorganics and of the cheap ones and
// the script functions get_random_inorganic and get_cheap_random_inorganic.
// Vocabulary values appear by their token names, "NONE" where a number has
// none.

struct inorganic_listst;
struct lua_State;

// Pushes the section: inorganic, cheap_inorganic (the cheap list is rebuilt
// first), get_random_inorganic, get_cheap_random_inorganic. The functions
// take up to four flag names (inorganic, material, forbidden inorganic,
// forbidden material); a name that is no flag sets no condition. They return
// the chosen inorganic's identifier, or "NONE".
void push_inorganic_lua_tables(inorganic_listst &list, lua_State *state);
