#pragma once
// The object generation runs the world's own making asks of the generator
// scripts beyond the first step of a new world: the main run of the history
// simulation, made once per world while the civilisations are placed, and
// the arena world's run. Each fills a fresh request and hands it to
// generate_scripted_objects (defs/scripting/object_generation.h); the new
// definitions join the world's lists.

#include <cstdint>
#include <vector>

struct generation_request;
struct world_datast;
struct world_gen_param_setst;

// The main run's request from the parameter set and the world. With
// `mythical_sites_placed` (and MYTHICAL_SITE_NUM above 0) one sphere is
// drawn and appended to `mythical_spheres`, the world's list, which the
// request then carries whole.
generation_request main_world_generation_request(const world_gen_param_setst &params, const world_datast &data,
                                                 bool mythical_sites_placed, std::vector<int16_t> &mythical_spheres);
void generate_main_world_objects(const world_gen_param_setst &params, world_datast &data, bool mythical_sites_placed,
                                 std::vector<int16_t> &mythical_spheres);

// The arena's request: one of each curse, secret, disturbance, evil weather
// and nightmare-sphere mythical power, every switch on, under a seed drawn
// from the current generator.
generation_request arena_generation_request();
void generate_arena_objects(world_datast *data);
