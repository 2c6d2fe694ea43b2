#pragma once
// The script tables of one creature definition, its castes and its tissues,
// as the creature views of `world.creature` and get_random_creature hand
// them to the generator scripts: copies built on each read, never read back.

struct caste_rawst;
struct creature_rawst;
struct lua_State;
struct tissuest;

// Each pushes one new table and leaves it on the stack top. The creature's
// `caste` holds each caste table twice, by its 1-based place and by its
// token; `material` and `tissue` are views by number or token.
void push_lua_creature_raw(const creature_rawst &creature, lua_State *state);
void push_lua_caste_raw(const caste_rawst &caste, lua_State *state);
void push_lua_tissue(const tissuest &tissue, lua_State *state);
