#pragma once
// The trails of travelling groups across a newly built embark tile become
// footprints on it.

#include <cstdint>

struct army_tracking_infost;
struct worldst;

// Footprints of one step of a trail's creature onto tile (x, y, z), coming
// from (px, py, pz), local tiles: nothing outside the map, without a block
// there, or for a race or caste that does not exist.
void lay_spoor_step(worldst &world, const army_tracking_infost &trail, uint8_t point_flags, int32_t figure_id,
                    int16_t race, int16_t caste, int16_t x, int16_t y, int16_t z, int16_t px, int16_t py, int16_t pz);

// Lays every trail point not yet laid whose block lies in the tile whose
// blocks are tx..tx + 2 by ty..ty + 2 (travel units) and whose north-west
// tile is (x0, y0): from the edge it was entered by through the block's
// centre to the edge of its exit direction. Each point met is marked laid.
void lay_tile_trails(worldst &world, int32_t tx, int32_t ty, int32_t x0, int32_t y0);
