#pragma once
// The map features of the world: the descriptions of caves, rivers, pits and
// the like that belong to a world square (kept per square in the chunk index
// of 16 x 16 squares) and the underground layers with the description of
// each. So far their identity and ownership; the kinds and their contents
// come with the feature generation.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// A map feature's persistent description; one subclass per kind.
struct feature_initst {
  virtual ~feature_initst() = default;
};

// One underground layer: 0 cavern layer, 1 magma sea, 2 underworld.
struct world_underground_regionst {
  int16_t type = -1;
  int32_t id = -1;     // its place in the world's list
  int16_t depth = 0;  // 0 to 2 the cavern layers, 3 the magma sea, 4 the underworld
  std::unique_ptr<feature_initst> feature_init;  // the layer's description
};

// The features of one 16 x 16-square chunk, one list per square ([x][y]).
struct chunk_index_entryst {
  int16_t chunk_x = -1, chunk_y = -1;
  using feature_listst = std::vector<std::unique_ptr<feature_initst>>;
  std::unique_ptr<std::array<std::array<feature_listst, 16>, 16>> feature_cells;  // null until made
};
