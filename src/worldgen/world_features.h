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

// The features of one 16 x 16-square chunk, one list per square ([x][y]).
struct chunk_index_entryst {
  int16_t chunk_x = -1, chunk_y = -1;
  using feature_listst = std::vector<std::unique_ptr<feature_initst>>;
  std::unique_ptr<std::array<std::array<feature_listst, 16>, 16>> feature_cells;  // null until made
};
