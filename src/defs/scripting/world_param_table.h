#pragma once
// The world generation parameter set as the generator scripts see it: the
// table `param` of the global `world`, a copy of every setting the world is
// made with (seeds, size, the map's minimum counts, caverns and layers, the
// history length and the numbers of generated powers), so that the scripts
// can size what they make. The program never reads it back.

struct lua_State;
struct world_gen_param_setst;

// Pushes the table and leaves it on the stack top. Byte switches are
// booleans, except the two bottom-layer bytes, which stay numbers; the
// region-type and world-field arrays become tables keyed by their tokens
// (field numbers without a token are left out).
void push_lua_generator_numbers(const world_gen_param_setst &params, lua_State *state);
