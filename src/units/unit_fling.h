#pragma once
// How fast a blast flings a body: smaller bodies fly faster, and a force
// too weak for the body moves it not at all.

#include <cstdint>

// The flight speed 10..50 of a body of that size under the force; 50 for a
// body of size below 1, 0 (not moved) when the force is too weak.
int32_t fling_speed(int32_t size, int32_t force);
// The velocity (times 1000 per unit of speed) away from the blast along the
// offset (dx, dy, dz); straight down for a body at the blast point.
void fling_velocity(int32_t speed, int32_t dx, int32_t dy, int32_t dz, int32_t out[3]);
