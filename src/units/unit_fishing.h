#pragma once
// Fishing: the catch a unit lands from the fish populations of the water it
// fishes, the time an attempt takes by how much fish the water holds, and
// the words a fisher is told when the water holds nothing: where the water
// lies on the local map and what kind of water it is.

#include <cstdint>
#include <string>

struct itemst;
struct unitst;
struct worldst;

// "northwestern", "eastern", "central" and so on: the third of the map the
// tile lies in across and down.
const char *map_compass_word(int32_t x, int32_t y, int32_t map_width, int32_t map_height);
// "There is nothing to catch in the eastern lake." for surface water of a
// world square of the biome type: ocean for 27 to 29, lake for 36 to 41,
// swamps otherwise.
std::string nothing_to_catch_in_surface_water(int32_t x, int32_t y, int32_t map_width, int32_t map_height,
                                              int32_t biome_type);
// The same for an underground layer by its type: cavern (0), magma sea (1)
// or eerie cavern (2).
std::string nothing_to_catch_in_layer(int32_t x, int32_t y, int32_t map_width, int32_t map_height,
                                      int32_t layer_type);
// "There is nothing to catch in " + the feature's name + ".".
std::string nothing_to_catch_in_feature(const std::string &feature_name);

// The announcement type of an empty water.
inline constexpr int16_t ANNOUNCEMENT_NOTHING_TO_CATCH_IN_WATER = 272;

// One fishing attempt of the unit at its current job's spot: the number of
// fish grows with its fishing skill, the kind follows the fishable
// populations by their frequency. With a container the catch is one live
// vermin put into it, without one raw fish in the unit's hands. A water
// with nothing to catch is announced. True when a fish was caught.
bool try_catch_fish(worldst &world, unitst &unit, itemst *container);
// The time of a fishing attempt at (x, y, z) scaled by the fish there: twice
// as long in a water without fish, unchanged from 64000 frequency-weighted
// fish up. Stored back and returned.
int32_t scale_fishing_time(worldst &world, int32_t &time, int16_t x, int16_t y, int16_t z);
