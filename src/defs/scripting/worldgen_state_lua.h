#pragma once
// The table `world.world_generator`: a copy, taken when the world tables are
// pushed, of the generation state the scripts may size their work by (the
// step, the rejections, the map size, the river starts, the seeds used, the
// placement passes' counters and flags, the mythical spheres); its lists of
// sites, regions, entities, entity definitions and figures are read-only
// views over the state's own lists, so they show them as they are when read.

struct lua_State;
struct world_gen_statest;

// Pushes the table and leaves it on the stack top.
void push_lua_worldgen_state(const world_gen_statest &state_record, lua_State *state);
