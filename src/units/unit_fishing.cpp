#include "units/unit_fishing.h"

const char *map_compass_word(int32_t x, int32_t y, int32_t map_width, int32_t map_height)
{
  const bool west = x < map_width / 3, east = x > 2 * map_width / 3;
  const bool north = y < map_height / 3, south = y > 2 * map_height / 3;
  if (north && west) return "northwestern";
  if (south && west) return "southwestern";
  if (north && east) return "northeastern";
  if (south && east) return "southeastern";
  if (west) return "western";
  if (east) return "eastern";
  if (north) return "northern";
  if (south) return "southern";
  return "central";
}

namespace {

std::string nothing_in_the(int32_t x, int32_t y, int32_t w, int32_t h, const char *water)
{
  return std::string("There is nothing to catch in the ") + map_compass_word(x, y, w, h) + " " + water + ".";
}

}  // namespace

std::string nothing_to_catch_in_surface_water(int32_t x, int32_t y, int32_t map_width, int32_t map_height,
                                              int32_t biome_type)
{
  const char *water = "swamps";
  if (biome_type >= 27 && biome_type <= 29) water = "ocean";
  else if (biome_type >= 36 && biome_type <= 41) water = "lake";
  return nothing_in_the(x, y, map_width, map_height, water);
}

std::string nothing_to_catch_in_layer(int32_t x, int32_t y, int32_t map_width, int32_t map_height, int32_t layer_type)
{
  const char *water = layer_type == 1 ? "magma sea" : layer_type == 2 ? "eerie cavern" : "cavern";
  return nothing_in_the(x, y, map_width, map_height, water);
}

std::string nothing_to_catch_in_feature(const std::string &feature_name)
{
  return "There is nothing to catch in " + feature_name + ".";
}
