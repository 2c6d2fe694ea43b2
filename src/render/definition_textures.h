#pragma once
// The textures made from the loaded definitions' own pictures once every
// graphics folder and palette is in: half-transparent custom workshops and
// tools still to be built, the other directions of every flight sprite, the
// grass ramps of plants that ask for their own, three-gem clusters of every
// gem shape, the region map's elevation shades and the spatter variants the
// artists left out. Nothing is drawn on screen; every run adds new textures.

#include <cstdint>

struct world_rawsst;
struct texture_index_tablest;

inline constexpr int32_t ELEVATION_SHADE_COUNT = 280;
// The rows of TS_ELEVATION_SHADES by the world tile they tint.
enum elevation_shade_row : int32_t {
    ELEVATION_SHADE_LAND,      // from WORLD_EL_MID
    ELEVATION_SHADE_WATER,     // from WORLD_EL_OCEAN
    ELEVATION_SHADE_MOUNTAINS  // from WORLD_EL_MOUNTAINS
};

struct elevation_shade_colourst {
    int32_t r, g, b;
};

// The tint of shade k (0..279): dark blue through cyan, green, yellow and
// brown to greys and white, then back toward cyan.
elevation_shade_colourst elevation_shade_colour(int32_t k);

// Runs every step over the definitions and the screen's slots; without a
// texture table (no window) there is nothing to make.
void make_derived_textures(world_rawsst &raws, texture_index_tablest &slots);
