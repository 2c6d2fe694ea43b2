#pragma once
// Small arithmetic and bookkeeping helpers shared across the simulation:
// integer distances, the weight pair, counter decay and fixed predicates. The
// helpers over game records live beside their records (plant definitions in
// defs, appearance ranges in world, tanned skins in objects, names and text
// contexts in history).

#include <cstdint>
#include <vector>

// Truncated Euclidean lengths, computed in single precision.
int32_t distance_2d(int16_t dx, int16_t dy);
int32_t distance_3d(int16_t dx, int16_t dy, int16_t dz);
// |dx| + |dy|, saturated to the 16-bit range.
int16_t manhattan_2d(int16_t dx, int16_t dy);

// The exact product 10 * a * b split into whole units and millionths.
struct weight_pairst {
  int32_t whole = 0;
  int32_t millionths = 0;
};
void make_weight_pair(weight_pairst& out, int32_t a, int32_t b);

// An entry whose counter runs down by one while positive and by `rate` once it
// has reached 0, never below DECAY_COUNTER_FLOOR.
struct timed_counterst {
  int32_t counter = 0;
  int32_t rate = 0;
};
inline constexpr int32_t DECAY_COUNTER_FLOOR = -200000;
// Decays every entry, then clears bit 0 of the owner's flag word.
void decay_entry_counters(std::vector<timed_counterst>& entries, uint32_t& owner_flags);

// Tile types 83, 356-360 and 446-464.
bool tiletype_is_solid_ice(int16_t tiletype);

// For virtual operations that have nothing to do.
void no_operation();
