#pragma once
// The small measures and lookups the behaviour proposers share: the chance
// draws of the decision, the planar distance they compare, and the item
// choices of thieves, curious creatures and tantrums.

#include <cmath>
#include <cstdint>

#include "core/random.h"

struct itemst;
struct unitst;

// One chance in n: a draw reduced below 2147483647 that falls below
// 2147483647 / n + 1.
inline bool chance_in(uint32_t n) { return random_draw() < 2147483647u / n + 1; }

// The straight distance on one level, truncated, in single precision.
inline int32_t planar_distance(int32_t dx, int32_t dy)
{
    return (int32_t)std::sqrt(float(dx) * float(dx) + float(dy) * float(dy));
}

// The item of a small creature living at the tile, or null.
itemst *small_creature_item_at(int16_t x, int16_t y, int16_t z);

// The item the unit goes for: the artifact of its theft target, else the most
// valuable reachable item of the kinds its caste or profession draws it to
// (ties drawn). x of -30000 takes any place; otherwise only an item lying at
// (x, y, z). Null when there is none.
itemst *choose_item_to_take(int16_t x, int16_t y, int16_t z, unitst &unit);
// False only for a valid race and caste whose caste lies in ambush.
bool caste_lacks_ambushpredator(int32_t race, int32_t caste);

// The item route of a thief or curious creature: a first place it can no
// longer reach is dropped, and an empty route gets the place of the item it
// now wants, if any.
void refresh_item_route(unitst &unit);
void clear_item_route(unitst &unit);

// Floors with grass a grazer can eat.
bool tiletype_is_grazable(uint16_t tiletype);
