#pragma once
// The names the generator gives to the world, its regions, landmasses,
// rivers and peaks, drawn from the world's language tables with the current
// generator. Without any loaded word the name is emptied and nothing is
// drawn, so that a world made without a language stays quiet and seeded.

#include <cstdint>

struct namest;

// The world's own name.
void name_generated_world(namest &name);
// A biome region of the region type (0 to 9).
void name_generated_region(namest &name, int32_t region_type);
// A landmass by its area in squares: isle, island or continent.
void name_generated_landmass(namest &name, int32_t area);
void name_generated_river(namest &name);
void name_generated_peak(namest &name, bool volcano);
