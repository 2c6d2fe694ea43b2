#pragma once
// The script globals `capitalize_string_words` and `capitalize_string_first_word`:
// plain Lua C functions that return a capitalised copy of their argument.

struct lua_State;

// Argument 1 must be a string or a number (turned into its text); anything else
// raises the interpreter's argument error. Without an argument nothing is returned.
int lua_capitalize_string_words(lua_State *state);
int lua_capitalize_string_first_word(lua_State *state);
