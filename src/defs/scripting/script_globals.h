#pragma once
// Three of the program's script globals (the other two are the capitalisers,
// defs/scripting/lua_text_globals.h). Plain Lua C functions without upvalues;
// their draws come from the generator current on the program's stack, which
// during a generation run is the one seeded from the request.

struct lua_State;

// trandom([n]): without an argument (r mod 2147483647) / 2 of one draw r;
// with an integer argument (the interpreter's integer check) its low 32 bits
// as an unsigned bound b: 0 without a draw for b of 0 or 1, else
// random_below(b).
int lua_trandom(lua_State *state);
// lua_log(...): every argument, a string or a number (anything else is the
// interpreter's argument error and writes nothing), followed by one blank,
// as one line of lualog.txt; nothing without arguments.
int lua_write_log(lua_State *state);
// utterance(): a new made-up word; arguments are ignored.
int lua_utterance(lua_State *state);
