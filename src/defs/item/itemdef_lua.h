#pragma once
// The item definitions as the generator scripts see them: the `itemdef` table
// of read-only proxies (global, one per kind, and tool_by_use by tool use
// token), each element the definition's own push_lua_fields table; and the
// script function register_items, through which a script adds definitions
// written as tag lines.

struct itemdef_handlerst;
struct lua_State;

// Pushes the `itemdef` table and leaves it on the stack top.
void push_lua_itemdef_tables(const itemdef_handlerst &handler, lua_State *state);

// register_items(lines): with exactly one argument, a non-empty table of tag
// lines (strings, or numbers as text), reads them as generated definitions.
// Anything else does nothing. Returns nothing.
int lua_register_items(lua_State *state);
