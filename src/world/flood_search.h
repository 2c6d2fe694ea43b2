#pragma once
// The short-range flood search: which tiles a creature reaches within a few
// steps, and in how many, without a route search. It spreads breadth-first
// from the origin, one wave of steps at a time, with the path finder's step
// test. Its results are left for the caller to read at once: every reached
// tile's stamp (`map_get_tile_stamp`) is the flood's generation
// (`tile_stamp_generation`) plus the wave that first reached it, and array 0
// of the shared point buffer holds the frontier of the last wave.

#include <cstdint>
#include <functional>

#include "world/map_pos.h"

struct worldst;

struct flood_search_optionsst {
  // Retry a refused step as a climber holding a neighbouring face.
  bool climb = false;
  // Jump over one-tile gaps on a level.
  bool jump = false;
  // When set, tiles for which it answers true are never entered (a chained
  // creature's reach).
  std::function<bool(const map_posst &)> beyond_reach;
};

// Floods from `origin` for at most `max_waves` waves (0 or less acts as 1)
// with the movement flags. `default_depth` is the liquid depth the step test
// takes while the expanded tile has no map block.
void flood_search(worldst &world, const map_posst &origin, int16_t max_waves, uint32_t movement_flags,
                  uint8_t default_depth, const flood_search_optionsst &options = {});
