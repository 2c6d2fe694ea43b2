#pragma once
// The local features carved into a new embark tile between its cavern layers:
// pit shafts, magma pools and volcanoes. Each draws its shape from the
// current generator (the feature entry's own) and writes through the carving
// services of the local map, filing every carved tile under its feature.

#include <cstdint>

struct worldst;
struct deep_feature_sitest;
struct embark_layer_gridsst;
struct feature_initst;

// The footprint of a pit or a magma shaft: four random monotone walks through
// points near the middle of the tile's four sides, closed into a loop. Cells
// on the loop are set to 1 in `grid` ([x][y], tile-relative, cleared first);
// the walk's bounding box comes back in the four values.
void draw_feature_loop(uint8_t (&grid)[48][48], int16_t &min_x, int16_t &max_x, int16_t &min_y, int16_t &max_y);

// A pit between the lower layer `lower` and the upper layer `upper` (layer
// numbers 0..4): every column of the footprint is opened from the lower
// layer's ceiling up to and including the upper layer's floor. A pit that
// names no layer at either end is left out.
void carve_pit_shaft(worldst &world, const deep_feature_sitest &site, const embark_layer_gridsst &layers,
                     int32_t upper, int32_t lower);

// A magma pool (upper layer 0..4) or a volcano (upper -1, up to the top of
// the map) rising from the magma layer `lower`: the shaft fills with magma up
// to its magma level, its rim is lined above that level, and the level is
// recorded on the feature as a lava fill alteration and on its live feature.
// `surface` is the tile's ground grid (absolute z, [x][y]); a volcano's magma
// level lies two below the lowest ground its outline crosses.
void carve_magma_shaft(worldst &world, const deep_feature_sitest &site, const embark_layer_gridsst &layers,
                       const int16_t (&surface)[49][49], feature_initst &feature, int32_t upper, int32_t lower);

// A cave from the lower layer `lower` (-1: from about ten levels under the
// ground) up to the upper layer `upper` or, for -1, to the surface, where it
// ends under a mound of rock with a path down from its mouth. A cave with no
// open column of its lower layer in the middle of the tile writes nothing.
void carve_cave_passage(worldst &world, const deep_feature_sitest &site, const embark_layer_gridsst &layers,
                        const int16_t (&surface)[49][49], int32_t upper, int32_t lower);
