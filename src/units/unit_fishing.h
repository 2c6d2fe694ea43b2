#pragma once
// The words a fisher is told when the water it fishes holds nothing: where
// the water lies on the local map and what kind of water it is.

#include <cstdint>
#include <string>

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
