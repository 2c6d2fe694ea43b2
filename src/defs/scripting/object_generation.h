#pragma once
// One object generation run (generate_scripted_objects): the generator
// scripts' `generate` is called with the tables `world`,
// `random_object_parameters` and `raws` in place, under a random generator
// seeded from the request's seed text; then the instruments the request asks
// of its source entity are made (instrument_generation.h), under the same
// generator; then everything the run added is
// finished like definitions read from the object files, and the run's
// before/after sizes are kept with the world (world.object_load
// .generated_batches) so that a saved world finishes them the same way when
// it is loaded again.

#include <cstdint>

struct generation_request;
struct world_datast;

// Runs nothing when the object files lack what random creatures are made of
// (the errorlog.txt lines say which); `creature_start` is then untouched.
// Otherwise it receives the creature list's size just before `generate`, and
// one record is added whatever the scripts did: a failing or missing
// `generate` is one lualog.txt line ("Error generating objects: ...") and
// keeps what it registered before failing. `map` may be null.
void generate_scripted_objects(const world_datast *map, const generation_request &request, int32_t &creature_start);
