#pragma once
// The script tables of one entity definition and of one of its positions, as
// the view `world.entitydef.global` (and a historical entity's `def`) hands
// them to the generator scripts: copies of the definition at the moment of
// the read, never read back.

struct entity_position_rawst;
struct entity_rawst;
struct lua_State;

// Each pushes one new table and leaves it on the stack top. Tables keyed by a
// vocabulary carry every token of it; numbers without a token are left out,
// except the personality values, shown under "NONE".
void push_lua_entity_raw(const entity_rawst &entity, lua_State *state);
void push_lua_entity_position(const entity_position_rawst &position, lua_State *state);
