#pragma once
// Whether a plant can be set on a tile of the local map: the tile must be
// soil (a soil floor, furrowed soil or mud on it) and a creature must be able
// to stand there, and the plant must grow at the tile's depth.

#include <cstdint>

struct worldst;

inline constexpr int32_t PLANTING_NO_SOIL = 6;
inline constexpr int32_t PLANTING_NO_FLOOR = 20;

// Whether the tile is soil: a soil tile type, furrowed soil, one of the soil
// floors 348 to 355, or mud (material type 12) spattered on it.
bool tile_is_soil(worldst &world, int16_t x, int16_t y, int16_t z);
// 0 when a plant can be set on the tile; PLANTING_NO_FLOOR where nothing
// stands, PLANTING_NO_SOIL on a floor that is not soil.
int32_t get_planting_obstacle(worldst &world, int16_t x, int16_t y, int16_t z);
// Whether the plant definition grows on the tile: below ground only a plant
// of the underground depths, above ground only one of the surface biomes.
bool can_plant_grow_at(worldst &world, int16_t x, int16_t y, int16_t z, int32_t plant);
