#pragma once
// Terrain edge shapes of the textured world map: where a cell's neighbour has
// a lower terrain class, that terrain spills over the shared side or corner.
// The side pass and the inner corner pass work out, per cell and per slot
// (north, south, west, east, then the north-west, north-east, south-west and
// south-east corners), the overlay's shape code and the spilling class.

#include <cstdint>
#include <vector>

enum edge_slot : int32_t {
  EDGE_SLOT_N,
  EDGE_SLOT_S,
  EDGE_SLOT_W,
  EDGE_SLOT_E,
  EDGE_SLOT_NW,
  EDGE_SLOT_NE,
  EDGE_SLOT_SW,
  EDGE_SLOT_SE,
  EDGE_SLOT_COUNT,
};

// Shape codes used by the two passes (0: none).
enum edge_shape : int32_t {
  EDGE_STRAIGHT_N = 1,
  EDGE_STRAIGHT_S = 2,
  EDGE_STRAIGHT_W = 3,
  EDGE_STRAIGHT_E = 4,
  EDGE_THICK_CORNER_NW = 5,
  EDGE_THICK_CORNER_NE = 6,
  EDGE_THICK_CORNER_SW = 7,
  EDGE_THICK_CORNER_SE = 8,
  EDGE_THIN_CORNER_NW = 9,
  EDGE_THIN_CORNER_NE = 10,
  EDGE_THIN_CORNER_SW = 11,
  EDGE_THIN_CORNER_SE = 12,
  EDGE_INLET_NSW = 13,
  EDGE_INLET_NSE = 14,
  EDGE_INLET_NWE = 15,
  EDGE_INLET_SWE = 16,
  EDGE_SURROUND = 17,
};

// The class of deep ocean, which never spills.
inline constexpr int32_t TERRAIN_CLASS_DEEP_OCEAN = 36;

struct terrain_edge_gridst {
  int32_t columns = 0, rows = 0;
  // Row by row, cell (x, y) at y * columns + x; 0 is no terrain.
  std::vector<int32_t> terrain_class;
  std::vector<int32_t> shape[EDGE_SLOT_COUNT];
  std::vector<int32_t> spill_class[EDGE_SLOT_COUNT];

  void resize(int32_t new_columns, int32_t new_rows);
  int32_t &at_class(int32_t x, int32_t y) { return terrain_class[size_t(y) * size_t(columns) + size_t(x)]; }
  int32_t shape_at(int32_t x, int32_t y, int32_t slot) const
  {
    return shape[slot][size_t(y) * size_t(columns) + size_t(x)];
  }
  int32_t class_at(int32_t x, int32_t y, int32_t slot) const
  {
    return spill_class[slot][size_t(y) * size_t(columns) + size_t(x)];
  }
};

// The side pass, then the inner corner pass, over the whole grid; cells past
// the grid count as the cell's own class.
void compute_terrain_edges(terrain_edge_gridst &grid);
