#pragma once
// The graphics-mode embark-area map: one tile of the world layer buffer per
// mid-level tile around a centre tile, each in the terrain of the world
// square that governs it at its own elevation, with the sites standing on
// it and the chooser's overlays (marked rectangle, finder results, grade and
// elevation).

#include <cstdint>

struct map_draw_paramst;
struct region_detailsst;
struct world_datast;
struct world_layer_bufferst;

// Fills the buffer around (params.centre_x, params.centre_y), global
// mid-level tiles. The params' flags add 0x10 the finder's matches on the
// tiles of a matching square, 0x40 the grade (a cliff piece where the ground
// drops by CLIFF_GRADE or more toward the east or south), 0x80 the elevation
// (a contour mark where the ground crosses a multiple of ELEVATION_CONTOUR);
// the embark rectangle is marked over its tiles and the blinking site is
// params.blink_site_id. viewer_civ marks its own sites. Tiles off the world,
// or of squares whose region details cannot be had, stay empty; a null
// buffer draws nothing.
void draw_region_map(world_datast &data, world_layer_bufferst *buffer, int32_t viewer_civ,
                     const map_draw_paramst &params, uint32_t tick);

inline constexpr int32_t CLIFF_GRADE = 5;
inline constexpr int32_t ELEVATION_CONTOUR = 10;

// The overlay rules both forms of the embark-area map follow, for tile
// (lx, ly) of a square's details: the cliff piece (0 a drop toward the east,
// 1 toward the south, 2 both; -1 none) and whether the ground crosses a
// contour toward the east or south neighbour.
int32_t region_tile_cliff(const region_detailsst &details, int32_t lx, int32_t ly);
bool region_tile_on_contour(const region_detailsst &details, int32_t lx, int32_t ly);
