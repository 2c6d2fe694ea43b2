#pragma once
// The item definitions as the generator scripts see them: the `itemdef` table
// of read-only views (global, one per kind, and tool_by_use by tool use
// token), each element the definition's own push_lua_fields table. Scripts add
// definitions through register_items (defs/scripting/definition_registration.h).

struct itemdef_handlerst;
struct lua_State;

// Pushes the `itemdef` table and leaves it on the stack top.
void push_lua_itemdef_tables(const itemdef_handlerst &handler, lua_State *state);
