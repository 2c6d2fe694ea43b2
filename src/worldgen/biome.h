#pragma once
// Biome classification of world squares: the biome is never stored but
// computed from the square's climate values, its row and the world's pole
// layout. Also the square's temperature as the local map reads it.

#include <cstdint>

struct world_datast;

enum biome_type : int32_t {
  BIOME_MOUNTAIN = 0,
  BIOME_GLACIER = 1,
  BIOME_TUNDRA = 2,
  BIOME_OCEAN_TROPICAL = 27,
  BIOME_OCEAN_TEMPERATE = 28,
  BIOME_OCEAN_ARCTIC = 29,
};

// The biome kind 0..41 of square (x, y), which must lie inside the world.
int32_t get_biome_type(const world_datast &data, int32_t x, int32_t y);
// The latitude rain factor 0..100; below 66 marks the dry belt near the tropics.
int32_t latitude_rain_factor(int32_t height, int32_t y, int16_t pole, int32_t rainfall);

// The current temperature of a world square, 0 at the freezing point of
// water: the keepstead reading and the one of every other mode. The seasonal
// swing joins them with the calendar's season step; until then both give the
// square's stored temperature, which is what a world without poles has all
// year.
int32_t get_seasonal_temperature(const world_datast &data, int32_t x, int32_t y, int32_t offset);
int32_t get_seasonal_temperature_fine(const world_datast &data, int32_t x, int32_t y);
