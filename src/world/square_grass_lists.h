#pragma once
// Which grasses may grow under a world square: one record for its surface
// and one for each underground layer crossing it, drawn from the grass
// populations of the square's region and of the layer; and putting grass of
// one plant on a tile.

#include <cstdint>
#include <vector>

struct worldst;

struct square_grass_listst {
  int16_t square_x = -1, square_y = -1;
  int16_t marker = -1;
  int32_t global_feature = -1;  // the layer's index among the underground regions; -1 the surface
  int32_t second_marker = -1;
  std::vector<int32_t> plants;  // plant definition indexes
};

// The first record of the world's lists for the square and layer (markers
// -1), or null.
const square_grass_listst *find_square_grass_list(const worldst &world, int16_t square_x, int16_t square_y,
                                                  int32_t global_feature);
// Makes the square's surface record and one for each listed layer, unless
// the square has its records already.
void ensure_square_grass_lists(worldst &world, int16_t square_x, int16_t square_y,
                               const std::vector<int32_t> &global_features);

// The tile's grass becomes `amount` of that plant and every other grass on it
// none; nothing outside the map or without a block.
void set_tile_grass(worldst &world, int16_t x, int16_t y, int16_t z, int32_t plant, uint8_t amount);
