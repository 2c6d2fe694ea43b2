#pragma once
// Filling a container the worker hauls for its job with open water, and the
// search for the open water a worker may draw from.

#include <cstdint>

struct itemst;
struct unitst;

// The nearest place beside water no fouler than the worker's job accepts;
// false when there is none.
bool find_open_water_for_job(unitst &worker, int32_t kind, int16_t &x, int16_t &y, int16_t &z);
// True once the container holds at least `wanted` units of water and nothing
// else. Otherwise one step toward it: foreign contents are emptied on the
// worker's tile, water is drawn where the worker stands at its goal, or the
// worker is sent to water (the job ends when there is none).
bool job_fill_hauled_container(unitst &worker, int32_t wanted, itemst &container);
