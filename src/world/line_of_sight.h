#pragma once
// Straight lines through the local map: the tiles of a line laid into the
// shared point buffer (array 0), whether sight passes from one tile to
// another, and the flight line of a thrown or shot object with its terrain
// checks. All step the same integer line: the longest axis drives, and a
// minor axis moves when twice its accumulated error exceeds the driving
// length.

#include <cstdint>

struct worldst;

// Lays the line from the first point to the second: entry i is the point
// after i steps, the last entry the end point; the count is the driving
// length plus 1 (a point to itself gives the one end point).
void compute_line_3d(worldst &world, int16_t x1, int16_t y1, int16_t z1, int16_t x2, int16_t y2, int16_t z2);
// The same on one level; the entries' z is left at 0.
bool compute_line_2d(worldst &world, int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Sight-test options: bit 0 full-depth magma blocks, bit 1 every tile blocks.
// The start tile is never tested, the end tile is; leaving the map ends the
// test as clear. Reads the map only, so the parallel situation scan may call
// it.
bool has_line_of_sight(worldst &world, int16_t x1, int16_t y1, int16_t z1, int16_t x2, int16_t y2, int16_t z2,
                       int32_t flags);

// Whether every tile of the box (x1..x2, y1..y2 on level z, clipped to the
// map) lets sight pass by the tile alone, full-depth magma blocking: no
// wall, no missing block, no building tile that would need its window or
// door asked. Then every line of sight between two tiles of the box on the
// map is clear, with either option of bit 0, for a line stays in the box of
// its ends.
bool level_box_lets_sight(const worldst &world, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t z);

// Lays the flight line into the point buffer and tells whether it is clear.
// The steps taken are `step_limit` when it is 0 or more, else the driving
// length (plus one with `one_step_further`). With `check_terrain` each new
// tile must be open (mode 1 or more: open for movement; lower: a passable
// class with no solid building or closed door) and level changes need an
// open floor. In mode 1 a fortification beyond the first step stops the line.
// On false the buffer holds the clear part of the line.
bool projectile_path_clear(worldst &world, int16_t x1, int16_t y1, int16_t z1, int16_t x2, int16_t y2, int16_t z2,
                           bool check_terrain, bool one_step_further, int32_t step_limit, int8_t mode);
