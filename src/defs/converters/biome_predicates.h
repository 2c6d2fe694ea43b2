#pragma once
// The fixed groups of biomes that map drawing, embarking, site realization and
// local map generation ask about, by biome number (0 to 50); every other
// number is in no group.

#include <cstdint>

#include "defs/geology_vocab.h"

constexpr bool biome_is_ocean(int32_t biome)
{
  return biome >= BIOME_TYPE_OCEAN_TROPICAL && biome <= BIOME_TYPE_OCEAN_ARCTIC;
}

constexpr bool biome_is_lake(int32_t biome)
{
  return biome >= BIOME_TYPE_LAKE_TEMPERATE_FRESHWATER && biome <= BIOME_TYPE_LAKE_TROPICAL_SALTWATER;
}

// Oceans, pools, lakes and rivers; the subterranean waters are not.
constexpr bool biome_is_water(int32_t biome)
{
  return biome >= BIOME_TYPE_OCEAN_TROPICAL && biome <= BIOME_TYPE_RIVER_TROPICAL_SALTWATER;
}

constexpr bool biome_is_glacier_tundra_ocean_or_lake(int32_t biome)
{
  return biome == BIOME_TYPE_GLACIER || biome == BIOME_TYPE_TUNDRA || biome_is_ocean(biome) || biome_is_lake(biome);
}

constexpr bool biome_is_mountain_glacier_ocean_or_lake(int32_t biome)
{
  return biome == BIOME_TYPE_MOUNTAIN || biome == BIOME_TYPE_GLACIER || biome_is_ocean(biome) ||
         biome_is_lake(biome);
}

constexpr bool biome_is_mountain_or_water(int32_t biome)
{
  return biome == BIOME_TYPE_MOUNTAIN || biome_is_water(biome);
}
