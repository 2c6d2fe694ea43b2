#pragma once
// The map features of the world: the descriptions of caves, rivers, pits and
// the like that belong to a world square (kept per square in the chunk index
// of 16 x 16 squares); the underground layers carry one each
// (worldgen/world_geography.h). So far their identity and ownership; the kinds and their contents
// come with the feature generation.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// A map feature's persistent description; one subclass per kind.
struct feature_initst {
  virtual ~feature_initst() = default;
};

// What one 16 x 16-square chunk indexes: the features of each square
// ([x][y]), the river through it and the underground region under it at each
// of the five depths. Each table is null until made.
struct chunk_index_entryst {
  int16_t chunk_x = -1, chunk_y = -1;
  using feature_listst = std::vector<std::unique_ptr<feature_initst>>;
  std::unique_ptr<std::array<std::array<feature_listst, 16>, 16>> feature_cells;
  // Cell 16 (x & 15) + (y & 15): {river index, place on its path}, -1 for none.
  struct river_cellst {
    int16_t river = -1, path_index = -1;
  };
  std::unique_ptr<river_cellst[]> river_cells;
  // Cell 80 (x & 15) + 5 (y & 15) + depth: {region index, place in its square
  // list}, -1 for none.
  struct underground_cellst {
    int32_t region = -1, square_index = -1;
  };
  std::unique_ptr<underground_cellst[]> underground_cells;
};
